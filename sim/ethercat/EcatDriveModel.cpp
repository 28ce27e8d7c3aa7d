#include "sim/ethercat/EcatDriveModel.h"

namespace sim {

namespace {
void PutRegister(EcatSlave& slave, uint16_t reg, uint32_t value, bool wide)
{
    if (wide)
        slave.SetObject32(EcatDriveModel::ObjectIndex(reg), EcatDriveModel::ObjectSubindex(reg), value);
    else
        slave.SetObject16(EcatDriveModel::ObjectIndex(reg), EcatDriveModel::ObjectSubindex(reg),
                          uint16_t(value));
}
} // namespace

bool EcatDriveModel::Load(const std::string& path, std::string* error)
{
    std::vector<ModelParameter> rows;
    if (!ReadModelParameters(path, rows, error))
        return false;
    m_params = std::move(rows);
    return true;
}

void EcatDriveModel::SeedMissing(EcatSlave& slave, const std::vector<StatusRegister>& regs)
{
    for (const StatusRegister& r : regs)
        if (!slave.Object(ObjectIndex(r.address), ObjectSubindex(r.address)))
            PutRegister(slave, r.address, r.value, r.wide);
}

void EcatDriveModel::Widen(EcatSlave& slave, uint16_t reg)
{
    const auto object = slave.Object(ObjectIndex(reg), ObjectSubindex(reg));
    if (object && object->size() == 4)
        return;
    const uint32_t low = object && object->size() >= 2 ? uint32_t((*object)[0] | ((*object)[1] << 8)) : 0;
    const auto high = uint16_t(reg + 1);
    slave.RemoveObject(ObjectIndex(high), ObjectSubindex(high));
    PutRegister(slave, reg, low, true);
}

void EcatDriveModel::Narrow(EcatSlave& slave, uint16_t reg)
{
    const auto object = slave.Object(ObjectIndex(reg), ObjectSubindex(reg));
    if (object && object->size() == 4)
        PutRegister(slave, reg, uint32_t((*object)[0] | ((*object)[1] << 8)), false);
}

void EcatDriveModel::SeedStandardObjects(EcatSlave& slave, uint32_t serial)
{
    slave.SetObject32(0x1000, 0x00, kDeviceType);
    slave.SetObject32(0x1018, 0x01, 0x00000A5D); // vendor
    slave.SetObject32(0x1018, 0x02, 0x00000620); // product
    slave.SetObject32(0x1018, 0x03, 0x00020001); // revision
    slave.SetObject32(0x1018, 0x04, serial);
    const auto bytes = [](size_t n) {
        std::vector<uint8_t> out(n);
        for (size_t i = 0; i < n; ++i)
            out[i] = uint8_t(i);
        return out;
    };
    slave.SetObject(0x1008, 0x00, bytes(40));
    slave.SetObject(0x1009, 0x00, bytes(600));
    slave.SetObject(0x100A, 0x00, bytes(1100));
}

void EcatDriveModel::Seed(EcatSlave& slave, uint16_t firmwareVersion) const
{
    if (!slave.HasCoE())
        return;
    SeedStandardObjects(slave, 1);
    for (const StatusRegister& r : StatusRegisterTable())
        PutRegister(slave, r.address, r.value, r.wide);
    for (const ModelParameter& p : m_params)
        PutRegister(slave, p.address, uint32_t(p.raw & 0xFFFFFFFF), p.width != 16);
    PutRegister(slave, 0x0200, firmwareVersion, false);
    PutRegister(slave, 0x0A05, 0, false); // word order of 32-bit values: no effect over CoE
}

} // namespace sim
