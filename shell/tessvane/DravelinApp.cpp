#include "shell/tessvane/DravelinApp.h"

#include "params/tessvane/SysParam.h"
#include "platform/Ini.h"
#include "platform/Log.h"
#include "platform/WidgetPrompt.h"
#include "platform/tessvane/LangText.h"
#include "shell/SingleInstance.h"

#include <QSettings>

namespace tessvane {

CDravelinApp::CDravelinApp(int& argc, char** argv, const QString& instanceName)
    : QApplication(argc, argv), m_instanceName(instanceName)
{
    setApplicationName(QStringLiteral("Tessvane"));
    setOrganizationName(QStringLiteral("Tessvane_EtherCAT"));
}

CDravelinApp::~CDravelinApp()
{
    delete m_frame; // its destroy handler stops the poll and closes the link
}

void CDravelinApp::SetLanguage(QString name)
{
    if (name.isEmpty()) {
        platform::GetPrivateProfileString(QStringLiteral("Setting"), QStringLiteral("Language"),
                                          QStringLiteral("ChineseS"), name, 260, m_strSettingFile);
    }
    if (name.isEmpty())
        return;
    QString file;
    int languageId = 0;
    if (LanguageFileOf(name, &file, &languageId)) {
        m_strLangFile = m_strBaseDir + file;
        platform::SetLanguageTextFile(m_strLangFile);
        SetLanguageId(languageId);
    }
    m_strLanguage = name;
    if (!platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("Language"), name,
                                             m_strSettingFile))
        platform::LogWarning(QStringLiteral("the language could not be written to %1").arg(m_strSettingFile));
}

BOOL CDravelinApp::ActivateRunningInstance()
{
    if (!m_instance)
        m_instance = new shell::SingleInstance(m_instanceName, this);
    if (!m_instance->Acquire())
        return FALSE;
    connect(m_instance, &shell::SingleInstance::activationRequested, this, [this] {
        if (!m_frame)
            return;
        // A minimised copy is only restored; otherwise it comes to the front.
        if (m_frame->isMinimized()) {
            m_frame->showNormal();
            return;
        }
        m_frame->raise();
        m_frame->activateWindow();
    });
    return TRUE;
}

void CDravelinApp::LoadFaultDictionary()
{
    // One dictionary for every language.
    const QString path = m_strBaseDir + QStringLiteral("RoruZiza/InnerData.sqlite");
    if (!GetSysParam().m_DeviceErrors.LoadFromDatabase(path))
        platform::LogWarning(QStringLiteral("fault dictionary %1 could not be read").arg(path));
}

BOOL CDravelinApp::InitInstance()
{
    platform::InstallWidgetPromptHandler();
    if (!ActivateRunningInstance())
        return FALSE;
    m_strBaseDir = GetExeDirectory();
    m_strSettingFile = m_strBaseDir + QStringLiteral("RoruZiza/setting.ini");
    SetLanguage(QString());
    CSysParam& settings = GetSysParam();
    settings.Load(m_strBaseDir);
    LoadFaultDictionary();

    m_frame = new CMainFrame(settings, std::move(m_windows));
    m_nAppLook = 213;
    if (!m_frame->LoadFrame()) {
        delete m_frame;
        return FALSE;
    }
    m_frame->showMaximized();
    m_frame->setWindowTitle(QString::fromUtf8("Quellmark 组网参数管理"));
    return TRUE;
}

int CDravelinApp::ExitInstance(int code)
{
    // Every start begins with the default layout: what the frame kept of its panes goes.
    QSettings(QStringLiteral("Tessvane_EtherCAT"), QStringLiteral("Tessvane"))
        .remove(QStringLiteral("Workspace"));
    return code;
}

} // namespace tessvane
