/*
 * Drives a soft-landing motion from its setup page. Run checks the drive, downloads the page's
 * values and writes the start registers in two timed steps; a worker then repeats WatchCycle and
 * posts what it finds, to be handled by OnDone and OnAlarm. m_bStarting spans the time from the
 * download to the start write and m_bRunning the time after it, and either one blocks another Run.
 * Stop and OnAlarm both end a run by clearing the start and enable registers.
 */
#include "setup/kovalin/SoftLanding.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "platform/UserPrompt.h"

namespace kovalin {

namespace {

constexpr UINT kStart = 0x1F05, kRunMode = 0x1F07, kDone = 0x1F1E, kReturn = 0x1F1F, kEnable = 0x1F29;

} // namespace

const SettingPageDesc& SoftLandingPage()
{
    static const SettingPageDesc desc = [] {
        const struct
        {
            const char* code;
            int x, y;
        } rows[] = {{"P1F35", 80, 55},  {"P1F37", 280, 55},  {"P1F39", 480, 55},  {"P1F10", 680, 55},
                    {"P1F17", 80, 135}, {"P1F15", 280, 135}, {"P1F19", 480, 135}, {"P1F21", 680, 135},
                    {"P1F25", 80, 215}, {"P1F26", 280, 215}, {"P1F27", 480, 215}, {"P1F29", 680, 215},
                    {"P1511", 80, 275}, {"P1512", 280, 275}};
        std::vector<PageControlDesc> controls;
        for (const auto& r : rows)
            controls.push_back(
                {r.code, CParamValue::Edit, {r.x, PagePlace::Page, 0}, {r.y, PagePlace::Page, 0}});
        return SettingPageDesc{6913,
                               "CSoftLaddingChildDlg",
                               SettingPageDesc::ButtonPage,
                               "下载成功",
                               "读取成功",
                               {},
                               {},
                               std::nullopt,
                               controls,
                               {{0, "快速段", "Fast segment", QRect(70, 36, 820, 70)},
                                {0, "慢速段", "Slow segment", QRect(70, 116, 820, 70)},
                                {0, "力控段", "Force segment", QRect(70, 196, 820, 70)}}};
    }();
    return desc;
}

// The base is initialised first, so env.link and env.codes are read before env is moved into
// m_env; m_worker then takes its sleep from m_env, which must stay declared ahead of it.
CSoftLandingModel::CSoftLandingModel(MotionEnv env, Scheduler schedule)
    : CParamPageModel(SoftLandingPage(), env.link, env.codes), m_env(std::move(env)),
      m_schedule(std::move(schedule)), m_worker(m_env.sleep)
{
}

CSoftLandingModel::~CSoftLandingModel()
{
    // The worker's callback captures this, so it is stopped before the members go.
    Shutdown();
}

void CSoftLandingModel::Changed()
{
    if (m_observer)
        m_observer();
}

QString CSoftLandingModel::LoadFailedText() const
{
    return QString::fromUtf8("下载参数失败，请检查通信是否正常。");
}

void CSoftLandingModel::Run()
{
    if (m_bRunning || m_bStarting)
        return;
    m_bDone = false;
    Changed();
    // the motion kit's checks, with the drive-ready check of this page
    if (!RunMotionPrechecks(m_env, [this] { return CheckDeviceReady(m_env.owner, m_env.link); }))
        return;
    QString error;
    if (!WriteToDrive(error)) {
        platform::MessageBox(m_env.owner, error);
        return;
    }
    // Set only after the checks and the download have passed, so the early returns above have no
    // state to undo.
    m_bStarting = true;
    Changed();
    m_schedule(100, [this] { WriteStartRegisters(); });
}

void CSoftLandingModel::WriteStartRegisters()
{
    CInterfaceModbusRtu* link = m_env.link;
    // The writes stop at the first failure, and the start step is then never scheduled.
    if (!link->WriteReg16(kReturn, m_bReturn ? 1 : 0, 10) ||
        !link->WriteReg16(kRunMode, static_cast<UINT>(m_nRunMode), 10) || !link->WriteReg16(kEnable, 1, 10)) {
        m_bStarting = false;
        Changed();
        platform::MessageBox(m_env.owner, LoadFailedText());
        return;
    }
    m_schedule(500, [this] { StartDrive(); });
}

void CSoftLandingModel::StartDrive()
{
    m_bStarting = false;
    if (!m_env.link->WriteReg16(kStart, 1, 10)) {
        Changed();
        platform::MessageBox(m_env.owner, LoadFailedText());
        return;
    }
    SetRunning(true);
}

void CSoftLandingModel::SetRunning(bool running)
{
    m_bRunning = running;
    if (running) {
        m_bLocked = false;
        m_worker.Start([this] { return WatchCycle(); });
    }
    Changed();
}

int CSoftLandingModel::WatchCycle()
{
    if (m_env.connected && !m_env.connected()) {
        m_env.post(WM_SOFT_LANDING_ALARM, 3, 0);
        return -1;
    }
    UINT state = 0;
    // The fault needs bits 12 and 13 both set: 0x3000 gives 3 and raises the alarm, 0x1000 gives 1
    // and does not. A failed read skips the test and the watch goes on.
    if (m_env.link->ReadReg16(0x2028, &state, 10) && ((state >> 12) & 3) == 3) {
        m_env.post(WM_SOFT_LANDING_ALARM, 1, 0);
        return -1;
    }
    UINT done = 0;
    // Posted on each cycle that reads it, zero included; OnDone drops the zeros and the repeats.
    if (m_env.link->ReadReg16(kDone, &done, 10))
        m_env.post(WM_SOFT_LANDING_DONE, done, 0);
    return 100;
}

void CSoftLandingModel::OnDone(UINT value)
{
    if (m_bRunning && value != 0 && !m_bDone) {
        m_bDone = true;
        Changed();
    }
}

void CSoftLandingModel::OnAlarm(int reason)
{
    // An alarm still queued when Stop ran arrives here with m_bRunning false and is ignored.
    if (!m_bRunning)
        return;
    m_worker.Stop();
    // the motion has ended on its own: the page goes back to stopped, the drive told once
    m_env.link->WriteReg16(kStart, 0, 10);
    m_env.link->WriteReg16(kEnable, 0, 10);
    m_bRunning = false;
    Changed();
    platform::MessageBox(m_env.owner, QString::fromUtf8(reason == 1 ? "设备故障！" : "设备通信已断开！"));
}

void CSoftLandingModel::Stop()
{
    if (!m_bRunning)
        return;
    // Cleared first, so that messages already posted by the worker no longer count.
    m_bRunning = false;
    m_worker.Stop();
    m_env.link->WriteReg16(kStart, 0, 10);
    m_env.link->WriteReg16(kEnable, 0, 10);
    // A failure here keeps the inputs off until the next successful start clears m_bLocked in
    // SetRunning.
    m_bLocked = !m_env.link->WriteReg16(kEnable, 0, 10);
    Changed();
    if (m_bLocked)
        platform::MessageBox(m_env.owner, LoadFailedText());
}

void CSoftLandingModel::Shutdown()
{
    m_worker.Stop();
}

} // namespace kovalin
