/*
 * Puts a window around CPoleIdentify for the absolute and the general variant. The constructor
 * builds the controls and then fills them through OnInitDialog. Messages posted by the worker come
 * in through OnMessage, go to m_id, and ShowFields copies the resulting state to the controls; in
 * the other direction, OnStart takes the user's choices into m_id before it starts. Destroy ends
 * the run and the embedded current loop window.
 */
#include "identify/kovalin/PoleIdentifyDlg.h"

#include "identify/kovalin/DDlEleLoopTuneChildDlg.h"
#include "identify/kovalin/IdentifyWidgets.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalin {

CPoleIdentifyDlgBase::CPoleIdentifyDlgBase(CPoleIdentify::Variant variant, int idd, QWidget* parent,
                                           std::optional<MotionEnv> env)
    : QDialog(parent), platform::MessageReceiver(this)
{
    const bool absolute = variant == CPoleIdentify::Variant::Absolute;
    setObjectName(QString::number(idd));
    setWindowTitle(absolute ? QStringLiteral("辨识") : Tr("辨识", "Identity"));
    MotionEnv e = env ? *env : MotionEnv::ForProgram(this, GetSafeHwnd());
    // Settled before CPoleIdentify takes its copy, so that its message boxes have this dialog as
    // owner when the caller named none.
    if (!e.owner)
        e.owner = this;
    m_id = std::make_unique<CPoleIdentify>(variant, e);

    auto* top = new QVBoxLayout(this);
    auto* pole = new QGroupBox(
        absolute ? QStringLiteral("磁极辨识") : Tr("磁极辨识", "Magnetic pole identification"), this);
    auto* grid = new QGridLayout(pole);
    // The absolute dialog keeps its Chinese texts in any language; only the general one goes
    // through Tr.
    const auto text = [absolute](const char* zh, const char* en) {
        return absolute ? QString::fromUtf8(zh) : Tr(zh, en);
    };
    int row = 0;
    // The method row exists for the absolute variant alone, so later uses of m_method test it for
    // null. It also shifts the grid: the phase row is row 1 here and row 0 in the general dialog.
    if (absolute) {
        auto* label = new QLabel(QStringLiteral("磁极辨识方式"), pole);
        SetDlgCtrlID(label, 6494);
        m_method = new QComboBox(pole);
        SetDlgCtrlID(m_method, 6357);
        grid->addWidget(label, row, 0);
        grid->addWidget(m_method, row++, 1, 1, 2);
    }
    m_phase = new QCheckBox(text("是否进行相序辨识", "Whether to identify the phase "), pole);
    SetDlgCtrlID(m_phase, 6270);
    m_phaseStatus = new QLabel(pole);
    SetDlgCtrlID(m_phaseStatus, 6757);
    grid->addWidget(m_phase, row, 0);
    grid->addWidget(m_phaseStatus, row++, 1, 1, 2);
    grid->addWidget(new QLabel(text("初始位置偏置：", "Initial Position Offset："), pole), row, 0);
    m_offset = new QLineEdit(pole);
    SetDlgCtrlID(m_offset, 6697);
    m_offset->setReadOnly(true);
    grid->addWidget(m_offset, row++, 1);
    grid->addWidget(new QLabel(text("Z信号电角度：", "Z signal electrical angle："), pole), row, 0);
    m_angle = new QLineEdit(pole);
    SetDlgCtrlID(m_angle, 6698);
    m_angle->setReadOnly(true);
    grid->addWidget(m_angle, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("°"), pole), row++, 2);
    m_start = new QPushButton(text("开始辨识", "Start"), pole);
    SetDlgCtrlID(m_start, 6498);
    m_stop = new QPushButton(text("停止", "Stop"), pole);
    SetDlgCtrlID(m_stop, 6662);
    m_busy = MakeBusyIndicator(pole);
    grid->addWidget(m_start, row, 0);
    grid->addWidget(m_stop, row++, 1);
    grid->addWidget(m_busy, row, 0, 1, 3);
    top->addWidget(pole);
    m_loopFrame = new QGroupBox(text("电流环调谐", "Current loop tuning"), this);
    SetDlgCtrlID(m_loopFrame, 6831);
    auto* loopLayout = new QVBoxLayout(m_loopFrame);
    loopLayout->setContentsMargins(5, 20, 8, 8);
    top->addWidget(m_loopFrame);

    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        m_id->Stop();
        ShowFields();
    });
    // Comes last because it adds the child window to the layout of m_loopFrame and fills the
    // fields created above.
    OnInitDialog();
}

CPoleIdentifyDlgBase::~CPoleIdentifyDlgBase()
{
    // The worker is stopped before the receiver is detached, so the source of messages ends before
    // their target goes.
    Destroy();
    DetachReceiver();
}

void CPoleIdentifyDlgBase::OnInitDialog()
{
    m_id->Open();
    if (m_method) {
        // Items are added in the order of m_methods, so a combo index is also an index into that
        // list.
        for (const MethodChoice& c : m_id->m_methods)
            m_method->addItem(c.text, c.value);
        // Needed even for -1: QComboBox selects its first item when it is added to an empty box,
        // which would look like a method read from the drive.
        m_method->setCurrentIndex(m_id->m_nMethod);
    }
    m_loop = new CDDlEleLoopTuneChildDlg(m_loopFrame);
    // The child gets its host's handle before it is shown.
    m_loop->m_hHost = GetSafeHwnd();
    m_loopFrame->layout()->addWidget(m_loop);
    m_loop->show();
    ShowFields();
}

void CPoleIdentifyDlgBase::ShowFields()
{
    // Fixed notation without decimals keeps a large 32-bit offset in full digits, where 'g' could
    // switch to an exponent. The angle uses 'g', which drops trailing zeros: 90.0 shows as 90.
    m_offset->setText(QString::number(m_id->m_dOffset, 'f', 0));
    m_angle->setText(QString::number(m_id->m_dAngle, 'g', 10));
    m_phase->setChecked(m_id->m_bPhaseIdentify);
    m_phaseStatus->setText(m_id->m_strPhaseStatus);
    m_start->setEnabled(m_id->m_bStartEnabled);
    SetBusy(m_busy, m_id->m_bAnimating);
}

void CPoleIdentifyDlgBase::OnStart()
{
    // Taken over before Start and ShowFields, because ShowFields writes the checkbox back from
    // m_id and would undo the user's choice.
    m_id->m_bPhaseIdentify = m_phase->isChecked();
    if (m_method)
        m_id->m_nMethod = m_method->currentIndex();
    // The result isn't needed here: a refused start leaves m_bStartEnabled as it was, and
    // ShowFields shows that.
    m_id->Start();
    ShowFields();
}

LRESULT CPoleIdentifyDlgBase::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == CPoleIdentify::WM_POLE_POSITION) {
        // wParam carries the raw offset and lParam the raw angle in tenths of a degree, in the
        // order WorkerCycle posts them.
        m_id->OnPosition(wParam, lParam);
        ShowFields();
    } else if (msg == WM_IDENTIFY_RESULT) {
        m_id->OnResult(static_cast<int>(wParam));
        ShowFields();
    }
    return 0;
}

void CPoleIdentifyDlgBase::Destroy()
{
    // Closing and then deleting the dialog both lead here; the flag makes the second call do
    // nothing, so the child window is destroyed once.
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_id->Destroy();
    if (m_loop)
        m_loop->DestroyWindow();
}

void CPoleIdentifyDlgBase::closeEvent(QCloseEvent* event)
{
    Destroy();
    QDialog::closeEvent(event);
}

CDDAbsoluteIdentifyDlg::CDDAbsoluteIdentifyDlg(QWidget* parent, std::optional<MotionEnv> env)
    : CPoleIdentifyDlgBase(CPoleIdentify::Variant::Absolute, IDD, parent, std::move(env))
{
}

// This variant has no method row, so a start leaves P1E00 as the drive has it.
CDDRIdentifyDlg::CDDRIdentifyDlg(QWidget* parent, std::optional<MotionEnv> env)
    : CPoleIdentifyDlgBase(CPoleIdentify::Variant::General, IDD, parent, std::move(env))
{
}

} // namespace kovalin
