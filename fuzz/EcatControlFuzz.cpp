// Lines of the simulated slaves' control socket: any bytes parse to a command or a reason, and a
// command's slave and value are within what its kind takes.
#include "fuzz/FuzzSupport.h"
#include "sim/ethercat/EcatControl.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto command = sim::ParseControlLine(line, &error);
    if (!command) {
        KV_FUZZ_CHECK(!error.empty());
        return 0;
    }
    // "plug" names no slave and "pull" may not (0: the cable at the master)
    const bool cable =
        command->kind == sim::ControlCommand::Pull || command->kind == sim::ControlCommand::Plug;
    KV_FUZZ_CHECK(command->slave >= (cable ? 0 : 1) && command->slave <= 65535);
    KV_FUZZ_CHECK(command->kind != sim::ControlCommand::Plug || command->slave == 0);
    KV_FUZZ_CHECK(command->kind == sim::ControlCommand::Fault || command->value <= 0xFFFF);
    KV_FUZZ_CHECK(command->resettable || command->kind == sim::ControlCommand::Fault);
    return 0;
}
