#include "tuning/kovalin/STuneDlg.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/FrameRegistry.h"
#include "shell/controls/ControlTarget.h"
#include "shell/kovalin/CommandIds.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace kovalin {

namespace {
// The main frame's position-jog command, run as its menu would.
void RunPositionJogCommand(const QWidget* from)
{
    if (shell::ICommandTarget* frame = shell::FindCommandTarget(from))
        frame->RunCommand(ID_POSITION_JOG);
}
} // namespace

CSTuneDlg::CSTuneDlg(QWidget* parent, std::optional<MotionEnv> env, const TuneEdition* edition)
    : TCard(parent), platform::MessageReceiver(this), m_envGiven(env), m_edition(edition)
{
}

CSTuneDlg::~CSTuneDlg()
{
    DestroyWindow();
    DetachReceiver();
}

BOOL CSTuneDlg::OnInitDialog()
{
    using S = CSTune;
    TCard::OnInitDialog();
    m_tune = std::make_unique<CSTune>(WindowEnv(m_edition, m_envGiven, this, GetSafeHwnd()));

    const auto add = [this](QWidget* w, int id) {
        SetDlgCtrlID(w, id);
        m_ctrls[id] = w;
        return w;
    };
    auto* column = new QVBoxLayout(this);
    auto* step1 = new QGroupBox(Tr("Step1 场景设定", "Step1 Scenario Setting"), this);
    auto* s1 = new QHBoxLayout(step1);
    auto* scenario = new QButtonGroup(this);
    scenario->setExclusive(false); // both may be clear
    for (auto [id, zh, en] : {std::tuple{S::IDC_P2P, "点到点定位应用(P2P)", "P2P"},
                              std::tuple{S::IDC_TRAJECTORY, "轨迹插补应用", "interposition"}}) {
        auto* r = new QRadioButton(Tr(zh, en), step1);
        s1->addWidget(add(r, id));
        connect(r, &QRadioButton::clicked, this, [this, id = id] {
            m_tune->OnScenarioChange(id);
            ShowState();
        });
    }
    column->addWidget(step1);

    auto* step2 = new QGroupBox(Tr("Step2 运行设定", "Step2  Run Setting"), this);
    auto* s2 = new QHBoxLayout(step2);
    auto* source = new QButtonGroup(this);
    for (auto [id, zh, en] : {std::tuple{S::IDC_LOCAL, "本地指令", "Local Control"},
                              std::tuple{S::IDC_UPPER, "上位机指令", "Upper computer Control"}}) {
        auto* r = new QRadioButton(Tr(zh, en), step2);
        source->addButton(r);
        s2->addWidget(add(r, id));
        const bool local = id == S::IDC_LOCAL;
        connect(r, &QRadioButton::clicked, this, [this, local] {
            m_tune->OnCommandSource(local);
            ShowState();
        });
    }
    auto* jog = new QPushButton(Tr("位置JOG", "Position JOG"), step2);
    s2->addWidget(add(jog, S::IDC_POSITION_JOG));
    connect(jog, &QPushButton::clicked, this, [this] { RunPositionJogCommand(this); });
    column->addWidget(step2);

    auto* step3 = new QGroupBox(Tr("Step3 响应等级设定", "Step3 Response level Setting"), this);
    auto* s3 = new QHBoxLayout(step3);
    m_slider = new QSlider(Qt::Horizontal, step3);
    m_slider->setRange(0, CSTune::kMaxLevel);
    m_slider->setTickInterval(4);
    m_slider->setTickPosition(QSlider::TicksBelow);
    s3->addWidget(add(m_slider, S::IDC_SLIDER), 1);
    auto* minus = new QPushButton(QStringLiteral("-"), step3);
    s3->addWidget(add(minus, S::IDC_MINUS));
    m_level = new QLineEdit(step3);
    m_level->setMaximumWidth(60);
    s3->addWidget(add(m_level, S::IDC_LEVEL));
    auto* plus = new QPushButton(QStringLiteral("+"), step3);
    s3->addWidget(add(plus, S::IDC_PLUS));
    auto* set = new QPushButton(Tr("设定", "Setting"), step3);
    s3->addWidget(add(set, S::IDC_SET));
    column->addWidget(step3);

    auto* result = new QGroupBox(Tr("调整结果", "Tuning Result"), this);
    auto* r = new QHBoxLayout(result);
    r->addWidget(new QLabel(Tr("实时响应等级", "Realtime response level"), result));
    m_realtime = new QLineEdit(result);
    m_realtime->setReadOnly(true);
    r->addWidget(add(m_realtime, S::IDC_REALTIME));
    auto* finish = new QPushButton(Tr("完成", "Finish"), result);
    r->addWidget(add(finish, S::IDC_FINISH));
    column->addWidget(result);
    column->addStretch(1);

    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        if (m_showing)
            return;
        m_tune->OnSlider(v);
        ShowState();
    });
    connect(plus, &QPushButton::clicked, this, [this] {
        m_tune->OnPlus();
        ShowState();
    });
    connect(minus, &QPushButton::clicked, this, [this] {
        m_tune->OnMinus();
        ShowState();
    });
    connect(set, &QPushButton::clicked, this, [this] {
        if (UpdateData(true))
            m_tune->OnBnClickedSetLevel();
        ShowState();
    });
    connect(finish, &QPushButton::clicked, this, [this] {
        m_tune->OnBnClickedFinish();
        ShowState();
    });

    m_tune->OnInitDialog();
    ShowState();
    return TRUE;
}

bool CSTuneDlg::UpdateData(bool fromControls)
{
    if (!fromControls) {
        m_level->setText(QString::number(m_tune->m_nLevel));
        return true;
    }
    bool ok = false;
    const int level = m_level->text().trimmed().toInt(&ok);
    if (!ok || level < 0 || level > CSTune::kMaxLevel) {
        platform::MessageBox(this,
                             Tr("请输入0到40之间的整数。", "Please enter an integer between 0 and 40."));
        return false;
    }
    m_tune->m_nLevel = level;
    return true;
}

void CSTuneDlg::ShowState()
{
    m_showing = true;
    for (const auto& [id, w] : m_ctrls)
        if (id != CSTune::IDC_REALTIME)
            w->setEnabled(m_tune->IsCtrlEnabled(id));
    static_cast<QRadioButton*>(m_ctrls[CSTune::IDC_P2P])->setChecked(m_tune->m_nScenario == CSTune::IDC_P2P);
    static_cast<QRadioButton*>(m_ctrls[CSTune::IDC_TRAJECTORY])
        ->setChecked(m_tune->m_nScenario == CSTune::IDC_TRAJECTORY);
    static_cast<QRadioButton*>(m_ctrls[m_tune->m_bLocal ? CSTune::IDC_LOCAL : CSTune::IDC_UPPER])
        ->setChecked(true);
    m_slider->setValue(m_tune->m_nLevel);
    UpdateData(false);
    m_realtime->setText(QString::number(m_tune->m_nRealtimeLevel));
    m_showing = false;
}

LRESULT CSTuneDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_RESPONSE_LEVEL && m_tune) {
        m_tune->OnResponseLevel(wParam);
        m_realtime->setText(QString::number(m_tune->m_nRealtimeLevel));
    }
    return 0;
}

void CSTuneDlg::OnDestroy()
{
    if (m_tune)
        m_tune->OnDestroy();
}

} // namespace kovalin
