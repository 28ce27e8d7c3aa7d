// Tessvane's transfer workers against a slave of the in-process simulated
// segment: what is read and written in which order, the widening, the factory rule, the failure
// lines, the quit flag.
#include "params/tessvane/ParamTransfer.h"
#include "link/tessvane/SlaveLink.h"
#include "platform/LangText.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "tests/tessvane/TvSegment.h"

#include <gtest/gtest.h>

using namespace tessvane;

namespace {

struct RecordingSink : kovalin::ITransferSink
{
    void Progress(int position) override { progress.push_back(position); }
    void Line(const QString& text) override { lines << text; }
    std::vector<int> progress;
    QStringList lines;
};

class TvParamTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/english_US.ini");
        line = std::make_unique<ecattest::InProcessLine>(1);
        const QString path = tvtest::MakeFixtureDatabase(testenv::ScratchDir(QStringLiteral("tv_xfer")),
                                                         QStringLiteral("Test_2.1.mdb"));
        fixture = LoadGlobalModule(QStringLiteral("Test_2.1.mdb"), path, QString());
        ASSERT_TRUE(fixture);
        tvtest::AddModules(settings, fixture, {1});
        tvtest::SeedObjects(line->segment.Slave(1), *fixture, [](const CGlobalVariable&) { return 0xFFFF; });
        SetLinkSettings(&settings);
        ASSERT_TRUE(tvtest::LinkOnSegment(settings, 1));
        slave = std::make_unique<CSlaveLink>(settings.m_pLink, 1);
        line->segment.Slave(1).ClearRequests();
    }
    void TearDown() override
    {
        slave.reset();
        platform::SetLanguageTextFile(QString());
        SetLinkSettings(nullptr);
        ecat::SetSimulatedAdapters({});
    }
    CProjectModule& Module() { return *settings.m_pProjectModuleAgent->FindModule(QStringLiteral("1")); }
    CProjectVariable* Var(const char* code) { return Module().FindVariable(QString::fromLatin1(code)); }
    std::vector<CProjectVariable*> Vars(std::initializer_list<const char*> codes)
    {
        std::vector<CProjectVariable*> out;
        for (const char* c : codes)
            out.push_back(Var(c));
        return out;
    }
    // (upload, register, first data word) of every request, in order.
    std::vector<std::tuple<bool, int, int>> Requests()
    {
        std::vector<std::tuple<bool, int, int>> out;
        for (const auto& r : line->segment.Slave(1).Requests())
            out.emplace_back(r.upload, sim::EcatDriveHook::RegisterOf(r.index, r.subindex),
                             r.data.size() >= 2 ? r.data[0] | (r.data[1] << 8) : -1);
        return out;
    }
    void Abort(int reg)
    {
        line->segment.Slave(1).AbortObject(sim::EcatDriveModel::ObjectIndex(uint16_t(reg)),
                                           sim::EcatDriveModel::ObjectSubindex(uint16_t(reg)), 0x06020000);
    }

    CSysParam settings; // declared first: it goes last
    std::unique_ptr<ecattest::InProcessLine> line;
    CGlobalModule* fixture = nullptr;
    std::unique_ptr<CSlaveLink> slave;
    std::atomic<bool> quit{false};
};

} // namespace

TEST_F(TvParamTransfer, ReadWidensBySignAndLeavesFactoryParametersUncounted)
{
    RecordingSink sink;
    std::vector<VariableReadResult> results;
    // P0607 needs the factory password: neither read nor counted, so the bar ends at 3 of 4.
    const bool failed = RunVariableRead(Vars({"P0001", "P0B10", "P0934", "P0607"}), FALSE, FALSE, *slave,
                                        quit, sink, &results);
    EXPECT_FALSE(failed);
    EXPECT_EQ(sink.progress, (std::vector<int>{1, 2, 3}));
    for (const auto& [upload, reg, word] : Requests())
        EXPECT_TRUE(upload && reg != 1543);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(Var("P0001")->m_nRawValue, 0); // nothing stored on the worker
    ApplyReadResults(results, TRUE);
    EXPECT_EQ(Var("P0001")->m_nRawValue, -1);    // signed 16 bits
    EXPECT_EQ(Var("P0B10")->m_nRawValue, 65535); // unsigned
    EXPECT_EQ(Var("P0934")->m_nRawValue, 65535); // 32-bit object holding 0x0000FFFF
    EXPECT_EQ(Var("P0B10")->m_bRawValid, 1);
    ApplyReadResults({{Var("P0B10"), 255}}, FALSE);
    EXPECT_EQ(Var("P0B10")->GetValueText(), QStringLiteral("0xFF"));
    EXPECT_EQ(Var("P0B10")->m_nRawValue, 65535); // the current value only
}

TEST_F(TvParamTransfer, AFailedReadIsListedOnceAndTheRestStillRead)
{
    Abort(0x0B0A); // P0B10
    RecordingSink sink;
    std::vector<VariableReadResult> results;
    EXPECT_TRUE(
        RunVariableRead(Vars({"P0001", "P0B10", "P0917"}), TRUE, FALSE, *slave, quit, sink, &results));
    ASSERT_EQ(sink.lines.size(), 1);
    EXPECT_TRUE(sink.lines[0].contains(QStringLiteral("P0B10")));
    EXPECT_TRUE(sink.lines[0].contains(QStringLiteral("Hex")));
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(sink.progress, (std::vector<int>{1, 2, 3}));
}

TEST_F(TvParamTransfer, WriteSendsTheLow32BitsInListOrderAndListsAFailure)
{
    Var("P0917")->m_nRawValue = 12345;
    Var("P0001")->m_nRawValue = -2;
    Var("P0934")->m_nRawValue = 0x1'0000'0007; // only the low 32 bits go out
    Abort(0x0B0A);
    RecordingSink sink;
    EXPECT_TRUE(RunVariableWrite(Vars({"P0917", "P0B10", "P0001", "P0934"}), FALSE, *slave, quit, sink));
    std::vector<std::tuple<bool, int, int>> writes;
    for (const auto& r : Requests())
        if (!std::get<0>(r))
            writes.push_back(r);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), std::make_tuple(false, 0x0911, 12345));
    EXPECT_EQ(writes[writes.size() - 2], std::make_tuple(false, 0x0001, 0xFFFE));
    EXPECT_EQ(writes.back(), std::make_tuple(false, 2338, 7));
    ASSERT_EQ(sink.lines.size(), 1);
    EXPECT_TRUE(sink.lines[0].contains(QStringLiteral("P0B10")));
    EXPECT_EQ(sink.progress, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TvParamTransfer, TheQuitFlagStopsBeforeTheNextParameterWithoutFailure)
{
    quit = true;
    RecordingSink sink;
    Abort(0x0001);
    EXPECT_FALSE(RunVariableWrite(Vars({"P0001"}), FALSE, *slave, quit, sink));
    EXPECT_FALSE(RunVariableRead(Vars({"P0001"}), TRUE, FALSE, *slave, quit, sink, nullptr));
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(sink.progress.empty());
}
