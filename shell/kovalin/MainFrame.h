#pragma once
// Kovalin's main window: an MDI area for the parameter, function and scope views, the commands as
// actions keyed by their ids (with their enable rules), menus and a tool bar, the connection label,
// the seven-pane status bar and the status-poll thread that feeds it.
#include "platform/WinTypes.h"
#include "platform/WindowMessage.h"
#include "shell/ChildFrames.h"
#include "shell/FrameRegistry.h"
#include "shell/ParamViewLink.h"
#include "shell/StatusPaneBar.h"
#include "shell/kovalin/CommandIds.h"
#include "shell/kovalin/StatusPoll.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace kovalin {

class CInterfaceModbusRtu;
class CSysParam;
class CThread;

constexpr UINT WM_STATUS_REFRESH = platform::WM_USER + 1;          // 1025
constexpr UINT WM_SCOPE_FRAME_CLOSED = platform::WM_USER + 200;    // 1224
constexpr UINT WM_PARA_FRAME_CLOSED = platform::WM_USER + 202;     // 1226
constexpr UINT WM_FUNCTION_FRAME_CLOSED = platform::WM_USER + 208; // 1232
constexpr UINT WM_SHOW_MOTOR_PARAM_DLG = platform::WM_USER + 273;  // 1297
constexpr UINT WM_SHOW_FRF_DLG = platform::WM_USER + 274;          // 1298

enum class ChildKind
{
    Parameter,
    Function,
    Scope
};

// What the status refresh switches in an open parameter view: the controls that need the drive.
using shell::IParamViewLink;

class CMainFrame;

// The frequency-response libraries: each makes its dialog once, talking through the link, and
// returns its window (null when it cannot).
using FrequencyResponseFactory = std::function<QWidget*(CInterfaceModbusRtu* link, QWidget* parent)>;

// Kovalin's registry: the windows the areas register, and the two frequency-response libraries of
// command 32815 (until both are set the command stays disabled).
struct CMainFrameRegistry : shell::CFrameRegistry<CMainFrame, ChildKind>
{
    void SetFrequencyResponseLibraries(FrequencyResponseFactory createNew, FrequencyResponseFactory createOld)
    {
        frequencyResponse = std::move(createNew);
        frequencyResponseOld = std::move(createOld);
    }
    FrequencyResponseFactory frequencyResponse;
    FrequencyResponseFactory frequencyResponseOld;
};

class CMainFrame : public QMainWindow, public platform::MessageReceiver, public shell::ICommandTarget
{
    Q_OBJECT
public:
    // `windows`: what the areas registered; more can be registered through Registry().
    explicit CMainFrame(CSysParam& settings, QWidget* parent = nullptr, CMainFrameRegistry windows = {});
    ~CMainFrame() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The action of a command id (null for an unknown id); its objectName is the id.
    QAction* Action(int id) const { return m_actions.value(id); }
    // Runs a command as the menu would (nothing when it is disabled).
    void RunCommand(int id) override;
    // Applies the enable, check and text rules of every command.
    void UpdateCommandStates();

    // Views that other areas build (a kind without a factory keeps its command disabled), tool
    // dialogs by command id (a command without one stays disabled) and the function view's pages.
    // After a change, UpdateCommandStates applies it to the commands.
    CMainFrameRegistry& Registry() { return m_registry; }
    const CMainFrameRegistry& Registry() const { return m_registry; }
    using ChildFactory = CMainFrameRegistry::ChildFactory;
    QMdiSubWindow* ChildFrame(ChildKind kind) const;
    // The name a running firmware loader answers under ("Fenwright").
    static void SetFirmwareLoaderName(const QString& name);
    // The visual style stored under "ApplicationLook" (213, the only one there is).
    static constexpr int kDefaultStyle = 213;
    static int VisualStyle();
    // Programs the calculator (32919), paint (32920) and editor (32921) commands try in turn.
    static QStringList DesktopToolCandidates(int id);
    QMdiArea* MdiArea() const { return m_mdi; }

    // A modeless tool dialog is made once with the frame as parent and shown centred; once the
    // user closed it, the next command makes it anew. A modal one is made, run and deleted.
    using ToolDialogFactory = CMainFrameRegistry::ToolDialogFactory;
    // The open modeless dialog of the command, or null.
    QDialog* ToolWindow(int commandId) const;
    // The one gain-tuning window (the tool dialog of command 32869) at a page: 0 single-parameter,
    // 1 easy tuning, 2/3/4 manual tuning of the position, speed or current loop.
    void ShowTuneDialog(int page);

    // 1 when the poll was started, 0 when one already runs.
    int StartStatusPoll();
    void StopStatusPoll();
    bool IsStatusPollRunning() const { return m_pThread != nullptr; }
    LRESULT OnStatusRefresh();

    QLabel* StatusPaneLabel(int index) const { return m_panes->Pane(index); }
    QString ConnectionLabelText() const;
    BOOL IsConnectedCopy() const { return m_bConnected; }

    // The add-device command: the dialog, then database, connection and status poll.
    void OnAddDevice();
    void OnConnect();
    void OnDisconnect();
    void OnDatabaseSwitch();

    // Stops the poll and closes the port; also run when the window closes.
    void Shutdown();

    std::atomic<bool> m_bReconnectAllowed{true};
    // The frame's own choice of the direct-drive identification dialogs for command 32847; nothing
    // sets it yet.
    BOOL m_bPoleIdentifyFlag = FALSE;

    // Runs `work` on a worker while the window stays responsive: a wait cursor, the frame's
    // input blocked, its events (repaints, timers, messages) still handled. Returns when the
    // work is done. Line requests of the user-interface thread go through here.
    void RunWhileResponsive(const std::function<void()>& work);
    bool IsBusy() const { return m_busyDepth > 0; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Command;
    void BuildCommands();
    void BuildStatusBar();
    void OpenChild(ChildKind kind);
    void CloseChildren();
    void SetConnectionLabel();
    void OnFirmwareLoader();
    void OnSoftReset();
    void OnFaultReset();
    void OnRestoreFactory();
    bool CheckConnected();
    void WriteDriveCommand(UINT reg, int refusedId, const QString& failedText, int doneId,
                           int questionId = 0);
    void OnAbout();
    void OnVisualStyle();
    void OnDesktopTool(int id);
    bool IsToolCommandEnabled(int id) const;
    void OpenToolDialog(int id);
    void DeleteToolDialogs();
    void OnFrequencyResponse();
    static DWORD PollBody(void* param);

    CSysParam& m_settings;
    CMainFrameRegistry m_registry;
    QMdiArea* m_mdi = nullptr;
    shell::CChildFrames m_children{3};
    QHash<int, QAction*> m_actions;
    QHash<int, QPointer<QDialog>> m_tools; // open modeless tool dialogs by command id
    QHash<int, int> m_rules;               // command id -> enable rule
    QHash<int, QString> m_menuKeys;
    QHash<int, QString> m_defaultTexts;
    QLabel* m_connectionLabel = nullptr;
    std::unique_ptr<shell::CStatusPaneBar> m_panes;
    QString m_strModelText;
    BOOL m_bConnected = FALSE;
    bool m_blink = false;
    bool m_shutDown = false;

    CThread* m_pThread = nullptr;
    StatusMailbox m_status;
    // A disconnect is under way: the poll's requests stop between attempts.
    std::atomic<bool> m_bDisconnecting{false};
    int m_busyDepth = 0;
    bool m_closeWhenIdle = false;
    bool m_refreshWhenIdle = false;
};

} // namespace kovalin
