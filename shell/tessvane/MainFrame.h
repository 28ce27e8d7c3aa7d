#pragma once
// Tessvane's main window: no menu bar, one tool bar with every command and the slave selector at
// its end, the accelerators, the MDI area (painted) in which the parameter view and the scope open
// as children, and the status bar. Commands are actions keyed by their ids with their enable
// rules; the windows of other areas come from the registry the program fills, and a command
// whose window nobody registered stays disabled.
#include "platform/WinTypes.h"
#include "platform/WindowMessage.h"
#include "shell/ChildFrames.h"
#include "shell/FrameRegistry.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/StatusPoll.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QToolBar;

namespace shell {
class CStatusPaneBar;
}

namespace tessvane {

class CSysParam;
class CMainFrame;

enum class ChildKind
{
    Parameter, // the parameter view (32773)
    Scope      // the scope (32798)
};

// Tessvane's registry: the windows the areas register.
struct CMainFrameRegistry : shell::CFrameRegistry<CMainFrame, ChildKind>
{
};

class CMainFrame : public QMainWindow, public platform::MessageReceiver, public shell::ICommandTarget
{
    Q_OBJECT
public:
    // `windows`: what the areas registered; more can be registered through Registry().
    explicit CMainFrame(CSysParam& settings, CMainFrameRegistry windows = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The slave scan and connection, before the frame is shown; FALSE ends the program.
    BOOL LoadFrame();

    // The slave scan (32875): the poll stops, the scan dialog runs; after OK the slave modules,
    // the selector and the link are made anew from its result and the first slave is chosen.
    void OnScanSlaves();
    // The selector's choice becomes the current slave: its module and position; the parameter
    // view opens anew on it and the poll runs.
    void OnSlaveSelected();
    void OnConnect();    // 32771, and a double click on the link-state pane
    void OnDisconnect(); // 32772
    void StartStatusPoll();
    // Message 1025: the panes, the parameter view's drive controls and the command states.
    LRESULT OnStatusRefresh();
    CStatusPoll& StatusPoll() { return m_poll; }
    QLabel* StatusPaneLabel(int index) const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The action of a command id (null for an unknown id); its objectName is the id.
    QAction* Action(int id) const { return m_actions.value(id); }
    // Runs a command as its button or key would (nothing while it is disabled).
    void RunCommand(int id) override;
    // Applies the enable, check and text rules of every command.
    void UpdateCommandStates();
    // The tool-tip and status prompt of a command.
    QString GetMessageString(int id) const;

    CMainFrameRegistry& Registry() { return m_registry; }
    const CMainFrameRegistry& Registry() const { return m_registry; }
    CSysParam& Settings() const { return m_settings; }
    QMdiSubWindow* ChildFrame(ChildKind kind) const;
    QMdiArea* MdiArea() const { return m_mdi; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QComboBox* SlaveSelector() const { return m_slaveSelector; }
    // The modeless dialog a command holds, or null.
    QDialog* ToolWindow(int commandId) const;

    // The commands other windows call by name.
    void OnPoleIdentify() { RunCommand(ID_POLE_IDENTIFY); }
    void OnPositionJog() { RunCommand(ID_POSITION_JOG); }
    void OnMotorParam() { RunCommand(ID_MOTOR_PARAM); }

    // Stops the poll, closes the link and lets go of the dialogs; also run when the window closes.
    void Shutdown();

    // The frame's last emergency-stop write: 1 after a stop, 0 after a release.
    BOOL m_bEStopCommanded = FALSE;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildCommands();
    bool IsEnabled(int id) const;
    void OpenChild(ChildKind kind);
    void OpenToolDialog(int id);
    void OnDriveReset(UINT reg, const QString& refused, const QString& done, const QString& failed);
    void OnEmergencyStop(BOOL stop);
    void OnHelp();

    CSysParam& m_settings;
    CMainFrameRegistry m_registry;
    CStatusPoll m_poll;
    std::unique_ptr<shell::CStatusPaneBar> m_panes;
    bool m_bEStopPhase = false; // the emergency-stop pane's blink
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_slaveSelector = nullptr;
    QHash<int, QAction*> m_actions;
    QHash<int, QPointer<QDialog>> m_tools; // modeless dialogs by command id
    shell::CChildFrames m_children{2};
    bool m_shutDown = false;
};

} // namespace tessvane
