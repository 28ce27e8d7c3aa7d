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

} // namespace sim
