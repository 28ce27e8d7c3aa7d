#pragma once
// Kovalin's application object: start-up order, single instance, language, fault dictionary, the
// main frame and the first add-device dialog, and the exit order.
#include "platform/WinTypes.h"
#include "shell/kovalin/MainFrame.h"

#include <QApplication>
#include <QPointer>
#include <QString>

namespace shell {
class SingleInstance;
}

namespace kovalin {

class CSysParam;
using shell::SingleInstance;

class CDravelinApp : public QApplication
{
    Q_OBJECT
public:
    // `instanceName` names the single-instance lock and socket ("BellamServo").
    CDravelinApp(int& argc, char** argv, const QString& instanceName = QStringLiteral("BellamServo"));
    ~CDravelinApp() override;

    // Non-zero to run the event loop; zero ends the program at once, without a message.
    BOOL InitInstance();
    // The exit code.
    int ExitInstance(int code);

    // Non-zero when no other copy runs; otherwise the running copy was asked to show its window.
    BOOL ActivateRunningInstance();
    void SetUILanguageFromSettings();
    void LoadFaultDictionary();
    // Whether InitInstance runs the add-device dialog (tests of the start-up switch it off).
    void SetRunAddDeviceAtStart(bool run) { m_runAddDevice = run; }

    // What the areas register before InitInstance; the main frame gets it.
    CMainFrameRegistry& Registry() { return m_registry; }
    CMainFrame* MainFrame() const { return m_frame; }
    SingleInstance* Instance() const { return m_instance; }
    QString LanguageTextFilePath() const { return m_strLanguageFile; }
    QString FaultDictionaryPath() const { return m_strFaultDictionary; }

    // A fallback font kept for systems without a CJK font (never on Linux releases we support).
    int m_nFallbackFontHeight = 0;
    QString m_strFallbackFontFace;
    BOOL m_bFallbackFont = FALSE;

private:
    CSysParam& m_settings;
    QString m_instanceName;
    QString m_strLanguageFile;
    QString m_strFaultDictionary;
    SingleInstance* m_instance = nullptr;
    CMainFrameRegistry m_registry;
    QPointer<CMainFrame> m_frame;
    bool m_runAddDevice = true;
};

} // namespace kovalin
