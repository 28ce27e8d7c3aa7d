#pragma once
// The register file of a simulated servo drive on EtherCAT: every parameter of a model database and
// the drive's status registers as CoE objects (register r at 0x2000 + (r >> 8), subindex
// ((r & 0xFF) + 1) mod 256; 2 bytes, or 4 for a 32-bit value), and the firmware version per slave.
#include "sim/drive/DriveSim.h"
#include "sim/ethercat/EcatSlave.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class EcatDriveModel
{
public:
    // Reads table `parameter` of a model database (SQLite). False with *error set when it cannot.
    bool Load(const std::string& path, std::string* error);
    int ParameterCount() const { return int(m_params.size()); }

    // Seeds the status registers, then the model's parameters at their defaults, then the firmware
    // version (register 0x0200, version times ten). A foreign slave (no CoE) is left without them.
    void Seed(EcatSlave& slave, uint16_t firmwareVersion) const;

    // Gives the slave each register of `regs` it lacks, at its width (what it has keeps its own).
    static void SeedMissing(EcatSlave& slave, const std::vector<StatusRegister>& regs);
    // Makes `reg` a 32-bit register (one 4-byte object, its low word kept; the object of the next
    // register goes), where a model database holds it as 16 bits.
    static void Widen(EcatSlave& slave, uint16_t reg);
    // Makes `reg` a 16-bit register (its low word kept), where a model database holds it as 32 bits.
    static void Narrow(EcatSlave& slave, uint16_t reg);

    // The standard objects a CoE drive answers besides its registers: device type 0x1000:00,
    // identity 0x1018:01-04 (the serial number is `serial`), and three byte strings: 0x1008:00
    // of 40 bytes (one mailbox), 0x1009:00 of 600 (segmented) and 0x100A:00 of 1100 bytes. Seed
    // gives every drive serial number 1.
    static void SeedStandardObjects(EcatSlave& slave, uint32_t serial);
    static constexpr uint32_t kDeviceType = 0x00020192;

    static uint16_t ObjectIndex(uint16_t reg) { return uint16_t(0x2000 + (reg >> 8)); }
    static uint8_t ObjectSubindex(uint16_t reg) { return uint8_t((reg & 0xFF) + 1); }

private:
    std::vector<ModelParameter> m_params;
};

} // namespace sim
