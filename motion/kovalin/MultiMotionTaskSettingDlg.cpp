#include "motion/kovalin/MultiMotionTaskSettingDlg.h"

#include "motion/kovalin/MultiTaskWidgets.h"
#include "motion/kovalin/SingleWaveChart.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kovalin {

CMultiMotionTaskSettingDlg::CMultiMotionTaskSettingDlg(QWidget* parent, std::optional<MotionEnv> env)
    : CMultiMotionTaskSettingDlg(
          parent, std::move(env), nullptr,
          [](MotionEnv e) { return std::make_unique<CMultiMotionTask>(std::move(e)); },
          [](QWidget* frame) { return new CSingleWaveChart(frame); })
{
}

CMultiMotionTaskSettingDlg::CMultiMotionTaskSettingDlg(QWidget* parent, std::optional<MotionEnv> env,
                                                       const WindowEdition* edition,
                                                       const TaskFactory& makeTask,
                                                       const ChartFactory& makeChart)
    : QDialog(parent), platform::MessageReceiver(this), m_edition(edition)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Tr("预设位置任务", "Pre Multi-Position Task"));
    MotionEnv e = WindowEnv(edition, env, this, GetSafeHwnd());
    const bool linear = e.linearMotor;
    m_task = makeTask(std::move(e));
    m_widgets = new CMultiTaskWidgets(this, m_task.get(), linear, edition);

    auto* top = new QVBoxLayout(this);
    top->addLayout(m_widgets->m_buttons);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_widgets->m_list, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_widgets->m_editor);
    auto* gd = new QHBoxLayout;
    auto* convert = new QPushButton(QStringLiteral("="), this);
    SetDlgCtrlID(convert, CMultiMotionTask::IDC_CONVERT);
    convert->setAutoDefault(false);
    m_userDistance = new QLineEdit(this);
    m_userDistance->setReadOnly(true);
    SetDlgCtrlID(m_userDistance, CMultiMotionTask::IDC_USER_DISTANCE);
    m_distanceUnit = new QLabel(this);
    SetDlgCtrlID(m_distanceUnit, 6781);
    gd->addWidget(convert);
    gd->addWidget(m_userDistance);
    gd->addWidget(m_distanceUnit);
    right->addLayout(gd);
    right->addWidget(m_widgets->m_run);
    auto* runRow = new QHBoxLayout;
    m_run = new QPushButton(this);
    SetDlgCtrlID(m_run, CMultiMotionTask::IDC_RUN);
    m_run->setAutoDefault(false);
    runRow->addWidget(m_run);
    runRow->addWidget(new QLabel(Tr("当前任务段", "Current Runnig Index"), this));
    m_running = new QLineEdit(this);
    m_running->setReadOnly(true);
    SetDlgCtrlID(m_running, CMultiMotionTask::IDC_RUNNING);
    runRow->addWidget(m_running);
    right->addLayout(runRow);
    m_offline = new QCheckBox(Tr("脱机运行", "Open Offline Run Mode"), this);
    SetDlgCtrlID(m_offline, CMultiMotionTask::IDC_OFFLINE);
    m_offlineNote =
        new QLabel(Tr("注：启动脱机运行后，调试软件退出或通信断开后，多段任务仍继续运行。",
                      "Note: After starting offline running, the multi-segment task continues to run "
                      "after software exits or communication is disconnected."),
                   this);
    m_offlineNote->setWordWrap(true);
    SetDlgCtrlID(m_offlineNote, CMultiMotionTask::IDC_OFFLINE_NOTE);
    right->addWidget(m_offline);
    right->addWidget(m_offlineNote);
    right->addStretch(1);
    middle->addLayout(right);
    top->addLayout(middle, 1);
    auto* frame = new QGroupBox(this);
    SetDlgCtrlID(frame, 6708);
    auto* gf = new QVBoxLayout(frame);
    m_chart = makeChart(frame);
    m_chart->setObjectName(QStringLiteral("130"));
    m_chart->setMinimumSize(600, 200);
    gf->addWidget(m_chart);
    top->addWidget(frame, 1);

    m_task->m_pChart = m_chart;
    m_widgets->m_onChanged = [this] { Refresh(); };
    m_widgets->m_onDistanceEdited = [this] { m_userDistance->clear(); };
    connect(convert, &QPushButton::clicked, this, [this] {
        if (m_widgets->UpdateData())
            m_task->OnBnClickedConvert();
        Refresh();
    });
    connect(m_run, &QPushButton::clicked, this, [this] {
        if (m_task->m_bRunning || m_widgets->UpdateData())
            m_task->OnBnClickedRun();
        m_widgets->Refresh();
        Refresh();
    });
    connect(m_offline, &QCheckBox::clicked, this, [this](bool ticked) {
        m_task->OnBnClickedOfflineRun(ticked);
        Refresh();
    });

    m_task->OnInitDialog();
    m_offline->setVisible(m_task->m_bOfflineCapable);
    m_offlineNote->setVisible(m_task->m_bOfflineCapable);
    m_distanceUnit->setText(m_task->m_strDistanceUnit);
    m_widgets->Refresh();
    Refresh();
    resize(1100, 720);
}

CMultiMotionTaskSettingDlg::~CMultiMotionTaskSettingDlg()
{
    Destroy();
    DetachReceiver();
}

void CMultiMotionTaskSettingDlg::Refresh()
{
    const CMultiMotionTask& t = *m_task;
    SetEnableButtonLook(m_run, t.m_bRunning, t.Env().texts); // icons 6110 / 6112, the texts the run's own
    m_run->setText(MotionText(t.Env(), t.m_nRunText));
    m_running->setText(t.m_strRunning);
    m_userDistance->setText(t.m_strUserDistance);
    m_offline->setChecked(t.m_bOffline);
}

LRESULT CMultiMotionTaskSettingDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_bDestroyed)
        return 0;
    if (msg == WM_TASK_SEGMENT && wParam == 0) {
        m_task->OnKeepAliveFailed();
        m_widgets->Refresh();
        Refresh();
    } else if (msg == WM_TASK_SEGMENT && wParam == 1) {
        const int before = m_task->m_nRunningSegment;
        m_task->OnRunSegment(static_cast<int>(lParam));
        m_running->setText(m_task->m_strRunning);
        if (before != m_task->m_nRunningSegment)
            m_widgets->Refresh();
    } else if (msg == WM_JOG_ALARM) {
        m_task->OnTaskAlarm(static_cast<int>(wParam));
        m_widgets->Refresh();
        Refresh();
    }
    return 0;
}

void CMultiMotionTaskSettingDlg::Destroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    m_task->OnDestroy();
}

void CMultiMotionTaskSettingDlg::closeEvent(QCloseEvent* event)
{
    Destroy();
    QDialog::closeEvent(event);
}

void CMultiMotionTaskSettingDlg::done(int result)
{
    // Escape closes the window as the close box does: no run is left going behind a hidden one
    Destroy();
    QDialog::done(result);
}

} // namespace kovalin
