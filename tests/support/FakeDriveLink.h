#pragma once
// An in-process drive link for headless tests: the register map and the drive behaviours of the
// simulated drive (sim::DriveBehaviour, such as the scope capture) behind CInterfaceModbusRtu, a
// clock that follows real time or is stepped by the test, a decoded request log in the
// simulator's own form, and a switch that makes every request fail. Thread-safe.
#include "link/kovalin/InterfaceModbusRtu.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/RequestLog.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace testsupport {

class FakeDriveLink : public kovalin::CInterfaceModbusRtu
{
public:
    using Clock = std::chrono::steady_clock;

    FakeDriveLink();

    // --- the drive ---
    void SetRegister(uint16_t address, uint16_t value); // maps it
    std::optional<uint16_t> GetRegister(uint16_t address) const;
    void AddBehaviour(std::shared_ptr<sim::DriveBehaviour> behaviour);
    // The scope registers as the simulated drive seeds them (0x303C with bit 2, 0x3107-0x311A,
    // 0x3109 = 8000 Hz).
    void SeedScopeRegisters();
    // Every request fails (an unplugged adapter).
    void SetDead(bool dead);

    // --- the clock: real time unless stepped ---
    // From now on the clock moves only by `step` per request and by Advance.
    void UseSteppedClock(std::chrono::milliseconds step = std::chrono::milliseconds(1));
    void Advance(std::chrono::milliseconds by);
    Clock::time_point Now() const;

    // --- the log ---
    std::vector<sim::DecodedRequest> Requests() const;
    void ClearRequests();

    // --- CInterfaceModbusRtu ---
    BOOL WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int retries) override;
    BOOL WriteReg16(UINT reg, UINT value, int retries) override;
    BOOL ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int retries) override;
    BOOL ReadReg16(UINT reg, UINT* value, int retries) override;
    BOOL ReadScopeBlock(WORD block, BYTE* out) override;
    BOOL IsLinearMotor() override { return FALSE; }
    BOOL CheckPoleIdentify() override { return FALSE; }

private:
    Clock::time_point Tick(); // under the lock: the time of this request, timers run
    bool Write(const std::vector<uint16_t>& words, uint16_t reg, uint8_t function);

    mutable std::mutex m_mutex;
    std::map<uint16_t, uint16_t> m_regs;
    std::map<uint16_t, std::vector<uint8_t>> m_scope;
    std::vector<std::shared_ptr<sim::DriveBehaviour>> m_behaviours;
    std::vector<sim::DecodedRequest> m_log;
    bool m_dead = false;
    bool m_stepped = false;
    std::chrono::milliseconds m_step{1};
    Clock::time_point m_now;
};

} // namespace testsupport
