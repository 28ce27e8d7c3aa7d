#pragma once
// A gantry on the test bench: the shipped KV620R model loaded into the program's settings (the
// code resolver), the master either in process on a stepped clock (the drive-link fake) or the
// simulated drive on a pty behind the program's own link, and the slave a second simulated drive
// behind the master's relay, both seeded from the model. Prompts are recorded and answered Yes.
#include "link/kovalin/ModbusRTU2.h"
#include "motion/kovalin/MotionKit.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/GantryResponder.h"
#include "sim/drive/RequestLog.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <string>

namespace gantrytest {

using namespace std::chrono_literals;

// The model database of the copied installation; loaded once per process.
inline std::string ModelPath()
{
    static const std::string path = [] {
        const QString dir =
            testenv::ScratchDir(QStringLiteral("gantry_%1").arg(QCoreApplication::applicationPid()));
        testenv::CopyTree(testenv::BinDir() + "/RoruZiza", dir + "/RoruZiza");
        kovalin::SetExeDirectory(dir);
        kovalin::CSysParam& sys = kovalin::GetSysParam();
        sys.InitDeviceFolders();
        sys.SwitchDatabase(QStringLiteral("KV620R.mdb"));
        return (sys.m_strDatabaseDir + QStringLiteral("KV620R.mdb")).toStdString();
    }();
    return path;
}

// A model without P2268: an older drive.
struct OlderCodes : kovalin::CCodeResolver
{
    BOOL ResolveCode(const QString& code, kovalin::CDBPARAMETER& out) const override
    {
        return code != "P2268" && kovalin::GetSysParam().ResolveCode(code, out);
    }
    BOOL ResolveLowWordFirst() const override { return TRUE; }
};

// The prompts shown, answered with the default (Yes to a question).
class Prompts
{
public:
    Prompts()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            std::lock_guard g(m_mutex);
            m_texts.append(r.text);
            return platform::DefaultAnswer(r);
        });
    }
    ~Prompts() { platform::SetPromptHandler({}); }
    QStringList Texts() const
    {
        std::lock_guard g(m_mutex);
        return m_texts;
    }
    void Clear()
    {
        std::lock_guard g(m_mutex);
        m_texts.clear();
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_texts;
};

inline void SeedDrive(sim::DriveSim& drive)
{
    drive.SetLowWordFirst(true);
    drive.SeedStatusRegisters();
    drive.SeedFromModelDatabase(ModelPath());
}

// The slave behind a relay, with its role set.
struct Slave
{
    Slave()
    {
        SeedDrive(drive);
        drive.SetRegister(0x2215, 1); // P2221: the slave
        drive.SetRegister(0x2026, 0);
        drive.SetRegister32(0x1333, 0); // the origin offset, a pair
    }
    sim::DriveSim drive;
};

// The master in process on a stepped clock.
struct SteppedGantry
{
    SteppedGantry()
    {
        ModelPath();
        master.UseSteppedClock(1ms);
        std::vector<sim::ModelParameter> rows;
        sim::ReadModelParameters(ModelPath(), rows, nullptr);
        for (const auto& r : rows) {
            master.Set(r.address, static_cast<UINT>(r.raw & 0xFFFF));
            if (r.width == 32)
                master.Set(r.address + 1u, static_cast<UINT>((r.raw >> 16) & 0xFFFF));
        }
        master.SeedReadyDrive();
        for (UINT a = 0x093B; a <= 0x093E; ++a)
            master.Set(a, 0);
        master.Set(0x3044, 1);
        for (UINT a : {0x2002u, 0x2003u, 0x2004u, 0x2026u, 0x1333u, 0x1334u})
            master.Set(a, 0);
        master.Set(0x303F, 0);
        master.Set(0x3040, 0);
        relay = sim::GantryResponder::Create(slave.drive, true);
        relay->AddPairRegisters(rows);
        master.AddBehaviour(relay);
    }
    kovalin::MotionEnv Env()
    {
        kovalin::MotionEnv env;
        env.link = &master;
        env.codes = &kovalin::GetSysParam();
        env.lowWordFirst = TRUE;
        env.connected = [this] { return connected.load(); };
        env.sleep = [this](int ms, const std::atomic<bool>&) {
            std::lock_guard g(m_sleepMutex);
            sleeps.push_back({master.Requests().size(), ms});
            master.Advance(std::chrono::milliseconds(ms));
        };
        env.accessCode = QStringLiteral("9052");
        return env;
    }
    // The master's requests as text ("W 0x093D=1025", "R 0x093E").
    std::vector<std::string> MasterLog() const
    {
        std::vector<std::string> out;
        for (const auto& r : master.Requests())
            out.push_back(r.Text());
        return out;
    }
    std::vector<std::string> SlaveLog() const
    {
        std::vector<std::string> out;
        for (const auto& r : sim::DecodeRequests(slave.drive))
            out.push_back(r.Text());
        return out;
    }
    void ClearLogs()
    {
        master.ClearRequests();
        slave.drive.ClearRequests();
        std::lock_guard g(m_sleepMutex);
        sleeps.clear();
    }

    Slave slave;
    testsupport::FakeDriveLink master;
    std::shared_ptr<sim::GantryResponder> relay;
    std::atomic<bool> connected{true};
    // (requests made before the pause, its length)
    std::vector<std::pair<size_t, int>> sleeps;
    std::mutex m_sleepMutex;
};

} // namespace gantrytest
