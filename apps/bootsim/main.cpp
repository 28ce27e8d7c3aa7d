// A simulated drive boot loader on a new pseudo-terminal, for trying Fenwright without a drive.
// Prints the device path to open and runs until it is interrupted.
#include "sim/boot/BootSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {
// The handler can interrupt the loop in main at any point. sig_atomic_t is a type a handler may
// write, and volatile makes the loop read it afresh on each pass.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int)
{
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated drive boot loader on a pty"));
    p.addHelpOption();
    const QCommandLineOption label(QStringLiteral("label"),
                                   QStringLiteral("company,line,series,model,mcu,fpga (default 1,1,1,1,1,1)"),
                                   QStringLiteral("ids"), QStringLiteral("1,1,1,1,1,1"));
    const QCommandLineOption station(QStringLiteral("station"), QStringLiteral("station number"),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption status(QStringLiteral("status"), QStringLiteral("status value (0x0300 ready)"),
                                    QStringLiteral("v"), QStringLiteral("0x0300"));
    const QCommandLineOption erase(QStringLiteral("erase-ms"), QStringLiteral("flash erase time"),
                                   QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption pace(QStringLiteral("pace"),
                                  QStringLiteral("pace the line at the rate it is set to"));
    const QCommandLineOption pathFile(QStringLiteral("path-file"),
                                      QStringLiteral("write the device path here"), QStringLiteral("file"));
    p.addOptions({label, station, status, erase, pace, pathFile});
    p.process(app);

    sim::BootSimConfig cfg;
    const QStringList ids = p.value(label).split(QLatin1Char(','));
    WORD w[6] = {1, 1, 1, 1, 1, 1};
    // Ids left out keep their 1 and a seventh or later one is ignored. Base 0 takes decimal or
    // 0x-prefixed hex, so "2,0x10" gives 2,16,1,1,1,1. Text that is no number converts to 0.
    for (int i = 0; i < 6 && i < ids.size(); ++i)
        w[i] = static_cast<WORD>(ids[i].toUInt(nullptr, 0));
    cfg.SetLabel(w[0], w[1], w[2], w[3], w[4], w[5]);
    cfg.station = static_cast<BYTE>(p.value(station).toUInt(nullptr, 0));
    cfg.status = static_cast<WORD>(p.value(status).toUInt(nullptr, 0));
    cfg.eraseMs = p.value(erase).toInt();
    // The switch carries no rate of its own: with it the figure is 115200, without it 0.
    cfg.paceBaud = p.isSet(pace) ? 115200 : 0;

    sim::BootSim loader(cfg);
    if (!loader.Start()) {
        std::fprintf(stderr, "bootsim: cannot open a pseudo-terminal\n");
        return 1;
    }
    const std::string path = loader.SlavePath();
    std::printf("%s\n", path.c_str());
    // Output to a pipe is block-buffered, so without the flush a script that waits for the path
    // would not see it while the loop runs.
    std::fflush(stdout);
    if (p.isSet(pathFile)) {
        // Written only after Start succeeded, so the path in the file names a device that exists.
        // Truncate drops the path of an earlier run.
        QFile f(p.value(pathFile));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QByteArray::fromStdString(path + "\n"));
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::size_t reported = 0;
    while (!g_stop) {
        // The stop flag is tested once a pass, so a signal is noticed within about 100 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto images = loader.Images();
        // The index is kept between passes, so each image is printed once. If two were reported
        // and the list now holds three, only images[2] is printed.
        for (; reported < images.size(); ++reported)
            std::fprintf(stderr, "bootsim: received \"%s\", %ld bytes%s\n", images[reported].name.c_str(),
                         images[reported].size, images[reported].complete ? "" : " (incomplete)");
    }
    loader.Stop();
    return 0;
}
