/*
 * Builds the scope's child window: a toolbar made from a fixed table of tools, and a CNewScopeView
 * as the central widget. Commands are plain integer ids. Each button's action carries its id as
 * object name, and the view finds the actions by id to connect, enable and check them. Texts come
 * from ScopeCommandText, which serves both the tool tips and GetMessageString. The frame's
 * constructor fixes the start-up order: toolbar, view, AttachToolBar, then OnInitialUpdate.
 */
#include "scope/tessvane/NewScopeFrame.h"

#include "platform/tessvane/LangText.h"
#include "scope/ToolGlyph.h"
#include "scope/tessvane/NewScopeView.h"

#include <QAction>

namespace tessvane {

namespace {

// One button. The glyph is drawn from mark instead of being loaded as an image, and tint is an RGB
// value in the form 0xRRGGBB, as QColor reads it.
struct Tool
{
    int id;
    const char* mark;
    unsigned tint;
    const char* text; // the tool's own text, as the toolbar resource gives it
};

// The order here is the order of the buttons on the bar. Each id in kScopeToolbarCommands needs an
// entry here, because UpdateToolTips uses the action it looks up without testing for null.
constexpr Tool kTools[17] = {{ID_SCOPE_OPEN_WAVE, "Op", 0xC8A040, "打开波形文件"},
                             {ID_SCOPE_SAVE_WAVE, "Sv", 0xC8A040, "保存波形"},
                             {ID_SCOPE_COMPARE, "Cm", 0xC8A040, "波形对比"},
                             {ID_SCOPE_CANCEL_COMPARE, "xC", 0xC8A040, "取消波形对比"},
                             {ID_SCOPE_CURSOR, "AB", 0x40A060, "显示游标"},
                             {ID_SCOPE_CROSSHAIR, "+", 0x40A060, "显示鼠标点的波形坐标"},
                             {ID_SCOPE_ZOOM_IN, "Z+", 0x4070C0, "放大波形"},
                             {ID_SCOPE_ZOOM_OUT, "Z-", 0x4070C0, "缩小波形"},
                             {ID_SCOPE_COMMON_PARAMS, "P", 0x808080, "常用参数设置"},
                             {ID_SCOPE_SAVE_PATH, "Fd", 0xC8A040, "连续采样时文件自动保存的路径"},
                             {ID_SCOPE_TRIGGER, "Tg", 0xC06040, "触发条件"},
                             {ID_SCOPE_SINGLE, "1x", 0xC06040, "单次采样"},
                             {ID_SCOPE_CONTINUOUS, "oo", 0xC06040, "连续采样"},
                             {ID_SCOPE_RESONANCE, "Rs", 0x9050B0, "共振点识别"},
                             {ID_SCOPE_REPEAT, "Rp", 0xC06040, "重复单采"},
                             {ID_SCOPE_AUTO_SCALE, "Au", 0x4070C0, "自适应"},
                             {ID_SCOPE_SNAPSHOT, "Sh", 0x6080C0, "截屏"}};

} // namespace

// The same ids as kTools without the display data, so that the view can walk the commands too. A
// tool added to one table has to be added to the other, and both array sizes changed.
const int kScopeToolbarCommands[17] = {
    ID_SCOPE_OPEN_WAVE,  ID_SCOPE_SAVE_WAVE, ID_SCOPE_COMPARE,    ID_SCOPE_CANCEL_COMPARE, ID_SCOPE_CURSOR,
    ID_SCOPE_CROSSHAIR,  ID_SCOPE_ZOOM_IN,   ID_SCOPE_ZOOM_OUT,   ID_SCOPE_COMMON_PARAMS,  ID_SCOPE_SAVE_PATH,
    ID_SCOPE_TRIGGER,    ID_SCOPE_SINGLE,    ID_SCOPE_CONTINUOUS, ID_SCOPE_RESONANCE,      ID_SCOPE_REPEAT,
    ID_SCOPE_AUTO_SCALE, ID_SCOPE_SNAPSHOT};

QString ScopeCommandText(int id)
{
    const char* key = nullptr;
    switch (id) {
    case ID_SCOPE_TRIGGER:
        key = "IDS_NewScopeFrame_11";
        break;
    case ID_SCOPE_SINGLE:
        key = "IDS_NewScopeFrame_12";
        break;
    case ID_SCOPE_CONTINUOUS:
        // The key is the one the view uses for the start text of its own continuous button, so
        // button and tool show the same words.
        key = "IDS_NewScopeView_58";
        break;
    case ID_SCOPE_OPEN_WAVE:
        key = "IDS_NewScopeFrame_1";
        break;
    case ID_SCOPE_SAVE_WAVE:
        key = "IDS_NewScopeFrame_2";
        break;
    case ID_SCOPE_COMPARE:
        key = "IDS_NewScopeFrame_3";
        break;
    case ID_SCOPE_CURSOR:
        key = "IDS_NewScopeFrame_5";
        break;
    case ID_SCOPE_CROSSHAIR:
        key = "IDS_NewScopeFrame_6";
        break;
    case ID_SCOPE_ZOOM_IN:
        key = "IDS_NewScopeFrame_7";
        break;
    case ID_SCOPE_ZOOM_OUT:
        key = "IDS_NewScopeFrame_8";
        break;
    case ID_SCOPE_COMMON_PARAMS:
        key = "IDS_NewScopeFrame_10";
        break;
    case ID_SCOPE_CANCEL_COMPARE:
        key = "IDS_NewScopeFrame_4";
        break;
    case ID_SCOPE_SAVE_PATH:
        key = "IDS_NewScopeFrame_9";
        break;
    case ID_SCOPE_REPEAT:
        key = "IDS_NewScopeFrame_15";
        break;
    case ID_SCOPE_RESONANCE:
        return QString::fromUtf8("共振点识别");
    case ID_SCOPE_AUTO_SCALE:
        return QString::fromUtf8("自适应");
    case ID_SCOPE_SNAPSHOT:
        return QString::fromUtf8("截屏");
    default:
        return QString();
    }
    // Reached only with key set: the cases without a key, and the default, have already returned.
    return GetLangString(QString::fromLatin1(key));
}

QString ScopeToolTipText(const QString& commandText, const QString& toolText)
{
    // With "Open" and "打开(O)" the bracket is at index 2 and the tip becomes "Open(O)". The tool
    // texts in kTools hold no "(", so for them the tip is the command text alone.
    const qsizetype open = toolText.indexOf(u'(');
    return commandText + (open > 0 ? toolText.mid(open) : QString());
}

CMFCNewScopeToolBar::CMFCNewScopeToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QString::number(IDC_STANDARD_TOOLBAR));
    setWindowTitle(QStringLiteral("Scope Bar"));
    setIconSize(QSize(24, 24));
    setMovable(true);
    // The frame takes the bar at its top or bottom.
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    for (const Tool& t : kTools) {
        auto* action = new QAction(scope::ToolGlyphIcon(QString::fromUtf8(t.mark), QColor(t.tint)),
                                   QString::fromUtf8(t.text), this);
        // Action finds the button again by this name, so it must be the id in plain decimal.
        action->setObjectName(QString::number(t.id));
        // The tool's own text is kept in the action's data, where UpdateToolTips reads it each
        // time it rebuilds the tip.
        action->setData(QString::fromUtf8(t.text));
        // These six are the tools for which the view's UpdateCommandStates works out a checked
        // state. On the others its setChecked call has no effect.
        action->setCheckable(t.id == ID_SCOPE_CURSOR || t.id == ID_SCOPE_CROSSHAIR ||
                             t.id == ID_SCOPE_ZOOM_IN || t.id == ID_SCOPE_SINGLE || t.id == ID_SCOPE_REPEAT ||
                             t.id == ID_SCOPE_RESONANCE);
        addAction(action);
        // A separator follows each of these three tools, which splits the bar into groups of 4, 6,
        // 3 and 4 buttons.
        if (t.id == ID_SCOPE_CANCEL_COMPARE || t.id == ID_SCOPE_SAVE_PATH || t.id == ID_SCOPE_CONTINUOUS)
            addSeparator();
    }
    // Has to follow the loop, since it looks the finished actions up by name.
    UpdateToolTips();
}

QAction* CMFCNewScopeToolBar::Action(int id) const
{
    // The actions are created with the toolbar as parent, so a search of the direct children is
    // enough. An unknown id gives null.
    return findChild<QAction*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CMFCNewScopeToolBar::UpdateToolTips()
{
    for (int id : kScopeToolbarCommands) {
        QAction* action = Action(id);
        const QString tip = ScopeToolTipText(ScopeCommandText(id), action->data().toString());
        action->setToolTip(tip);
        action->setStatusTip(tip);
    }
}

QSize CMFCNewScopeToolBar::minimumSizeHint() const
{
    // A small fixed size that does not grow with the number of buttons, so the bar does not force
    // a large minimum width on the frame.
    return orientation() == Qt::Horizontal ? QSize(40, 16) : QSize(16, 40);
}

CNewScopeFrame::CNewScopeFrame(CSysParam& settings, QWidget* parent) : QMainWindow(parent)
{
    // A child frame: inside the main window's MDI area, never a window of its own.
    setWindowFlags(Qt::Widget);
    setObjectName(QString::number(IDR_SCOPE_FRAME));
    setWindowTitle(GetLangString(QStringLiteral("IDS_MainFrm_10")));
    setDockOptions(QMainWindow::AnimatedDocks);
    m_wndToolBar = new CMFCNewScopeToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    m_pView = new CNewScopeView(settings, this);
    // The toolbar is attached before OnInitialUpdate, so the command states computed at the end of
    // that call reach the buttons.
    m_pView->AttachToolBar(m_wndToolBar);
    setCentralWidget(m_pView);
    m_pView->OnInitialUpdate();
}

CNewScopeFrame::~CNewScopeFrame() = default;

QString CNewScopeFrame::GetMessageString(int id) const
{
    return ScopeCommandText(id);
}

} // namespace tessvane
