#pragma once
// The scope window tests' drive: one slave of the in-process segment seeded from the sample
// drive's parameter database with the simulated scope capture behind it, Tessvane's settings over
// a link to it with the database's module selected, a program folder of the test's own, and the
// prompts recorded (answered by `answer` when set).
#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/ParamDatabase.h"
#include "params/tessvane/SysParam.h"
#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "scope/tessvane/ScopeState.h"
#include "sim/drive/ScopeCapture.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

namespace tvscopetest {

struct ScopeWindowLine
{
    std::unique_ptr<ecattest::InProcessLine> line;
    std::unique_ptr<tessvane::CSysParam> settings;
    std::unique_ptr<tessvane::CGlobalModule> global;
    std::unique_ptr<tessvane::CProjectModule> module;
    std::shared_ptr<sim::EcatDriveHook> hook;
    std::shared_ptr<sim::ScopeCapture> capture;
    QString dir;
    QStringList prompts;
    std::function<platform::PromptAnswer(const platform::PromptRequest&)> answer;

    sim::EcatSlave& Slave() { return line->segment.Slave(1); }
    void SetRegister(UINT reg, uint16_t value)
    {
        Slave().SetObject16(uint16_t(0x2000 + (reg >> 8)), uint8_t((reg & 0xFF) + 1), value);
    }

    // Once per test program; false when the database or the link is missing.
    bool Start()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.append(r.text);
            return answer ? answer(r) : platform::DefaultAnswer(r);
        });
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/english_US.ini");
        tessvane::SetLanguageId(tessvane::LANG_ID_ENGLISH_US);
        const QString db = testenv::BinDir() + "/tessvane/RoruZiza/Devices/KV620E_2.1.mdb";
        line = std::make_unique<ecattest::InProcessLine>(1);
        sim::EcatDriveModel model;
        std::string error;
        if (!model.Load(db.toStdString(), &error))
            return false;
        model.Seed(Slave(), 21);
        hook = sim::EcatDriveHook::Attach(Slave());
        capture = sim::AttachScopeCapture(Slave(), *hook, 4096);
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, "sim0 (simulated)"}});
        settings = std::make_unique<tessvane::CSysParam>();
        auto* master = new tessvane::CECATMaster(QStringLiteral("sim0 (simulated)"));
        if (!master->Open())
            return false;
        settings->SetLink(master);
        settings->m_nSlaveAddr = 1;
        settings->m_bDeviceInfoValid = 1;
        global.reset(tessvane::LoadGlobalModule(QStringLiteral("KV620E"), db));
        if (!global)
            return false;
        module.reset(tessvane::CreateProjectModule(global.get(), QStringLiteral("1")));
        settings->m_pCurModule = module.get();
        return true;
    }
    void Stop()
    {
        settings.reset();
        line.reset();
        ecat::SetSimulatedAdapters({});
        platform::SetLanguageTextFile(QString());
        platform::SetPromptHandler({});
        tessvane::SetLanguageId(tessvane::LANG_ID_CHINESE_SIMPLIFIED);
        tessvane::SetExeDirectory(QString());
    }
    // Before each test: a fresh program folder with the English monitored words, `scopeIni` and
    // the saved masks of an earlier run; the scope's program-wide state and the drive's log reset.
    bool Prepare(const char* tag, const QByteArray& scopeIni, const QByteArray& masks)
    {
        dir = testenv::ScratchDir(tag) + "/";
        QDir(dir).removeRecursively();
        QDir().mkpath(dir + "config");
        QDir().mkpath(dir + "RoruZiza");
        QFile::copy(testenv::BinDir() + "/tessvane/config/ChBit_E.txt", dir + "config/ChBit_E.txt");
        QFile f(dir + "config/scope.ini");
        QFile m(dir + "RoruZiza/channelBit.dat");
        if (!f.open(QIODevice::WriteOnly) || f.write(scopeIni) != scopeIni.size() ||
            !m.open(QIODevice::WriteOnly) || m.write(masks) != masks.size())
            return false;
        f.close();
        m.close();
        tessvane::SetExeDirectory(dir);
        tessvane::GetScopeProgramState() = tessvane::ScopeProgramState{};
        capture->ClearFailures();
        capture->SetStateScript({{1, std::chrono::milliseconds(20)}});
        Slave().ClearRequests();
        prompts.clear();
        answer = nullptr;
        settings->m_bDeviceInfoValid = 1;
        if (!settings->m_pLink->IsLinkOpen())
            return settings->m_pLink->Reconnect() != FALSE;
        return true;
    }
};

} // namespace tvscopetest
