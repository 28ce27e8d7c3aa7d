#pragma once
// A gantry: two drives on one mechanical axis, the PC's cable on the master. Every request goes to
// the master; the slave is reached through the master's relay registers (0x093D slave register,
// 0x093B-0x093C the 32-bit data word in the link's word order, 0x093E command 1 read / 2 write,
// 3 once done, 0 to release), one transfer at a time under the gantry lock. The lock is taken
// before the bus lock of each request and held over a whole transfer, all its passes included.
//
// CGantryAxes holds the master's environment and the lock and offers the operations on either
// axis; SlaveLink() is the slave as a drive link of its own, so that every controller written
// against the drive-link interface runs on the slave unchanged.
#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/MotionKit.h"
#include "platform/Sync.h"

#include <QString>

#include <memory>

namespace kovalin {

using CGantryLock = platform::CCriticalSection;

class CGantryAxes;

// The slave behind the master's relay: register reads and writes become relay transfers (the
// attempt count is the number of passes); no scope blocks.
class CGantrySlaveLink : public CInterfaceModbusRtu
{
public:
    explicit CGantrySlaveLink(const CGantryAxes& axes) : m_axes(axes) {}

    BOOL WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int retries) override;
    BOOL WriteReg16(UINT reg, UINT value, int retries) override;
    BOOL ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int retries) override;
    BOOL ReadReg16(UINT reg, UINT* value, int retries) override;
    BOOL ReadScopeBlock(WORD, BYTE*) override { return FALSE; }
    BOOL IsLinearMotor() override;
    // The slave's pole-identification state (0x3044): non-zero, after its message, when missing.
    BOOL CheckPoleIdentify() override;

private:
    const CGantryAxes& m_axes;
};

class CGantryAxes
{
public:
    static constexpr UINT kRegRelayData = 0x093B; // and 0x093C
    static constexpr UINT kRegRelayAddress = 0x093D;
    static constexpr UINT kRegRelayCommand = 0x093E;
    static constexpr UINT kRelayRead = 1;
    static constexpr UINT kRelayWrite = 2;
    static constexpr UINT kRelayDone = 3;
    static constexpr int kRelayWaitMs = 10;

    // `master`: the program's link, settings and sleeper; `lock` outlives this object.
    CGantryAxes(MotionEnv master, CGantryLock* lock);
    CGantryAxes(const CGantryAxes&) = delete;
    CGantryAxes& operator=(const CGantryAxes&) = delete;

    const MotionEnv& MasterEnv() const { return m_master; }
    CGantryLock* Lock() const { return m_lock; }
    CInterfaceModbusRtu* SlaveLink() const { return m_slaveLink.get(); }
    // The master's environment with the slave's link in it.
    MotionEnv SlaveEnv() const;
    MotionEnv AxisEnv(bool master) const { return master ? m_master : SlaveEnv(); }
    CInterfaceModbusRtu* AxisLink(bool master) const { return master ? m_master.link : SlaveLink(); }

    // --- relay primitives: TRUE when one of at most `attempts` passes completed ---
    BOOL SlaveWriteReg(UINT reg, UINT value, int attempts) const;
    BOOL SlaveReadReg(UINT reg, UINT* value, int attempts) const;

    // --- either axis (master: the link; slave: the relay), 10 attempts ---
    BOOL AxisWriteReg16(UINT reg, UINT value, bool master) const;
    BOOL AxisWriteReg32(UINT reg, UINT value, bool master) const;
    BOOL AxisReadReg16(UINT reg, UINT* value, bool master) const;
    BOOL AxisWriteParamByCode(const QString& code, bool master, double value) const;
    // 0x2028 bits 12-13: 1 ready, 2 enabled, 3 fault, 4 not ready; 0 when the read failed.
    int GetAxisServoState(bool master) const;

    // --- the slave by code: FALSE for a code the model does not know, with no request ---
    // The relay's 32-bit word widened by the record: 16-bit signed from the low half, 16-bit
    // unsigned the whole word, 32-bit as signed or unsigned; then scaled.
    BOOL SlaveReadParamByCode(const QString& code, double* value, int attempts) const;
    // One pass; the record's number format ("0x%X" for hexadecimal items), never a select text.
    BOOL SlaveReadParamTextByCode(const QString& code, QString* text) const;
    // The low 32 bits of the raw value (the link's rounding rule), 10 attempts.
    BOOL SlaveWriteParamByCode(const QString& code, double value) const;

    // --- both axes, master first; on failure `error` says which ("与主站通信失败" /
    // "与从站通信失败") and a failed master leaves the slave untouched ---
    BOOL WriteReg16ToBoth(UINT reg, UINT value, QString* error) const;
    BOOL WriteReg1333ToBoth(UINT value, QString* error) const;
    BOOL WriteParamByCodeToBoth(const QString& code, double value, QString* error) const;

    // --- checks that show their own message ---
    // 1 when the axis reports no pole identification (0x3044 = 0, message shown); else 0, also
    // when the read fails.
    int CheckAxisPoleIdentify(bool master) const;
    // TRUE at once on drives with P2268; else FALSE (message shown) when the master's follow
    // enable 0x223B reads 1, TRUE otherwise (also when the read fails).
    BOOL CheckFollowEnableOff() const;
    bool HasP2268() const;

private:
    bool Connected() const;
    void RelayWait() const;

    MotionEnv m_master;
    CGantryLock* m_lock;
    std::unique_ptr<CGantrySlaveLink> m_slaveLink;
};

} // namespace kovalin
