/*
 * Starts the program in a fixed order and takes it down again. InitInstance sets the language
 * first, then claims the single instance, and only the copy that gets it goes on to folders, fault
 * dictionary, callbacks and main frame. The two callbacks it installs outlive the call and reach
 * the frame through m_frame, which is null until the frame exists and again once it is destroyed.
 * The destructor removes them before it deletes the frame.
 */
#include "shell/kovalin/DravelinApp.h"

#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/Log.h"
#include "platform/QtTranslations.h"
#include "platform/WidgetPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/SingleInstance.h"
#include "shell/kovalin/MainFrame.h"
#include "shell/kovalin/ProgressCustomDlg.h"

#include <QSettings>

namespace kovalin {

CDravelinApp::CDravelinApp(int& argc, char** argv, const QString& instanceName)
    : QApplication(argc, argv), m_settings(GetSysParam()), m_instanceName(instanceName)
{
    setApplicationName(QStringLiteral("Kovalin"));
    setOrganizationName(QStringLiteral("Kovalin"));
}

// The callbacks capture this object, so they are cleared first. The frame is deleted here because
// widgets must be gone before the QApplication base is destroyed.
CDravelinApp::~CDravelinApp()
{
    SetProgressRunner(nullptr);
    SetPoleIdentifyCommand(nullptr);
    delete m_frame; // its destroy handler stops the poll and closes the port
}

void CDravelinApp::SetUILanguageFromSettings()
{
    const LANGID language = LanguageFromSetting(m_settings.m_Settings.m_strLanguage);
    SetUILanguage(language);
    m_strLanguageFile = LanguageTextFileFor(GetExeDirectory(), language);
    SetLanguageTextFile(m_strLanguageFile);
    // Qt's own dialogs and buttons speak the program's language too.
    const bool chinese = language == LANG_CHINESE_SIMPLIFIED;
    // The translations are installed for both languages, but a failure is logged only for Chinese,
    // as Qt's built-in texts are English already.
    if (!platform::InstallQtTranslations(chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                                 : QLocale(QLocale::English)) &&
        chinese)
        platform::LogWarning(QStringLiteral("Qt's Chinese translations were not found"));
}

BOOL CDravelinApp::ActivateRunningInstance()
{
    if (!m_instance)
        m_instance = new SingleInstance(m_instanceName, this);
    if (!m_instance->Acquire())
        return FALSE;
    connect(m_instance, &SingleInstance::activationRequested, this, [this] {
        // Another copy can ask for activation between Acquire and the creation of the frame; there
        // is no window to show then.
        if (!m_frame)
            return;
        if (m_frame->isMinimized())
            m_frame->showNormal();
        m_frame->raise();
        m_frame->activateWindow();
    });
    return TRUE;
}

// The choice rests on the setting's text "CHS", and any other value takes the English dictionary.
// A file that cannot be read is logged and start-up goes on.
void CDravelinApp::LoadFaultDictionary()
{
    const bool chinese = m_settings.m_Settings.m_strLanguage == QLatin1String("CHS");
    m_strFaultDictionary = GetExeDirectory() + (chinese ? QStringLiteral("RoruZiza/InnerData.sqlite")
                                                        : QStringLiteral("RoruZiza/InnerData_En.sqlite"));
    if (!m_settings.m_DeviceErrors.LoadFromDatabase(m_strFaultDictionary))
        platform::LogWarning(
            QStringLiteral("fault dictionary %1 could not be read").arg(m_strFaultDictionary));
}

BOOL CDravelinApp::InitInstance()
{
    platform::InstallWidgetPromptHandler();
    SetUILanguageFromSettings();
    // Leaves before the folders, the registry value and the frame are touched, so a second copy
    // changes none of them.
    if (!ActivateRunningInstance())
        return FALSE;
    // No system here lacks a CJK font; the fallback stays as the older systems had it.
    m_nFallbackFontHeight = 12;
    m_strFallbackFontFace = QString::fromUtf8("宋体");
    m_bFallbackFont = FALSE;

    m_settings.InitDeviceFolders();
    QSettings registry(QStringLiteral("Kovalin"), QStringLiteral("Kovalin"));
    registry.setValue(QStringLiteral("ApplicationLook"), 213);
    LoadFaultDictionary();
    // Long drive operations of the settings object wait in the progress dialog.
    SetProgressRunner([this](const ProgressRequest& request) { return RunProgressDialog(m_frame, request); });
    // "Yes" to the pole-identification question opens the identification dialog.
    SetPoleIdentifyCommand([this] {
        if (m_frame)
            m_frame->RunCommand(ID_IDENTIFY);
    });

    m_frame = new CMainFrame(m_settings, nullptr, m_registry);
    m_frame->showMaximized();
    m_frame->setWindowTitle(m_settings.m_Settings.m_strSoftwareDescription);
    // The frame is already on screen, so the dialog opens over a visible main window.
    if (m_runAddDevice)
        m_frame->RunCommand(ID_ADD_DEVICE);
    return TRUE;
}

int CDravelinApp::ExitInstance(int code)
{
    return code;
}

} // namespace kovalin
