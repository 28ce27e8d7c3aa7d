#pragma once
// Tessvane's application object: the start-up order, one running copy, the language of
// setting.ini, the settings and fault dictionary, the main frame, and the exit.
#include "platform/WinTypes.h"
#include "shell/tessvane/MainFrame.h"

#include <QApplication>
#include <QPointer>
#include <QString>

namespace shell {
class SingleInstance;
}

namespace tessvane {

class CDravelinApp : public QApplication
{
    Q_OBJECT
public:
    // `instanceName` names the single-instance lock and socket ("Tessvane", the name the serial
    // edition asks for).
    CDravelinApp(int& argc, char** argv, const QString& instanceName = QStringLiteral("Tessvane"));
    ~CDravelinApp() override;

    // What the areas registered for the main frame (before InitInstance).
    void SetWindows(CMainFrameRegistry windows) { m_windows = std::move(windows); }

    // Non-zero to run the event loop; zero ends the program at once, without a message.
    BOOL InitInstance();
    // The exit code.
    int ExitInstance(int code);

    // Chooses the language ("ChineseS", "ChineseT" or "EnglishUS", with case): its file and the
    // program's language id. An empty name is read from setting.ini ("ChineseS" when missing);
    // another name changes neither. The name is written back to setting.ini whatever it is.
    void SetLanguage(QString name);
    // Non-zero when no other copy runs; otherwise the running copy was asked to show its window.
    BOOL ActivateRunningInstance();
    void LoadFaultDictionary();

    CMainFrame* MainFrame() const { return m_frame; }
    shell::SingleInstance* Instance() const { return m_instance; }

    UINT m_nAppLook = 213;
    QString m_strLangFile;
    QString m_strSettingFile;
    QString m_strBaseDir;
    QString m_strLanguage;

private:
    QString m_instanceName;
    CMainFrameRegistry m_windows;
    shell::SingleInstance* m_instance = nullptr;
    QPointer<CMainFrame> m_frame;
};

} // namespace tessvane
