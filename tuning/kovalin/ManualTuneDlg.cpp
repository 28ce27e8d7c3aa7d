#include "tuning/kovalin/ManualTuneDlg.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/TStackedDialog.h"
#include "tuning/kovalin/TuneGainPages.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kovalin {

namespace {
constexpr QSize kPageSize(900, 330);
} // namespace

CManualTuneDlg::CManualTuneDlg(QWidget* parent, std::optional<MotionEnv> env, const TuneEdition* edition)
    : TCard(parent), m_envGiven(env), m_edition(edition)
{
}

CManualTuneDlg::~CManualTuneDlg()
{
    DestroyWindow();
}

BOOL CManualTuneDlg::OnInitDialog()
{
    TCard::OnInitDialog();
    MotionEnv e = WindowEnv(m_edition, m_envGiven, this, 0);
    m_tune = m_edition && m_edition->makeManual ? m_edition->makeManual(std::move(e))
                                                : std::make_unique<CManualTune>(std::move(e));

    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    grid->addWidget(new QLabel(Tr("控制模式:", "Control Mode:"), this), 0, 0);
    m_mode = new QComboBox(this);
    SetDlgCtrlID(m_mode, CManualTune::IDC_MODE);
    m_mode->addItems({Tr("位置", "Position"), Tr("速度", "Speed"), Tr("转矩", "Torque")});
    grid->addWidget(m_mode, 0, 1);
    grid->addWidget(new QLabel(Tr("指令类型:", "Type:"), this), 0, 2);
    m_type = new QComboBox(this);
    SetDlgCtrlID(m_type, CManualTune::IDC_TYPE);
    m_type->addItems({QStringLiteral("Sin"), QStringLiteral("Step")});
    grid->addWidget(m_type, 0, 3);
    m_picture = new QLabel(this);
    SetDlgCtrlID(m_picture, 6568);
    grid->addWidget(m_picture, 0, 4, 2, 1);
    const auto edit = [this, grid](const QString& label, int id, int row, int col) {
        grid->addWidget(new QLabel(label, this), row, col);
        auto* e = new QLineEdit(this);
        SetDlgCtrlID(e, id);
        grid->addWidget(e, row, col + 1);
        return e;
    };
    m_frequency = edit(Tr("频率:", "Frequency:"), CManualTune::IDC_FREQUENCY, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Hz"), this), 1, 2);
    m_amplitude = edit(Tr("幅值：", "Gain："), CManualTune::IDC_AMPLITUDE, 2, 0);
    m_unit1 = new QLabel(this);
    SetDlgCtrlID(m_unit1, 6734);
    grid->addWidget(m_unit1, 2, 2);
    m_offset = edit(Tr("偏置：", "Offset："), CManualTune::IDC_OFFSET, 3, 0);
    m_unit2 = new QLabel(this);
    SetDlgCtrlID(m_unit2, 6756);
    grid->addWidget(m_unit2, 3, 2);
    m_run = new QPushButton(this);
    SetDlgCtrlID(m_run, CManualTune::IDC_RUN);
    grid->addWidget(m_run, 2, 3);
    auto* apply = new QPushButton(Tr("应用", "Apply"), this);
    SetDlgCtrlID(apply, CManualTune::IDC_APPLY);
    grid->addWidget(apply, 3, 3);
    column->addWidget(new QLabel(Tr("注：进行手动增益调整前，请先关闭自动调整（P1A00=0）。",
                                    "Note: Before making manual gain adjustment, please turn off automatic "
                                    "adjustment (P1A00=0)."),
                                 this));
    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, 6746);
    placeholder->setMinimumSize(kPageSize);
    column->addWidget(placeholder, 1);

    m_host = new TStackedDialog(placeholder);
    CreatePages();

    connect(m_mode, &QComboBox::activated, this, [this](int choice) {
        m_tune->OnModeChange(choice);
        ShowState();
    });
    connect(m_type, &QComboBox::activated, this, [this](int choice) {
        UpdateData(true);
        m_tune->OnTypeChange(choice);
        UpdateData(false);
        ShowState();
    });
    connect(m_run, &QPushButton::clicked, this, [this] {
        UpdateData(true);
        m_tune->OnBnClickedRun();
        ShowState();
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        UpdateData(true);
        m_tune->OnApply();
    });
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_tune->OnTimer();
        ShowState();
    });

    m_tune->OnInitDialog();
    UpdateData(false);
    ShowState();
    m_timer.start(CManualTune::kTimerMs);
    return TRUE;
}

void CManualTuneDlg::CreatePages()
{
    if (m_edition && m_edition->makeLoopPage) {
        for (UINT id : {CTuneCurrentLoopSettingDlg::IDD, CTuneSpeedLoopSettingDlg::IDD,
                        CTunePositionLoopSettingDlg::IDD})
            m_host->AddPage(id, m_edition->makeLoopPage(id, m_envGiven));
    } else {
        m_host->AddPage(CTuneCurrentLoopSettingDlg::IDD, new CTuneCurrentLoopSettingDlg(nullptr, m_envGiven));
        m_host->AddPage(CTuneSpeedLoopSettingDlg::IDD, new CTuneSpeedLoopSettingDlg(nullptr, m_envGiven));
        m_host->AddPage(CTunePositionLoopSettingDlg::IDD,
                        new CTunePositionLoopSettingDlg(nullptr, m_envGiven));
    }
    FitPages();
    m_host->show();
}

void CManualTuneDlg::FitPages()
{
    // the host and its current page fill the placeholder
    m_host->setGeometry(m_host->parentWidget()->rect());
    if (TCard* page = m_host->GetActivePage())
        page->setGeometry(m_host->rect());
}

void CManualTuneDlg::resizeEvent(QResizeEvent* event)
{
    TCard::resizeEvent(event);
    if (m_host)
        FitPages();
}

void CManualTuneDlg::UpdateData(bool fromControls)
{
    if (fromControls) {
        m_tune->m_strFrequency = m_frequency->text();
        m_tune->m_strAmplitude = m_amplitude->text();
        m_tune->m_strOffset = m_offset->text();
    } else {
        m_frequency->setText(m_tune->m_strFrequency);
        m_amplitude->setText(m_tune->m_strAmplitude);
        m_offset->setText(m_tune->m_strOffset);
    }
}

void CManualTuneDlg::ShowState()
{
    if (m_tune->m_nModeChoice >= 0) {
        m_mode->setCurrentIndex(m_tune->m_nModeChoice);
        m_host->SetActivePage(m_tune->ActivePage());
        FitPages();
    }
    m_type->setCurrentIndex(m_tune->m_nTypeChoice);
    m_unit1->setText(m_tune->UnitText());
    m_unit2->setText(m_tune->UnitText());
    const bool sin = m_tune->m_nTypeChoice == 0;
    m_picture->setProperty("iconId", sin ? 6127 : 6129);
    m_picture->setText(sin ? QStringLiteral("∿") : QStringLiteral("⎍"));
    const bool running = m_tune->IsRunning();
    m_run->setProperty("iconId", running ? 6112 : 6110);
    m_run->setIcon(
        QApplication::style()->standardIcon(running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    m_run->setText(EditionText(m_edition, running ? 38204 : 38205));
    m_mode->setEnabled(m_tune->IsCtrlEnabled(CManualTune::IDC_MODE));
    m_frequency->setEnabled(m_tune->IsCtrlEnabled(CManualTune::IDC_FREQUENCY));
    m_offset->setEnabled(m_tune->IsCtrlEnabled(CManualTune::IDC_OFFSET));
}

void CManualTuneDlg::SelectLoopPage(int page)
{
    if (!m_tune)
        return;
    m_tune->SelectLoopPage(page);
    ShowState();
}

void CManualTuneDlg::OnDestroy()
{
    m_timer.stop();
    if (m_tune)
        m_tune->OnDestroy();
    if (m_host)
        m_host->DestroyPages();
}

} // namespace kovalin
