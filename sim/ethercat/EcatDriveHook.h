#pragma once
// The drive behaviours of the serial simulator (sim::DriveBehaviour: the scope capture, the
// tuning and homing responders, ...) behind a simulated slave's register objects, so a sequence
// over EtherCAT meets the same drive as over the serial line. Register r is object
// 0x2000 + (r >> 8), subindex ((r & 0xFF) + 1) mod 256; a 4-byte object is a 32-bit register,
// which the behaviours see as two words, the low one at r. The slave's dictionary stays the
// register file: every request to 0x2000-0x20FF hands it to the behaviours and takes it back. The
// capture memory the behaviours fill is served as objects 0x5000 + i, subindex 1: block i
// (128 bytes) of the pass register 0x3107 selects.
#include "sim/drive/BehaviourHost.h"
#include "sim/drive/DIDOResponder.h"
#include "sim/drive/ScopeCapture.h"
#include "sim/ethercat/EcatSlave.h"

#include <memory>
#include <mutex>

namespace sim {

class EcatDriveHook : public EcatObjectHook
{
public:
    // A refused write (the serial drive's exception 4), and a scope block the drive fails.
    static constexpr uint32_t kAbortRefused = 0x08000020;
    // A write to a block object, which is read only.
    static constexpr uint32_t kAbortReadOnly = 0x06010002;
    static constexpr uint16_t kScopeBlockObject = 0x5000, kScopeBlockEnd = 0x6000;

    // A new hook, installed on `slave`.
    static std::shared_ptr<EcatDriveHook> Attach(EcatSlave& slave);
    void AddBehaviour(std::shared_ptr<DriveBehaviour> behaviour);
    // The scope pages the behaviours fill, by 0x3107 value (a copy).
    std::map<uint16_t, std::vector<uint8_t>> ScopePages() const;

    static uint16_t RegisterOf(uint16_t index, uint8_t subindex)
    {
        return uint16_t(((index & 0xFF) << 8) | uint8_t(subindex - 1));
    }

    Answer Sdo(Objects& objects, bool upload, uint16_t index, uint8_t subindex, std::vector<uint8_t>& data,
               uint32_t& abortCode, std::chrono::steady_clock::time_point now) override;

private:
    Answer ScopeBlock(Objects& objects, bool upload, uint16_t index, std::vector<uint8_t>& data,
                      uint32_t& abortCode, std::chrono::steady_clock::time_point now);
    void Load(const Objects& objects);
    void Store(Objects& objects) const;

    mutable std::mutex m_lock;
    BehaviourHost m_host;
    std::map<uint16_t, bool> m_wide; // the registers of the last load: true for 4-byte objects
};

// The serial simulator's scope capture behind a slave: the scope registers as objects (0x303C
// with bit 2, 0x3107..0x311A, 0x3109 = 8000 Hz unless set), the capture of `points` 16-bit words a
// pass on `hook`, which serves its memory as the block objects. The capture's knobs stay with it.
std::shared_ptr<ScopeCapture> AttachScopeCapture(EcatSlave& slave, EcatDriveHook& hook, int points);

// The drive's digital inputs and outputs behind a slave: the forcing registers as objects at 0
// (0x2003:1F-21) and the state words (0x2009:13, 0x2009:15) as the responder keeps them.
std::shared_ptr<DIDOResponder> AttachDIDO(EcatSlave& slave, EcatDriveHook& hook);

} // namespace sim
