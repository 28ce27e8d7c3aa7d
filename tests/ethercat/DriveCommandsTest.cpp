// The simulated drive's command objects through the master: a restart falls silent and comes back
// in INIT, a fault reset clears only a resettable fault; the access code and the moving monitors;
// the control commands; and a segment served on a Unix socket.
#include "link/ethercat/Master.h"
#include "link/ethercat/Transport.h"
#include "sim/ethercat/EcatControl.h"
#include "sim/ethercat/EcatDriveCommands.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "sim/ethercat/EcatDriveStatus.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Exercises simulated EtherCAT drives by writing and reading their objects through the master's
// SDO calls, so an expectation holds only if the request and its answer crossed the line. Some
// cases run the segment inside the test, where they can also look at the slave directly; others
// start the ecatsim program and reach it over Unix sockets. The master context and its transport
// factory are global to the process, so a test installs its factory before ec_init, then calls
// ec_close and clears the factory before what the factory captured goes away.
extern char** environ;

using namespace ecat;

namespace {
constexpr int kTimeout = 700000;

// Gives the low 16 bits of an object, low byte first (FE 01 is 0x01FE), or -1 when the read fails,
// a value no 16-bit object can hold. The tests use -1 to recognise a silent slave. The size is not
// checked, so a 32-bit object yields its low word. Registers map to objects as 0x2000 plus the
// high byte, subindex low byte plus one: 0x0500 is 0x2005:01.
int Read16(uint16_t slave, uint16_t index, uint8_t sub)
{
    // Zeroed, so that an answer shorter than two bytes reads its missing byte as 0.
    uint8_t buf[9] = {};
    int size = sizeof buf;
    return ec_SDOread(slave, index, sub, false, &size, buf, kTimeout) > 0 ? buf[0] | (buf[1] << 8) : -1;
}
// Sends the low byte first, so 9052 (0x235C) goes out as 5C 23. True means the slave answered the
// write, not that the object now reads back as that value.
bool Write16(uint16_t slave, uint16_t index, uint8_t sub, uint16_t value)
{
    const uint8_t data[2] = {uint8_t(value), uint8_t(value >> 8)};
    return ec_SDOwrite(slave, index, sub, false, 2, data, kTimeout) > 0;
}
// A failed read gives 0xFFFFFFFF, which cannot be told from an object holding that value; compare
// it with a definite expected number.
uint32_t Read32(uint16_t slave, uint16_t index, uint8_t sub)
{
    uint8_t buf[9] = {};
    int size = sizeof buf;
    if (ec_SDOread(slave, index, sub, false, &size, buf, kTimeout) <= 0)
        return 0xFFFFFFFF;
    // The top byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted
    // by 24 would reach the sign bit of an int.
    return uint32_t(buf[0] | (buf[1] << 8) | (buf[2] << 16) | (uint32_t(buf[3]) << 24));
}

// A connection to ecatsim's control socket: a line out, the answer line back.
class Control
{
public:
    // Retries because the program has only just been started and may not have its socket yet: 200
    // tries with 25 ms pauses, about five seconds. When all fail the object still exists, so
    // callers check Connected() before Say().
    explicit Control(const std::string& path)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The path has to fit in sun_path with room for a final zero, which the zeroed structure
        // supplies.
        std::memcpy(addr.sun_path, path.c_str(), path.size());
        for (int i = 0; i < 200; ++i) { // until the program listens
            // Each try takes a new socket, because the state of one after a failed connect is
            // unspecified.
            m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
                return;
            ::close(m_fd);
            // Back to -1, so that Connected() tells the truth and the destructor does not close
            // the descriptor a second time.
            m_fd = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ~Control()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Connected() const { return m_fd >= 0; }
    // Sends one command and blocks until its answer line is complete or the peer closes. The
    // newline is dropped; after a close, what had arrived so far is returned, possibly an empty
    // string.
    std::string Say(const std::string& line)
    {
        const std::string out = line + "\n";
        // With MSG_NOSIGNAL a peer that has gone gives an error here instead of a SIGPIPE that
        // would end the whole test program.
        if (::send(m_fd, out.data(), out.size(), MSG_NOSIGNAL) < 0)
            return "send failed";
        std::string answer;
        char c = 0;
        // One byte at a time, so nothing beyond the newline is taken from the stream and the next
        // Say() starts at its own answer.
        while (::recv(m_fd, &c, 1, 0) == 1 && c != '\n')
            answer += c;
        return answer;
    }

private:
    int m_fd = -1;
};
} // namespace

// Checks the parser alone, with no segment behind it; whether a slave of that number exists is not
// its concern.
TEST(DriveCommands, ControlLinesParseOrSayWhyNot)
{
    // In the refused rows the fields after `ok` are only fillers. The accepted rows also fix the
    // defaults: "pull" without a number gives slave 0, "silent 2" means value 1, and a fault is
    // resettable unless "fixed" follows. The refused ones mark the limits: 0x100000000 is too wide
    // for a fault and 0x10000 for inputs.
    const struct
    {
        const char* line;
        bool ok;
        sim::ControlCommand::Kind kind;
        int slave;
        uint32_t value;
        bool resettable;
    } cases[] = {
        {"fault 2 0x12012000", true, sim::ControlCommand::Fault, 2, 0x12012000, true},
        {"  fault 1 305 fixed\r", true, sim::ControlCommand::Fault, 1, 305, false},
        {"di 3 0x01FE", true, sim::ControlCommand::Inputs, 3, 0x01FE, true},
        {"do 1 7", true, sim::ControlCommand::Outputs, 1, 7, true},
        {"", false, {}, 0, 0, true},
        {"reset 1", false, {}, 0, 0, true},
        {"fault 0 1", false, {}, 0, 0, true},
        {"fault 1 -1", false, {}, 0, 0, true},
        {"fault 1 0x100000000", false, {}, 0, 0, true},
        {"di 1 0x10000", false, {}, 0, 0, true},
        {"di 1 5 fixed", false, {}, 0, 0, true},
        {"fault 1 5 later", false, {}, 0, 0, true},
        {"do 1 0x", false, {}, 0, 0, true},
        {"pull", true, sim::ControlCommand::Pull, 0, 0, true},
        {"pull 2", true, sim::ControlCommand::Pull, 2, 0, true},
        {"plug", true, sim::ControlCommand::Plug, 0, 0, true},
        {"estop 2 1", true, sim::ControlCommand::EStop, 2, 1, true},
        {"state 3 run", true, sim::ControlCommand::State, 3, 0x2000, true},
        {"state 1 0x1234", true, sim::ControlCommand::State, 1, 0x1234, true},
        {"silent 2", true, sim::ControlCommand::Silent, 2, 1, true},
        {"silent 2 0", true, sim::ControlCommand::Silent, 2, 0, true},
        {"plug 1", false, {}, 0, 0, true},
        {"pull 0", false, {}, 0, 0, true},
        {"estop 2 2", false, {}, 0, 0, true},
        {"state 1 sleepy", false, {}, 0, 0, true},
        {"silent 1 yes", false, {}, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const auto command = sim::ParseControlLine(c.line, &error);
        // An ASSERT, because the fields are read through the optional below and an empty one must
        // not be dereferenced.
        ASSERT_EQ(command.has_value(), c.ok);
        if (!c.ok) {
            // A refused line has to come with a reason, since that is what the user gets to see.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(command->kind, c.kind);
        EXPECT_EQ(command->slave, c.slave);
        EXPECT_EQ(command->value, c.value);
        EXPECT_EQ(command->resettable, c.resettable);
    }
}

TEST(DriveCommands, LineCommandsOnTheSlavesAMasterSees)
{
    // Three slaves, so that a cable can be pulled with slaves left on both sides of the gap.
    ecattest::InProcessLine line(3);
    sim::EcatDriveModel drive;
    for (int pos = 1; pos <= 3; ++pos)
        drive.Seed(line.segment.Slave(pos), 21);
    ASSERT_TRUE(line.Open());
    ASSERT_EQ(ec_config_init(false), 3);
    // Parses and applies a line straight on the segment, without a control socket. An empty result
    // means success; a parse error gets a prefix, so a mistyped line in this test cannot pass for
    // a command that worked.
    auto say = [&line](const std::string& text) {
        std::string error;
        const auto c = sim::ParseControlLine(text, &error);
        return c ? sim::ApplyLineCommand(line.segment, *c) : "bad line: " + error;
    };
    EXPECT_EQ(say("estop 2 1"), "");
    EXPECT_EQ(Read16(2, 0x2020, 0x03), 1);
    EXPECT_EQ(say("state 3 run"), "");
    EXPECT_EQ(Read16(3, 0x2020, 0x29), 0x2000);
    EXPECT_EQ(say("state 3 0x1234"), "");
    EXPECT_EQ(Read16(3, 0x2020, 0x29), 0x1234);
    // Only the top four bits change: 0x1234 becomes 0x0234, while the "run" above set the word to
    // 0x2000.
    EXPECT_EQ(say("state 3 nrdy"), ""); // the state bits only
    EXPECT_EQ(Read16(3, 0x2020, 0x29), 0x0234);
    EXPECT_EQ(say("silent 3"), "");
    EXPECT_EQ(Read16(3, 0x2002, 0x01), -1);
    // The next read succeeds without another ec_config_init, so silence alone does not cost the
    // slave its configuration.
    EXPECT_EQ(say("silent 3 0"), "");
    EXPECT_EQ(Read16(3, 0x2002, 0x01), 21);
    // The cut lies behind the slave named, so slave 1 still answers.
    EXPECT_EQ(say("pull 1"), ""); // slaves 2 and 3 are gone
    EXPECT_EQ(Read16(2, 0x2002, 0x01), -1);
    EXPECT_EQ(Read16(1, 0x2002, 0x01), 21);
    // Without a number the cut lies before the first slave, and nobody answers.
    EXPECT_EQ(say("pull"), "");
    EXPECT_EQ(Read16(1, 0x2002, 0x01), -1);
    EXPECT_EQ(say("plug"), "");
    EXPECT_EQ(Read16(2, 0x2002, 0x01), 21);
    // The line parses; it is applying it to a segment of three that fails.
    EXPECT_EQ(say("estop 4 1"), "no slave 4");
}

TEST(DriveCommands, AccessCodeAndMovingMonitors)
{
    ecattest::InProcessLine line(2);
    // The slaves' stepped clock, in milliseconds (the segment's thread reads it).
    std::atomic<int64_t> ms{3600000};
    for (int pos : {1, 2}) {
        sim::EcatDriveModel().Seed(line.segment.Slave(pos), 21);
        // The clock is a stepped value, so the monitors depend on what the test adds to it and not
        // on how fast the machine runs.
        line.segment.Slave(pos).SetClock(
            [&ms] { return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(ms.load()); });
    }
    auto hook1 = sim::EcatDriveHook::Attach(line.segment.Slave(1));
    // Slave 1 gets a configured code and moving monitors; slave 2 gets neither, as the counterpart
    // for both checks.
    sim::EcatDriveStatus::Attach(*hook1, 9052, true);
    auto hook2 = sim::EcatDriveHook::Attach(line.segment.Slave(2));
    sim::EcatDriveStatus::Attach(*hook2, std::nullopt, false);
    ASSERT_TRUE(line.Open());
    ASSERT_EQ(ec_config_init(false), 2);
    // A value of 0 and not -1: the object exists and answers.
    EXPECT_EQ(Read16(1, 0x200A, 0x06), 0); // the word order is there

    // The configured code unlocks, another value locks again; without a code any non-zero does.
    const std::pair<uint16_t, int> writes[] = {{1, 0}, {9052, 1}, {9051, 0}, {9052, 1}, {0, 0}};
    // What reads back is the lock state, not the value written: 9052 reads 1, then 9051 reads 0.
    // The order matters, as the wrong code and the zero each follow an unlocked state and so prove
    // that they lock.
    for (const auto& [value, reads] : writes) {
        ASSERT_TRUE(Write16(1, 0x2005, 0x01, value));
        EXPECT_EQ(Read16(1, 0x2005, 0x01), reads) << value;
    }
    ASSERT_TRUE(Write16(2, 0x2005, 0x01, 7));
    EXPECT_EQ(Read16(2, 0x2005, 0x01), 1);

    // Torque, speed and the position move with the slave's clock; the idle slave's stay.
    std::vector<int> speeds;
    std::vector<int32_t> positions;
    // Samples at 0, 200 and 400 ms of the slave's time; the clock moves only after both reads, so
    // speed and position belong to the same instant.
    for (int step = 0; step < 3; ++step) {
        speeds.push_back(Read16(1, 0x2009, 0x05));
        // Taken as signed, so that the comparisons below order positions on both sides of zero
        // correctly.
        positions.push_back(int32_t(Read32(1, 0x2009, 0x23)));
        ms += 200;
    }
    EXPECT_GT(speeds[0], 1000);
    EXPECT_NE(speeds[1], speeds[2]);
    EXPECT_GT(positions[2], positions[1]); // turning forwards
    EXPECT_GT(positions[1], positions[0]);
    EXPECT_EQ(Read16(2, 0x2009, 0x05), 0);
    EXPECT_EQ(Read32(2, 0x2009, 0x23), 0u);
}

TEST(DriveCommands, RestartAnswersThenIsSilentThenBackInInit)
{
    ecattest::InProcessLine line(2);
    auto hook = sim::EcatDriveHook::Attach(line.segment.Slave(2));
    // The restart time is chosen far longer than the rest of the test, so the slave is still
    // restarting at each check below.
    auto commands = sim::EcatDriveCommands::Attach(line.segment.Slave(2), *hook, 60 * 1000000);
    for (int pos : {1, 2})
        line.segment.Slave(pos).SetObject16(0x2020, 0x05, 0);
    ASSERT_TRUE(line.Open());
    ASSERT_EQ(ec_config_init(false), 2);

    // The drive has to answer this write before it falls silent; otherwise the master would report
    // the restart command itself as failed.
    EXPECT_TRUE(Write16(2, 0x2020, 0x05, 1)); // the write is answered
    EXPECT_TRUE(line.segment.Slave(2).IsRestarting());
    EXPECT_EQ(Read16(2, 0x2020, 0x05), -1); // then the drive is silent
    EXPECT_EQ(Read16(1, 0x2020, 0x05), 0);  // its neighbour is not
    EXPECT_EQ(line.segment.Slave(2).Restarts(), 1);
}

TEST(DriveCommands, AfterARestartTheSlaveWaitsInInitForTheMaster)
{
    ecattest::InProcessLine line(2);
    auto hook = sim::EcatDriveHook::Attach(line.segment.Slave(2));
    // With a restart time of 0 the restart is already over when the write returns, which leaves
    // the state after it to be checked without waiting.
    auto commands = sim::EcatDriveCommands::Attach(line.segment.Slave(2), *hook, 0);
    line.segment.Slave(2).SetObject16(0x2020, 0x05, 0);
    ASSERT_TRUE(line.Open());
    ASSERT_EQ(ec_config_init(false), 2);
    EXPECT_TRUE(Write16(2, 0x2020, 0x05, 1));
    EXPECT_FALSE(line.segment.Slave(2).IsRestarting());
    EXPECT_EQ(line.segment.Slave(2).AlState(), sim::EcatSlave::kInit);
    // The slave is back but in INIT, where there is no mailbox communication, so an SDO read fails
    // until the master configures it.
    EXPECT_EQ(Read16(2, 0x2020, 0x05), -1);
    ASSERT_EQ(ec_config_init(false), 2);
    EXPECT_EQ(Read16(2, 0x2020, 0x05), 0);    // the restarted drive reads its command as 0
    EXPECT_TRUE(Write16(2, 0x2020, 0x05, 0)); // zero restarts nothing
    // Still 1: the write of zero was answered but not counted as a restart.
    EXPECT_EQ(line.segment.Slave(2).Restarts(), 1);
}

TEST(DriveCommands, FaultResetClearsOnlyAResettableFault)
{
    ecattest::InProcessLine line(1);
    sim::EcatSlave& slave = line.segment.Slave(1);
    // The objects the commands work on are created first: the reset command, the state word at
    // 0x1000 (ready) and the 32-bit fault code.
    slave.SetObject16(0x2020, 0x04, 0);
    slave.SetObject16(0x2020, 0x29, 0x1000);
    slave.SetObject32(0x2030, 0x40, 0);
    auto hook = sim::EcatDriveHook::Attach(slave);
    auto commands = sim::EcatDriveCommands::Attach(slave, *hook, 0);
    ASSERT_TRUE(line.Open());
    ASSERT_EQ(ec_config_init(false), 1);

    // The fixed fault comes first and survives its reset; raising the second one replaces it, so
    // the second round needs no clean-up in between.
    for (bool resettable : {false, true}) {
        SCOPED_TRACE(resettable);
        commands->RaiseFault(slave, 0x1000A12E, resettable);
        EXPECT_EQ(Read16(1, 0x2020, 0x29), 0x3000);
        EXPECT_TRUE(Write16(1, 0x2020, 0x04, 1));
        EXPECT_EQ(Read16(1, 0x2020, 0x29), resettable ? 0x1000 : 0x3000);
        // Read16 sees just the low word of the fault code, so 0x1000A12E shows as 0xA12E.
        EXPECT_EQ(Read16(1, 0x2030, 0x40), resettable ? 0 : 0xA12E);
        EXPECT_EQ(Read16(1, 0x2020, 0x04), 0); // the command reads 0 again
    }
    // The emergency stop and the self-tuning mode are plain objects.
    slave.SetObject16(0x2020, 0x03, 0);
    slave.SetObject16(0x201A, 0x01, 1);
    EXPECT_TRUE(Write16(1, 0x2020, 0x03, 1));
    // The written 1 stays readable here, unlike the reset command, which falls back to 0.
    EXPECT_EQ(Read16(1, 0x2020, 0x03), 1);
    EXPECT_TRUE(Write16(1, 0x201A, 0x01, 0));
    EXPECT_EQ(Read16(1, 0x201A, 0x01), 0);
}

TEST(DriveCommands, SegmentOnAUnixSocketServesOneMasterAfterAnother)
{
    const std::string path = testenv::ScratchDir("ecat_socket").toStdString() + "/line";
    sim::EcatSegment segment(2);
    segment.Slave(1).SetObject16(0x2002, 0x01, 21);
    segment.Slave(2).SetObject16(0x2002, 0x01, 22);
    std::string reason;
    ASSERT_TRUE(segment.ServeUnixSocket(path, &reason)) << reason;
    SetTransportFactory([&path](const std::string& name, std::string* why) -> std::unique_ptr<CTransport> {
        return name == "ecatsim" ? ConnectSocket(path, why) : nullptr;
    });
    // The second round shows that the segment takes a new connection after ec_close has dropped
    // the first.
    for (int round = 0; round < 2; ++round) {
        ASSERT_GT(ec_init("ecatsim"), 0);
        ASSERT_EQ(ec_config_init(false), 2);
        EXPECT_EQ(Read16(1, 0x2002, 0x01), 21);
        EXPECT_EQ(Read16(2, 0x2002, 0x01), 22);
        ec_close();
    }
    EXPECT_FALSE(ConnectSocket(path + ".none", &reason));
    // The reason has to name the path that could not be reached.
    EXPECT_NE(reason.find(".none"), std::string::npos);
    SetTransportFactory(nullptr);
    segment.Stop();
}

TEST(DriveCommands, EcatsimServesTheModelOnASocket)
{
    const std::string program = testenv::BinDir().toStdString() + "/ecatsim";
    const std::string model = testenv::BinDir().toStdString() + "/tessvane/RoruZiza/Devices/KV620E_2.1.mdb";
    const std::string path = testenv::ScratchDir("ecatsim_socket").toStdString() + "/line";
    // One slave is made for each version listed, hence three. posix_spawn needs the closing null
    // pointer, and the strings behind the c_str() pointers must live until it returns.
    const char* argv[] = {program.c_str(), "--socket", path.c_str(),  "--versions",
                          "21,21,22",      "--model",  model.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    SetTransportFactory([&path](const std::string&, std::string* why) { return ConnectSocket(path, why); });
    int opened = 0;
    for (int i = 0; i < 200 && opened <= 0; ++i) { // until the program listens
        opened = ec_init("ecatsim");
        if (opened <= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Stops here if the program never listened within the tries, as each check below needs an open
    // line.
    ASSERT_GT(opened, 0);
    EXPECT_EQ(ec_config_init(false), 3);
    EXPECT_EQ(Read16(1, 0x2002, 0x01), 21);
    EXPECT_EQ(Read16(3, 0x2002, 0x01), 22);
    EXPECT_EQ(Read16(2, 0x2020, 0x29), 0x1000); // a ready drive
    EXPECT_TRUE(Write16(2, 0x2020, 0x05, 1));   // restarts: silent for a while
    EXPECT_EQ(Read16(2, 0x2020, 0x29), -1);
    ec_close();
    SetTransportFactory(nullptr);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WIFEXITED is false for a process killed by the signal, so this demands that ecatsim handles
    // SIGTERM and ends by itself with code 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(DriveCommands, EcatsimControlSocketRaisesFaultsAndSetsInputs)
{
    const std::string program = testenv::BinDir().toStdString() + "/ecatsim";
    const std::string model = testenv::BinDir().toStdString() + "/tessvane/RoruZiza/Devices/KV620E_2.1.mdb";
    const std::string dir = testenv::ScratchDir("ecatsim_control").toStdString();
    const std::string path = dir + "/line", control = dir + "/control";
    const char* argv[] = {program.c_str(), "--socket",  path.c_str(),    "--versions",    "21,21", "--model",
                          model.c_str(),   "--control", control.c_str(), "--access-code", "9052",  nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    {
        // The block closes this control connection before the program is told to stop.
        Control talk(control);
        ASSERT_TRUE(talk.Connected());
        SetTransportFactory(
            [&path](const std::string&, std::string* why) { return ConnectSocket(path, why); });
        // Tried once, without a loop: the test relies on the line socket being served by the time
        // the control socket accepts.
        ASSERT_GT(ec_init("ecatsim"), 0);
        ASSERT_EQ(ec_config_init(false), 2);
        EXPECT_EQ(talk.Say("fault 2 0x12012000"), "ok");
        EXPECT_EQ(Read32(2, 0x2030, 0x40), 0x12012000u);
        EXPECT_EQ(Read16(2, 0x2020, 0x29), 0x3000);
        EXPECT_EQ(Read16(1, 0x2020, 0x29), 0x1000);
        EXPECT_TRUE(Write16(2, 0x2020, 0x04, 1)); // the fault reset clears it
        EXPECT_EQ(Read16(2, 0x2020, 0x29), 0x1000);
        EXPECT_EQ(talk.Say("di 1 0x01FE"), "ok");
        EXPECT_EQ(Read16(1, 0x2009, 0x13), 0x01FE);
        // rfind with position 0 tests for a prefix. Slave 3 does not exist on this line of two,
        // and "reset" is no command; both are answered and leave the connection usable.
        EXPECT_EQ(talk.Say("fault 3 1").rfind("error: ", 0), 0u);
        EXPECT_EQ(talk.Say("reset 1").rfind("error: ", 0), 0u);
        // The cable, pulled and plugged again.
        EXPECT_EQ(talk.Say("pull"), "ok");
        EXPECT_EQ(Read16(1, 0x2002, 0x01), -1);
        EXPECT_EQ(talk.Say("plug"), "ok");
        EXPECT_EQ(Read16(1, 0x2002, 0x01), 21);
        // The configured access code unlocks 0x0500.
        EXPECT_TRUE(Write16(1, 0x2005, 0x01, 1));
        // 1 is not the configured code, so the write is accepted but the lock stays closed.
        EXPECT_EQ(Read16(1, 0x2005, 0x01), 0);
        EXPECT_TRUE(Write16(1, 0x2005, 0x01, 9052));
        EXPECT_EQ(Read16(1, 0x2005, 0x01), 1);
        // ecatsim --tell: one command from the command line, its answer printed, its exit code.
        const std::string told = dir + "/told";
        // Runs ecatsim a second time as a client and returns its exit code with the first line it
        // printed. The code is -1 if it could not be started or did not exit normally.
        auto tell = [&](std::vector<const char*> words) {
            std::vector<const char*> args = {program.c_str(), "--tell", control.c_str()};
            args.insert(args.end(), words.begin(), words.end());
            args.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // Descriptor 1 of the child goes to the file; O_TRUNC keeps the answer of an earlier
            // call from showing through a shorter one.
            posix_spawn_file_actions_addopen(&actions, 1, told.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            pid_t child = 0;
            int status = -1;
            if (posix_spawn(&child, program.c_str(), &actions, nullptr, const_cast<char**>(args.data()),
                            environ) == 0)
                ::waitpid(child, &status, 0);
            posix_spawn_file_actions_destroy(&actions);
            std::string printed;
            if (std::FILE* f = std::fopen(told.c_str(), "r")) {
                // `c` is an int so that EOF stays distinct from a byte of 0xFF.
                for (int c; (c = std::fgetc(f)) != EOF && c != '\n';)
                    printed += char(c);
                std::fclose(f);
            }
            return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed);
        };
        // `talk` is still connected, so the program has to serve a second control client beside
        // it; the read below shows that the command reached the running drive.
        EXPECT_EQ(tell({"estop", "2", "1"}), std::make_pair(0, std::string("ok")));
        EXPECT_EQ(Read16(2, 0x2020, 0x03), 1);
        EXPECT_EQ(tell({"jump"}), std::make_pair(1, std::string("error: unknown command jump")));
        ec_close();
        SetTransportFactory(nullptr);
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
