#pragma once
// What the window tests of Tessvane's motion, tuning and identification share: two simulated
// slaves seeded from the shipped model database, the drive's behaviours behind the second one's
// objects, Tessvane's link open on the segment and the program's settings on slave 2 (its model
// as the current module, the shipped access code), and the slave's objects and writes as numbers.
#include "link/ethercat/Master.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/ParamDatabase.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "sim/ethercat/EcatMotion.h"
#include "support/TestEnv.h"
#include "tests/ethercat/EcatTestUtil.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tvtest {

class TvSegment
{
public:
    static constexpr BYTE kSlave = 2;

    // False (with `error`) when the model or the link could not be set up. From here on every
    // prompt is recorded in `prompts` and answered as the default button would.
    bool Open(std::string* error)
    {
        prompts.clear();
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        m_line = std::make_unique<ecattest::InProcessLine>(2);
        sim::EcatDriveModel model;
        const QString dir = testenv::BinDir() + QStringLiteral("/tessvane/");
        const QString db = dir + QStringLiteral("RoruZiza/Devices/KV620E_2.1.mdb");
        if (!model.Load(db.toStdString(), error))
            return false;
        for (int pos = 1; pos <= 2; ++pos)
            model.Seed(m_line->segment.Slave(pos), 21);
        hook = sim::EcatDriveHook::Attach(Slave());
        motion = sim::EcatMotion::Attach(Slave(), *hook);
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, "sim0 (simulated)"}});
        master = std::make_unique<tessvane::CECATMaster>(QStringLiteral("sim0 (simulated)"));
        if (!master->Open()) {
            *error = "the master found no slave";
            return false;
        }
        tessvane::CSysParam& sys = tessvane::GetSysParam();
        sys.Load(dir);
        if (!sys.m_pCurModule) {
            auto* global = tessvane::LoadGlobalModule(QStringLiteral("KV620E_2.1.mdb"), db, QString());
            if (!global) {
                *error = "the model database does not load";
                return false;
            }
            sys.m_pGlobalModuleAgent->AddModule(global);
            for (int pos = 1; pos <= 2; ++pos) {
                tessvane::CProjectModule* m = tessvane::CreateProjectModule(global, QString::number(pos));
                sys.m_pProjectModuleAgent->m_Modules.Add(m, m);
                if (pos == kSlave)
                    sys.m_pCurModule = m;
            }
        }
        sys.m_pLink = master.get();
        sys.m_nSlaveAddr = kSlave;
        sys.m_bDeviceInfoValid = 1;
        sys.m_nServoState = 1; // as the status poll would have it
        m_line->segment.Slave(1).ClearRequests();
        return true;
    }
    // True when the other slave heard nothing.
    bool Close()
    {
        tessvane::CSysParam& sys = tessvane::GetSysParam();
        sys.m_pLink = nullptr;
        sys.m_bDeviceInfoValid = 0;
        const bool quiet = m_line->segment.Slave(1).Requests().empty();
        if (master)
            master->CloseLink();
        master.reset();
        motion.reset();
        hook.reset();
        m_line.reset();
        ecat::SetSimulatedAdapters({});
        platform::SetPromptHandler({});
        return quiet;
    }

    sim::EcatSegment& Segment() { return m_line->segment; }
    sim::EcatSlave& Slave() { return m_line->segment.Slave(kSlave); }
    uint32_t Object(uint16_t reg)
    {
        const auto b = Slave().Object(tessvane::RegisterIndex(reg), tessvane::RegisterSubindex(reg));
        uint32_t v = 0;
        for (size_t i = 0; b && i < b->size(); ++i)
            v |= uint32_t((*b)[i]) << (8 * i);
        return v;
    }
    // The writes the slave took, as (register, value), in order.
    std::vector<std::pair<uint16_t, uint32_t>> Writes()
    {
        std::vector<std::pair<uint16_t, uint32_t>> out;
        for (const sim::EcatSlave::SdoRequest& r : Slave().Requests()) {
            if (r.upload)
                continue;
            uint32_t v = 0;
            for (size_t i = 0; i < r.data.size() && i < 4; ++i)
                v |= uint32_t(r.data[i]) << (8 * i);
            out.emplace_back(sim::EcatDriveHook::RegisterOf(r.index, r.subindex), v);
        }
        return out;
    }
    // The values written to `reg`, in order.
    std::vector<uint32_t> Writes(uint16_t reg)
    {
        std::vector<uint32_t> out;
        for (const auto& [r, v] : Writes())
            if (r == reg)
                out.push_back(v);
        return out;
    }

    QStringList prompts;
    std::shared_ptr<sim::EcatDriveHook> hook;
    std::shared_ptr<sim::EcatMotion> motion;
    std::unique_ptr<tessvane::CECATMaster> master;

private:
    std::unique_ptr<ecattest::InProcessLine> m_line;
};

} // namespace tvtest
