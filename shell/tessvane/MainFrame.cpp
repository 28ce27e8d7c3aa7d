/*
 * Builds the frame's commands from one static table, which supplies the actions, tool bar,
 * shortcuts, enable rules and texts. Action triggers end in RunCommand, which tests IsEnabled
 * again before dispatching. The settings' m_bDeviceInfoValid decides what counts as online, and
 * OnStatusRefresh carries it to the panes and the parameter view. A scan stops the poll, drops the
 * views, replaces the modules and the link, and then selects the first slave, which starts the
 * poll again. Shutdown takes everything down in a fixed order and runs from the close event or the
 * destructor.
 */
#include "shell/tessvane/MainFrame.h"

#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SlaveInfo.h"
#include "params/tessvane/SysParam.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "shell/BusyWork.h"
#include "shell/StatusPaneBar.h"
#include "shell/ToolDialogs.h"
#include "shell/tessvane/EtherCATDeviceScanDlg.h"
#include "shell/tessvane/ParaViewLink.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <set>

namespace tessvane {
namespace {

// The link state a command needs. IsEnabled tests it before it asks whether the command's window
// is registered.
enum Rule
{
    Always,
    Online,
    Offline,
};

// The strings are UTF-8 and must not be null: an absent one is "", because the code tests the
// first character with *def.text and the like.
struct CommandDef
{
    int id;
    // Buttons are added in row order, not by this number, so the two must agree. ButtonImage and
    // kSeparatorsAfter use the number too; moving a button means renumbering for both.
    int position;        // on the tool bar, 0: not there
    QKeyCombination key; // accelerator, or none
    Rule rule;
    const char* menuKey;   // "MENU" key of the text, or ""
    const char* text;      // fixed text, or ""
    const char* label;     // the button's own text where the command gets none
    const char* promptKey; // "String" key of the prompt, or ""
    const char* prompt;    // fixed prompt, or ""
    const char* glyph;     // what the button's image shows
};

constexpr QKeyCombination kNoKey{};
constexpr auto kCtrlAlt = Qt::CTRL | Qt::ALT;

// In tool-bar order; the commands without a button follow.
const CommandDef kCommands[] = {
    {ID_SCAN_SLAVES, 1, kNoKey, Always, "", "", "扫描从站", "", "", "扫描"},
    {ID_COM_CONNECT, 2, kNoKey, Offline, "ID_COM_CONNECT", "", "", "IDS_MainFrm_57", "", "连接"},
    {ID_COM_DISCONN, 3, kNoKey, Online, "ID_COM_DISCONN", "", "", "IDS_MainFrm_58", "", "断开"},
    {ID_PARA_EDIT, 4, kCtrlAlt | Qt::Key_P, Always, "ID_PARA_EDIT", "", "", "IDS_MainFrm_59", "", "参数"},
    {ID_MOTOR_PARAM, 5, kCtrlAlt | Qt::Key_M, Always, "", "电机参数设定", "", "", "电机参数设置", "电机"},
    {ID_POLE_IDENTIFY, 6, kCtrlAlt | Qt::Key_I, Online, "", "磁极辨识", "", "", "磁极辨识", "磁极"},
    {ID_SPEED_JOG, 7, kCtrlAlt | Qt::Key_J, Online, "", "", "速度JOG", "", "速度JOG", "速度"},
    {ID_POSITION_JOG, 8, kCtrlAlt | Qt::Key_L, Online, "", "位置JOG", "", "", "位置JOG", "位置"},
    {ID_MULTI_MOTION, 9, kCtrlAlt | Qt::Key_T, Online, "", "", "多段运动", "", "", "多段"},
    {ID_HOMING, 10, kCtrlAlt | Qt::Key_Z, Online, "", "", "回零", "", "", "回零"},
    {ID_INERTIA_IDENTIFY, 11, kCtrlAlt | Qt::Key_A, Online, "", "", "惯量辨识", "", "", "惯量"},
    {ID_TUNE, 12, kNoKey, Online, "", "", "增益调整", "", "", "调整"},
    {ID_DIDO_STATUS, 13, kCtrlAlt | Qt::Key_O, Online, "", "", "DI/DO状态", "", "", "DIDO"},
    {ID_PARA_REALDATA_DISPLAY, 14, kCtrlAlt | Qt::Key_D, Online, "", "", "实时数据", "", "", "实时"},
    {ID_SOFT_RESET, 15, Qt::CTRL | Qt::Key_R, Online, "", "", "软件复位", "", "设备重新上电", "复位"},
    {ID_FAULT_RESET, 16, kNoKey, Online, "", "", "故障复位", "", "", "故障"},
    {ID_EMERGENCY_STOP, 17, QKeyCombination(Qt::Key_Escape), Online, "", "", "急停", "", "急停", "急停"},
    {ID_EMERGENCY_RELEASE, 18, kNoKey, Online, "", "", "取消急停", "", "取消急停", "解除"},
    {ID_PARAM_COMPARE, 19, kNoKey, Always, "", "", "整机参数管理", "", "", "整机"},
    {ID_SERVO_ERRHELP, 0, QKeyCombination(Qt::Key_F5), Always, "ID_SERVO_ERRHELP", "", "", "", "", ""},
    {ID_SERVO_ONLINE_HELP, 0, QKeyCombination(Qt::Key_F1), Always, "ID_SERVOONLINEHELP", "", "", "", "", ""},
    // Enabled while online, as the serial edition has it: the scope view is reached only here.
    {ID_NEW_SCOPE, 0, kCtrlAlt | Qt::Key_S, Online, "IDM_NEWSCOPE", "", "", "IDS_MainFrm_61", "", ""},
};

// Separators stand after these positions.
const std::set<int> kSeparatorsAfter = {1, 3, 4, 6, 10, 12, 14, 18};

// Null for an id that is not in the table; callers have to test for it.
const CommandDef* FindDef(int id)
{
    for (const CommandDef& def : kCommands)
        if (def.id == id)
            return &def;
    return nullptr;
}

// The slot of a kind in m_children, which is constructed with 2 for the two kinds. A new ChildKind
// needs that number changed as well.
size_t Index(ChildKind kind)
{
    return static_cast<size_t>(kind);
}

// The MDI client is painted by the frame: a teal field with the tool's name.
class MdiClient : public QMdiArea
{
public:
    using QMdiArea::QMdiArea;

protected:
    // QMdiArea is a scroll area, so the painter has to open on the viewport and not on the widget
    // itself.
    void paintEvent(QPaintEvent* event) override
    {
        QMdiArea::paintEvent(event);
        QPainter painter(viewport());
        const QRect client = viewport()->rect();
        painter.fillRect(client, QColor(0, 128, 128));
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(35);
        painter.setFont(font);
        painter.setPen(QColor(192, 192, 192));
        // The text box stays centred at a fixed width: with a viewport 1000 pixels wide cx is 499
        // and the box starts at 99. In a viewport narrower than 800 it runs over both edges.
        const int cx = client.center().x();
        painter.drawText(QRect(cx - 400, client.top() + 50, 800, 60), Qt::AlignCenter | Qt::TextSingleLine,
                         QString::fromUtf8("EtherCAT 组网参数管理工具"));
    }
};

// The button images: a tile per group of commands with the command's short name.
QIcon ButtonImage(const CommandDef& def)
{
    static const QColor groups[] = {QColor(0x2f, 0x6f, 0xb5), QColor(0x3a, 0x9a, 0x5b),
                                    QColor(0xc2, 0x7c, 0x1a), QColor(0x8e, 0x44, 0xad),
                                    QColor(0xc0, 0x39, 0x2b), QColor(0x16, 0xa0, 0x85)};
    // The group is the number of separators before the button. Position 5 lies after 1, 3 and 4,
    // which gives group 3; position 19 lies after all eight, and 8 % 6 picks colour 2 again.
    int group = 0;
    for (int after : kSeparatorsAfter)
        if (def.position > after)
            ++group;
    QPixmap pixmap(38, 36);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(groups[group % 6]);
    painter.drawRoundedRect(QRectF(2, 2, 34, 32), 5, 5);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 38, 36), Qt::AlignCenter, QString::fromUtf8(def.glyph));
    return QIcon(pixmap);
}

} // namespace

// The actions and m_panes must both exist before OnStatusRefresh is called at the end, since it
// uses them unchecked. BuildCommands may come before the panes because UpdateCommandStates does
// not touch them.
CMainFrame::CMainFrame(CSysParam& settings, CMainFrameRegistry windows, QWidget* parent)
    : QMainWindow(parent), platform::MessageReceiver(this), m_settings(settings),
      m_registry(std::move(windows)), m_poll(settings)
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Tessvane"));
    setProperty("special string", 2); // marks the running copy's window
    // The one visual look there is, stored as the Windows program stores it.
    QSettings(QStringLiteral("Tessvane_EtherCAT"), QStringLiteral("Tessvane"))
        .setValue(QStringLiteral("ApplicationLook"), 213);
    m_mdi = new MdiClient(this);
    m_mdi->setObjectName(QStringLiteral("MdiClient"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(m_mdi);
    BuildCommands();
    statusBar()->setObjectName(QStringLiteral("59393"));
    // Pane 0 connects in every state; the state and fault panes open the fault dialog.
    m_panes = std::make_unique<shell::CStatusPaneBar>(statusBar(), kStatusPaneWidths, [this](int id) {
        // This call goes past IsEnabled, which would refuse a connect while online. The fault
        // dialog goes through RunCommand and so opens only if it is registered.
        if (id == shell::kStatusPaneIds[shell::PaneDevice])
            OnConnect();
        else if (id == shell::kStatusPaneIds[shell::PaneState] ||
                 id == shell::kStatusPaneIds[shell::PaneFault])
            RunCommand(ID_SERVO_ERRHELP);
    });
    // Pole identification asked for by the link (on whichever thread it runs) opens here.
    QPointer<CMainFrame> self(this);
    // The caller's thread only queues the call; the QPointer is tested later in the GUI thread,
    // where the frame is destroyed. A captured this could dangle by the time the queued call runs.
    m_settings.m_onPoleIdentify = [self] {
        QMetaObject::invokeMethod(
            qApp,
            [self] {
                if (self)
                    self->RunCommand(ID_POLE_IDENTIFY);
            },
            Qt::QueuedConnection);
    };
    // The status bar shows the link state at once (and lays itself out with its texts).
    OnStatusRefresh();
    platform::PostMessage(this, WM_STATUS_REFRESH, 0, 0);
}

CMainFrame::~CMainFrame()
{
    // Covers a frame destroyed without a close event. After a close this call returns at once
    // through m_shutDown.
    Shutdown();
    DetachReceiver();
}

// A cancelled scan, or one that yields no slaves, still returns TRUE: the frame opens and the scan
// can be repeated from its button, which is enabled in every state.
BOOL CMainFrame::LoadFrame()
{
    OnScanSlaves();
    UpdateCommandStates();
    return TRUE;
}

void CMainFrame::BuildCommands()
{
    m_toolBar = addToolBar(QStringLiteral("Tessvane"));
    m_toolBar->setObjectName(QStringLiteral("32823"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setIconSize(QSize(38, 36));
    // Keys already given out. Qt treats a shortcut shared by two enabled actions as ambiguous and
    // triggers neither.
    std::set<int> bound;
    for (const CommandDef& def : kCommands) {
        const QString label = QString::fromUtf8(*def.text ? def.text : def.label);
        auto* action = new QAction(label, this);
        if (def.position)
            action->setIcon(ButtonImage(def));
        action->setObjectName(QString::number(def.id));
        // Where one key is bound twice, the first binding wins.
        if (def.key != kNoKey && bound.insert(def.key.toCombined()).second)
            action->setShortcut(QKeySequence(def.key));
        action->setShortcutContext(Qt::WindowShortcut); // a dialog keeps its own keys (Esc)
        // Adding the action to the frame itself is what makes the keys of commands without a
        // button work, such as F1 and F5.
        addAction(action);
        m_actions.insert(def.id, action);
        const int id = def.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        if (def.position) {
            m_toolBar->addAction(action);
            if (kSeparatorsAfter.count(def.position))
                m_toolBar->addSeparator();
        }
    }
    // The check marks show the last emergency-stop write that succeeded. Qt toggles the mark on a
    // click by itself; UpdateCommandStates at the end of RunCommand puts it back if the write
    // failed.
    m_actions[ID_EMERGENCY_STOP]->setCheckable(true);
    m_actions[ID_EMERGENCY_RELEASE]->setCheckable(true);

    m_slaveSelector = new QComboBox(m_toolBar);
    m_slaveSelector->setObjectName(QString::number(ID_SLAVE_SELECTOR));
    m_slaveSelector->setFixedWidth(150);
    m_slaveSelector->setMaxVisibleItems(12); // about 250 pixels of drop-down
    m_slaveSelector->setFrame(false);
    m_toolBar->addWidget(m_slaveSelector);
    // The activated signal comes only from a user's choice, not from setCurrentIndex or clear.
    // That is why OnScanSlaves calls OnSlaveSelected itself.
    connect(m_slaveSelector, &QComboBox::activated, this, [this](int) {
        OnSlaveSelected();
        UpdateCommandStates();
    });
    UpdateCommandStates();
}

// Tries the language text, or the fixed prompt where there is no key, and then the command's own
// text or label. ID_HOMING has neither key nor prompt, so it shows its label. An unknown id gives
// an empty string.
QString CMainFrame::GetMessageString(int id) const
{
    const CommandDef* def = FindDef(id);
    QString prompt;
    if (def && *def->promptKey)
        prompt = GetLangString(QString::fromLatin1(def->promptKey));
    else if (def && *def->prompt)
        prompt = QString::fromUtf8(def->prompt);
    // Every other command, and an empty text, falls back to the command's own text.
    if (prompt.isEmpty() && def)
        prompt = QString::fromUtf8(*def->text ? def->text : def->label);
    return prompt;
}

// Two gates: the link state must fit the rule, and something must be there to carry the command
// out. ID_TUNE, for example, stays disabled while online if no dialog is registered for it.
bool CMainFrame::IsEnabled(int id) const
{
    const CommandDef* def = FindDef(id);
    if (!def)
        return false;
    // Read once, so that both rule tests below see the same state even if the flag changes in
    // between.
    const bool online = m_settings.m_bDeviceInfoValid.load() != 0;
    if ((def->rule == Online && !online) || (def->rule == Offline && online))
        return false;
    switch (id) {
    // The frame carries these out itself, so their link rule alone decides.
    case ID_SCAN_SLAVES:
    case ID_COM_CONNECT:
    case ID_COM_DISCONN:
    case ID_SOFT_RESET:
    case ID_FAULT_RESET:
    case ID_EMERGENCY_STOP:
    case ID_EMERGENCY_RELEASE:
    case ID_SERVO_ONLINE_HELP:
        return true;
    case ID_PARA_EDIT:
        return m_registry.HasChildFactory(ChildKind::Parameter);
    case ID_NEW_SCOPE:
        return m_registry.HasChildFactory(ChildKind::Scope);
    default: // the windows of other areas, once registered
        return m_registry.HasToolDialog(id);
    }
}

// Relies on BuildCommands having made an action for each table row; the looked-up pointer is used
// unchecked.
void CMainFrame::UpdateCommandStates()
{
    for (const CommandDef& def : kCommands) {
        QAction* action = m_actions.value(def.id);
        action->setEnabled(IsEnabled(def.id));
        if (*def.menuKey)
            action->setText(GetLangMenuString(QString::fromLatin1(def.menuKey)));
        const QString prompt = GetMessageString(def.id);
        action->setToolTip(prompt);
        action->setStatusTip(prompt);
    }
    // m_bEStopCommanded starts at 0, so the release button is the checked one until a stop has
    // been written.
    m_actions[ID_EMERGENCY_STOP]->setChecked(m_bEStopCommanded == 1);
    m_actions[ID_EMERGENCY_RELEASE]->setChecked(m_bEStopCommanded == 0);
}

// The enable test is repeated here because some callers do not come from an action: the status
// panes, the link's pole identification and other windows. A refused command returns without a
// message.
void CMainFrame::RunCommand(int id)
{
    QAction* action = Action(id);
    if (!action || !IsEnabled(id))
        return;
    switch (id) {
    case ID_SCAN_SLAVES:
        OnScanSlaves();
        break;
    case ID_COM_CONNECT:
        OnConnect();
        break;
    case ID_COM_DISCONN:
        OnDisconnect();
        break;
    case ID_PARA_EDIT:
        OpenChild(ChildKind::Parameter);
        break;
    case ID_NEW_SCOPE:
        OpenChild(ChildKind::Scope);
        break;
    case ID_SOFT_RESET:
        OnDriveReset(
            0x2004, QString::fromUtf8("伺服使能状态，无法进行软件复位！"),
            QString::fromUtf8("设备软件复位已经触发！\n注：如设备存在过热类故障，复位动作会有延时（约10s），"
                              "请耐心等待。"),
            QString::fromUtf8("无法进行复位操作,可能原因：伺服处于使能状态或者正在进行恢复出厂操作。"));
        break;
    case ID_FAULT_RESET:
        OnDriveReset(
            0x2003, QString::fromUtf8("伺服使能状态，无法进行故障复位！"), QString(),
            QString::fromUtf8("无法进行故障复位,可能原因：伺服处于使能状态或者正在进行恢复出厂操作。"));
        break;
    case ID_EMERGENCY_STOP:
        OnEmergencyStop(TRUE);
        break;
    case ID_EMERGENCY_RELEASE:
        OnEmergencyStop(FALSE);
        break;
    case ID_SERVO_ONLINE_HELP:
        OnHelp();
        break;
    // What remains are the tool dialogs; IsEnabled has already found a registration for the id.
    default:
        OpenToolDialog(id);
        break;
    }
    UpdateCommandStates();
}

// ---- child frames ----

QMdiSubWindow* CMainFrame::ChildFrame(ChildKind kind) const
{
    return m_children.At(Index(kind));
}

// Keeps at most one child of a kind: a visible one is brought to the front, otherwise the
// registered factory makes a new view.
void CMainFrame::OpenChild(ChildKind kind)
{
    QMdiSubWindow* existing = m_children.At(Index(kind));
    if (existing && existing->isHidden()) {
        m_children.Drop(Index(kind)); // closed, its deletion still to come
        existing = nullptr;
    }
    if (existing) {
        m_mdi->setActiveSubWindow(existing);
        // The parameter view also goes back to its normal size; the scope is only activated.
        if (kind == ChildKind::Parameter)
            existing->showNormal();
        return;
    }
    const CMainFrameRegistry::ChildFactory* factory = m_registry.FindChildFactory(kind);
    QWidget* view = factory ? (*factory)(this) : nullptr;
    // Without a factory, or with one that returns null, no child is added. Callers must therefore
    // expect ChildFrame to return null afterwards.
    if (!view)
        return;
    const bool parameter = kind == ChildKind::Parameter;
    // The last two arguments name the frame and the message that reports the child's closing;
    // OnMessage then forgets the slot.
    QMdiSubWindow* child = m_children.Add(
        Index(kind), m_mdi, view,
        GetLangString(parameter ? QStringLiteral("IDS_MainFrm_8") : QStringLiteral("IDS_MainFrm_10")),
        GetSafeHwnd(), parameter ? WM_PARA_FRAME_CLOSED : WM_SCOPE_FRAME_CLOSED);
    const QRect client = m_mdi->viewport()->rect();
    // A viewport of 1200 by 800 gives a child of 1196 by 752.
    child->setGeometry(0, 0, client.width() - 4, client.height() - 48);
    child->raise();
    child->show();
    child->showNormal();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_children.FitNormal(m_mdi->viewport()->rect(), QSize(3, 48));
}

// ---- tool dialogs ----

QDialog* CMainFrame::ToolWindow(int commandId) const
{
    // Null for an id never opened and, through QPointer, for a dialog already destroyed.
    return m_tools.value(commandId);
}

void CMainFrame::OpenToolDialog(int id)
{
    const CMainFrameRegistry::ToolDialog* entry = m_registry.FindToolDialog(id);
    if (!entry)
        return;
    // A dialog closed with its close button comes back as it was; one whose window is gone is
    // made anew. The position jog is made 35 pixels taller than it lays itself out.
    const auto prepare = [id](QDialog* dialog) {
        if (id == ID_POSITION_JOG) {
            // Going back to the layout's size first keeps the 35 pixels from adding up: a layout
            // height of 400 gives 435 however often this runs.
            dialog->adjustSize();
            dialog->resize(dialog->width(), dialog->height() + 35);
        }
    };
    // m_tools[id] adds an empty entry on the first opening. If the call returns false for a
    // modeless dialog, that entry is taken out again.
    if (!shell::OpenToolDialog(
            this, [this, entry] { return entry->create(this); }, entry->modal, m_tools[id],
            shell::ClosedToolDialog::ShownAgain, prepare) &&
        !entry->modal)
        m_tools.remove(id);
}

// ---- drive commands ----

// The drive refuses its resets while the servo is enabled (state 2 in bits 12-13 of 0x2028); a
// state read that fails does not refuse. A done text that is empty shows nothing.
void CMainFrame::OnDriveReset(UINT reg, const QString& refused, const QString& done, const QString& failed)
{
    // The link may have dropped since the button was last updated.
    if (!m_settings.m_bDeviceInfoValid.load() || !m_settings.m_pLink) {
        platform::MessageBox(this, QString::fromUtf8("设备通信已断开"));
        return;
    }
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    // Taken once, so the state read and the reset write go to the same slave even if the selection
    // changes during the wait.
    const BYTE slave = m_settings.m_nSlaveAddr;
    UINT state = 0;
    BOOL read = FALSE;
    shell::RunWhileResponsive(this, [&] { read = link->ReadReg16(slave, 0x2028, &state, 10); });
    // Only bits 12 and 13 count: 0x2000 and 0x6000 both give 2 and refuse, while 0x1000 gives 1
    // and goes on.
    if (read && ((state >> 12) & 3) == 2) {
        platform::MessageBox(this, refused);
        return;
    }
    BOOL written = FALSE;
    // After a failed state read the reset is still tried, and the outcome of this write alone
    // decides which message appears.
    shell::RunWhileResponsive(this, [&] { written = link->WriteReg16(slave, reg, 1, 10); });
    if (written && !done.isEmpty())
        platform::MessageBox(this, done);
    else if (!written)
        platform::MessageBox(this, failed);
}

// Writes 1 to 0x2002 for a stop and 0 for a release, without reading the servo state first as the
// resets do. m_bEStopCommanded changes only after a successful write, so the check marks never run
// ahead of the drive.
void CMainFrame::OnEmergencyStop(BOOL stop)
{
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    if (!link)
        return;
    const BYTE slave = m_settings.m_nSlaveAddr;
    BOOL written = FALSE;
    shell::RunWhileResponsive(this, [&] { written = link->WriteReg16(slave, 0x2002, stop ? 1 : 0, 10); });
    if (written) {
        m_bEStopCommanded = stop;
        return;
    }
    // Unreported, the drive might be taken for stopped (or released) when it is not.
    platform::MessageBox(this, stop ? QString::fromUtf8("急停命令未能写入驱动器，请检查通信！")
                                    : QString::fromUtf8("取消急停命令未能写入驱动器，请检查通信！"));
}

void CMainFrame::OnHelp()
{
    const int language = GetLanguageId();
    const QString name =
        language == LANG_ID_ENGLISH_US ? QStringLiteral("Dravelin(En).chm") : QStringLiteral("Dravelin.chm");
    // Nothing is put between the two parts, so GetExeDirectory has to end its path with a
    // separator.
    const QString file = GetExeDirectory() + name;
    if (!QFileInfo::exists(file))
        return;
    // The desktop's viewer for the file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        platform::LogWarning(QStringLiteral("no viewer opened the help file %1").arg(file));
}

// ---- slaves, connection and status ----

void CMainFrame::OnScanSlaves()
{
    // The dialog's constructor already probes the adapters, which closes the shared master
    // context, so the poll must stop before the dialog is created and not just before exec.
    m_poll.StopStatusPoll();
    CEtherCATDeviceScanDlg scan(m_settings, this);
    if (scan.exec() != QDialog::Accepted) {
        StartStatusPoll(); // the link, the modules and the selector stay
        return;
    }
    // The views hold pointers into the module model: they go before it.
    m_children.Delete(Index(ChildKind::Parameter));
    m_children.Delete(Index(ChildKind::Scope));
    ReleaseSlaveModules(m_settings);
    const std::vector<CSlaveInfo> slaves = scan.Slaves();
    // The old items carry pointers to the modules just released, so they must go before anything
    // reads the selector.
    m_slaveSelector->clear();
    for (const SlaveEntry& entry : LoadSlaveModules(m_settings, slaves))
        m_slaveSelector->addItem(entry.text, QVariant::fromValue(static_cast<void*>(entry.module)));
    // Counted after loading, so this also covers slaves that answered but gave no entry.
    if (m_slaveSelector->count() == 0) {
        // Nothing to work with: the poll stays stopped until the next scan. The scan closed the
        // link, so the program is offline.
        m_settings.m_bDeviceInfoValid = 0;
        OnStatusRefresh();
        return;
    }
    m_slaveSelector->setCurrentIndex(0);
    auto* link = new CECATMaster(scan.GetAdapterName());
    // Must come before Open: the master is shared, and dropping the old link after Open would
    // close it under the new one.
    m_settings.SetLink(link);                                  // the old link goes, which closes the master
    shell::RunWhileResponsive(this, [link] { link->Open(); }); // the poll reports how it went
    // Starts the poll again, so it has to follow Open.
    OnSlaveSelected();
    if (IsEnabled(ID_PARAM_COMPARE))
        RunCommand(ID_PARAM_COMPARE);
}

// Runs after a user's choice and after a scan. The current module and address are set first,
// because the view opened below and the poll started last work on them.
void CMainFrame::OnSlaveSelected()
{
    // Shutdown deletes the selector and sets it to null.
    if (!m_slaveSelector)
        return;
    const int index = m_slaveSelector->currentIndex();
    CProjectModule* module = nullptr;
    // An empty selector has index -1: the current module and address stay as they are, and the
    // tree is built with null.
    if (index >= 0) {
        module = static_cast<CProjectModule*>(m_slaveSelector->itemData(index).value<void*>());
        m_settings.m_pCurModule = module;
        // The module's name has to be its position in decimal: "3" gives address 3, and text that
        // is not a number gives 0 through toInt.
        if (module)
            m_settings.m_nSlaveAddr = BYTE(module->GetName().toInt());
    }
    // Deleted first, since OpenChild would otherwise just activate the view that still shows the
    // previous slave.
    m_children.Delete(Index(ChildKind::Parameter));
    m_children.Delete(Index(ChildKind::Scope));
    OpenChild(ChildKind::Parameter);
    // The child is missing when no parameter view is registered, and a view without
    // ISlaveParamView is left without a tree.
    if (QMdiSubWindow* child = ChildFrame(ChildKind::Parameter))
        if (auto* view = shell::FindViewInterface<ISlaveParamView>(child->widget()))
            view->BuildGroupTree(module);
    StartStatusPoll();
}

void CMainFrame::StartStatusPoll()
{
    m_poll.StartStatusPoll(GetSafeHwnd());
}

void CMainFrame::OnConnect()
{
    BOOL connected = FALSE;
    shell::RunWhileResponsive(this, [&] { connected = m_poll.OnConnect(); });
    if (!connected)
        platform::MessageBox(
            this, QString::fromUtf8("连接失败，可能原因：\n 1 请检查网线是否连接到第一台从站的EtherCAT IN口；"
                                    "\n 2 请确认扫描时所选的网卡是否正确；"
                                    "\n 3 请确认程序有收发原始网络帧的权限（CAP_NET_RAW）；"));
    // Needed here because a double click on the status pane gets to this method without
    // RunCommand, which would refresh the commands afterwards.
    UpdateCommandStates();
}

void CMainFrame::OnDisconnect()
{
    // Any answer but Yes, closing the box included, keeps the connection.
    if (platform::MessageBox(this, GetLangString(QStringLiteral("IDS_MainFrm_14")), QString(), MB_YESNO) !=
        IDYES)
        return;
    shell::RunWhileResponsive(this, [this] { m_poll.OnDisconnect(); });
}

LRESULT CMainFrame::OnStatusRefresh()
{
    const bool online = m_settings.m_bDeviceInfoValid.load() != 0;
    QString currentFault;
    // MakeStatusPanes also fills currentFault, so the settings can take it only after this call.
    // It starts out empty, which clears an earlier fault text once there is none to report.
    m_panes->Apply(MakeStatusPanes(online, m_poll.Values(), m_settings.m_DeviceErrors,
                                   m_settings.m_bLinearMotor.load() != 0, m_bEStopPhase, currentFault));
    m_settings.m_strCurFault = currentFault;
    if (QMdiSubWindow* child = ChildFrame(ChildKind::Parameter))
        if (auto* view = shell::FindViewInterface<shell::IParamViewLink>(child->widget()))
            view->EnableLinkControls(online ? TRUE : FALSE);
    UpdateCommandStates();
    return 0;
}

QLabel* CMainFrame::StatusPaneLabel(int index) const
{
    return m_panes->Pane(index);
}

// ---- messages and shutdown ----

LRESULT CMainFrame::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    auto forget = [this, wParam](ChildKind kind) {
        m_children.Forget(Index(kind), wParam);
        return 0;
    };
    switch (msg) {
    case WM_STATUS_REFRESH:
        return OnStatusRefresh();
    case WM_SCOPE_FRAME_CLOSED:
        return forget(ChildKind::Scope);
    case WM_PARA_FRAME_CLOSED:
        return forget(ChildKind::Parameter);
    default:
        return 0;
    }
}

// The close cannot be called off after this point: Shutdown has already removed the dialogs, the
// children and the selector.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    Shutdown();
    QMainWindow::closeEvent(event);
}

// The order matters: the poll stops before the link closes under it, and the dialogs go while they
// can still write.
void CMainFrame::Shutdown()
{
    if (m_shutDown)
        return;
    // Set before the work starts, so that a nested call during the deletions below returns at
    // once.
    m_shutDown = true;
    m_poll.StopStatusPoll();
    // The dialogs go while the link is open: their last writes (a force released, say) still land.
    for (QPointer<QDialog>& dialog : m_tools)
        delete dialog;
    m_tools.clear();
    // The link is closed but not deleted; the settings still hold it.
    if (CInterfaceModbusRtu* link = m_settings.m_pLink)
        link->CloseLink();
    // The settings are only referenced here and can outlive the frame, so they must not keep a
    // callback made for it.
    m_settings.m_onPoleIdentify = nullptr;
    m_children.DeleteAll();
    delete m_slaveSelector;
    m_slaveSelector = nullptr;
    // An invalid QVariant removes the dynamic property, so the window no longer counts as the
    // running copy.
    setProperty("special string", QVariant());
}

} // namespace tessvane
