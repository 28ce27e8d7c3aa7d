#include "loader/FenwrightApp.h"

#include "loader/FenwrightDlg.h"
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
    CFenwrightDlg dlg;
    dlg.exec();
    return 0;
}

} // namespace fenwright
