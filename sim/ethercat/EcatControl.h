#pragma once
// The control socket of the simulated slaves (ecatsim --control PATH): a person or a test changes
// the drives while the program runs, one command a line, each answered "ok" or "error: <why>".
//   fault <slave> <code> [fixed]  the drive reports the fault (32-bit code); "fixed": no reset clears it
//   di <slave> <word>             the inputs' state word as the drive reads its terminals
//   do <slave> <word>             the outputs' state word
//   pull [<slave>]                the cable is pulled at the master, or behind the slave
//   plug                          the cable is back
//   estop <slave> 0|1             the drive's emergency stop
//   state <slave> ready|run|fault|nrdy|<word>  the servo state (bits 12-13 of 0x2028), or the word
//   silent <slave> [0|1]          the slave's mailbox stops answering (1, the default) or answers again
// Numbers are decimal or hexadecimal after "0x".
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace sim {

struct ControlCommand
{
    enum Kind
    {
        Fault,
        Inputs,
        Outputs,
        Pull, // slave 0: at the master
        Plug,
        EStop,
        State, // the bits of `mask` set to `value`
        Silent
    };
    Kind kind = Fault;
    int slave = 0;
    uint32_t value = 0;
    bool resettable = true;
    uint32_t mask = 0xFFFF;
};

// Null with *error set for a line that is no command.
std::optional<ControlCommand> ParseControlLine(const std::string& line, std::string* error);

class EcatSegment;
// Carries out the commands on the line and its slaves' objects (pull, plug, estop, state,
// silent); the error text, empty when done. The drive commands (fault, di, do) are its owner's.
std::string ApplyLineCommand(EcatSegment& segment, const ControlCommand& command);

// Serves the socket on a thread of its own; `apply` runs there, one command at a time, and gives
// the error text of a command it cannot carry out (empty: done).
class ControlServer
{
public:
    using Apply = std::function<std::string(const ControlCommand&)>;
    ~ControlServer();
    bool Serve(const std::string& path, Apply apply, std::string* reason);
    void Stop();

private:
    // Until `fd` can be read; false once the server stops.
    void Run();
    // Answers the lines that arrived; false when the connection is to be closed.
    bool Talk(int conn, std::string& pending);

    Apply m_apply;
    std::string m_path;
    int m_fd = -1;
    int m_stopFd = -1;
    std::thread m_thread;
};

} // namespace sim
