#include "sim/ethercat/EcatResponders.h"

#include "sim/ethercat/EcatDriveModel.h"

namespace sim {

std::shared_ptr<TuneResponder> AttachTuneResponder(EcatSlave& slave, EcatDriveHook& hook)
{
    EcatDriveModel::SeedMissing(slave, {{0x0400, 1, false},
                                        {0x0507, 0, false},
                                        {0x0532, 0, false},
                                        {0x0533, 0, false},
                                        {0x0534, 0, false},
                                        {0x0535, 0, false},
                                        {0x1A00, 0, false},
                                        {0x1A01, 16, false},
                                        {0x3006, 0, false},
                                        {0x300E, 0, true},
                                        {0x3010, 0, true},
                                        {0x3020, 0, false},
                                        {0x3021, 80, false},
                                        {0x3022, 0, false},
                                        {0x3023, 0, false},
                                        {0x3024, 0, false}});
    auto responder = std::make_shared<TuneResponder>();
    hook.AddBehaviour(responder);
    return responder;
}

std::shared_ptr<IdentifyResponder> AttachIdentifyResponder(EcatSlave& slave, EcatDriveHook& hook)
{
    EcatDriveModel::Widen(slave, 0x0107);
    EcatDriveModel::SeedMissing(
        slave, {{0x0012, 1000, false},   {0x1A03, 0, false},      {0x3031, 0, false},    {0x1A05, 2, false},
                {0x1A06, 500, false},    {0x1A07, 125, false},    {0x200A, 0x41, false}, {0x060A, 100, false},
                {0x1E00, 0, false},      {0x1E02, 0, false},      {0x1E05, 0, false},    {0x2010, 0, false},
                {0x200B, 0, false},      {0x0116, 0, false},      {0x3045, 0, false},    {0x0911, 0, false},
                {0x0109, 0, false},      {0x2102, 0xA000, false}, {0x1E03, 1, false},    {0x1E16, 49, false},
                {0x0115, 0x0008, false}, {0x303D, 1, false},      {0x3044, 1, false},    {0x2002, 0, false},
                {0x2004, 0, false},      {0x2006, 0, false},      {0x2108, 0, false},    {0x0107, 0, true}});
    auto responder = std::make_shared<IdentifyResponder>();
    hook.AddBehaviour(responder);
    return responder;
}

std::shared_ptr<HomingResponder> AttachHomingResponder(EcatSlave& slave, EcatDriveHook& hook)
{
    EcatDriveModel::Widen(slave, 0x1333);
    EcatDriveModel::SeedMissing(slave, {{HomingResponder::kRegMode, 35, false},
                                        {0x132E, 100, false},
                                        {0x132F, 10, false},
                                        {0x1330, 1000, false},
                                        {0x1331, 50000, false},
                                        {0x1332, 0, false},
                                        {0x1333, 0, true},
                                        {HomingResponder::kRegStatus, 0, false},
                                        {HomingResponder::kRegCommand, 0, false},
                                        {HomingResponder::kRegHomed, 0, false}});
    auto responder = std::make_shared<HomingResponder>();
    hook.AddBehaviour(responder);
    return responder;
}

std::shared_ptr<TaskResponder> AttachTaskResponder(EcatSlave& slave, EcatDriveHook& hook)
{
    std::vector<StatusRegister> regs;
    for (uint16_t reg = 0x1700; reg < 0x170C; ++reg)
        regs.push_back({reg, 0, false});
    for (uint16_t i = 0; i < 16; ++i) {
        const uint16_t base = uint16_t(0x170C + 5 * i);
        EcatDriveModel::Widen(slave, base);
        regs.push_back({base, 0, true});
        for (uint16_t k = 2; k <= 4; ++k)
            regs.push_back({uint16_t(base + k), 0, false});
    }
    regs.push_back({TaskResponder::kRegRunning, 0, false});
    regs.push_back({TaskResponder::kRegRun, 0, false});
    regs.push_back({0x1303, 1048576, true});
    regs.push_back({0x1305, 10000, true});
    // the run settings are single registers, whatever a model database holds there
    for (uint16_t reg : {0x1700, 0x1701, 0x1704, 0x1705})
        EcatDriveModel::Narrow(slave, reg);
    EcatDriveModel::SeedMissing(slave, regs);
    auto responder = std::make_shared<TaskResponder>();
    hook.AddBehaviour(responder);
    return responder;
}

std::shared_ptr<SaveResponder> AttachSaveResponder(EcatSlave& slave, EcatDriveHook& hook)
{
    EcatDriveModel::SeedMissing(slave, {{SaveResponder::kRegSave, 0, false}});
    auto responder = std::make_shared<SaveResponder>();
    hook.AddBehaviour(responder);
    return responder;
}

} // namespace sim
