#include "gantry/kovalin/GantryAxes.h"

#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"

#include <cstdint>
#include <mutex>

namespace kovalin {

namespace {

const QString kMasterFailed = QStringLiteral("与主站通信失败");
const QString kSlaveFailed = QStringLiteral("与从站通信失败");

std::int64_t Widen(const CDBPARAMETER& rec, UINT word)
{
    if (rec.m_nWidth == 16)
        return rec.m_nSign ? static_cast<std::int64_t>(static_cast<std::int16_t>(word & 0xFFFF))
                           : static_cast<std::int64_t>(word);
    return rec.m_nSign ? static_cast<std::int64_t>(static_cast<std::int32_t>(word))
                       : static_cast<std::int64_t>(word);
}

} // namespace

// --- the slave as a link ---------------------------------------------------------------------

BOOL CGantrySlaveLink::WriteReg32(UINT reg, UINT value, BOOL, int retries)
{
    return m_axes.SlaveWriteReg(reg, value, retries);
}

BOOL CGantrySlaveLink::WriteReg16(UINT reg, UINT value, int retries)
{
    return m_axes.SlaveWriteReg(reg, value & 0xFFFF, retries);
}

BOOL CGantrySlaveLink::ReadReg32(UINT reg, UINT* value, BOOL, int retries)
{
    return m_axes.SlaveReadReg(reg, value, retries);
}

BOOL CGantrySlaveLink::ReadReg16(UINT reg, UINT* value, int retries)
{
    UINT word = 0;
    if (!m_axes.SlaveReadReg(reg, &word, retries))
        return FALSE;
    if (value)
        *value = word & 0xFFFF;
    return TRUE;
}

BOOL CGantrySlaveLink::IsLinearMotor()
{
    const MotionEnv& env = m_axes.MasterEnv();
    return env.link ? env.link->IsLinearMotor() : FALSE;
}

BOOL CGantrySlaveLink::CheckPoleIdentify()
{
    return m_axes.CheckAxisPoleIdentify(false);
}

// --- the gantry ------------------------------------------------------------------------------

CGantryAxes::CGantryAxes(MotionEnv master, CGantryLock* lock)
    : m_master(std::move(master)), m_lock(lock), m_slaveLink(std::make_unique<CGantrySlaveLink>(*this))
{
}

MotionEnv CGantryAxes::SlaveEnv() const
{
    MotionEnv env = m_master;
    env.link = SlaveLink();
    // The status poll watches the master only.
    env.servoState = nullptr;
    env.faultText = nullptr;
    return env;
}

bool CGantryAxes::Connected() const
{
    return m_master.link && (!m_master.connected || m_master.connected());
}

void CGantryAxes::RelayWait() const
{
    static const std::atomic<bool> never{false};
    if (m_master.sleep)
        m_master.sleep(kRelayWaitMs, never);
}

BOOL CGantryAxes::SlaveWriteReg(UINT reg, UINT value, int attempts) const
{
    if (!m_lock)
        return FALSE;
    std::lock_guard guard(*m_lock);
    CInterfaceModbusRtu* link = m_master.link;
    for (int pass = 0; pass < attempts; ++pass) {
        if (platform::CCancelScope::IsCancelled())
            return FALSE;
        if (!Connected())
            continue;
        if (!link->WriteReg16(kRegRelayAddress, reg, attempts) ||
            !link->WriteReg32(kRegRelayData, value, m_master.lowWordFirst, attempts) ||
            !link->WriteReg16(kRegRelayCommand, kRelayWrite, attempts))
            continue;
        RelayWait();
        UINT status = 0;
        if (!link->ReadReg16(kRegRelayCommand, &status, attempts) || (status & 0xFFFF) != kRelayDone)
            continue;
        if (link->WriteReg16(kRegRelayCommand, 0, attempts))
            return TRUE;
    }
    return FALSE;
}

BOOL CGantryAxes::SlaveReadReg(UINT reg, UINT* value, int attempts) const
{
    if (!m_lock)
        return FALSE;
    std::lock_guard guard(*m_lock);
    CInterfaceModbusRtu* link = m_master.link;
    for (int pass = 0; pass < attempts; ++pass) {
        if (platform::CCancelScope::IsCancelled())
            return FALSE;
        if (!Connected())
            continue;
        if (!link->WriteReg16(kRegRelayAddress, reg, attempts) ||
            !link->WriteReg16(kRegRelayCommand, kRelayRead, attempts))
            continue;
        RelayWait();
        UINT status = 0;
        if (!link->ReadReg16(kRegRelayCommand, &status, attempts) || (status & 0xFFFF) != kRelayDone)
            continue;
        UINT word = 0;
        if (!link->ReadReg32(kRegRelayData, &word, m_master.lowWordFirst, attempts))
            continue;
        if (!link->WriteReg16(kRegRelayCommand, 0, attempts))
            continue;
        if (value)
            *value = word;
        return TRUE;
    }
    return FALSE;
}

BOOL CGantryAxes::AxisWriteReg16(UINT reg, UINT value, bool master) const
{
    return master ? (m_master.link && m_master.link->WriteReg16(reg, value, 10))
                  : SlaveWriteReg(reg, value, 10);
}

BOOL CGantryAxes::AxisWriteReg32(UINT reg, UINT value, bool master) const
{
    return master ? (m_master.link && m_master.link->WriteReg32(reg, value, m_master.lowWordFirst, 10))
                  : SlaveWriteReg(reg, value, 10);
}

BOOL CGantryAxes::AxisReadReg16(UINT reg, UINT* value, bool master) const
{
    return master ? (m_master.link && m_master.link->ReadReg16(reg, value, 10))
                  : SlaveReadReg(reg, value, 10);
}

BOOL CGantryAxes::AxisWriteParamByCode(const QString& code, bool master, double value) const
{
    return master ? WriteParamByCode(m_master.codes, code, m_master.link, value)
                  : SlaveWriteParamByCode(code, value);
}

int CGantryAxes::GetAxisServoState(bool master) const
{
    return ReadServoState(AxisLink(master), 10);
}

BOOL CGantryAxes::SlaveReadParamByCode(const QString& code, double* value, int attempts) const
{
    CDBPARAMETER rec;
    if (!LookupParam(m_master, code, rec) || !m_lock)
        return FALSE;
    std::lock_guard guard(*m_lock);
    UINT word = 0;
    if (!SlaveReadReg(static_cast<UINT>(rec.m_nAddress), &word, attempts))
        return FALSE;
    if (value)
        *value = rec.RawToValue(Widen(rec, word));
    return TRUE;
}

BOOL CGantryAxes::SlaveReadParamTextByCode(const QString& code, QString* text) const
{
    CDBPARAMETER rec;
    if (!LookupParam(m_master, code, rec))
        return FALSE;
    double value = 0;
    if (!SlaveReadParamByCode(code, &value, 1))
        return FALSE;
    if (text)
        *text = rec.FormatValue(value);
    return TRUE;
}

BOOL CGantryAxes::SlaveWriteParamByCode(const QString& code, double value) const
{
    CDBPARAMETER rec;
    if (!LookupParam(m_master, code, rec) || !m_lock)
        return FALSE;
    std::lock_guard guard(*m_lock);
    const auto raw = static_cast<UINT>(static_cast<std::uint64_t>(rec.ValueToRaw(value)) & 0xFFFFFFFFu);
    return SlaveWriteReg(static_cast<UINT>(rec.m_nAddress), raw, 10);
}

BOOL CGantryAxes::WriteReg16ToBoth(UINT reg, UINT value, QString* error) const
{
    if (!m_master.link || !m_master.link->WriteReg16(reg, value, 10)) {
        if (error)
            *error = kMasterFailed;
        return FALSE;
    }
    if (!SlaveWriteReg(reg, value, 10)) {
        if (error)
            *error = kSlaveFailed;
        return FALSE;
    }
    return TRUE;
}

BOOL CGantryAxes::WriteReg1333ToBoth(UINT value, QString* error) const
{
    if (!m_master.link || !m_master.link->WriteReg32(0x1333, value, m_master.lowWordFirst, 10)) {
        if (error)
            *error = kMasterFailed;
        return FALSE;
    }
    if (!SlaveWriteReg(0x1333, value, 10)) {
        if (error)
            *error = kSlaveFailed;
        return FALSE;
    }
    return TRUE;
}

BOOL CGantryAxes::WriteParamByCodeToBoth(const QString& code, double value, QString* error) const
{
    if (!WriteParamByCode(m_master.codes, code, m_master.link, value)) {
        if (error)
            *error = kMasterFailed;
        return FALSE;
    }
    if (!SlaveWriteParamByCode(code, value)) {
        if (error)
            *error = kSlaveFailed;
        return FALSE;
    }
    return TRUE;
}

int CGantryAxes::CheckAxisPoleIdentify(bool master) const
{
    UINT done = 1;
    if (!AxisReadReg16(0x3044, &done, master) || (done & 0xFFFF) != 0)
        return 0;
    platform::MessageBox(nullptr, master ? QStringLiteral("主轴未进行磁极辨识！")
                                         : QStringLiteral("从轴未进行磁极辨识！"));
    return 1;
}

BOOL CGantryAxes::CheckFollowEnableOff() const
{
    if (HasP2268())
        return TRUE;
    UINT on = 0;
    if (m_master.link && m_master.link->ReadReg16(0x223B, &on, 10) && on == 1) {
        platform::MessageBox(
            nullptr,
            QStringLiteral("'从轴跟随主轴使能'处于开启状态，请在龙门向导主界面关闭该功能后，再进行操作！"));
        return FALSE;
    }
    return TRUE;
}

bool CGantryAxes::HasP2268() const
{
    return HasParam(m_master, QStringLiteral("P2268"));
}

} // namespace kovalin
