#pragma once
// The one in-process drive link of the headless tests: the register map and the drive behaviours
// of the simulated drive (sim::DriveBehaviour, such as the scope capture) behind
// CInterfaceModbusRtu, a clock that follows real time or is stepped by the test, a decoded request
// log in the simulator's own form, the writes as the caller gave them, scripted failures and
// replies, and a switch that makes every request fail. FakeSlaveLine puts several of them behind
// Tessvane's drive-link interface with the EtherCAT rules. Thread-safe.
#include "link/kovalin/InterfaceModbusRtu.h"
#include "link/kovalin/RegisterBlocks.h"
#include "link/tessvane/InterfaceModbusRtu.h"
#include "sim/drive/BehaviourHost.h"
#include "sim/drive/RequestLog.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace testsupport {

class FakeDriveLink : public kovalin::CInterfaceModbusRtu, public kovalin::CRegisterBlocks
{
public:
    using Clock = std::chrono::steady_clock;
    using Write = std::pair<UINT, UINT>; // register, value as the caller gave it
    static constexpr UINT kNoRegister = 0xFFFFFFFF;

    FakeDriveLink();

    // --- the drive ---
    void SetRegister(uint16_t address, uint16_t value); // maps it
    void Set(UINT reg, UINT value) { SetRegister(uint16_t(reg), uint16_t(value)); }
    // Low word at reg, unless the drive sends the high word first.
    void Set32(UINT reg, UINT value, bool lowWordFirst = true);
    std::optional<uint16_t> GetRegister(uint16_t address) const;
    UINT Reg(UINT reg) const { return GetRegister(uint16_t(reg)).value_or(0); } // 0 when unmapped
    void Unmap(UINT reg);
    void ClearRegisters();
    void AddBehaviour(std::shared_ptr<sim::DriveBehaviour> behaviour);
    // The scope registers as the simulated drive seeds them (0x303C with bit 2, 0x3107-0x311A,
    // 0x3109 = 8000 Hz).
    void SeedScopeRegisters();
    // A ready drive as the motion controllers meet it: 0x2028 ready, 0x2002 = 0, 0x0011 = 3000.
    void SeedReadyDrive();
    // Every request fails (an unplugged adapter).
    void SetDead(bool dead);
    // A write to an unmapped register maps it (default: it fails, as on the drive).
    void MapOnWrite(bool on);
    void SetPoleAnswer(BOOL answer) { m_poleAnswer = answer; }
    void SetLinearMotor(BOOL linear) { m_linear = linear; }

    // --- scripted replies ---
    // Writes to `reg` fail from now on, in place of the register named before (kNoRegister: none).
    void FailWrite(UINT reg) { m_failWrite = reg; }
    // Reads of `reg` fail (a set; ClearScript empties it).
    void FailRead(UINT reg);
    // The next reads of `reg` answer these values in turn (nullopt: the read fails); then the map
    // answers.
    void ScriptReads(UINT reg, std::vector<std::optional<UINT>> replies);
    void ClearScript();

    // --- the clock: real time unless stepped ---
    // From now on the clock moves only by `step` per request and by Advance.
    void UseSteppedClock(std::chrono::milliseconds step = std::chrono::milliseconds(1));
    void Advance(std::chrono::milliseconds by);
    Clock::time_point Now() const;

    // --- the logs ---
    // Every request, answered or not.
    std::vector<sim::DecodedRequest> Requests() const;
    void ClearRequests(); // both logs
    // The writes that landed.
    std::vector<Write> Log() const;
    void ClearLog() { ClearRequests(); }
    int Count(UINT reg, UINT value) const;   // landed writes of `value` to `reg`
    int Reads(UINT reg) const;               // read requests of `reg`
    int ReadCount() const;                   // read requests of any register
    std::vector<UINT> ReadAddresses() const; // the registers of the read requests, in order

    // --- CInterfaceModbusRtu ---
    BOOL WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int retries) override;
    BOOL WriteReg16(UINT reg, UINT value, int retries) override;
    BOOL ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int retries) override;
    BOOL ReadReg16(UINT reg, UINT* value, int retries) override;
    BOOL ReadScopeBlock(WORD block, BYTE* out) override;
    BOOL IsLinearMotor() override { return m_linear; }
    BOOL CheckPoleIdentify() override { return m_poleAnswer; }

    // --- CRegisterBlocks: logged as functions 03 and 16 with the registers as on the line (a word
    // written goes out low byte first); the behaviours' own tables first (sim::DriveBehaviour::
    // WriteBlock). Block writes are not in Log(). FailWrite / FailRead of the start register and
    // SetDead apply.
    BOOL ReadRegisters(UINT start, UINT count, BYTE* out, int* outLength) override;
    BOOL WriteRegisters(UINT start, int count, const WORD* words) override;
    BOOL WriteRegisterBytes(UINT start, int byteCount, const BYTE* bytes) override;
    // The register map itself (a responder seeds it).
    template <class F> void WithRegisters(F&& f)
    {
        std::lock_guard lock(m_mutex);
        f(m_host.Regs());
    }

private:
    bool WriteBlockWords(UINT start, const std::vector<uint16_t>& wire);
    Clock::time_point Tick(); // under the lock: the time of this request, timers run
    bool WriteWords(const std::vector<uint16_t>& words, uint16_t reg, uint8_t function, UINT value);
    bool ReadWords(uint16_t reg, size_t count, bool lowWordFirst, std::vector<uint16_t>& words);

    mutable std::mutex m_mutex;
    sim::BehaviourHost m_host;
    std::vector<sim::DecodedRequest> m_log;
    std::vector<Write> m_writes;
    std::set<UINT> m_failRead;
    std::map<UINT, std::deque<std::optional<UINT>>> m_script;
    bool m_dead = false;
    bool m_mapOnWrite = false;
    bool m_stepped = false;
    std::chrono::milliseconds m_step{1};
    Clock::time_point m_now;
    std::atomic<UINT> m_failWrite{kNoRegister};
    std::atomic<BOOL> m_poleAnswer{FALSE};
    std::atomic<BOOL> m_linear{FALSE};
};

// Drives behind Tessvane's drive-link interface, as the EtherCAT link moves them: position k is
// the k-th drive; ReadReg16 makes up to `retries` requests, every other access one; a 32-bit
// register is one object with the low word at the register, whatever the word order. A position
// without a drive, a closed line or a cancelled caller (platform::CCancelScope) fails without a
// request.
class FakeSlaveLine : public tessvane::CInterfaceModbusRtu
{
public:
    struct Call
    {
        BYTE slave;
        sim::DecodedRequest request;
    };

    explicit FakeSlaveLine(std::vector<FakeDriveLink*> drives);

    std::vector<Call> Calls() const;
    void ClearCalls();
    // The drives' block reads and writes go through (a line that has them); off: they fail.
    void ServeBlocks(bool on) { m_serveBlocks.store(on); }
    kovalin::InterfaceOSCDataChang* StreamConsumer() const;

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
    void SetStreamConsumer(kovalin::InterfaceOSCDataChang* consumer) override;
    void ClearStreamConsumer() override;
    BOOL IsContinuousUpload() override;
    int GetLastLinkError() override;
    BOOL Reconnect() override;

private:
    FakeDriveLink* Drive(BYTE slave) const; // null for a position without a drive or a closed line
    template <class F> BOOL Exchange(BYTE slave, F&& f);

    std::vector<FakeDriveLink*> m_drives;
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    bool m_open = true;
    std::atomic<bool> m_serveBlocks{false};
    kovalin::InterfaceOSCDataChang* m_consumer = nullptr;
};

} // namespace testsupport
