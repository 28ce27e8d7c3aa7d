/*
 * Puts a window around the inertia controller: the controls feed its speed, acceleration time,
 * mode and ratio, and its posted messages come back through OnMessage. The constructor builds the
 * controller first, then the controls and their connections, and fills them last through
 * OnInitDialog. Values typed into the fields reach the controller only through UpdateData, which
 * the Enable and Download buttons call; the sliders write to it directly. Closing and destruction
 * both go through Destroy, which acts once.
 */
#include "identify/kovalin/InertiaIdentifyDlg.h"

#include "identify/kovalin/IdentifyWidgets.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/JOGButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace kovalin {

CInertiaIdentifyDlg::CInertiaIdentifyDlg(QWidget* parent, std::optional<MotionEnv> env,
                                         const IdentifyEdition* edition)
    : QDialog(parent), platform::MessageReceiver(this), m_edition(edition)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Tr("惯量推定", "Presumption of inertia"));
    // Without an edition the empty function makes MakeIdentify fall back to Kovalin's controller.
    // It has to exist before the controls, since the look of the Enable button takes its texts
    // from it.
    m_id = MakeIdentify<CInertiaIdentify>(edition ? edition->makeInertia : nullptr,
                                          WindowEnv(edition, env, this, GetSafeHwnd()));

    auto* top = new QVBoxLayout(this);
    // This title only stands in until OnInitDialog puts in the bounds that apply to the connected
    // motor.
    m_speedGroup = new QGroupBox(Tr("惯量推定时最大速度[100, 1000]", "Max Speed[100, 1000]"), this);
    SetDlgCtrlID(m_speedGroup, 6621);
    auto* sg = new QGridLayout(m_speedGroup);
    m_speed = new QLineEdit(m_speedGroup);
    SetDlgCtrlID(m_speed, 6711);
    m_speedSlider = new QSlider(Qt::Horizontal, m_speedGroup);
    SetDlgCtrlID(m_speedSlider, 1025);
    m_unit = new QLabel(QStringLiteral("rpm"), m_speedGroup);
    SetDlgCtrlID(m_unit, 6755);
    sg->addWidget(m_speedSlider, 0, 0);
    sg->addWidget(m_speed, 0, 1);
    sg->addWidget(m_unit, 0, 2);
    top->addWidget(m_speedGroup);

    auto* ag = new QGroupBox(Tr("惯量推定时加速时间[20, 800]", "Acc and dec Time[20, 800]"), this);
    auto* agl = new QGridLayout(ag);
    m_acc = new QLineEdit(ag);
    SetDlgCtrlID(m_acc, 6712);
    m_accSlider = new QSlider(Qt::Horizontal, ag);
    SetDlgCtrlID(m_accSlider, 1026);
    agl->addWidget(m_accSlider, 0, 0);
    agl->addWidget(m_acc, 0, 1);
    agl->addWidget(new QLabel(QStringLiteral("ms"), ag), 0, 2);
    top->addWidget(ag);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr("惯量推定模式：", "Mode："), this), 0, 0);
    m_mode = new QComboBox(this);
    SetDlgCtrlID(m_mode, 6801);
    // The index of the chosen entry is what WriteParams sends to 0x1A05, so an edition's list must
    // follow the drive's numbering from 0.
    if (edition && !edition->inertiaModes.isEmpty())
        m_mode->addItems(edition->inertiaModes);
    else
        m_mode->addItems({Tr("0-速度模式，正反运行", "0- speed mode, positive and negative operation"),
                          Tr("1-速度模式，点动运行", "1- Speed mode, point operation"),
                          Tr("2-位置模式，正反运行", "2- Position mode, positive and negative operation"),
                          Tr("3-位置模式，单向运行", "3- Position mode, one-way operation")});
    grid->addWidget(m_mode, 0, 1, 1, 2);
    m_enable = new QPushButton(this);
    SetDlgCtrlID(m_enable, 6704);
    SetEnableButtonLook(m_enable, false, m_id->Env().texts);
    grid->addWidget(m_enable, 1, 0);
    m_reverse = new CJOGButton(this);
    m_reverse->setText(Tr("长按反向", "Long press"));
    m_reverse->setProperty("iconId", 6113);
    m_reverse->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowLeft));
    // The two JOG buttons have no click handler here; their ids and notifications arrive as
    // WM_COMMAND in OnMessage.
    SetDlgCtrlID(m_reverse, CInertiaIdentify::kReverseButton);
    m_forward = new CJOGButton(this);
    m_forward->setText(Tr("长按正向", "Long press"));
    m_forward->setProperty("iconId", 6114);
    m_forward->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
    SetDlgCtrlID(m_forward, CInertiaIdentify::kForwardButton);
    grid->addWidget(m_reverse, 1, 1);
    grid->addWidget(m_forward, 1, 2);
    grid->addWidget(new QLabel(Tr("推定惯量比", "Inertia rate"), this), 2, 0);
    m_ratio = new QLineEdit(this);
    SetDlgCtrlID(m_ratio, 6741);
    grid->addWidget(m_ratio, 2, 1);
    m_download = new QPushButton(Tr("下载", "Download"), this);
    SetDlgCtrlID(m_download, 6742);
    grid->addWidget(m_download, 2, 2);
    top->addLayout(grid);
    auto* tip = new QLabel(
        Tr("提示：数值变动较小时，推定成功。", "Tip: If the value is change small, success is presumed."),
        this);
    tip->setProperty("iconId", 6181);
    top->addWidget(tip);
    auto* vertical =
        new QLabel(Tr("垂直轴时，为防止机械负载部件自重或外力发生移动，请务必使用位置相关的推定模式！",
                      "In order to prevent the mechanical load parts from moving their own weight or "
                      "external forces when the "
                      "axis is vertical, be sure to use the position-dependent presumptive mode!"),
                   this);
    vertical->setWordWrap(true);
    top->addWidget(vertical);
    vertical->setVisible(!edition || edition->verticalNote);

    connect(m_enable, &QPushButton::clicked, this, [this] { OnBnClickedEnable(); });
    connect(m_download, &QPushButton::clicked, this, [this] { OnBnClickedDownload(); });
    // The link goes one way: a slider updates the controller and the field, while a number typed
    // into the field leaves the slider where it is.
    connect(m_speedSlider, &QSlider::valueChanged, this, [this](int v) {
        m_id->m_nMaxSpeed = v;
        m_speed->setText(QString::number(v));
    });
    connect(m_accSlider, &QSlider::valueChanged, this, [this](int v) {
        m_id->m_nAccTime = v;
        m_acc->setText(QString::number(v));
    });
    // Comes after the connections, because setting the acceleration slider relies on its handler
    // to fill the controller and the field.
    OnInitDialog();
}

CInertiaIdentifyDlg::~CInertiaIdentifyDlg()
{
    // Stops the monitor while the receiver is still attached, and only then detaches it.
    Destroy();
    DetachReceiver();
}

void CInertiaIdentifyDlg::OnInitDialog()
{
    m_accSlider->setRange(20, 800);
    // Has to follow setRange: the slider starts at 0, so the new range moves it to 20, and its
    // handler stores 20 as the acceleration time until this line makes it 125.
    m_accSlider->setValue(125);
    m_mode->setCurrentIndex(m_id->m_nMode);
    m_forward->setEnabled(false);
    m_reverse->setEnabled(false);
    // Open sets the speed limit and the default speed, so the range, the title and the field are
    // filled after it.
    m_id->Open();
    const long long speed = m_id->m_nMaxSpeed;
    m_unit->setText(m_id->SpeedUnit());
    // Moving the slider must not replace the default speed. On a linear motor the slider is asked
    // for 500 while the speed stays 400, and the field shows 400.
    const QSignalBlocker block(m_speedSlider);
    m_speedSlider->setRange(m_id->SpeedLowerBound(), m_id->m_nSpeedLimit);
    m_speedSlider->setValue(m_id->SliderPosition());
    m_speedGroup->setTitle(m_id->SpeedGroupText());
    m_id->m_nMaxSpeed = speed;
    UpdateData(false);
}

// Copies controller to controls when `fromControls` is false, otherwise the reverse. All three
// numbers are parsed before anything is stored, so a bad entry leaves the controller unchanged.
// Ranges are not checked here; ValidateParams does that on enabling.
bool CInertiaIdentifyDlg::UpdateData(bool fromControls)
{
    if (!fromControls) {
        m_speed->setText(QString::number(m_id->m_nMaxSpeed));
        m_acc->setText(QString::number(m_id->m_nAccTime));
        m_ratio->setText(QString::number(m_id->InertiaRatio(), 'g', 15));
        return true;
    }
    bool ok1 = false, ok2 = false, ok3 = false;
    const long long speed = m_speed->text().trimmed().toLongLong(&ok1);
    const long long acc = m_acc->text().trimmed().toLongLong(&ok2);
    const double ratio = m_ratio->text().trimmed().toDouble(&ok3);
    if (!ok1 || !ok2) {
        platform::MessageBox(this, Tr("请输入一个整数。", "Please enter an integer."));
        return false;
    }
    if (!ok3) {
        platform::MessageBox(this, Tr("请输入一个数字。", "Please enter a number."));
        return false;
    }
    m_id->m_nMaxSpeed = speed;
    m_id->m_nAccTime = acc;
    m_id->m_nMode = m_mode->currentIndex();
    m_id->SetInertiaRatio(ratio);
    return true;
}

void CInertiaIdentifyDlg::ShowEnabled(bool enabled)
{
    SetEnableButtonLook(m_enable, enabled, m_id->Env().texts);
    // The ratio field is locked while enabled, because the monitor's values keep overwriting it;
    // the JOG buttons work only in that state.
    m_ratio->setEnabled(!enabled);
    m_forward->setEnabled(enabled);
    m_reverse->setEnabled(enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{m_speedSlider, m_accSlider, m_speed, m_acc, m_mode})
        w->setEnabled(!enabled);
}

void CInertiaIdentifyDlg::OnBnClickedEnable()
{
    // The fields are read only on the way to enabling, so an invalid entry can't keep the user
    // from disabling the servo.
    if (!m_id->IsEnabled() && !UpdateData(true))
        return;
    // The look follows the state the controller reports, so a refused check leaves the window as
    // disabled.
    ShowEnabled(m_id->OnEnableButton() != FALSE);
}

void CInertiaIdentifyDlg::OnBnClickedDownload()
{
    // The ratio is taken from the field, so a value typed by hand is downloaded like an estimated
    // one: 12.34 goes out as 1234. The speed and time fields must hold integers as well, or
    // nothing is sent.
    if (UpdateData(true))
        m_id->Download();
}

LRESULT CInertiaIdentifyDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case CInertiaIdentify::WM_INERTIA_VALUE:
        // Reads the controller's ratio instead of wParam, so messages that piled up in the queue
        // all show the newest value.
        m_ratio->setText(QString::number(m_id->InertiaRatio(), 'g', 15));
        break;
    case CInertiaIdentify::WM_TUNE_ALARM:
        m_id->OnAlarm(static_cast<int>(wParam));
        // The controller is already disabled when OnAlarm returns; this brings the controls into
        // line.
        ShowEnabled(false);
        break;
    case platform::WM_COMMAND:
        // The low word is the control id and the high word its notification; OnJogButton ignores
        // ids other than its two buttons.
        m_id->OnJogButton(platform::LOWORD(wParam), platform::HIWORD(wParam));
        break;
    default:
        break;
    }
    return 0;
}

void CInertiaIdentifyDlg::Destroy()
{
    // Closing the window and then deleting it calls this twice; the flag keeps the second call
    // from writing to the drive again.
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_id->Destroy();
}

void CInertiaIdentifyDlg::closeEvent(QCloseEvent* event)
{
    // The monitor is stopped before the window goes, and the controls are set back to their
    // disabled look.
    Destroy();
    ShowEnabled(false);
    QDialog::closeEvent(event);
}

} // namespace kovalin
