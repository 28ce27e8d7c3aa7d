/*
 * Builds one tabbed dialog around two pages that the derived classes supply as factories. The host
 * constructor calls both factories, keeps the raw page pointers beside the tab widget and shows
 * the measurement page first. Closing, finishing and destruction all lead to DestroyPages, which
 * may therefore run several times for one dialog. Two free functions turn the motor flags into an
 * axis kind and the axis kind into the matching dialog.
 */
#include "gantry/kovalin/PrecisionManageDlg.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kovalin {

namespace {

// The pages take the environment without its receiver: each posts to itself.
std::optional<MotionEnv> PageEnv(std::optional<MotionEnv> env)
{
    // The argument is a copy, so the caller's environment keeps its receiver; an empty optional
    // passes through empty.
    if (env)
        env->post = nullptr;
    return env;
}

} // namespace

// Both factories run inside this constructor and are not stored, so the derived classes' lambdas
// may capture constructor parameters by reference.
CPrecisionManageHost::CPrecisionManageHost(int templateId, QWidget* parent, const PageFactory& measure,
                                           const PageFactory& compensate)
    : QDialog(parent)
{
    setObjectName(QString::number(templateId));
    setWindowTitle(templateId == CBallScrewPrecisionManageDlg::IDD ? Tr("精度补偿", "compensation")
                                                                   : QString::fromUtf8("精度补偿"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget(this);
    SetDlgCtrlID(holder, IDC_TAB_PARENT);
    layout->addWidget(holder);
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(holder);
    SetDlgCtrlID(m_tabs, IDC_TABS);
    m_tabs->setTabPosition(QTabWidget::North);
    m_tabs->setTabsClosable(false);
    inner->addWidget(m_tabs);
    // the measurement page first, then the compensation page
    m_measure = measure(m_tabs);
    // The tab widget is the first parent of both pages; addTab then moves them into its own page
    // stack.
    m_compensate = compensate(m_tabs);
    m_tabs->addTab(m_measure, LoadResString(38501));
    m_tabs->addTab(m_compensate, LoadResString(38500));
    m_tabs->setCurrentIndex(0);
}

CPrecisionManageHost::~CPrecisionManageHost()
{
    DestroyPages();
}

void CPrecisionManageHost::DestroyPages()
{
    // QTabWidget::clear only removes the pages and does not delete them, so the deletes that
    // follow remain theirs.
    if (m_tabs)
        m_tabs->clear();
    // each page joins its workers and writes its release as it goes
    delete m_measure;
    // The null makes a repeated call harmless: a close can reach closeEvent, then done through
    // QDialog, then the destructor.
    m_measure = nullptr;
    delete m_compensate;
    m_compensate = nullptr;
}

void CPrecisionManageHost::closeEvent(QCloseEvent* event)
{
    DestroyPages();
    QDialog::closeEvent(event);
}

void CPrecisionManageHost::done(int result)
{
    // Escape hides the dialog without a close event: the pages go all the same
    DestroyPages();
    QDialog::done(result);
}

CBallScrewPrecisionManageDlg::CBallScrewPrecisionManageDlg(QWidget* parent, std::optional<MotionEnv> env,
                                                           const QString& settingsFile)
    : CPrecisionManageHost(
          IDD, parent,
          [&](QWidget* tabs) { return new CBallScrewPrecisionMeasureDlg(tabs, PageEnv(env), settingsFile); },
          [&](QWidget* tabs) { return new CBallScrewPrecisionCompensateDialog(tabs, PageEnv(env)); })
{
}

CDDRPrecisionManageDlg::CDDRPrecisionManageDlg(QWidget* parent, std::optional<MotionEnv> env,
                                               const QString& settingsFile)
    : CPrecisionManageHost(
          IDD, parent,
          [&](QWidget* tabs) { return new CDDRPrecisionMeasureDlg(tabs, PageEnv(env), settingsFile); },
          [&](QWidget* tabs) { return new CDDRPrecisionCompensateDialog(tabs, PageEnv(env)); })
{
}

CPrecisionManageDlg::CPrecisionManageDlg(QWidget* parent, std::optional<MotionEnv> env,
                                         const QString& settingsFile)
    : CPrecisionManageHost(
          IDD, parent,
          [&](QWidget* tabs) { return new CPrecisionMeasureDlg(tabs, PageEnv(env), settingsFile); },
          [&](QWidget* tabs) { return new CPrecisionCompensateDialog(tabs, PageEnv(env)); })
{
}

MeasureAxis PrecisionAxisOf(bool linearMotor, bool ddrMotor)
{
    // The linear flag wins when both are set: (true, true) gives Linear, (false, false) gives
    // BallScrew.
    if (linearMotor)
        return MeasureAxis::Linear;
    return ddrMotor ? MeasureAxis::Rotary : MeasureAxis::BallScrew;
}

CPrecisionManageHost* CreatePrecisionManageDialog(MeasureAxis axis, QWidget* parent,
                                                  std::optional<MotionEnv> env, const QString& settingsFile)
{
    // The dialog is allocated with new: a parent deletes it, otherwise the caller must. A value
    // outside the three kinds gets the ball screw dialog.
    switch (axis) {
    case MeasureAxis::Linear:
        return new CPrecisionManageDlg(parent, std::move(env), settingsFile);
    case MeasureAxis::Rotary:
        return new CDDRPrecisionManageDlg(parent, std::move(env), settingsFile);
    case MeasureAxis::BallScrew:
    default:
        return new CBallScrewPrecisionManageDlg(parent, std::move(env), settingsFile);
    }
}

} // namespace kovalin
