/*
 * Builds the linear identification windows and connects their widgets to the objects that talk to
 * the drive. A click calls Start on such an object, its result comes back as a window message to
 * OnMessage, and ShowState copies the object's public fields into the widgets. The host places
 * three step pages side by side with a monitor that feeds the angle and pulse fields. Each window
 * makes its own environment with its own handle, so messages reach the window that asked for them.
 * On the way out the drive objects are stopped before the receiver is detached.
 */
#include "identify/kovalin/DDLIdentifyDlgs.h"

#include "identify/kovalin/DDlEleLoopTuneChildDlg.h"
#include "identify/kovalin/IdentifyWidgets.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/Label.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kovalin {

namespace {

// The label is returned without a place in a layout; the caller has to add it.
QLabel* Notice(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("iconId", 6148);
    return label;
}

// The layout is made here because the host later adds its page through frame->layout(), which
// would otherwise be null.
QGroupBox* Frame(int id, QWidget* parent)
{
    auto* frame = new QGroupBox(parent);
    SetDlgCtrlID(frame, id);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, 12, 8, 8);
    return frame;
}

} // namespace

// ---- 6077 UVW phase sequence ----

CUVWIdentifyDlg::CUVWIdentifyDlg(QWidget* parent, std::optional<MotionEnv> given,
                                 const IdentifyEdition* edition)
    : TCard(nullptr), platform::MessageReceiver(this), m_edition(edition)
{
    // m_id and the widgets must exist before Create at the end of the constructor, since
    // OnInitDialog uses them without a null check. A null factory is passed when there is no
    // edition.
    m_id = MakeIdentify<CUVWIdentify>(edition ? edition->makeUvw : nullptr,
                                      WindowEnv(edition, given, this, GetSafeHwnd()));
    auto* layout = new QVBoxLayout(this);
    m_start = new QPushButton(Tr("UVW相序辨识", "UVW  identification"), this);
    SetDlgCtrlID(m_start, 6600);
    m_status = new QLabel(this);
    SetDlgCtrlID(m_status, 6757);
    layout->addWidget(m_start);
    layout->addWidget(m_status);
    // Hidden only when an edition is given and its phaseStatus is false; without an edition the
    // status shows.
    m_status->setVisible(!edition || edition->phaseStatus);
    layout->addWidget(Notice(Tr("初次安装，请务必先进行相序辨识！",
                                "First installation, please be sure to identify the phase sequence first!"),
                             this));
    // The return of Start is not needed: whether it ran or was refused, ShowState reads the
    // outcome from the object's fields.
    connect(m_start, &QPushButton::clicked, this, [this] {
        m_id->Start();
        ShowState();
    });
    Create(IDD, parent);
}

CUVWIdentifyDlg::~CUVWIdentifyDlg()
{
    // Called in this destructor and not left to the base, because once a base destructor runs,
    // virtual calls no longer reach this class's OnDestroy and m_id is already gone.
    DestroyWindow();
    DetachReceiver();
}

// RefreshStatus goes first so that ShowState has a status text to show.
BOOL CUVWIdentifyDlg::OnInitDialog()
{
    TCard::OnInitDialog();
    m_id->RefreshStatus();
    ShowState();
    return TRUE;
}

void CUVWIdentifyDlg::ShowState()
{
    m_start->setEnabled(m_id->m_bStartEnabled);
    m_status->setText(m_id->m_strStatus);
}

LRESULT CUVWIdentifyDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_IDENTIFY_RESULT) {
        // The code travels in the unsigned wParam; the cast to int gives a negative code its sign
        // back.
        m_id->OnResult(static_cast<int>(wParam));
        ShowState();
    }
    return 0;
}

void CUVWIdentifyDlg::OnDestroy()
{
    m_id->Destroy();
}

// ---- 6800 Hall sensors ----

CDDLHallIdentifyDlg::CDDLHallIdentifyDlg(QWidget* parent, std::optional<MotionEnv> given)
    : QDialog(parent), platform::MessageReceiver(this)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Tr("霍尔辨识", "Hall Identify"));
    // This dialog takes no edition. Without a given environment it uses the program's, bound to
    // this window's handle so that its messages arrive here.
    MotionEnv env = given ? *given : MotionEnv::ForProgram(this, GetSafeHwnd());
    m_id = std::make_unique<CHallIdentify>(env);
    auto* grid = new QGridLayout(this);
    m_gauge = new CLevelGauge(this);
    SetDlgCtrlID(m_gauge, 6509);
    m_gauge->SetScale(0, 360, 90, 360, 15, 60);
    m_gauge->setMinimumSize(200, 200);
    grid->addWidget(m_gauge, 0, 0, 5, 1);
    // Makes one caption and one read-only field per row; the fields are only ever filled by
    // ShowState.
    const auto field = [&](int id, const char* name, int row) {
        grid->addWidget(new QLabel(QString::fromUtf8(name), this), row, 1);
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, id);
        edit->setReadOnly(true);
        edit->setMaximumWidth(50);
        grid->addWidget(edit, row, 2);
        return edit;
    };
    m_u = field(6506, "U", 0);
    m_v = field(6507, "V", 1);
    m_w = field(6508, "W", 2);
    m_reverse = new QCheckBox(Tr("UVW反向", "UVW reverse"), this);
    SetDlgCtrlID(m_reverse, 6270);
    grid->addWidget(m_reverse, 3, 1, 1, 2);
    m_start = new QPushButton(Tr("霍尔辨识", "Hall Identify"), this);
    SetDlgCtrlID(m_start, 6512);
    grid->addWidget(m_start, 4, 1, 1, 2);
    m_warning = new CLabel(this);
    SetDlgCtrlID(m_warning, 6601);
    m_warning->setText(Tr("霍尔异常:请检查霍尔接线", "Hall exception: Check the Hall cable connection"));
    m_warning->m_crText = QColor(255, 0, 0);
    // Stays hidden until ShowState finds m_bWarning set.
    m_warning->hide();
    grid->addWidget(m_warning, 5, 0, 1, 3);
    grid->addWidget(Notice(Tr("初次安装，请务必进行霍尔辨识！",
                              "First installation, be sure to perform Hall identification!"),
                           this),
                    6, 0, 1, 3);
    // The tick goes into the object at once, so a following Start already works with it.
    connect(m_reverse, &QCheckBox::toggled, this, [this](bool on) { m_id->m_bReverse = on; });
    connect(m_start, &QPushButton::clicked, this, [this] {
        m_id->Start();
        ShowState();
    });
}

CDDLHallIdentifyDlg::~CDDLHallIdentifyDlg()
{
    // Stops the work behind m_id while the widgets and the receiver still exist; detaching comes
    // after, when nothing more should be delivered.
    Destroy();
    DetachReceiver();
}

// Monitoring starts with showing and not in the constructor, so a dialog that is built but never
// shown does not start it.
void CDDLHallIdentifyDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_id->StartMonitor();
}

void CDDLHallIdentifyDlg::ShowState()
{
    m_u->setText(QString::number(m_id->m_nU));
    m_v->setText(QString::number(m_id->m_nV));
    m_w->setText(QString::number(m_id->m_nW));
    m_warning->setVisible(m_id->m_bWarning);
    m_start->setEnabled(m_id->m_bStartEnabled);
}

LRESULT CDDLHallIdentifyDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // Three messages drive the dialog. A Hall state moves the pointer over 100 ms and can change
    // the fields and the warning, so ShowState follows. An electric angle only moves the pointer,
    // at once and without ShowState. A result refreshes the fields and the start button.
    switch (msg) {
    case CHallIdentify::WM_HALL_STATE:
        m_id->OnHallState(static_cast<UINT>(wParam));
        m_gauge->SetValue(m_id->m_dPointer, 100);
        ShowState();
        break;
    case WM_ELECTRIC_ANGLE:
        m_id->OnElectricAngle(wParam);
        m_gauge->SetValue(m_id->m_dPointer);
        break;
    case CHallIdentify::WM_HALL_RESULT:
        m_id->OnResult(static_cast<int>(wParam));
        ShowState();
        break;
    default:
        break;
    }
    return 0;
}

// The flag lets the shutdown run once, however often this is called.
void CDDLHallIdentifyDlg::Destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_id->Destroy();
}

// Closing leaves m_id as it is; the destructor does the stopping. For the dialog opened from the
// pole page that comes as soon as the click handler returns, as it is a local variable there.
void CDDLHallIdentifyDlg::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

// ---- 6161 magnetic poles ----

CDDLIdentifyDlg::CDDLIdentifyDlg(QWidget* parent, std::optional<MotionEnv> given,
                                 const IdentifyEdition* edition)
    : TCard(nullptr), platform::MessageReceiver(this), m_envGiven(given), m_edition(edition)
{
    // The given environment is also kept in m_envGiven, because the Hall dialog is created later,
    // on a click. If it is empty, the Hall dialog falls back to the program's environment by
    // itself.
    m_id = MakeIdentify<CDDLIdentify>(edition ? edition->makePole : nullptr,
                                      WindowEnv(edition, given, this, GetSafeHwnd()));
    // exec returns only after the dialog has closed, so the local dialog in the click handler
    // outlives its use.
    m_runHall = [](CDDLHallIdentifyDlg& dlg) { dlg.exec(); };
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Tr("磁极辨识方式", "magnetic pole category"), this), 0, 0);
    m_method = new QComboBox(this);
    SetDlgCtrlID(m_method, 6357);
    grid->addWidget(m_method, 0, 1);
    m_start = new QPushButton(Tr("开始辨识", "start"), this);
    SetDlgCtrlID(m_start, 6498);
    grid->addWidget(m_start, 1, 0);
    m_busy = MakeBusyIndicator(this);
    grid->addWidget(m_busy, 1, 1);
    m_hall = new QCheckBox(Tr("装有霍尔", "have hall"), this);
    SetDlgCtrlID(m_hall, 6270);
    m_hallButton = new QPushButton(Tr("霍尔辨识>>", "hall>>"), this);
    SetDlgCtrlID(m_hallButton, 6499);
    grid->addWidget(m_hall, 2, 0);
    grid->addWidget(m_hallButton, 2, 1);
    grid->addWidget(Notice(Tr("重新上电后，请务必进行磁极辨识！",
                              "After re-powering on, be sure to identify the magnetic pole!"),
                           this),
                    3, 0, 1, 2);
    // The Hall button follows the check box: it shows only while the box is ticked.
    connect(m_hall, &QCheckBox::toggled, this, [this](bool on) {
        m_id->m_bHall = on;
        m_hallButton->setVisible(on);
    });
    connect(m_hallButton, &QPushButton::clicked, this, [this] {
        CDDLHallIdentifyDlg dlg(this, m_envGiven);
        m_runHall(dlg);
    });
    connect(m_start, &QPushButton::clicked, this, [this] {
        // The object gets the position in the list, not the value stored with the item, so the
        // entries must keep the order of m_methods.
        m_id->m_nMethod = m_method->currentIndex();
        m_id->Start();
        ShowState();
    });
    Create(IDD, parent);
}

CDDLIdentifyDlg::~CDDLIdentifyDlg()
{
    DestroyWindow();
    DetachReceiver();
}

BOOL CDDLIdentifyDlg::OnInitDialog()
{
    TCard::OnInitDialog();
    // Open must come before the loop, which fills the box from m_methods, and before m_nMethod is
    // used as the index selected.
    m_id->Open();
    for (const MethodChoice& c : m_id->m_methods)
        m_method->addItem(c.text, c.value);
    m_method->setCurrentIndex(m_id->m_nMethod);
    // The button takes its state from the box, which starts unticked. An edition without hall
    // hides the box as well, and then nothing can bring the button up.
    m_hallButton->setVisible(m_hall->isChecked());
    m_hall->setVisible(!m_edition || m_edition->hall);
    ShowState();
    return TRUE;
}

void CDDLIdentifyDlg::ShowState()
{
    // Start button and busy bar both follow the object, so they are right after a refused start as
    // well as after a result.
    m_start->setEnabled(m_id->m_bStartEnabled);
    SetBusy(m_busy, m_id->m_bAnimating);
}

LRESULT CDDLIdentifyDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_IDENTIFY_RESULT) {
        m_id->OnResult(static_cast<int>(wParam));
        ShowState();
    }
    return 0;
}

void CDDLIdentifyDlg::OnDestroy()
{
    m_id->Destroy();
}

// ---- 6151 host ----

CDDLAllIndentifyDlg::CDDLAllIndentifyDlg(QWidget* parent, std::optional<MotionEnv> env,
                                         const IdentifyEdition* edition)
    : QDialog(parent), platform::MessageReceiver(this), m_edition(edition)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Tr("辨识", " identification"));
    // This environment serves the monitor and the diagram texts. The pages get the unresolved env
    // instead and each make their own, so that results go to the page and not to the host.
    const MotionEnv hostEnv = WindowEnv(edition, env, this, GetSafeHwnd());
    m_monitor = std::make_unique<CDDLAllMonitor>(hostEnv);
    auto* top = new QHBoxLayout(this);
    // the step diagram: three boxes in a column
    auto* steps = new QVBoxLayout;
    // Captures hostEnv by reference, which is fine as the lambda is used only inside this
    // constructor.
    const auto box = [&](UINT text) {
        auto* label = new QLabel(MotionText(hostEnv, text), this);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(120, 40);
        label->setStyleSheet(
            QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, "
                           "stop:1 #D3D3D3); border: 1px solid #A9A9A9;"));
        return label;
    };
    auto* diagram = new QWidget(this);
    SetDlgCtrlID(diagram, 6516);
    diagram->setLayout(steps);
    steps->addWidget(box(35200));
    steps->addSpacing(60);
    steps->addWidget(box(35201));
    steps->addSpacing(190);
    steps->addWidget(box(35202));
    steps->addStretch();
    top->addWidget(diagram);

    auto* pages = new QVBoxLayout;
    QGroupBox* f1 = Frame(6757, this);
    QGroupBox* f2 = Frame(6758, this);
    QGroupBox* f3 = Frame(6627, this);
    m_uvw = new CUVWIdentifyDlg(f1, env, edition);
    // Set only after the page has been built, so code run from the page's constructor still sees 0
    // here. The same holds for the other two pages.
    m_uvw->m_hHost = GetSafeHwnd();
    // Adding the page to the layout makes the frame its Qt parent, and the frame then deletes it.
    f1->layout()->addWidget(m_uvw);
    m_pole = new CDDLIdentifyDlg(f2, env, edition);
    m_pole->m_hHost = GetSafeHwnd();
    f2->layout()->addWidget(m_pole);
    m_loop = new CDDlEleLoopTuneChildDlg(f3, env, edition);
    m_loop->m_hHost = GetSafeHwnd();
    f3->layout()->addWidget(m_loop);
    for (TCard* page : std::initializer_list<TCard*>{m_uvw, m_pole, m_loop})
        page->show();
    pages->addWidget(f1);
    pages->addWidget(f2);
    pages->addWidget(f3);
    top->addLayout(pages, 1);

    auto* side = new QVBoxLayout;
    auto* status = new QGroupBox(Tr("状态信息", "Status"), this);
    SetDlgCtrlID(status, 6499);
    auto* sg = new QGridLayout(status);
    auto* angleLabel = new QLabel(Tr("电气角度", "Electrical Angle"), status);
    SetDlgCtrlID(angleLabel, 6500);
    m_angle = new QLineEdit(status);
    SetDlgCtrlID(m_angle, 6511);
    m_angle->setReadOnly(true);
    auto* pulseLabel = new QLabel(Tr("反馈脉冲计数器", "Feedback pulse counter"), status);
    SetDlgCtrlID(pulseLabel, 6501);
    m_pulses = new QLineEdit(status);
    SetDlgCtrlID(m_pulses, 6512);
    m_pulses->setReadOnly(true);
    sg->addWidget(angleLabel, 0, 0);
    sg->addWidget(m_angle, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("°"), status), 0, 2);
    sg->addWidget(pulseLabel, 1, 0);
    sg->addWidget(m_pulses, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("P"), status), 1, 2);
    side->addWidget(status);
    auto* stop = new QPushButton(this);
    SetDlgCtrlID(stop, 6662);
    stop->setProperty("iconId", 6168);
    stop->setIcon(QApplication::style()->standardIcon(QStyle::SP_BrowserStop));
    stop->setIconSize(QSize(32, 32));
    side->addWidget(stop);
    side->addStretch();
    top->addLayout(side);
    // Goes through the host's monitor, so the stop does not depend on which page is working.
    connect(stop, &QPushButton::clicked, this, [this] { m_monitor->RaiseEmergencyStop(); });
    // Started last: OnMessage writes to m_angle and m_pulses without a null check, so both must
    // exist before the first reading arrives.
    m_monitor->Start();
}

CDDLAllIndentifyDlg::~CDDLAllIndentifyDlg()
{
    Destroy();
    DetachReceiver();
}

LRESULT CDDLAllIndentifyDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // The cast to a signed type keeps negative readings readable: with a 64-bit WPARAM, -5 is
    // shown as -5 and not as 18446744073709551611.
    if (msg == WM_ELECTRIC_ANGLE)
        m_angle->setText(QString::number(static_cast<long long>(static_cast<int64_t>(wParam))));
    else if (msg == CDDLAllMonitor::WM_FEEDBACK_PULSES)
        m_pulses->setText(QString::number(static_cast<long long>(static_cast<int64_t>(wParam))));
    return 0;
}

// Reached from closeEvent and again from the destructor; only the first call does the work.
void CDDLAllIndentifyDlg::Destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // The host's own readings end first, then each page is closed, which leads to its object's
    // Destroy. The pages' destructors call DestroyWindow once more, so it has to bear a second
    // call.
    m_monitor->Stop();
    for (TCard* page : std::initializer_list<TCard*>{m_uvw, m_pole, m_loop})
        if (page)
            page->DestroyWindow();
}

void CDDLAllIndentifyDlg::closeEvent(QCloseEvent* event)
{
    // The monitor and the pages are shut down before the dialog closes. m_destroyed is never reset
    // and the monitor starts only in the constructor, so a closed host is not meant to be shown
    // again; a new one is built.
    Destroy();
    QDialog::closeEvent(event);
}

} // namespace kovalin
