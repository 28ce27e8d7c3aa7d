// How long Fenwright's window stops handling its events when it is closed half a second after the
// YModem header, while the simulated boot loader erases its flash for 8 s: the longest gap between
// ticks of a 5 ms timer on the user-interface thread from the close until the program could end.
#include "bench/support/UiTickGap.h"
#include "loader/FenwrightDlg.h"
#include "platform/UserPrompt.h"
#include "sim/boot/BootSim.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

using fenwright::CFenwrightDlg;

namespace {

bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir logs; // the port's traffic log
    qputenv("XDG_DATA_HOME", logs.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    const QString container = bin + QStringLiteral("/firmware/KV620R-demo.bin");
    platform::SetPromptHandler([&](const platform::PromptRequest& r) {
        platform::PromptAnswer a = platform::DefaultAnswer(r);
        if (r.kind == platform::PromptRequest::OpenFile)
            a.path = container;
        return a;
    });

    sim::BootSimConfig cfg;
    cfg.SetLabel(1, 1, 1, 3, 1, 1); // the sample container's KV620R
    cfg.eraseMs = 8000;
    sim::BootSim loader(cfg);
    if (!loader.Start()) {
        std::fprintf(stderr, "no pty for the simulated boot loader\n");
        return 1;
    }
    CFenwrightDlg dlg;
    dlg.m_strCataloguePath = bin + QStringLiteral("/firmware/config.dat");
    auto* port = dlg.findChild<QComboBox*>(QString::number(CFenwrightDlg::IDC_PORT));
    port->clear();
    port->addItem(QString::fromStdString(loader.SlavePath()), QString::fromStdString(loader.SlavePath()));
    port->setCurrentIndex(0);
    dlg.show();
    dlg.findChild<QPushButton*>(QString::number(CFenwrightDlg::IDC_BROWSE))->click();
    dlg.findChild<QPushButton*>(QString::number(CFenwrightDlg::IDC_BURN))->click();
    if (!RunUntil([&] { return loader.HeaderCount() == 1; }, 30000)) {
        std::fprintf(stderr, "the burn did not reach the YModem header\n");
        return 1;
    }
    RunUntil([] { return false; }, 500);

    UiTickGap gap(5);
    gap.Start();
    RunUntil([] { return false; }, 20);
    const qint64 t0 = gap.Now();
    dlg.reject(); // what the title-bar close and Esc run
    gap.Include(gap.Now() - t0);
    dlg.WaitForWorkerOut();
    const qint64 out = gap.Now() - t0;
    gap.Stop();

    std::printf("fenwright_close_stall_ms %lld\n", static_cast<long long>(gap.Worst()));
    std::printf("fenwright_close_worker_out_ms %lld\n", static_cast<long long>(out));
    return 0;
}
