#include "identify/tessvane/IdentifyWindows.h"

#include "motion/tessvane/MotionKit.h"
#include "params/tessvane/SysParam.h"
#include "shell/controls/AnimCtrl.h"
#include "shell/controls/ControlTarget.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessvane {

const kovalin::IdentifyEdition& IdentifyEdition()
{
    static const kovalin::IdentifyEdition edition = [] {
        kovalin::IdentifyEdition e;
        e.chineseOnly = true;
        e.programEnv = &ProgramMotionEnv;
        e.makeInertia = [](kovalin::MotionEnv env) {
            return std::make_unique<CInertiaIdentify>(std::move(env));
        };
        e.makeUvw = [](kovalin::MotionEnv env) { return std::make_unique<CUVWIdentify>(std::move(env)); };
        e.makePole = [](kovalin::MotionEnv env) { return std::make_unique<CDDLIdentify>(std::move(env)); };
        e.makeLoop = [](kovalin::MotionEnv env) {
            return std::make_unique<CCurrentLoopTune>(std::move(env));
        };
        e.inertiaModes = {QStringLiteral("正反三角波"), QStringLiteral("JOG点动")};
        e.verticalNote = false;
        e.phaseStatus = false;
        e.hall = false;
        return e;
    }();
    return edition;
}

void CInertiaIdentifyDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ClosedByEscape(this, event))
        kovalin::CInertiaIdentifyDlg::keyPressEvent(event);
}

void CDDLAllIndentifyDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ClosedByEscape(this, event))
        kovalin::CDDLAllIndentifyDlg::keyPressEvent(event);
}

// ---- 6055 ----

CDDRIdentifyDlg::CDDRIdentifyDlg(QWidget* parent, std::optional<kovalin::MotionEnv> env)
    : QDialog(parent), platform::MessageReceiver(this)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("磁极辨识"));
    m_id = std::make_unique<CDDRIdentify>(kovalin::WindowEnv(&IdentifyEdition(), env, this, GetSafeHwnd()));

    auto* grid = new QGridLayout(this);
    const auto field = [&](int id, const char* label, int row) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, id);
        edit->setReadOnly(true);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_offset = field(6697, "初始位置偏置：", 0);
    m_angle = field(6698, "Z信号电角度：", 1);
    grid->addWidget(new QLabel(QStringLiteral("°"), this), 1, 2);
    m_start = new QPushButton(QStringLiteral("开始辨识"), this);
    SetDlgCtrlID(m_start, 6498);
    auto* stop = new QPushButton(QStringLiteral("停止"), this);
    SetDlgCtrlID(stop, 6662);
    m_anim = new CAnimCtrl(this);
    SetDlgCtrlID(m_anim, 6515);
    m_anim->setFixedSize(32, 32);
    grid->addWidget(m_start, 2, 0);
    grid->addWidget(stop, 2, 1);
    grid->addWidget(m_anim, 2, 2);

    connect(m_start, &QPushButton::clicked, this, [this] {
        m_id->Start();
        ShowFields();
    });
    connect(stop, &QPushButton::clicked, this, [this] {
        m_id->Stop();
        ShowFields();
    });
    m_anim->SetBitmap(kAnimation, 32, QColor(255, 0, 255));
    m_id->Open();
    ShowFields();
}

CDDRIdentifyDlg::~CDDRIdentifyDlg()
{
    Destroy();
    DetachReceiver();
}

void CDDRIdentifyDlg::ShowFields()
{
    m_offset->setText(QString::number(m_id->m_dOffset, 'f', 0));
    m_angle->setText(QString::number(m_id->m_dAngle, 'f', 1));
    m_start->setEnabled(m_id->m_bStartEnabled);
    if (m_id->m_bAnimating && !m_anim->IsPlaying())
        m_anim->Play(200);
    else if (!m_id->m_bAnimating)
        m_anim->Stop();
}

LRESULT CDDRIdentifyDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == CDDRIdentify::WM_POLE_POSITION) {
        m_id->OnPosition(wParam, lParam);
        ShowFields();
    } else if (msg == kovalin::WM_IDENTIFY_RESULT) {
        m_id->OnResult(static_cast<int>(wParam));
        ShowFields();
    }
    return 0;
}

void CDDRIdentifyDlg::Destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_id->Destroy();
    m_anim->Stop();
}

void CDDRIdentifyDlg::closeEvent(QCloseEvent* event)
{
    Destroy();
    QDialog::closeEvent(event);
}

void CDDRIdentifyDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ClosedByEscape(this, event))
        QDialog::keyPressEvent(event);
}

QDialog* CreatePoleIdentifyDialog(QWidget* frame)
{
    CSysParam& sys = GetSysParam();
    QDialog* dialog = nullptr;
    if (sys.m_bLinearMotor.load() || (sys.m_bDDRMotor.load() && IsDeviceSeries1()))
        dialog = new CDDLAllIndentifyDlg(frame);
    else
        dialog = new CDDRIdentifyDlg(frame);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

} // namespace tessvane
