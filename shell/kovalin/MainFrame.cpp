#include "shell/kovalin/MainFrame.h"

#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "link/kovalin/Thread.h"
#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/ActivationServer.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"
#include "platform/WidgetPlacement.h"
#include "platform/kovalin/LangText.h"
#include "shell/BusyWork.h"
#include "shell/DialogText.h"
#include "shell/ToolDialogs.h"
#include "shell/kovalin/DeviceAddDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace kovalin {
namespace {

enum Rule
{
    Always,
    NeedsModel, // the connection label has a model
    NeedsConnected,
    NeedsDisconnected,
    Unavailable, // enabled once an area registers its window (a tool dialog or a library)
};

size_t Index(ChildKind kind)
{
    return static_cast<size_t>(kind);
}

bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}

// The empty MDI area shows the product's name, version, owner and logo from setting.ini.
class MdiClient : public QMdiArea
{
public:
    MdiClient(CSysParam& settings, QWidget* parent) : QMdiArea(parent), m_settings(settings) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMdiArea::paintEvent(event);
        const CSoftSettings& s = m_settings.m_Settings;
        QPainter painter(viewport());
        const QRect client = viewport()->rect();
        painter.fillRect(client, ColorFromRef(s.m_nBgColor));
        const int cx = client.center().x();
        painter.setPen(ColorFromRef(s.m_nFontColor));

        QFont title(QStringLiteral("Arial"));
        title.setPointSizeF(qMax(1, s.m_nFontSize) / 10.0);
        painter.setFont(title);
        QRect line(cx - 300, client.top() + 50, 600, 60);
        painter.drawText(line, Qt::AlignCenter, s.m_strSoftwareDescription);

        QFont version(QStringLiteral("Arial"));
        version.setPointSize(15);
        painter.setFont(version);
        line = QRect(cx - 75, line.bottom() + 10, 150, 30);
        painter.drawText(line, Qt::AlignCenter, s.m_strVersion);

        if (s.m_bShowOwner) {
            QFont owner(QStringLiteral("Arial"));
            owner.setPointSize(10);
            painter.setFont(owner);
            line = QRect(cx - 275, line.bottom() + 10, 550, 30);
            painter.drawText(line, Qt::AlignCenter, s.m_strCopyright);
            QImage logo(GetExeDirectory() + QStringLiteral("logo.png"));
            if (!logo.isNull()) {
                // 0x008080 is the logo's transparent colour.
                QImage masked = logo.convertToFormat(QImage::Format_ARGB32);
                const QImage mask =
                    masked.createMaskFromColor(ColorFromRef(0x008080).rgb(), Qt::MaskOutColor);
                masked.setAlphaChannel(mask);
                const QSize room(static_cast<int>(client.width() * 0.6),
                                 static_cast<int>(client.height() * 0.6));
                const QImage scaled = masked.scaled(room.boundedTo(masked.size()), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation);
                painter.drawImage(QPoint(cx - scaled.width() / 2, line.bottom() + 50), scaled);
            }
        }
    }

private:
    CSysParam& m_settings;
};

// The frame's arrangements of its children. Minimised children stay out of cascade and tile, as
// the children are shown maximised they are first restored.
QList<QMdiSubWindow*> RestoredChildren(QMdiArea* mdi, QMdiArea::WindowOrder order)
{
    QList<QMdiSubWindow*> children;
    for (QMdiSubWindow* child : mdi->subWindowList(order)) {
        if (child->isHidden() || child->isMinimized())
            continue;
        if (child->isMaximized())
            child->showNormal();
        children.append(child);
    }
    return children;
}

int TitleBarHeight(const QMdiSubWindow* child)
{
    return child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
}

// Each child two thirds of the area (no smaller than it can be drawn), one title bar further down
// and right than the one below it; the active child ends on top.
void CascadeChildren(QMdiArea* mdi)
{
    const QList<QMdiSubWindow*> children = RestoredChildren(mdi, QMdiArea::StackingOrder);
    const QRect area = mdi->viewport()->rect();
    int step = 0;
    for (QMdiSubWindow* child : children) {
        const int d = TitleBarHeight(child);
        const QSize size =
            QSize(area.width() * 2 / 3, area.height() * 2 / 3).expandedTo(child->minimumSizeHint());
        QPoint at(step * d, step * d);
        if (at.x() + size.width() > area.width() || at.y() + size.height() > area.height()) {
            step = 0;
            at = QPoint(0, 0);
        }
        child->setGeometry(QRect(at, size));
        child->raise();
        ++step;
    }
}

// The children one above the other, each across the whole width.
void TileChildrenHorizontally(QMdiArea* mdi)
{
    const QList<QMdiSubWindow*> children = RestoredChildren(mdi, QMdiArea::CreationOrder);
    if (children.isEmpty())
        return;
    const QRect area = mdi->viewport()->rect();
    const int n = int(children.size());
    for (int i = 0; i < n; ++i) {
        const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
        children[i]->setGeometry(0, top, area.width(), bottom - top);
    }
}

// The minimised children in rows along the bottom of the area, from the left.
void ArrangeIcons(QMdiArea* mdi)
{
    const QRect area = mdi->viewport()->rect();
    int x = 0, y = area.height();
    int rowHeight = 0;
    for (QMdiSubWindow* child : mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (child->isHidden() || !child->isMinimized())
            continue;
        const QSize size = child->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.height());
        child->move(x, y - size.height());
        x += size.width();
    }
}

// The frame's own tool bar (the children's views have theirs).
QToolBar* FrameToolBar(const QMainWindow* frame)
{
    return frame->findChild<QToolBar*>(QStringLiteral("DeviceToolBar"), Qt::FindDirectChildrenOnly);
}

struct CommandDef
{
    int id;
    const char* menuKey; // "MENU" key of the language file, or ""
    const char* zh;
    const char* en;
    int menu; // 0 device, 1 motion, 2 FRF, 3 window and help, 4 its visual-style list
    int rule;
    bool toolbar;
};

const CommandDef kCommands[] = {
    {ID_ADD_DEVICE, "", "添加设备", "Add Device", 0, Always, true},
    {ID_CONNECT, "", "连接", "Connect", 0, NeedsDisconnected, true},
    {ID_DISCONNECT, "", "断开", "Disconnect", 0, NeedsConnected, true},
    {ID_PARA_DISCONN_VIEW, "ID_PARA_DISCONN_VIEW", "打开数据库", "Open Database", 0, Always, true},
    {ID_PARA_VIEW, "", "参数视图", "Parameter View", 0, NeedsModel, true},
    {ID_FUNCTION_VIEW, "", "功能视图", "Function View", 0, NeedsModel, true},
    {ID_SCOPE_VIEW, "", "示波器", "Osc View", 0, NeedsModel, true},
    {ID_SOFT_RESET, "", "软件复位", "Software Reset", 0, NeedsConnected, false},
    {ID_FAULT_RESET, "", "故障复位", "Fault Reset", 0, NeedsConnected, true},
    {ID_RESTORE_FACTORY, "", "恢复出厂设置", "Restore Factory Settings", 0, NeedsConnected, false},
    {ID_SERVO_ERRHELP, "ID_SERVO_ERRHELP", "故障管理", "Fault Manager", 0, Unavailable, false},
    {32918, "", "故障字典", "Fault Dictionary", 0, Unavailable, false},
    {32795, "ID_PARA_REALDATA_DISPLAY", "实时参数监控", "Real-time Parameters", 0, Unavailable, false},
    {32807, "", "用户登录", "User Login", 0, Unavailable, false},
    {32859, "", "DI/DO状态", "DI/DO Status", 0, Unavailable, false},
    {32779, "ID_50PINDIDO", "DI/DO配置", "DI/DO Setting", 0, Unavailable, false},
    {ID_FIRMWARE_LOADER, "", "固件烧录", "Firmware Loader", 0, Always, false},
    {32923, "", "版本历史", "Version History", 0, Unavailable, false},
    {32924, "", "制动电阻计算", "Braking Resistor", 0, Unavailable, false},
    {32785, "ID_SERVOINFORMATION", "伺服信息", "Servo Information", 0, Always, false},
    {32793, "ID_SERVO_SOFT_WARNING", "软件警告", "Software Warning", 0, Always, false},
    {32919, "", "计算器", "Calculator", 0, Always, false},
    {32920, "", "画图", "Paint", 0, Always, false},
    {32921, "", "记事本", "Notepad", 0, Always, false},
    {ID_MOTOR_PARAM, "", "电机参数", "Motor Parameters", 1, Unavailable, false},
    {32776, "ID_JOG", "速度点动", "Speed JOG", 1, Unavailable, false},
    {32801, "", "速度点动", "Speed JOG", 1, Unavailable, false},
    {32824, "", "位置点动", "Position JOG", 1, Unavailable, false},
    {32778, "ID_POS_ADJUST", "位置调整", "Position Adjust", 1, Unavailable, false},
    {32863, "", "多段运动", "Multi-segment Motion", 1, Unavailable, false},
    {32876, "", "回原点", "Homing", 1, Unavailable, false},
    {32869, "", "调谐", "Tuning", 1, Unavailable, false},
    {32874, "", "惯量辨识", "Inertia Identification", 1, Unavailable, false},
    {32847, "", "辨识", "Identification", 1, Unavailable, false},
    {32925, "", "电流环调谐", "Current Loop Tuning", 1, Unavailable, false},
    {32903, "", "精度补偿", "Precision Compensation", 1, Unavailable, false},
    {32802, "ID_NEWIDENTIFY", "辨识", "Identification", 1, Always, false},
    {32805, "ID_ECAM_F", "电子凸轮(F)", "E-CAM (F)", 1, Always, false},
    {32806, "ID_ECAM_P", "电子凸轮(P)", "E-CAM (P)", 1, Always, false},
    {32810, "ID_UNIECAM", "通用电子凸轮", "Universal E-CAM", 1, Always, false},
    {32813, "USABILITY_JOG", "点动", "JOG", 1, Always, false},
    {32826, "USABILITY_SPECIAL_ALL", "特殊功能", "Special Functions", 1, Always, false},
    {32828, "ID_ONE_KEY", "一键调谐", "One-key Tuning", 1, Always, false},
    {32815, "", "频域分析", "Frequency Response", 2, Unavailable, false},
    {ID_CHINESE_RPC, "ID_CHINESE_RPC", "简体中文", "Simplified Chinese", 3, Always, false},
    {ID_CHINESE_TW, "ID_CHINESE_TW", "繁体中文", "Traditional Chinese", 3, Always, false},
    {ID_ENGLISH_US, "ID_ENGLISH_US", "English", "English", 3, Always, false},
    {ID_WINDOW_ARRANGE, "ID_WINDOW_ARRANGE", "排列图标", "Arrange Icons", 3, Always, false},
    {ID_WINDOW_CASCADE, "ID_WINDOW_CASCADE", "层叠窗口", "Cascade", 3, Always, false},
    {ID_WINDOW_TILE_HORZ, "ID_WINDOW_TILE_HORZ", "平铺窗口", "Tile", 3, Always, false},
    {ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", "工具栏", "Toolbar", 3, Always, false},
    {ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", "状态栏", "Status Bar", 3, Always, false},
    // Visual styles: each sets style 213 (the only one this kit draws).
    {205, "", "界面风格 1", "Style 1", 4, Always, false},
    {206, "", "界面风格 2", "Style 2", 4, Always, false},
    {207, "", "界面风格 3", "Style 3", 4, Always, false},
    {208, "", "界面风格 4", "Style 4", 4, Always, false},
    {209, "", "界面风格 5", "Style 5", 4, Always, false},
    {210, "", "界面风格 6", "Style 6", 4, Always, false},
    {211, "", "界面风格 7", "Style 7", 4, Always, false},
    {212, "", "界面风格 8", "Style 8", 4, Always, false},
    {213, "", "界面风格 9", "Style 9", 4, Always, false},
    {214, "", "界面风格 10", "Style 10", 4, Always, false},
    {215, "", "界面风格 11", "Style 11", 4, Always, false},
    {32797, "ID_SERVOONLINEHELP", "在线帮助", "Online Help", 3, Always, false},
    {ID_APP_ABOUT, "ID_APP_ABOUT", "关于", "About", 3, Always, false},
    {ID_APP_EXIT, "ID_APP_EXIT", "退出", "Exit", 3, Always, false},
};

} // namespace

CMainFrame::CMainFrame(CSysParam& settings, QWidget* parent, CMainFrameRegistry windows)
    : QMainWindow(parent), platform::MessageReceiver(this), m_settings(settings),
      m_registry(std::move(windows))
{
    setObjectName(QStringLiteral("MainFrame"));
    setProperty("special string", 2); // marks the running copy's window
    m_mdi = new MdiClient(settings, this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(m_mdi);
    BuildCommands();
    BuildStatusBar();
    const QString icon = GetExeDirectory() + QStringLiteral("default.ico");
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    SetConnectionLabel();
    // The panes show their disconnected texts before any poll runs.
    platform::PostMessage(this, WM_STATUS_REFRESH, 0, 0);
}

CMainFrame::~CMainFrame()
{
    Shutdown();
    DetachReceiver();
}

void CMainFrame::BuildCommands()
{
    const char* menuNames[] = {"[--]Device[--]", "Motion", "FRF", Chinese() ? "窗口" : "Window"};
    QMenu* menus[5];
    for (int i = 0; i < 4; ++i)
        menus[i] = menuBar()->addMenu(QString::fromUtf8(menuNames[i]));
    menus[4] = nullptr; // made where its first item comes
    QToolBar* toolbar = addToolBar(QStringLiteral("Device"));
    toolbar->setObjectName(QStringLiteral("DeviceToolBar"));
    toolbar->setMovable(false);

    for (const CommandDef& def : kCommands) {
        const QString text = QString::fromUtf8(Chinese() ? def.zh : def.en);
        auto* action = new QAction(text, this);
        action->setObjectName(QString::number(def.id));
        m_actions.insert(def.id, action);
        m_rules.insert(def.id, def.rule);
        m_defaultTexts.insert(def.id, text);
        if (*def.menuKey)
            m_menuKeys.insert(def.id, QString::fromLatin1(def.menuKey));
        if (def.menu == 4 && !menus[4])
            menus[4] = menus[3]->addMenu(QString::fromUtf8(Chinese() ? "界面风格" : "Visual Style"));
        menus[def.menu]->addAction(action);
        if (def.toolbar)
            toolbar->addAction(action);
        const int id = def.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    for (int id : {ID_CHINESE_RPC, ID_CHINESE_TW, ID_ENGLISH_US, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
        m_actions[id]->setCheckable(true);
    for (int id = ID_STYLE_FIRST; id <= ID_STYLE_LAST; ++id)
        m_actions[id]->setCheckable(true);
    m_actions[ID_SCOPE_VIEW]->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));

    toolbar->addSeparator();
    m_connectionLabel = new QLabel(this);
    m_connectionLabel->setObjectName(QStringLiteral("ConnectionLabel"));
    toolbar->addWidget(m_connectionLabel);
    UpdateCommandStates();
}

void CMainFrame::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(ID_VIEW_STATUS_BAR));
    // A double click on the fault or the state pane opens the fault manager.
    m_panes = std::make_unique<shell::CStatusPaneBar>(bar, kStatusPaneWidths, [this](int id) {
        if (id == kStatusPaneIds[PaneFault] || id == kStatusPaneIds[PaneState])
            RunCommand(ID_SERVO_ERRHELP);
    });
}

void CMainFrame::UpdateCommandStates()
{
    const bool connected = m_settings.m_bConnected;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const int id = it.key();
        QAction* action = it.value();
        bool enabled = true;
        switch (m_rules.value(id)) {
        case NeedsModel:
            enabled = !m_strModelText.isEmpty();
            break;
        case NeedsConnected:
            enabled = connected;
            break;
        case NeedsDisconnected:
            enabled = !connected;
            break;
        case Unavailable:
            enabled = IsToolCommandEnabled(id);
            break;
        default:
            break;
        }
        if (id == ID_PARA_VIEW)
            enabled = enabled && m_registry.HasChildFactory(ChildKind::Parameter);
        else if (id == ID_FUNCTION_VIEW)
            enabled = enabled && m_registry.HasChildFactory(ChildKind::Function);
        else if (id == ID_SCOPE_VIEW)
            enabled = enabled && m_registry.HasChildFactory(ChildKind::Scope);
        action->setEnabled(enabled);
        if (m_menuKeys.contains(id)) {
            // A key the language file lacks keeps the built-in label.
            const QString text = GetMenuText(m_menuKeys.value(id));
            action->setText(text == QLatin1String("Not found") || text.isEmpty() ? m_defaultTexts.value(id)
                                                                                 : text);
        }
    }
    const bool chinese = Chinese();
    for (int id : {ID_CHINESE_RPC, ID_CHINESE_TW, ID_ENGLISH_US})
        m_actions[id]->setChecked(chinese);
    m_actions[ID_VIEW_STATUS_BAR]->setChecked(statusBar()->isVisibleTo(this) || !isVisible());
    if (const QToolBar* bar = FrameToolBar(this))
        m_actions[ID_VIEW_TOOLBAR]->setChecked(bar->isVisibleTo(this) || !isVisible());
    const int style = VisualStyle();
    for (int id = ID_STYLE_FIRST; id <= ID_STYLE_LAST; ++id)
        m_actions[id]->setChecked(id == style);
}

void CMainFrame::RunCommand(int id)
{
    QAction* action = Action(id);
    if (!action || !action->isEnabled())
        return;
    if (IsBusy()) { // a command posted while another one waits for the drive
        platform::LogInfo(QStringLiteral("command %1 ignored: another command is running").arg(id));
        return;
    }
    switch (id) {
    case ID_ADD_DEVICE:
        OnAddDevice();
        break;
    case ID_CONNECT:
        OnConnect();
        break;
    case ID_DISCONNECT:
        OnDisconnect();
        break;
    case ID_PARA_DISCONN_VIEW:
        OnDatabaseSwitch();
        break;
    case ID_PARA_VIEW:
        OpenChild(ChildKind::Parameter);
        break;
    case ID_FUNCTION_VIEW:
        OpenChild(ChildKind::Function);
        break;
    case ID_SCOPE_VIEW:
        OpenChild(ChildKind::Scope);
        break;
    case ID_FIRMWARE_LOADER:
        OnFirmwareLoader();
        break;
    case ID_SOFT_RESET:
        OnSoftReset();
        break;
    case ID_FAULT_RESET:
        OnFaultReset();
        break;
    case ID_RESTORE_FACTORY:
        OnRestoreFactory();
        break;
    case ID_WINDOW_CASCADE:
        CascadeChildren(m_mdi);
        break;
    case ID_WINDOW_TILE_HORZ:
        TileChildrenHorizontally(m_mdi);
        break;
    case ID_WINDOW_ARRANGE:
        ArrangeIcons(m_mdi);
        break;
    case ID_VIEW_TOOLBAR:
        if (QToolBar* bar = FrameToolBar(this))
            bar->setVisible(!bar->isVisible());
        break;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    case 32797: {
        const QString file = GetExeDirectory() + (Chinese() ? QStringLiteral("Dravelin.chm")
                                                            : QStringLiteral("Dravelin(En).chm"));
        if (!QFileInfo::exists(file))
            platform::MessageBox(this, GetLangString(QStringLiteral("IDS_MainFrm_34")));
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) // the desktop's viewer for it
            platform::LogWarning(QStringLiteral("no viewer opened the help file %1").arg(file));
        break;
    }
    case ID_APP_ABOUT:
        OnAbout();
        break;
    case ID_APP_EXIT:
        close();
        break;
    case 32815:
        OnFrequencyResponse();
        break;
    case 32869:
        ShowTuneDialog(m_settings.m_bLinearMotor.load() ? 1 : 0);
        break;
    case 32919:
    case 32920:
    case 32921:
        OnDesktopTool(id);
        break;
    default:
        if (id >= ID_STYLE_FIRST && id <= ID_STYLE_LAST) {
            OnVisualStyle();
            break;
        }
        if (m_registry.HasToolDialog(id))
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

void CMainFrame::OpenChild(ChildKind kind)
{
    if (QMdiSubWindow* existing = m_children.At(Index(kind))) {
        m_mdi->setActiveSubWindow(existing);
        existing->showMaximized();
        return;
    }
    const ChildFactory* factory = m_registry.FindChildFactory(kind);
    if (!factory)
        return;
    QWidget* view = (*factory)(this);
    if (!view)
        return;
    static const UINT closedMessages[] = {WM_PARA_FRAME_CLOSED, WM_FUNCTION_FRAME_CLOSED,
                                          WM_SCOPE_FRAME_CLOSED};
    static const UINT titles[] = {35323, 35325, 35324};
    QMdiSubWindow* child = m_children.Add(Index(kind), m_mdi, view, LoadResString(titles[Index(kind)]),
                                          GetSafeHwnd(), closedMessages[Index(kind)]);
    const QRect client = m_mdi->viewport()->rect();
    child->setGeometry(0, 0, client.width() - 4, client.height() - 48);
    child->showMaximized();
}

void CMainFrame::CloseChildren()
{
    m_children.CloseAll();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_children.FitNormal(m_mdi->viewport()->rect(), QSize(3, 48));
}

// ---- work off the user-interface thread ----

void CMainFrame::RunWhileResponsive(const std::function<void()>& work)
{
    ++m_busyDepth;
    shell::RunWhileResponsive(this, work);
    if (--m_busyDepth > 0)
        return;
    if (m_refreshWhenIdle) {
        m_refreshWhenIdle = false;
        platform::PostMessage(this, WM_STATUS_REFRESH, 0, 0);
    }
    if (m_closeWhenIdle) {
        m_closeWhenIdle = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// ---- messages ----

LRESULT CMainFrame::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // wParam: the opening of the closed child, or 0 for whichever is held.
    auto forget = [this, wParam](ChildKind kind) {
        m_children.Forget(Index(kind), wParam);
        return 0;
    };
    switch (msg) {
    case WM_STATUS_REFRESH:
        if (IsBusy()) { // the worker may be changing the settings the refresh reads
            m_refreshWhenIdle = true;
            return 0;
        }
        return OnStatusRefresh();
    case WM_SCOPE_FRAME_CLOSED:
        return forget(ChildKind::Scope);
    case WM_PARA_FRAME_CLOSED:
        return forget(ChildKind::Parameter);
    case WM_FUNCTION_FRAME_CLOSED:
        return forget(ChildKind::Function);
    case WM_SHOW_MOTOR_PARAM_DLG:
        RunCommand(ID_MOTOR_PARAM);
        return 0;
    case WM_SHOW_FRF_DLG:
        RunCommand(32815);
        return 0;
    default:
        return 0;
    }
}

// ---- status poll ----

int CMainFrame::StartStatusPoll()
{
    if (m_pThread)
        return 0;
    m_pThread = new CThread;
    m_pThread->SetExitTimeOut(2000);
    m_pThread->SetCustomData(this);
    m_pThread->StartThread(&CMainFrame::PollBody, 0, m_pThread);
    return 1;
}

void CMainFrame::StopStatusPoll()
{
    if (!m_pThread)
        return;
    m_pThread->SetQuit(TRUE);
    delete m_pThread; // waits for the exchange in progress: the poll's retries look at the flag
    m_pThread = nullptr;
}

DWORD CMainFrame::PollBody(void* param)
{
    auto* thread = static_cast<CThread*>(param);
    auto* frame = static_cast<CMainFrame*>(thread->GetCustomData());
    if (!frame || thread->IsQuit())
        return 0;
    const platform::HWND target = frame->GetSafeHwnd();
    // Stopping the poll (or a disconnect) ends the request series in progress between attempts.
    platform::CCancelScope stop(
        [thread, frame] { return thread->IsQuit() || frame->m_bDisconnecting.load(); });
    for (;;) {
        StatusValues values = frame->m_status.Load();
        ReadDriveStatus(frame->m_settings, values, frame->m_bReconnectAllowed);
        if (thread->IsQuit())
            return 0;
        frame->m_status.Store(values);
        platform::PostMessage(target, WM_STATUS_REFRESH, 0, 0);
        for (int i = 0; i < 51; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (thread->IsQuit())
                return 0;
        }
    }
}

LRESULT CMainFrame::OnStatusRefresh()
{
    const bool connected = m_settings.m_bConnected;
    QString currentFault;
    const auto panes = MakeStatusPanes(connected, m_status.Load(), m_settings.m_DeviceErrors,
                                       m_settings.m_bLinearMotor, m_blink, currentFault);
    m_settings.SetCurrentFaultText(currentFault);
    m_panes->Apply(panes);
    m_bConnected = connected;
    SetConnectionLabel();
    UpdateCommandStates();
    if (QMdiSubWindow* child = m_children.At(Index(ChildKind::Parameter)))
        if (auto* link = shell::FindViewInterface<IParamViewLink>(child->widget()))
            link->EnableLinkControls(connected ? TRUE : FALSE);
    return 0;
}

// ---- commands ----

QString CMainFrame::ConnectionLabelText() const
{
    return m_connectionLabel->text();
}

void CMainFrame::SetConnectionLabel()
{
    m_strModelText.clear();
    if (m_settings.m_pDeviceModel && !m_settings.m_strDatabase.isEmpty()) {
        const QString series = m_settings.m_pDeviceModel->m_pSeries
                                   ? m_settings.m_pDeviceModel->m_pSeries->m_strName
                                   : QString();
        m_strModelText =
            FormatText(QStringLiteral("[%s_%s]"), {series, StripFileExtension(m_settings.m_strDatabase)});
    }
    const QString portName = m_settings.GetPortName(); // a reconnect may have found another port
    const QString port = portName.isEmpty() ? QStringLiteral("--") : portName;
    const QString model = m_strModelText.isEmpty() ? QStringLiteral("--") : m_strModelText;
    m_connectionLabel->setText(FormatText(QStringLiteral("[%s]_%s"), {model, port}));
}

void CMainFrame::OnAddDevice()
{
    // The poll must not reconnect or close the port under the dialog's Scan.
    const bool wasPolling = IsStatusPollRunning();
    StopStatusPoll();
    // A device whose database fails to open or load is refused whole: the previous name and model stay.
    const QString previousDatabase = m_settings.m_strDatabase;
    const auto previousModel = m_settings.m_pDeviceModel;
    const BOOL previousLinear = m_settings.m_bLinearMotor.load();
    const BOOL previousDDR = m_settings.m_bDDRMotor.load();
    CDeviceAddDlg dialog(m_settings, this);
    if (dialog.exec() != QDialog::Accepted) {
        if (wasPolling)
            StartStatusPoll();
        return;
    }
    CloseChildren();
    m_settings.m_strDatabase = dialog.GetModelDatabase();
    m_settings.SaveConfig();
    // Database and connection (which talks to the drive) on a worker: the poll is stopped and
    // the views are closed, so nothing else reads the settings meanwhile.
    BOOL initialized = FALSE;
    RunWhileResponsive([this, &initialized] { initialized = m_settings.Initialize(); });
    if (!initialized) {
        platform::LogWarning(
            QStringLiteral("the model database %1 could not be loaded").arg(m_settings.m_strDatabase));
        m_settings.m_pDeviceModel = previousModel;
        m_settings.m_bLinearMotor = previousLinear;
        m_settings.m_bDDRMotor = previousDDR;
        m_settings.m_strDatabase = previousDatabase;
        // The refused file may be the one open, and its records half loaded: back to the previous.
        if (!previousDatabase.isEmpty())
            RunWhileResponsive([this, &previousDatabase] { m_settings.SwitchDatabase(previousDatabase); });
        m_settings.SaveConfig();
    }
    SetConnectionLabel();
    OpenChild(ChildKind::Parameter);
    OpenChild(ChildKind::Function);
    StartStatusPoll();
}

void CMainFrame::OnConnect()
{
    // The poll reconnects by itself while the port is closed; two connects at once would race
    // for the port and the link's settings.
    const bool wasPolling = IsStatusPollRunning();
    StopStatusPoll();
    // The poll's own attempt, just finished, may have connected already.
    BOOL connected = m_settings.m_bConnected ? TRUE : FALSE;
    if (!connected)
        RunWhileResponsive([this, &connected] {
            // A reconnect of the poll cut short by the stop may have left the port open but the
            // drive unidentified: the user's connect starts from a closed port.
            platform::CSingleLock bus(m_settings.m_ModbusOper.m_Lock);
            if (IsLinkOpen(&m_settings.m_ModbusOper))
                CloseLink(&m_settings.m_ModbusOper);
            connected = m_settings.Connect();
        });
    m_settings.m_bConnected = connected;
    m_bReconnectAllowed = true;
    if (wasPolling)
        StartStatusPoll();
    if (!connected)
        platform::MessageBox(this, LoadResString(35311));
}

void CMainFrame::OnDisconnect()
{
    if (platform::MessageBox(this, GetLangString(QStringLiteral("IDS_MainFrm_14")), QString(), MB_YESNO) !=
        IDYES)
        return;
    // Forbidden before the port closes: a poll cycle that finds it closed must not reopen it. The
    // poll tests the flag and reconnects under the bus lock, which the close takes too, so a
    // reconnect under way ends before the port closes. The poll's requests in progress stop.
    m_bReconnectAllowed = false;
    m_bDisconnecting = true;
    RunWhileResponsive([this] {
        platform::CSingleLock bus(m_settings.m_ModbusOper.m_Lock);
        if (IsLinkOpen(&m_settings.m_ModbusOper))
            CloseLink(&m_settings.m_ModbusOper);
    });
    m_bDisconnecting = false;
}

void CMainFrame::OnDatabaseSwitch()
{
    const QString folder = m_settings.m_strDatabaseDir;
    // In the database folder with the database in use selected.
    const QString current =
        m_settings.m_strDatabase.isEmpty() ? folder : QDir(folder).filePath(m_settings.m_strDatabase);
    const QString chosen = platform::GetOpenFileName(
        this, QString(), QStringLiteral("ACCESS Files(*.MDB) (*.mdb *.MDB)"), current);
    if (chosen.isEmpty())
        return;
    // Only the folder's own databases: the name alone is what the settings keep.
    const QFileInfo file(chosen);
    if (QDir(file.absolutePath()).canonicalPath() != QDir(folder).canonicalPath()) {
        platform::MessageBox(this, Chinese()
                                       ? QString::fromUtf8("请选择数据库文件夹中的数据库：") + folder
                                       : QStringLiteral("Please choose a database of the folder ") + folder);
        return;
    }
    // The views read the parameter records: they close before the records are rebuilt and open
    // again on the new ones.
    std::vector<ChildKind> reopen;
    for (ChildKind kind : {ChildKind::Parameter, ChildKind::Function, ChildKind::Scope})
        if (m_children.At(Index(kind)))
            reopen.push_back(kind);
    CloseChildren();
    platform::LogInfo(QStringLiteral("Set the local Database to : ") + file.fileName());
    // All or nothing: a database that fails leaves the previous name, records and views.
    QString failure;
    if (!m_settings.SwitchDatabase(file.fileName(), &failure))
        platform::MessageBox(this, failure);
    SetConnectionLabel();
    for (ChildKind kind : reopen)
        OpenChild(kind);
}

// The link may drop after the menu was last updated.
bool CMainFrame::CheckConnected()
{
    if (m_settings.m_bConnected)
        return true;
    platform::MessageBox(this, LoadResString(6277));
    return false;
}

// Writes 1 to a command register of the drive. The drive takes none of these while the servo is
// enabled (state 2 in bits 12-13 of 0x2028), so they are refused then; a failed state read does
// not refuse. A text id of 0 shows nothing; a question id asks Yes/No before the write.
void CMainFrame::WriteDriveCommand(UINT reg, int refusedId, const QString& failedText, int doneId,
                                   int questionId)
{
    // The line work runs on a worker; the questions and messages stay here.
    int state = 0;
    RunWhileResponsive([this, &state] { state = m_settings.GetServoState(10); });
    if (state == 2) {
        platform::MessageBox(this, LoadResString(refusedId));
        return;
    }
    if (questionId &&
        platform::MessageBox(this, LoadResString(questionId), QString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    BOOL written = FALSE;
    RunWhileResponsive([this, reg, &written] { written = m_settings.m_ModbusOper.WriteReg16(reg, 1, 10); });
    if (written && doneId)
        platform::MessageBox(this, LoadResString(doneId));
    else if (!written && !failedText.isEmpty())
        platform::MessageBox(this, failedText);
}

void CMainFrame::OnSoftReset()
{
    if (CheckConnected())
        WriteDriveCommand(0x2004, 35312, LoadResString(35313), 35314);
}

void CMainFrame::OnFaultReset()
{
    if (CheckConnected())
        WriteDriveCommand(0x2003, 35315, LoadResString(35316), 0);
}

void CMainFrame::OnRestoreFactory()
{
    // A failed write must not pass unseen; worded as the resets' failure texts.
    const QString failed =
        Chinese()
            ? QString::fromUtf8("无法进行恢复出厂设置,可能原因：伺服处于使能状态或者正在进行恢复出厂操作。")
            : QStringLiteral("Restoring the factory settings is not possible. Possible causes: the servo "
                             "is enabled, or a factory restore is in progress.");
    WriteDriveCommand(0x0501, 1063, failed, 0, 1064);
}

static QString& FirmwareLoaderName()
{
    static QString name = QStringLiteral("Fenwright");
    return name;
}

void CMainFrame::SetFirmwareLoaderName(const QString& name)
{
    FirmwareLoaderName() = name;
}

void CMainFrame::OnFirmwareLoader()
{
    // A loader that runs already only comes to the front, without the message.
    if (platform::ActivationServer::RequestActivation(FirmwareLoaderName(), 500))
        return;
    platform::MessageBox(this, LoadResString(1062));
    const QString loader = GetExeDirectory() + QStringLiteral("Fenwright");
    if (!QFileInfo::exists(loader) || !QProcess::startDetached(loader, {}))
        platform::LogWarning(QStringLiteral("the firmware loader %1 could not be started").arg(loader));
}

int CMainFrame::VisualStyle()
{
    return QSettings(QStringLiteral("Kovalin"), QStringLiteral("Kovalin"))
        .value(QStringLiteral("ApplicationLook"), kDefaultStyle)
        .toInt();
}

void CMainFrame::OnVisualStyle()
{
    // Every style command sets the one style there is and stores it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QSettings(QStringLiteral("Kovalin"), QStringLiteral("Kovalin"))
        .setValue(QStringLiteral("ApplicationLook"), kDefaultStyle);
    update();
    m_mdi->viewport()->update();
    QApplication::restoreOverrideCursor();
}

QStringList CMainFrame::DesktopToolCandidates(int id)
{
    // The desktop's own calculator, paint program and text editor, first found on the PATH.
    switch (id) {
    case 32919:
        return {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"};
    case 32920:
        return {"kolourpaint", "pinta", "mtpaint", "drawing", "gimp"};
    case 32921:
        return {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed",
                "leafpad",           "xedit"};
    default:
        return {};
    }
}

void CMainFrame::OnDesktopTool(int id)
{
    const QStringList candidates = DesktopToolCandidates(id);
    for (const QString& name : candidates) {
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            continue;
        if (QProcess::startDetached(program, {}))
            return;
        platform::LogWarning(QStringLiteral("%1 could not be started").arg(program));
    }
    platform::MessageBox(this, (Chinese() ? QString::fromUtf8("未找到可启动的程序：")
                                          : QStringLiteral("No program of these could be started: ")) +
                                   candidates.join(QStringLiteral(", ")));
}

void CMainFrame::OnAbout()
{
    QDialog about(this);
    about.setObjectName(QStringLiteral("100"));
    about.setWindowTitle(QStringLiteral("About"));
    auto* text =
        new QLabel(m_settings.m_Settings.m_strSoftwareDescription + u'\n' +
                       m_settings.m_Settings.m_strVersion + u'\n' + m_settings.m_Settings.m_strCopyright,
                   &about);
    text->setObjectName(QStringLiteral("1"));
    auto* layout = new QVBoxLayout(&about);
    layout->addWidget(text);
    shell::TranslateDialog(&about, 100);
    about.exec();
}

// ---- shutdown ----

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (IsBusy()) { // closes once the command waiting for the drive is done
        m_closeWhenIdle = true;
        event->ignore();
        return;
    }
    Shutdown();
    QMainWindow::closeEvent(event);
}

void CMainFrame::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    StopStatusPoll();
    if (m_settings.m_pModbus)
        CloseLink(&m_settings.m_ModbusOper); // bus lock, then the port lock
    CloseChildren();
    DeleteToolDialogs();
    setProperty("special string", QVariant());
}

// ---- tool dialogs ----

QDialog* CMainFrame::ToolWindow(int commandId) const
{
    return m_tools.value(commandId);
}

bool CMainFrame::IsToolCommandEnabled(int id) const
{
    if (id == ID_FREQUENCY_RESPONSE)
        return m_registry.frequencyResponse && m_registry.frequencyResponseOld;
    if (!m_registry.HasToolDialog(id))
        return false;
    switch (id) {
    case ID_USER_LOGIN: // the login, only while nobody is logged in
        return !m_settings.m_bUserLogin.load();
    case ID_DIDO_STATUS:
        return m_settings.m_bConnected.load();
    default:
        return true;
    }
}

void CMainFrame::OpenToolDialog(int id)
{
    const CMainFrameRegistry::ToolDialog* entry = m_registry.FindToolDialog(id);
    if (!entry)
        return;
    // A dialog the user closed is made anew.
    if (!shell::OpenToolDialog(
            this, [this, entry] { return entry->create(this); }, entry->modal, m_tools[id],
            shell::ClosedToolDialog::MadeAnew) &&
        !entry->modal)
        m_tools.remove(id);
}

void CMainFrame::ShowTuneDialog(int page)
{
    OpenToolDialog(ID_TUNE);
    // the window is an area's: the shell knows it only as a page selector
    if (auto* tune = dynamic_cast<shell::IPageSelector*>(ToolWindow(ID_TUNE)))
        tune->SelectPage(page);
}

void CMainFrame::DeleteToolDialogs()
{
    for (QPointer<QDialog>& dialog : m_tools)
        delete dialog;
    m_tools.clear();
}

void CMainFrame::OnFrequencyResponse()
{
    if (m_settings.m_pModbus && m_settings.m_pModbus->IsContinuousUpload()) {
        platform::MessageBox(this, LoadResString(35317));
        return;
    }
    UINT capability = 0;
    // Older drives answer with bit 0x10 clear; a drive that does not answer gets the new library.
    const bool old = m_settings.m_ModbusOper.ReadReg16(0x303C, &capability, 10) && !(capability & 0x10);
    const FrequencyResponseFactory& create =
        old ? m_registry.frequencyResponseOld : m_registry.frequencyResponse;
    if (!create)
        return;
    if (QWidget* window = create(&m_settings.m_ModbusOper, this))
        shell::ShowCentred(window, this);
}

} // namespace kovalin
