#pragma once
// One EtherCAT slave behind the drive-link interface that Kovalin's headless controllers and the
// frequency-response libraries take, so a sequence both editions run alike is written once. The
// register slots go to Tessvane's link at this slave's position with that link's attempts and
// timing (only the 16-bit read retries; the word order means nothing on CoE). The link writes no
// settings: a failed exchange goes to the owner's handler, which clears its connected flag.
#include "link/kovalin/InterfaceModbusRtu.h"
#include "link/kovalin/RegisterBlocks.h"
#include "link/tessvane/InterfaceModbusRtu.h"

#include <functional>
#include <mutex>

namespace tessvane {

class CSlaveLink : public kovalin::CInterfaceModbusRtu, public kovalin::CRegisterBlocks
{
public:
    CSlaveLink(tessvane::CInterfaceModbusRtu* link, BYTE slave);

    BYTE Slave() const { return m_slave; }
    // Runs on the thread of the failed exchange; not for an exchange its caller cancelled.
    void SetLinkLostHandler(std::function<void()> handler);

    BOOL WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int retries) override;
    BOOL WriteReg16(UINT reg, UINT value, int retries) override;
    BOOL ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int retries) override;
    BOOL ReadReg16(UINT reg, UINT* value, int retries) override;
    // Block `block` of the capture pass 0x3107 selects, as Tessvane's link uploads it.
    BOOL ReadScopeBlock(WORD block, BYTE* out) override;
    BOOL IsLinearMotor() override;
    BOOL CheckPoleIdentify() override;

    // The link's multi-register slots (byte blocks are refused). A failure is not a lost link: the
    // EtherCAT master moves no blocks.
    BOOL ReadRegisters(UINT start, UINT count, BYTE* out, int* outLength) override;
    BOOL WriteRegisters(UINT start, int count, const WORD* words) override;
    BOOL WriteRegisterBytes(UINT start, int byteCount, const BYTE* bytes) override;

private:
    BOOL Report(BOOL ok);

    tessvane::CInterfaceModbusRtu* m_link;
    BYTE m_slave;
    std::mutex m_handlerLock;
    std::function<void()> m_onLost;
};

} // namespace tessvane
