/*
 * Hosts the gantry wizard: a diagram and tabs for the steps, with role settings, live status and
 * command buttons beside them. OnInitDialog creates the CGantryWizard that holds the state, then
 * the controls, the step pages and the diagram, and starts the status thread last. Buttons call
 * wizard methods and RefreshRoleCombos copies the result back, while the thread's posted messages
 * lead to OnStatusRefresh. A step change by tab, key, diagram box or page request first asks
 * OnChangingActiveTab. OnDestroy takes everything down with the thread first and the wizard last.
 */
#include "gantry/kovalin/GantrySettingWizardChildDlg.h"

#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/FrameRegistry.h"
#include "shell/Lamp.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/FlowDiagramCtrl.h"
#include "shell/controls/xStatic.h"
#include "shell/kovalin/MainFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kovalin {

namespace {

// Ids of the read-only value fields that OnStatusRefresh fills. The two absolute positions are
// built for V1 only.
constexpr int IDC_MASTER_POSITION = 6866, IDC_MASTER_SPEED = 6867, IDC_MASTER_CURRENT = 6868;
constexpr int IDC_SLAVE_POSITION = 6869, IDC_SLAVE_SPEED = 6870, IDC_SLAVE_CURRENT = 6871;
constexpr int IDC_SYNC_DEVIATION = 6872, IDC_MASTER_ABSOLUTE = 6877, IDC_SLAVE_ABSOLUTE = 6878;

// Bar of the step tabs: presses, the wheel and keys ask the owner first.
class CGantryStepTabBar : public QTabBar
{
public:
    explicit CGantryStepTabBar(CGantryStepTabs* owner) : QTabBar(owner), m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // tabAt gives -1 beside the tabs, and such a press goes through. A refused press is
        // dropped before QTabBar sees it, since the base class would make the tab current.
        const int index = tabAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index >= 0 && !Allowed(index))
            return;
        QTabBar::mousePressEvent(event);
    }
    // The wheel never changes the tab here; ignoring the event lets it pass on to the parent
    // widget.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Only Left and Right are checked, against the neighbouring tab. On tab 0, Left asks for
        // -1, which Allowed lets through because there is no such tab to protect.
        const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step != 0 && !Allowed(currentIndex() + step))
            return;
        QTabBar::keyPressEvent(event);
    }

private:
    // Asks the owner's callback only for an existing tab. With no callback set every change is
    // allowed. The callback is read at each event, so it may be set or cleared after the bar was
    // made.
    bool Allowed(int index) const
    {
        return index < 0 || index >= count() || !m_owner->changing || m_owner->changing(index);
    }
    CGantryStepTabs* m_owner;
};

QPixmap StatusIcon(bool on)
{
    return shell::LampPixmap(on ? QColor(0, 200, 64) : QColor(200, 200, 200));
}

} // namespace

CGantryStepTabs::CGantryStepTabs(QWidget* parent) : QTabWidget(parent)
{
    // Qt requires the tab bar to be replaced before the first tab is added.
    setTabBar(new CGantryStepTabBar(this));
}

void CGantryStepTabs::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab and Ctrl+PageDown/Up move between tabs.
    if (event->modifiers() & Qt::ControlModifier) {
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, so both count
        // as back.
        const bool back = event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp ||
                          (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
        const bool forward = !back && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown);
        if (back || forward) {
            // Wraps at both ends. With five tabs, back from 0 gives (0 + 4) % 5 = 4 and forward
            // from 4 gives (4 + 1) % 5 = 0. The max avoids a division by zero when there are no
            // tabs.
            const int next = (currentIndex() + (forward ? 1 : count() - 1)) % std::max(1, count());
            if (!changing || changing(next))
                setCurrentIndex(next);
            // The key is used up even when the change was refused; passed on, QTabWidget would
            // switch the tab without asking.
            return;
        }
    }
    QTabWidget::keyPressEvent(event);
}

CGantryStepPlaceholder::CGantryStepPlaceholder(QWidget* parent, const QString& label) : TCard(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(label, this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
}

// --- the frame -------------------------------------------------------------------------------

CGantrySettingWizardChildDlg::CGantrySettingWizardChildDlg(QWidget* parent, const GantryFamily& family,
                                                           std::optional<MotionEnv> env,
                                                           std::optional<GantryProgram> program)
    : TCard(parent), platform::MessageReceiver(this), m_family(family), m_env(std::move(env)),
      m_program(std::move(program))
{
}

CGantrySettingWizardChildDlg::~CGantrySettingWizardChildDlg()
{
    // Called while this class's part of the object still exists, so a virtual call from here
    // reaches its OnDestroy. If the page was closed earlier, OnDestroy finds nothing left to
    // release.
    DestroyWindow();
    DetachReceiver();
}

QWidget* CGantrySettingWizardChildDlg::Control(int id) const
{
    const auto it = m_ctrls.find(id);
    return it == m_ctrls.end() ? nullptr : it->second;
}

UINT CGantrySettingWizardChildDlg::IconShown(int id) const
{
    // Returns 0 for an icon that SetIcon has not yet set.
    const auto it = m_icons.find(id);
    return it == m_icons.end() ? 0 : it->second;
}

BOOL CGantrySettingWizardChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    // An environment or program given to the constructor wins; otherwise both are taken from the
    // running program. They are resolved here and not in the constructor.
    MotionEnv env = m_env ? *m_env : MotionEnv::ForProgram(this, GetSafeHwnd());
    GantryProgram program = m_program ? *m_program : GantryProgramOf(GetSysParam(), this);
    if (!env.owner)
        env.owner = this;
    // The status reports come here, whoever made the environment.
    const platform::HWND self = GetSafeHwnd();
    env.post = [self](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(self, msg, w, l); };
    // Must exist before CreateStepPages, which hands the wizard to every page factory by
    // reference.
    m_wizard = std::make_unique<CGantryWizard>(m_family, std::move(env), std::move(program));

    // The order matters: BuildControls creates the tab window that CreateStepPages fills and the
    // diagram control that BuildStepDiagram draws in.
    BuildControls();
    CreateStepPages();
    BuildStepDiagram();
    m_wizard->OnInitSwitch();
    m_switch->setChecked(m_wizard->m_bSwitch);
    for (int id : {IDC_LINK_ICON, IDC_SYNC_ICON, IDC_CLEAR_ICON})
        SetIcon(id, false);
    m_wizard->PrepareRoleCombos();
    RefreshRoleCombos();
    // Started last, when the controls that its reports write to are built and filled.
    m_wizard->StartStatusThread();
    return TRUE;
}

void CGantrySettingWizardChildDlg::BuildControls()
{
    const bool v1 = m_family.v1;
    // The older family's captions are Chinese in both languages.
    const auto tr = [v1](const char* zh, const char* en) { return v1 ? Tr(zh, en) : QString::fromUtf8(zh); };
    const auto keep = [this](QWidget* w, int id) {
        SetDlgCtrlID(w, id);
        m_ctrls[id] = w;
        return w;
    };
    const auto button = [&](int id, const char* zh, const char* en, void (CGantryWizard::*handler)()) {
        auto* b = new QPushButton(tr(zh, en), this);
        keep(b, id);
        // The wizard is fetched at the click, not captured. The combos and the switch are
        // refreshed afterwards because a handler such as OnRead may have changed their models.
        connect(b, &QPushButton::clicked, this, [this, handler] {
            (m_wizard.get()->*handler)();
            RefreshRoleCombos();
        });
        return b;
    };
    const auto field = [&](int id) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        keep(e, id);
        return e;
    };
    const auto icon = [&](int id) {
        auto* l = new QLabel(this);
        l->setFixedSize(16, 16);
        keep(l, id);
        return l;
    };

    auto* top = new QVBoxLayout(this);
    // Without margins, and aligned to the top left, the diagram sits at the page's origin. A point
    // in the diagram is therefore also a point of the page, as OnPagePress expects.
    top->setContentsMargins(0, 0, 0, 0);
    m_diagram = new CFlowDiagramCtrl(this);
    keep(m_diagram, IDC_DIAGRAM);
    connect(m_diagram, &CFlowDiagramCtrl::pressed, this, &CGantrySettingWizardChildDlg::OnPagePress);
    top->addWidget(m_diagram, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    top->addLayout(body, 1);
    m_tabs = new CGantryStepTabs(this);
    keep(m_tabs, IDC_TABS);
    // Refuses any change while there is no wizard.
    m_tabs->changing = [this](int index) { return m_wizard && m_wizard->OnChangingActiveTab(index); };
    body->addWidget(m_tabs, 1);

    auto* side = new QVBoxLayout;
    body->addLayout(side);
    auto* roles = new QGroupBox(tr("主从设置", "Master/slave"), this);
    auto* gr = new QGridLayout(roles);
    gr->addWidget(new QLabel(v1 ? tr("当前轴", "Current axis") : QStringLiteral("主轴"), this), 0, 0);
    m_roleCurrent = new QComboBox(this);
    keep(m_roleCurrent, CGantryWizard::IDC_ROLE_CURRENT);
    gr->addWidget(m_roleCurrent, 0, 1);
    gr->addWidget(button(CGantryWizard::IDC_CALL_MASTER, "呼叫", "Call", &CGantryWizard::OnCallMaster), 0, 2);
    // V1 puts the operating mode in row 1 and moves the counter axis to row 2; otherwise the
    // counter axis takes row 1.
    int row = 1;
    if (v1) {
        gr->addWidget(new QLabel(tr("运行模式", "Operating mode"), this), row, 0);
        m_modeCurrent = new QComboBox(this);
        keep(m_modeCurrent, CGantryWizard::IDC_MODE_CURRENT);
        gr->addWidget(m_modeCurrent, row++, 1);
    }
    gr->addWidget(new QLabel(v1 ? tr("配对轴", "Paired axis") : QStringLiteral("从轴"), this), row, 0);
    m_roleCounter = new QComboBox(this);
    keep(m_roleCounter, CGantryWizard::IDC_ROLE_COUNTER);
    gr->addWidget(m_roleCounter, row, 1);
    gr->addWidget(button(CGantryWizard::IDC_CALL_SLAVE, "呼叫", "Call", &CGantryWizard::OnCallSlave), row++,
                  2);
    auto* rw = new QHBoxLayout;
    rw->addWidget(button(CGantryWizard::IDC_READ, "读取", "Read", &CGantryWizard::OnRead));
    rw->addWidget(button(CGantryWizard::IDC_WRITE, "写入", "Write", &CGantryWizard::OnWrite));
    gr->addLayout(rw, row++, 0, 1, 3);
    m_switch = new QCheckBox(
        v1 ? tr("开启龙门同步", "Open Gantry Sync") : QStringLiteral("主轴使能时，从轴跟随上使能"), this);
    keep(m_switch, CGantryWizard::IDC_SWITCH);
    // Uses clicked, which setChecked does not emit, so only a user's action reaches
    // OnSwitchChanged. If the wizard refuses, the box goes back to its previous state with its
    // signals blocked.
    connect(m_switch, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_wizard->OnSwitchChanged(checked)) {
            const QSignalBlocker block(m_switch);
            m_switch->setChecked(!checked);
        }
    });
    gr->addWidget(m_switch, row, 0, 1, 3);
    side->addWidget(roles);

    const auto stateBox = [&](int id) {
        auto* box = new CxStatic(this, CxStatic::SS_CENTER | CxStatic::SS_CENTERIMAGE);
        box->SetFont(font());
        box->setMinimumSize(60, 22);
        keep(box, id);
        return box;
    };
    auto* status = new QGroupBox(tr("运行状态", "Status"), this);
    auto* gs = new QGridLayout(status);
    gs->addWidget(new QLabel(v1 ? tr("当前轴", "Current axis") : QStringLiteral("主轴"), this), 0, 1);
    gs->addWidget(new QLabel(v1 ? tr("配对轴", "Paired axis") : QStringLiteral("从轴"), this), 0, 2);
    m_masterState = stateBox(IDC_MASTER_STATE);
    m_slaveState = stateBox(IDC_SLAVE_STATE);
    gs->addWidget(new QLabel(tr("状态", "State"), this), 1, 0);
    gs->addWidget(m_masterState, 1, 1);
    gs->addWidget(m_slaveState, 1, 2);
    const struct
    {
        const char *zh, *en;
        int master, slave;
    } rows[] = {{"位置", "Position", IDC_MASTER_POSITION, IDC_SLAVE_POSITION},
                {"速度", "Speed", IDC_MASTER_SPEED, IDC_SLAVE_SPEED},
                {"电流", "Current", IDC_MASTER_CURRENT, IDC_SLAVE_CURRENT},
                {"绝对位置", "Absolute position", IDC_MASTER_ABSOLUTE, IDC_SLAVE_ABSOLUTE}};
    // Rows 0 and 1 hold the headings and the axis states. The value rows start at 2, so the sync
    // deviation lands in row 6 for V1 and in row 5 without the absolute positions.
    row = 2;
    for (const auto& r : rows) {
        // The fields skipped here never enter m_ctrls, and OnStatusRefresh passes over them for
        // that reason.
        if (!v1 && r.master == IDC_MASTER_ABSOLUTE)
            continue;
        gs->addWidget(new QLabel(tr(r.zh, r.en), this), row, 0);
        gs->addWidget(field(r.master), row, 1);
        gs->addWidget(field(r.slave), row++, 2);
    }
    gs->addWidget(new QLabel(tr("同步偏差", "Sync deviation"), this), row, 0);
    gs->addWidget(field(IDC_SYNC_DEVIATION), row++, 1);
    gs->addWidget(new QLabel(tr("从轴故障", "Slave fault"), this), row, 0);
    m_slaveFault = new CxStatic(this, CxStatic::SS_CENTERIMAGE);
    m_slaveFault->SetFont(font());
    m_slaveFault->setMinimumSize(160, 22);
    keep(m_slaveFault, IDC_SLAVE_FAULT);
    gs->addWidget(m_slaveFault, row++, 1, 1, 2);
    const struct
    {
        int id;
        const char *zh, *en;
    } icons[] = {{IDC_LINK_ICON, "龙门通讯", "Gantry link"},
                 {IDC_SYNC_ICON, "龙门同步", "Gantry sync"},
                 {IDC_CLEAR_ICON, "偏差清除", "Deviation cleared"}};
    for (const auto& i : icons) {
        auto* line = new QHBoxLayout;
        line->addWidget(icon(i.id));
        line->addWidget(new QLabel(tr(i.zh, i.en), this), 1);
        gs->addLayout(line, row++, 0, 1, 3);
    }
    side->addWidget(status);

    auto* commands = new QGridLayout;
    commands->addWidget(
        button(CGantryWizard::IDC_FAULT_RESET, "主从故障复位", "Fault reset", &CGantryWizard::OnFaultReset),
        0, 0);
    commands->addWidget(
        button(CGantryWizard::IDC_SOFT_RESET, "软件复位", "Software reset", &CGantryWizard::OnSoftReset), 0,
        1);
    commands->addWidget(button(CGantryWizard::IDC_ESTOP, "急停", "E-stop", &CGantryWizard::OnEmergencyStop),
                        1, 0);
    commands->addWidget(button(CGantryWizard::IDC_CANCEL_ESTOP, "取消急停", "Cancel E-stop",
                               &CGantryWizard::OnCancelEmergencyStop),
                        1, 1);
    side->addLayout(commands);
    side->addStretch(1);

    // Writes a user's choice into the wizard's model. The boxes are still empty when connected;
    // RefreshRoleCombos fills them later with m_bRefreshing set.
    const auto chosen = [this](QComboBox* box, ZeroCombo CGantryWizard::*model) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, model](int index) {
            if (!m_bRefreshing)
                (m_wizard.get()->*model).sel = index;
        });
    };
    chosen(m_roleCurrent, &CGantryWizard::m_roleCurrent);
    chosen(m_roleCounter, &CGantryWizard::m_roleCounter);
    // The mode combo exists for V1 only.
    if (m_modeCurrent)
        chosen(m_modeCurrent, &CGantryWizard::m_modeCurrent);
}

void CGantrySettingWizardChildDlg::RefreshRoleCombos()
{
    // Without this flag, clear() would report index -1 and the chosen handler would store it in
    // model.sel, so the selection would be lost before setCurrentIndex reads it.
    m_bRefreshing = true;
    const auto show = [](QComboBox* box, const ZeroCombo& model) {
        if (!box)
            return;
        // Items are refilled only when their number differs from the model's, so a button press
        // normally just moves the selection.
        if (box->count() != model.texts.size()) {
            box->clear();
            box->addItems(model.texts);
        }
        box->setCurrentIndex(model.sel);
    };
    show(m_roleCurrent, m_wizard->m_roleCurrent);
    show(m_roleCounter, m_wizard->m_roleCounter);
    show(m_modeCurrent, m_wizard->m_modeCurrent);
    {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(m_wizard->m_bSwitch);
    }
    m_bRefreshing = false;
}

// Makes all pages first and adds the tabs in a second pass. A step whose factory returns null or
// whose Create fails leaves a null entry in m_pages and gets no tab.
void CGantrySettingWizardChildDlg::CreateStepPages()
{
    for (int step = 0; step < kGantrySteps; ++step) {
        TCard* page = GantryStepPageFactory(m_family, step)(m_tabs, *m_wizard);
        if (!page)
            continue;
        if (!page->Create(GantryStepTemplate(m_family, step), m_tabs)) {
            delete page;
            continue;
        }
        m_pages[static_cast<size_t>(step)] = page;
        // Links both directions: the page can ask this frame for a step change, and the wizard can
        // ask the page whether its step is running.
        if (auto* status = dynamic_cast<InterfaceGantryStepStatus*>(page)) {
            status->SetStepChange(this);
            m_wizard->SetStepPage(step, status);
        }
    }
    // Tabs are added in step order because ActivateStep uses the step number as the tab index,
    // which requires a page for every step.
    for (int step = 0; step < kGantrySteps; ++step)
        if (TCard* page = m_pages[static_cast<size_t>(step)])
            m_tabs->addTab(page, m_family.StepLabel(step));
    m_tabs->setCurrentIndex(0);
}

void CGantrySettingWizardChildDlg::BuildStepDiagram()
{
    const QPoint dpi = m_diagram->ScreenDpi();
    FlowDiagram& d = m_diagram->Diagram();
    BuildGantryStepDiagram(d, m_family, dpi.x(), dpi.y());
    // The extent is known only once the diagram is built. The control is then fixed to it plus a
    // scaled margin of 20 on the right and at the bottom.
    const QPoint extent = d.Extent();
    m_diagram->setFixedSize(extent.x() + d.ScaleX(20), extent.y() + d.ScaleY(20));
    m_diagram->update();
}

bool CGantrySettingWizardChildDlg::ActivateStep(int step)
{
    // The wizard is tested first, so a call after OnDestroy simply returns false.
    if (!m_wizard || step < 0 || step >= m_tabs->count())
        return false;
    // setCurrentIndex does not go through the tabs' changing callback, so the wizard has to be
    // asked here.
    if (!m_wizard->OnChangingActiveTab(step))
        return false;
    m_tabs->setCurrentIndex(step);
    return true;
}

// The argument is ignored: every request from a page leads to the identify step, and FALSE means
// the wizard refused it or the tab does not exist.
BOOL CGantrySettingWizardChildDlg::ChangeStep(int)
{
    return ActivateStep(kGantryIdentifyStep) ? TRUE : FALSE;
}

void CGantrySettingWizardChildDlg::OnPagePress(QPoint position)
{
    // The box index serves as the step number, so a hit on box 2 activates tab 2. A negative index
    // means that no box was hit.
    const int box = m_diagram->Diagram().HitTest(position);
    if (box >= 0)
        ActivateStep(box);
}

LRESULT CGantrySettingWizardChildDlg::OnMessage(UINT msg, WPARAM, LPARAM)
{
    // The message is only a signal and its parameters are unused; OnStatusRefresh fetches the
    // values from the wizard.
    if (msg == WM_GANTRY_STATUS_REFRESH)
        OnStatusRefresh();
    return 0;
}

void CGantrySettingWizardChildDlg::SetIcon(int id, bool on)
{
    auto* label = qobject_cast<QLabel*>(Control(id));
    if (!label)
        return;
    const UINT icon = on ? kIconOn : kIconOff;
    // Skips the pixmap when the state is unchanged, as status reports repeat. On the first call
    // the map entry is 0, which matches neither icon id, so the pixmap is set.
    if (m_icons[id] == icon && !label->pixmap().isNull())
        return;
    m_icons[id] = icon;
    label->setPixmap(StatusIcon(on));
    label->setProperty("iconId", icon);
}

void CGantrySettingWizardChildDlg::ShowAxisState(int state, CxStatic* box)
{
    const AxisStateLook look = AxisStateLookOf(m_family, state);
    box->SetText(look.text);
    box->SetBkColor(look.color, look.color);
}

void CGantrySettingWizardChildDlg::OnStatusRefresh()
{
    // There is no wizard before OnInitDialog or after OnDestroy, and a refresh then has nothing to
    // show.
    if (!m_wizard)
        return;
    // Taken once, so all fields below show the same report.
    const GantryStatus s = m_wizard->TakeStatus();
    const auto set = [this](int id, const QString& text) {
        // An id without a control is passed over, as happens with the absolute positions outside
        // V1.
        if (auto* e = qobject_cast<QLineEdit*>(Control(id)))
            e->setText(text);
    };
    set(IDC_MASTER_POSITION, s.masterPosition);
    set(IDC_MASTER_SPEED, s.masterSpeed);
    set(IDC_MASTER_CURRENT, s.masterCurrent);
    set(IDC_SYNC_DEVIATION, s.syncDeviation);
    set(IDC_MASTER_ABSOLUTE, s.masterAbsolute);
    set(IDC_SLAVE_ABSOLUTE, s.slaveAbsolute);
    ShowAxisState(s.masterState, m_masterState);
    SetIcon(IDC_LINK_ICON, s.linkUp);
    set(IDC_SLAVE_POSITION, s.slavePosition);
    set(IDC_SLAVE_SPEED, s.slaveSpeed);
    set(IDC_SLAVE_CURRENT, s.slaveCurrent);
    m_slaveFault->SetText(s.slaveFault);
    m_slaveFault->SetBkColor(s.slaveFaultColor, s.slaveFaultColor);
    ShowAxisState(s.slaveState, m_slaveState);
    SetIcon(IDC_SYNC_ICON, s.syncReached);
    SetIcon(IDC_CLEAR_ICON, s.deviationCleared);
}

void CGantrySettingWizardChildDlg::OnDestroy()
{
    // The worker first: it posts here and reaches the slave under the lock the pages share.
    if (m_wizard)
        m_wizard->StopStatusThread();
    if (m_tabs) {
        // Cleared before the tabs go, so nothing asks the wizard during the teardown. removeTab
        // only detaches a page and does not delete it; the loop below does that.
        m_tabs->changing = nullptr;
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
    }
    for (auto& page : m_pages) {
        if (!page)
            continue;
        // The wizard must forget the page before it is deleted, or it would keep a dangling
        // pointer to it.
        if (m_wizard)
            for (int step = 0; step < kGantrySteps; ++step)
                if (m_wizard->StepPage(step) == dynamic_cast<InterfaceGantryStepStatus*>(page))
                    m_wizard->SetStepPage(step, nullptr);
        page->DestroyWindow();
        delete page;
        page = nullptr;
    }
    // Reset after the pages, since they hold a reference to the wizard. With the wizard, tabs and
    // pages all gone, a second OnDestroy does nothing.
    m_wizard.reset();
}

// The base class keeps a reference to the family, not a copy, so the family object has to outlive
// the page.
CGantrySettingWizardChildV1Dlg::CGantrySettingWizardChildV1Dlg(QWidget* parent, std::optional<MotionEnv> env,
                                                               std::optional<GantryProgram> program)
    : CGantrySettingWizardChildDlg(parent, GantryFamilyV1(), std::move(env), std::move(program))
{
}

GantryProgram GantryProgramOf(const CSysParam& settings, const QWidget* owner)
{
    GantryProgram program;
    // faults and map point into the settings, so the settings must outlive the returned program.
    program.faults = &settings.m_DeviceErrors;
    program.dis = settings.m_arrDIs;
    // Without a device model this is false.
    program.etherCat = settings.m_pDeviceModel && settings.m_pDeviceModel->m_nCommType == COMM_TYPE_ECAT;
    // Collects the codes from a snapshot at the time of the call; parameters added later do not
    // appear in the list.
    for (const CDBPARAMETER& p : settings.m_arrParams.Snapshot())
        if (p.m_bMotorParam)
            program.motorCodes.append(p.m_strCode);
    program.map = &settings.m_ParamMap;
    // The frame is searched for at each call, starting from owner, so owner must still exist then.
    // If no message receiver is found nothing happens; otherwise the message is posted and the
    // call returns without waiting for the dialog.
    program.showMotorParams = [owner] {
        if (auto* frame = dynamic_cast<platform::MessageReceiver*>(shell::FindCommandTarget(owner)))
            platform::PostMessage(frame->GetSafeHwnd(), WM_SHOW_MOTOR_PARAM_DLG, 0, 0);
    };
    return program;
}

void RegisterGantryPages(shell::CSettingPages& pages)
{
    // Registers factories only; a page is built when its factory is called. No environment or
    // program is passed, so OnInitDialog takes both from the running program.
    pages.Register(CGantrySettingWizardChildV1Dlg::IDD,
                   [](QWidget* host) -> TCard* { return new CGantrySettingWizardChildV1Dlg(host); });
    pages.Register(CGantrySettingWizardChildDlg::IDD, [](QWidget* host) -> TCard* {
        return new CGantrySettingWizardChildDlg(host, GantryFamilyOld());
    });
}

} // namespace kovalin
