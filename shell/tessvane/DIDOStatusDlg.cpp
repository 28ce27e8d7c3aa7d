/*
 * Shows the digital inputs and outputs of one slave and lets the user force them. A worker runs
 * MonitorDIDO and posts each state word to the page, so widgets are touched only on the GUI
 * thread, in OnMessage. Forcing goes the other way: a mode button writes the mode after a question
 * and enables the boxes, and a box then sets the level of one terminal. m_released records whether
 * the last release succeeded, and closeEvent and the destructor use it to leave no force behind
 * unnoticed. The rows must be built before anything shows names, states or forcing.
 */
#include "shell/tessvane/DIDOStatusDlg.h"

#include "params/DIDOForce.h"
#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/WidgetKeys.h"
#include "shell/Lamp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

namespace tessvane {
namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

const char* const kLow = "强制-L";
const char* const kHigh = "强制-H";
const char* const kCommFailed = "通信失败！";
const char* const kDIWarning =
    "强制DI功能，伺服可能会产生连续旋转动作，请确认运行部件附件的安全！\n继续请点击“是”";
const char* const kDOWarning =
    "强制DO仿真功能，可能导致：\n伺服抱闸DO输出可能掉落,请确认电机位置后再进行强制输出！\n"
    "上位控制器可能异常收到伺服输出信号！\n继续请点击“是”";
const char* const kBothWarning =
    "强制DI功能，伺服可能会产生连续旋转动作，请确认运行部件附件的安全！\n\n强制DO仿真功能，可能导致：\n"
    "伺服抱闸DO输出可能掉落,请确认电机位置后再进行强制输出！\n上位控制器可能异常收到伺服输出信号！\n\n"
    "继续请点击“是”";
const char* const kCloseForced = "DI/DO强制未能解除，驱动器可能仍处于强制状态！\n仍要关闭请点击“是”";

// Null when no module is selected, when it has no global variables, or when the lookup finds
// nothing.
const CGlobalVariable* Definition(const CSysParam& settings, const char* code)
{
    const CProjectModule* module = settings.m_pCurModule;
    return module && module->m_pGlobal ? module->m_pGlobal->FindVariable(QString::fromLatin1(code)) : nullptr;
}

} // namespace

CDIDOStatusDlg::CDIDOStatusDlg(CSysParam& settings, QWidget* parent)
    : CDIDOStatusDlg(settings, true, IDD, parent)
{
}

// IDD here is this class's own 6808, which hides the 6102 of the base.
CDIDOStatusPDlg::CDIDOStatusPDlg(CSysParam& settings, QWidget* parent)
    : CDIDOStatusDlg(settings, false, IDD, parent)
{
}

CDIDOStatusDlg::CDIDOStatusDlg(CSysParam& settings, bool etherCAT, int idd, QWidget* parent)
    : QDialog(parent), platform::MessageReceiver(this), m_settings(settings), m_bEtherCAT(etherCAT),
      m_link(std::make_unique<CSlaveLink>(settings.m_pLink, settings.m_nSlaveAddr)),
      m_names(std::make_unique<CDIDONameReader>(Definition(settings, "P0314"), Definition(settings, "P0320"),
                                                etherCAT)),
      m_green(shell::LampPixmap(QColor(0, 200, 0))), m_grey(shell::LampPixmap(QColor(160, 160, 160)))
{
    setObjectName(QString::number(idd));
    setWindowTitle(U("DIDO状态监控"));
    // Qt deletes the page after an accepted close, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    Build();
    ShowForceOff();
    // Here the names are read once before the worker starts, so they are visible at once. The
    // EtherCAT page shows its names with the first refresh message.
    if (!m_bEtherCAT) {
        m_names->ReadNames(*m_link);
        PushNames();
    }
    StartMonitor();
}

// After an accepted close m_released is true and no second release is sent. The worker is joined
// before the receiver is detached, because it posts to this page.
CDIDOStatusDlg::~CDIDOStatusDlg()
{
    // Gone without being closed (the frame ends): the force still goes, then the worker.
    if (!m_released)
        Release();
    StopMonitor();
    DetachReceiver();
}

void CDIDOStatusDlg::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const std::pair<int, const char*> buttons[] = {{IDC_FORCE_DI, "强制DI使能"},
                                                   {IDC_FORCE_DO, "强制DO使能"},
                                                   {IDC_FORCE_BOTH, "强制DI/DO使能"},
                                                   {IDC_FORCE_OFF, "关闭强制使能"}};
    for (const auto& [id, text] : buttons) {
        auto* radio = new QRadioButton(U(text), this);
        radio->setObjectName(QString::number(id));
        // The group makes the modes exclusive across the layout and carries each button's id.
        group->addButton(radio, id);
        modes->addWidget(radio);
        m_modes.push_back(radio);
        // clicked, unlike toggled, is emitted only for user action, so the setChecked calls in
        // ShowForceOff write nothing to the drive. The init capture is needed because a structured
        // binding cannot be captured by name before C++20.
        connect(radio, &QRadioButton::clicked, this, [this, id = id] { OnModeButton(id); });
    }
    modes->addStretch(1);
    layout->addLayout(modes);

    auto* grid = new QGridLayout;
    const char* const headings[] = {"针脚", "端子", "功能", "状态", "强制"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(U(headings[c]), this), 0, c);
    int line = 1;
    for (const DIDOTerminal& t : PageTerminals(m_bEtherCAT)) {
        Row row{t};
        auto* pins = new QLabel(QString::fromLatin1(m_bEtherCAT ? t.etherCATPins : t.otherPins), this);
        auto* name = new QLabel(QString::fromLatin1(t.name), this);
        row.name = new QLineEdit(this);
        row.name->setObjectName(QString::number(t.nameBox));
        row.name->setReadOnly(true);
        row.name->setMinimumWidth(150);
        row.indicator = new QLabel(this);
        row.indicator->setObjectName(QString::number(t.indicator));
        row.indicator->setFixedSize(16, 16);
        row.indicator->setPixmap(m_grey);
        row.force = new QCheckBox(U(kLow), this);
        row.force->setObjectName(QString::number(t.forceBox));
        const int id = t.forceBox;
        connect(row.force, &QCheckBox::clicked, this, [this, id] { OnForceBox(id); });
        QWidget* cells[] = {pins, name, row.name, row.indicator, row.force};
        for (int c = 0; c < 5; ++c) {
            grid->addWidget(cells[c], line, c);
            // A terminal this page does not show still gets its row, only hidden. PushNames pairs
            // names with rows by position, so leaving one out would shift the names after it.
            cells[c]->setVisible(IsShown(t, m_bEtherCAT));
        }
        m_rows.push_back(row);
        ++line;
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
}

void CDIDOStatusDlg::StartMonitor()
{
    if (m_pThread)
        return; // one worker a page
    m_pThread = std::make_unique<CThread>();
    // The timeout and the page are set before the start, because the routine may run at once and
    // fetches the page first.
    m_pThread->SetExitTimeOut(CThread::kExitTimeOut);
    m_pThread->SetCustomData(this);
    m_pThread->StartThread(&CDIDOStatusDlg::Worker, 0, m_pThread.get());
}

void CDIDOStatusDlg::StopMonitor()
{
    m_pThread.reset(); // sets the quit flag and waits for the routine
}

bool CDIDOStatusDlg::IsMonitoring() const
{
    return m_pThread && m_pThread->IsRunning();
}

// Alternates one monitoring pass with a pause of about 500 ms. The same quit test is handed to
// MonitorDIDO and checked every 10 ms of the pause, so that StopMonitor need not wait for a full
// cycle.
DWORD CDIDOStatusDlg::Worker(void* param)
{
    auto* thread = static_cast<CThread*>(param);
    auto* page = static_cast<CDIDOStatusDlg*>(thread->GetCustomData());
    const auto stop = [thread] { return thread->IsQuit() != FALSE; };
    while (!stop()) {
        MonitorDIDO(
            *page->m_link, *page->m_names,
            [page](WPARAM w, LPARAM l) { platform::PostMessage(page, WM_STATUS_REFRESH, w, l); }, stop);
        for (int i = 0; i < 50 && !stop(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

LRESULT CDIDOStatusDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_STATUS_REFRESH)
        return 0;
    // wParam 1 marks the output word, any other value the input word; the state is in the low 16
    // bits of lParam.
    ShowState(wParam == 1, static_cast<WORD>(lParam));
    PushNames();
    return 0;
}

// A cleared bit lights the lamp and a set bit turns it grey: with word 0x0005, the terminals on
// bits 0 and 2 are grey and the one on bit 1 is green. Rows of the other group keep their lamps.
void CDIDOStatusDlg::ShowState(bool outputs, WORD word)
{
    for (Row& row : m_rows)
        if (row.terminal.output == outputs)
            row.indicator->setPixmap((word >> row.terminal.bit) & 1 ? m_grey : m_green);
}

// Writes only names that changed, since setText would reset the cursor and selection in the field
// at every refresh. The shorter of the two lists sets the limit.
void CDIDOStatusDlg::PushNames()
{
    const QStringList names = m_names->Names();
    for (size_t i = 0; i < m_rows.size() && i < size_t(names.size()); ++i)
        if (m_rows[i].name->text() != names[qsizetype(i)])
            m_rows[i].name->setText(names[qsizetype(i)]);
}

void CDIDOStatusDlg::EnableGroup(bool outputs, bool enable)
{
    for (Row& row : m_rows)
        if (row.terminal.output == outputs)
            row.force->setEnabled(enable);
}

// Changes the page only and writes nothing to the drive; callers release the force themselves.
// Checking the off button clears the other modes through the exclusive group.
void CDIDOStatusDlg::ShowForceOff()
{
    for (Row& row : m_rows) {
        row.force->setEnabled(false);
        row.force->setChecked(false);
        row.force->setText(U(kLow));
    }
    for (QRadioButton* radio : m_modes)
        if (radio->objectName() == QString::number(IDC_FORCE_OFF))
            radio->setChecked(true);
}

// The result is kept as well as returned: after a failure m_released is false, and the destructor
// tries again.
bool CDIDOStatusDlg::Release()
{
    m_released = params::ReleaseForce(*m_link, ReleaseInputWord(m_bEtherCAT));
    return m_released;
}

// Writes the chosen mode to the drive first and opens the boxes only when that succeeded, so a
// level cannot be set from the page in a mode the drive did not take.
void CDIDOStatusDlg::OnModeButton(int id)
{
    QAbstractButton* button = findChild<QRadioButton*>(QString::number(id));
    const bool checked = button && button->isChecked();
    if (id == IDC_FORCE_OFF) {
        // If the mode cannot be written, the boxes and m_released stay as they were.
        if (!params::WriteForceMode(*m_link, params::kForceOff)) {
            platform::MessageBox(this, U(kCommFailed));
            return;
        }
        // The page goes to off even if this fails, but m_released is then false, so closing or
        // destroying the page tries again.
        if (!Release())
            platform::MessageBox(this, U(kCommFailed));
        ShowForceOff();
        return;
    }
    const char* question = id == IDC_FORCE_DI ? kDIWarning : id == IDC_FORCE_DO ? kDOWarning : kBothWarning;
    if (platform::MessageBox(this, U(question), QString(), MB_YESNO | MB_ICONWARNING) != IDYES) {
        // Declined: nothing stays forced, and the page says so.
        if (!Release())
            platform::MessageBox(this, U(kCommFailed));
        ShowForceOff();
        return;
    }
    const UINT mode = id == IDC_FORCE_DI   ? params::kForceInputs
                      : id == IDC_FORCE_DO ? params::kForceOutputs
                                           : params::kForceBoth;
    if (!params::WriteForceMode(*m_link, mode)) {
        platform::MessageBox(this, U(kCommFailed));
        return;
    }
    // From here on the drive may be forcing, so the page must not go without a release.
    m_released = false;
    // Inputs open in every mode but outputs-only, and outputs in every mode but inputs-only; the
    // mode for both opens both groups.
    EnableGroup(false, mode != params::kForceOutputs && checked);
    EnableGroup(true, mode != params::kForceInputs && checked);
}

// The box has already toggled when clicked arrives, so its state is the level wanted. The terminal
// supplies the group and the bit to set.
void CDIDOStatusDlg::OnForceBox(int id)
{
    for (Row& row : m_rows) {
        if (row.terminal.forceBox != id)
            continue;
        const bool checked = row.force->isChecked();
        const auto group = row.terminal.output ? params::ForceGroup::Outputs : params::ForceGroup::Inputs;
        const params::ForceLevelResult result =
            params::SetForceLevel(*m_link, group, row.terminal.bit, checked);
        if (!result.read) {
            // setChecked emits no clicked signal, so putting the box back does not come through
            // here again.
            row.force->setChecked(!checked); // nothing changed on the drive
            return;
        }
        row.force->setText(U(checked ? kHigh : kLow));
        return;
    }
}

// Releases on every close, even when nothing was forced. If the release fails and the user
// declines, the event is ignored and the page stays open with its worker running.
void CDIDOStatusDlg::closeEvent(QCloseEvent* event)
{
    if (!Release()) {
        platform::MessageBox(this, U(kCommFailed));
        if (platform::MessageBox(this, U(kCloseForced), QString(), MB_YESNO | MB_ICONWARNING) != IDYES) {
            event->ignore();
            return;
        }
        // Also keeps the destructor from trying the release once more.
        m_released = true; // the engineer took it as it is
    }
    // Only after the close is certain, because a page that stays open still needs its worker.
    StopMonitor();
    QDialog::closeEvent(event);
}

void CDIDOStatusDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape would only hide the page, forced as it is; it closes by its close box.
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

} // namespace tessvane
