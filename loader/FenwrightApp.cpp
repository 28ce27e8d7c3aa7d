#include "loader/FenwrightApp.h"

#include "loader/FenwrightDlg.h"
#include "loader/InstanceBeacon.h"
#include "platform/Log.h"
#include "platform/QtTranslations.h"
#include "platform/WidgetPrompt.h"

namespace fenwright {

CFenwrightApp::CFenwrightApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Fenwright"));
    setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
}

int CFenwrightApp::InitInstance()
{
    platform::InstallWidgetPromptHandler();
    // The dialog speaks Chinese: so do Qt's file dialog and message-box buttons.
    if (!platform::InstallQtTranslations(QLocale(QLocale::Chinese, QLocale::China)))
        platform::LogWarning(QStringLiteral("Qt's Chinese translations were not found"));
    CFenwrightDlg dlg;
    // Found by its name as a window by its title: a second request brings it to the front.
    CInstanceBeacon beacon;
    beacon.Listen();
    QObject::connect(&beacon, &CInstanceBeacon::activationRequested, &dlg, [&dlg] {
        if (dlg.isMinimized())
            dlg.showNormal();
        dlg.raise();
        dlg.activateWindow();
    });
    dlg.exec();
    // The window is gone; the program ends once the worker has finished with the drive.
    dlg.WaitForWorkerOut();
    return 0;
}

} // namespace fenwright
