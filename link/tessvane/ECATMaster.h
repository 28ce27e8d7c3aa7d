#pragma once
// Tessvane's EtherCAT drive link: drive registers as CoE objects (index 0x2000 + high byte,
// subindex low byte + 1, modulo 256), moved by SDO on the caller's thread. All objects share the
// process's one master context: opening any of them re-initialises it, closing or destroying
// any of them closes it.
#include "link/tessvane/InterfaceModbusRtu.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace tessvane {

constexpr int kSdoTimeoutUs = 700000;

// A drive's capture memory travels as CoE objects: block i (128 bytes) of the pass register 0x3107
// selects is object 0x5000 + i, subindex 1, moved by one SDO upload (segmented when the mailbox is
// smaller than the block). Block indexes stay below 0x1000, short of the 0x6000 objects.
constexpr WORD kScopeBlockObject = 0x5000;
constexpr BYTE kScopeBlockSubindex = 1;
constexpr int kScopeBlockBytes = 128;
constexpr WORD kScopeBlockLimit = 0x1000;

class CECATMaster : public CInterfaceModbusRtu
{
public:
    explicit CECATMaster(const QString& adapterDescription);
    ~CECATMaster() override;
    CECATMaster(const CECATMaster&) = delete;
    CECATMaster& operator=(const CECATMaster&) = delete;

    // Opens the master on the adapter of the description; TRUE when at least one slave was found.
    BOOL Open();
    // (position, register 0x0200 or -1) of every slave; 0 when the link is not open. A slave whose
    // configuration failed is not asked and gets kScanConfigFailed (ConfigFailure says why).
    int ScanSlaves(std::vector<std::pair<int, int>>& out);
    static constexpr int kScanConfigFailed = -2;
    // Why the slave at the position could not be configured; empty when it was (or is not there).
    QString ConfigFailure(int position) const;

    BOOL ReadParamTextByCode(BYTE slave, const QString& code, QString* text, int retries) override;
    BOOL ReadParamByCode(BYTE slave, const QString& code, double* value, int retries) override;
    BOOL WriteParamByCode(BYTE slave, const QString& code, double value, int retries) override;
    BOOL WriteReg32(BYTE slave, UINT reg, UINT value, BOOL lowWordFirst, int retries) override;
    BOOL WriteReg16(BYTE slave, UINT reg, UINT value, int retries) override;
    BOOL ReadReg32(BYTE slave, UINT reg, UINT* value, BOOL lowWordFirst, int retries) override;
    BOOL ReadReg16(BYTE slave, UINT reg, UINT* value, int retries) override;
    BOOL ReadScopeBlock(BYTE slave, WORD block, BYTE* out) override;
    BOOL ReadRegisters(BYTE slave, UINT startReg, UINT count, BYTE* out, int* outLen) override;
    BOOL WriteRegisters(BYTE slave, UINT startReg, const WORD* words, int count) override;
    BOOL ReadParamToRecord(BYTE slave, const QString& code, int retries) override;
    BOOL IsLinearMotor() override;
    void StopContinuousUpload(BYTE slave) override;
    BOOL WriteRegisterBytes(BYTE slave, UINT startReg, int byteCount, const BYTE* bytes) override;
    BOOL CheckPoleIdentify() override;
    BOOL IsLinkOpen() override;
    void CloseLink() override;
    void SetStreamConsumer(InterfaceOSCDataChang* consumer) override;
    void ClearStreamConsumer() override;
    BOOL IsContinuousUpload() override;
    int GetLastLinkError() override;
    BOOL Reconnect() override;

    // Held across several calls by callers that need them together (re-entrant).
    std::recursive_mutex& Lock() { return m_Lock; }
    QString AdapterName() const;

private:
    bool SlaveOk(BYTE slave) const; // open, and 1 <= slave <= the shared slave count
    bool ReadRaw(BYTE slave, int address, int width, int sign, int attempts16, int retries32,
                 std::int64_t* raw);

    int m_nLastError = 0;
    int m_bContinuous = 0;
    std::atomic<int> m_bOpen{0}; // set and cleared under the lock, read without it
    QString m_strAdapterName;
    QString m_strAdapterDesc;
    mutable std::recursive_mutex m_Lock;
};

// The CoE object of a drive register.
inline WORD RegisterIndex(UINT reg)
{
    return WORD(0x2000 + ((reg >> 8) & 0xFF));
}
inline BYTE RegisterSubindex(UINT reg)
{
    return BYTE(((reg & 0xFF) + 1) & 0xFF);
}

// The descriptions of the network adapters, in enumeration order.
void ListAdapterDescriptions(QStringList& out);
// The device name of the first adapter whose description is exactly `description`; empty when none.
QString FindAdapterName(const QString& description);

} // namespace tessvane
