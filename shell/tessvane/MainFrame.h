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

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace tessvane {

class CSysParam;
class CMainFrame;

enum class ChildKind
{
    Parameter, // the parameter view (32773)
    Scope      // the scope (32798)
};

// Tessvane's registry: the windows the areas register, and what the slave scan, connection and
// status poll (built beside the frame) do for its commands. Unset hooks do nothing.
struct CMainFrameRegistry : shell::CFrameRegistry<CMainFrame, ChildKind>
{
    // The slave scan and connection: command 32875, and once while the frame loads.
    std::function<void(CMainFrame*)> scan;
    std::function<void(CMainFrame*)> connect;    // 32771
    std::function<void(CMainFrame*)> disconnect; // 32772
    // The slave selector's choice (the item's index).
    std::function<void(CMainFrame*, int index)> selectSlave;
    // First thing when the frame goes (the status poll stops there).
    std::function<void(CMainFrame*)> shutdown;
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
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_slaveSelector = nullptr;
    QHash<int, QAction*> m_actions;
    QHash<int, QPointer<QDialog>> m_tools; // modeless dialogs by command id
    shell::CChildFrames m_children{2};
    bool m_shutDown = false;
};

} // namespace tessvane
