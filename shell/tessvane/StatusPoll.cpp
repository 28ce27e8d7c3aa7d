/*
 * Reads a drive's status on a worker thread and turns it into status-bar panes. StatusPollThread
 * runs PollDriveStatus in a loop and posts a message after a finished cycle; Values gives a copy
 * of the result, which MakeStatusPanes can format. m_valuesLock keeps that copy whole, while
 * m_connectLock puts the connect and disconnect commands and a cycle's reconnection one after the
 * other. A stop test is handed down to the reads, so stopping need not wait for a full cycle.
 */
#include "shell/tessvane/StatusPoll.h"

#include "params/tessvane/SysParam.h"
#include "platform/Colorref.h"
#include "platform/Sync.h"
#include "shell/tessvane/CommandIds.h"

#include <chrono>
#include <thread>

namespace tessvane {

CStatusPoll::CStatusPoll(CSysParam& settings) : m_settings(settings) {}

CStatusPoll::~CStatusPoll()
{
    StopStatusPoll();
}

BOOL CStatusPoll::StartStatusPoll(platform::HWND target)
{
    if (m_pPollThread)
        return FALSE;
    m_target = target;
    m_pPollThread = new CThread;
    m_pPollThread->SetExitTimeOut(CThread::kExitTimeOut);
    // The thread procedure gets only the CThread and finds this object through its custom data, so
    // that and the cleared quit flag are set before the start.
    m_pPollThread->SetCustomData(this);
    m_pPollThread->SetQuit(FALSE);
    m_pPollThread->StartThread(&CStatusPoll::StatusPollThread, 0, m_pPollThread);
    return TRUE;
}

void CStatusPoll::StopStatusPoll()
{
    if (!m_pPollThread)
        return;
    m_pPollThread->SetQuit(TRUE);
    delete m_pPollThread; // waits for the transfer in progress
    m_pPollThread = nullptr;
}

DWORD CStatusPoll::StatusPollThread(void* param)
{
    auto* thread = static_cast<CThread*>(param);
    auto* poll = static_cast<CStatusPoll*>(thread->GetCustomData());
    const auto quit = [thread] { return thread->IsQuit() != FALSE; };
    // The link's own retries stop there too.
    platform::CCancelScope stop(quit);
    while (!quit()) {
        poll->PollDriveStatus(quit);
        if (quit())
            break;
        // A cycle cut short by a stop is neither counted nor posted. The count goes up before the
        // message, so its receiver already sees this cycle in it.
        ++poll->m_cycles;
        platform::PostMessage(poll->m_target, WM_STATUS_REFRESH, 0, 0);
        // Pauses about 510 ms in 51 slices of 10 ms, so that a stop is noticed after one slice.
        for (int i = 0; i < 51 && !quit(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

StatusValues CStatusPoll::Values() const
{
    std::lock_guard lock(m_valuesLock);
    return m_values;
}

void CStatusPoll::PollDriveStatus(const std::function<bool()>& quit)
{
    // An empty std::function throws when called, and the default argument is empty, hence the test
    // first.
    const auto stopped = [&quit] { return quit && quit(); };
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    if (!link) {
        m_settings.m_bDeviceInfoValid = 0;
        return;
    }
    if (!link->IsLinkOpen()) {
        m_settings.m_bDeviceInfoValid = 0;
        // The flags are tested under the lock OnDisconnect takes: a disconnect either clears
        // m_bAutoReconnect before the test or waits for Reconnect to end and then closes the link.
        std::lock_guard lock(m_connectLock);
        if (m_bAutoReconnect && m_settings.m_bEnableReconnect && !stopped())
            link->Reconnect();
    }
    if (stopped())
        return;
    m_settings.ReadDeviceInfo(quit);
    if (stopped())
        return;
    if (!m_settings.m_bDeviceInfoValid) {
        // The slave stopped answering: the link closes, and reopens in a later cycle when allowed.
        if (link->IsLinkOpen())
            link->CloseLink();
        return;
    }
    // Starts from the last snapshot, so a fault code, torque, speed or position that cannot be
    // read keeps its older value.
    StatusValues v = Values();
    const BYTE slave = m_settings.m_nSlaveAddr;
    const BOOL lowWordFirst = m_settings.m_bLowWordFirst.load();
    UINT value = 0;
    // Each step stores what it read, so a stop keeps the reads made so far.
    const auto store = [this, &v] {
        std::lock_guard lock(m_valuesLock);
        m_values = v;
    };
    if (link->ReadReg32(slave, 0x303F, &value, lowWordFirst, 1))
        v.m_nFaultCode = value;
    if (stopped())
        return store();
    value = 0;
    const BOOL stateRead = ReadReg16Attempts(link, slave, 0x2028, &value, 10, quit);
    if (stopped())
        return store();
    // Bits 12 and 13 hold the state: 0x2000 gives 2, running, and 0x0000 gives 0, which is stored
    // as 4 because 0 is kept for a failed read.
    const int bits = int((value >> 12) & 3);
    v.m_nRunState = !stateRead ? 0 : bits == 0 ? 4 : bits;
    m_settings.m_nServoState = v.m_nRunState;
    value = 2; // a stop that cannot be read counts as active
    ReadReg16Attempts(link, slave, 0x2002, &value, 10, quit);
    if (stopped())
        return store();
    v.m_bEStopActive = value != 0;
    // The low 16 bits are signed: 0xFFFF becomes -1.
    if (link->ReadReg16(slave, 0x0902, &value, 1))
        v.m_nTorque = short(value);
    if (stopped())
        return store();
    if (link->ReadReg16(slave, 0x0904, &value, 1))
        v.m_nSpeed = short(value);
    if (stopped())
        return store();
    if (link->ReadReg32(slave, 0x0922, &value, lowWordFirst, 1))
        v.m_nPosition = int(value);
    store();
    if (stopped())
        return;
    if (ReadReg16Attempts(link, slave, 0x0500, &value, 3, quit))
        m_settings.m_bFactoryAccess = value == 1 ? 1 : 0;
}

BOOL CStatusPoll::OnConnect()
{
    std::lock_guard lock(m_connectLock);
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    const BOOL ok = link ? link->Reconnect() : FALSE;
    m_settings.m_bDeviceInfoValid = ok ? 1 : 0;
    // A failed connect leaves the flag as it was, so it does not bring back reconnection after a
    // disconnect.
    if (ok)
        m_bAutoReconnect = 1;
    return ok;
}

void CStatusPoll::OnDisconnect()
{
    std::lock_guard lock(m_connectLock);
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    if (link && link->IsLinkOpen()) {
        link->CloseLink();
        m_bAutoReconnect = 0;
    }
}

std::array<shell::PaneLook, shell::PaneCount> MakeStatusPanes(bool online, const StatusValues& values,
                                                              const params::CDeviceErrorTable& faults,
                                                              bool linearMotor, bool& phase,
                                                              QString& currentFault)
{
    using namespace shell;
    std::array<PaneLook, PaneCount> panes;
    panes[PaneDevice] = online ? PaneLook{QString::fromUtf8("在线")}
                               : PaneLook{QString::fromUtf8("离线"), ColorFromColorref(RGB(128, 128, 128))};
    panes[PaneState] = ServoStatePane(online, values.m_nRunState);

    panes[PaneEStop].text = QString::fromUtf8("急停");
    // The phase flips on every refresh, offline too, and the old value decides: starting from
    // false, the calls give plain, coloured, plain while the stop is active.
    const bool lit = phase;
    phase = !phase;
    if (online && values.m_bEStopActive && lit)
        panes[PaneEStop].background = ColorFromColorref(kEStopActiveColour);

    const FaultTexts texts{QString::fromUtf8("可复位"), QString::fromUtf8("不可复位"),
                           QString::fromUtf8("故障信息")};
    const PaneLook fault = FaultPane(online, values.m_nFaultCode, faults, texts, currentFault);
    panes[PaneFault] = {QString::fromUtf8("[双击查看详情>>]%1").arg(fault.text), fault.background};

    // Eleven places hold the longest int, -2147483648, so the number's width in characters stays
    // the same.
    const auto number = [online](int value) {
        return online ? QString::asprintf("%11d", value) : QStringLiteral("--");
    };
    const QString unit = !online ? QString() : linearMotor ? QStringLiteral(" mm/s") : QStringLiteral(" rpm");
    const QString command = online ? QString::fromUtf8(" 指令") : QString();
    panes[PaneTorque].text = QString::fromUtf8("转矩：") + number(values.m_nTorque) + command;
    panes[PaneSpeed].text = QString::fromUtf8("转速：") + number(values.m_nSpeed) + unit;
    panes[PanePosition].text = QString::fromUtf8("位置：") + number(values.m_nPosition) + command;
    return panes;
}

} // namespace tessvane
