#pragma once
// What the tests of Tessvane's motion, tuning and identification controllers share: one ready
// drive behind the drive-link fake's EtherCAT face (slave 1), its environment through CSlaveLink,
// a stepped clock for the workers, the posted messages and the prompts (answered in a script).
#include "motion/MotionFake.h"
#include "motion/tessvane/MotionKit.h"
#include "params/tessvane/ParamDatabase.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace tvtest {

using Write = testsupport::FakeDriveLink::Write;

class TvSlaveTest : public ::testing::Test
{
protected:
    TvSlaveTest()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            platform::PromptAnswer a;
            a.button = (r.style & MB_YESNO) == MB_YESNO ? answer : IDOK;
            return a;
        });
        drive.SeedReadyDrive();
        drive.MapOnWrite(true);
    }
    ~TvSlaveTest() override { platform::SetPromptHandler({}); }

    kovalin::MotionEnv Env()
    {
        kovalin::MotionEnv env = tessvane::SlaveMotionEnv(&line, settings, 1, nullptr, 0);
        env.sleep = [this](int ms, const std::atomic<bool>& quit) { clock.Sleep(ms, quit); };
        env.post = [this](UINT msg, WPARAM w, LPARAM l) { posts.Post(msg, w, l); };
        const auto linkUp = env.connected;
        env.connected = [this, linkUp] { return online.load() && linkUp(); };
        env.jogServoOn = &settings.m_bJogServoOn;
        env.accessCode = accessCode;
        env.servoState = [this] { return servoState.load(); };
        env.faultText = [this] { return faultText; };
        return env;
    }
    // Slave 1 described by the shipped model database, for the parameters read and written by code.
    bool LoadShippedModel()
    {
        const QString db = testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/Devices/KV620E_2.1.mdb");
        tessvane::CGlobalModule* global =
            tessvane::LoadGlobalModule(QStringLiteral("KV620E_2.1.mdb"), db, QString());
        if (!global)
            return false;
        settings.m_pGlobalModuleAgent->AddModule(global);
        tessvane::CProjectModule* m = tessvane::CreateProjectModule(global, QStringLiteral("1"));
        settings.m_pProjectModuleAgent->m_Modules.Add(m, m);
        return true;
    }
    // The landed writes without those of `reg` = `value` (a worker's keep-alive, say).
    std::vector<Write> WritesWithout(UINT reg, UINT value) const
    {
        std::vector<Write> log = drive.Log();
        log.erase(std::remove(log.begin(), log.end(), Write{reg, value}), log.end());
        return log;
    }
    std::vector<Write> WritesWithout(UINT reg) const
    {
        std::vector<Write> log = drive.Log();
        log.erase(std::remove_if(log.begin(), log.end(), [reg](const Write& w) { return w.first == reg; }),
                  log.end());
        return log;
    }

    testsupport::FakeDriveLink drive;
    testsupport::FakeSlaveLine line{{&drive}};
    tessvane::CSysParam settings;
    motiontest::StepClock clock;
    motiontest::Posts posts;
    std::atomic<bool> online{true};
    std::atomic<int> servoState{1};
    QString faultText;
    QString accessCode = QStringLiteral("1234");
    std::vector<QString> prompts;
    int answer = IDYES;
};

} // namespace tvtest
