// How long the user-interface thread stops handling its events while, with the simulated drive
// silent, the main frame connects, disconnects, opens the add-device dialog and closes: the
// longest gap between ticks of a 10 ms timer on that thread.
#include "bench/support/UiTickGap.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/DeviceAddDlg.h"
#include "shell/kovalin/MainFrame.h"
#include "sim/drive/DriveSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

using namespace kovalin;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Every question gets its default answer (Yes to the disconnect), at once.
    platform::SetPromptHandler([](const platform::PromptRequest& r) { return platform::DefaultAnswer(r); });

    sim::DriveSim drive;
    if (!drive.Start()) {
        std::fprintf(stderr, "no pty for the simulated drive\n");
        return 1;
    }
    drive.SeedStatusRegisters();
    drive.SetSilent();

    SetUILanguage(LANG_ENGLISH_US);
    SetLanguageTextFile(LanguageTextFileFor(GetExeDirectory(), LANG_ENGLISH_US));
    CSysParam& settings = GetSysParam();
    settings.m_strPortName = QString::fromStdString(drive.SlavePath());
    settings.m_nBaud = 57600;
    settings.m_strProtocol = QStringLiteral("8-N-2");
    settings.m_nSlaveAddr = 1;

    UiTickGap gap(10);

    auto* frame = new CMainFrame(settings);
    frame->show();
    // The poll reconnects on the silent drive meanwhile: every step below has to stop it.
    frame->StartStatusPoll();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 700)
        app.processEvents(QEventLoop::AllEvents, 10);

    gap.Start();
    const qint64 t0 = gap.Now();
    frame->RunCommand(ID_CONNECT);
    frame->OnDisconnect();
    QTimer::singleShot(100, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CDeviceAddDlg*>(w); dialog && dialog->isVisible())
                dialog->reject();
    });
    frame->RunCommand(ID_ADD_DEVICE);
    frame->close();
    const qint64 total = gap.Now() - t0;
    gap.Stop();
    delete frame;
    CloseLink(&settings.m_ModbusOper);

    std::printf("ui_stall_max_ms %lld\n", static_cast<long long>(gap.Worst()));
    std::printf("ui_stall_sequence_ms %lld\n", static_cast<long long>(total));
    return 0;
}
