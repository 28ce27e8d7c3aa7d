// The multi-slave transfer job against slaves of the in-process simulated segment: what it reads
// and writes in which order, the progress, the failures, a link that closes under it and a job
// destroyed while it runs.
#include "params/tessvane/SlaveTransferJob.h"
#include "params/tessvane/SysParam.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "tests/tessvane/TvSegment.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace tessvane;

namespace {

// The master with a hook after each by-code read (on the worker's thread).
class HookedMaster : public CECATMaster
{
public:
    using CECATMaster::CECATMaster;
    // Does the real read first and then tells the test, so a hook that closes the link or blocks
    // acts between two parameters. The result is passed on unchanged.
    BOOL ReadParamByCode(BYTE slave, const QString& code, double* value, int retries) override
    {
        const BOOL ok = CECATMaster::ReadParamByCode(slave, code, value, retries);
        // Failed reads count too. The first read is number 1, and the hooks below choose their
        // moment by this number.
        const int n = ++reads;
        if (afterRead)
            afterRead(n);
        return ok;
    }
    // Called on the worker's thread and not locked, so it has to be set before the job starts.
    std::function<void(int)> afterRead;
    // Atomic because the worker counts while the test's thread may read.
    std::atomic<int> reads{0};
};

// Waits as the headless view does and keeps what the worker reported.
class RecordingView : public CWaitingTransferView
{
public:
    void OnSlaveStarted(int slave, bool upload) override
    {
        const std::lock_guard lock(m);
        slaves.emplace_back(slave, upload);
    }
    void OnProgress(int percent) override
    {
        const std::lock_guard lock(m);
        progress.push_back(percent);
    }
    void ShowFailed(const std::vector<const CRWDataItem*>& items) override
    {
        // Just the number is kept, so no pointer to an item outlives the call.
        shownFailed = int(items.size());
    }
    // Guards slaves and progress, which the worker's reports fill.
    std::mutex m;
    std::vector<std::pair<int, bool>> slaves;
    std::vector<int> progress;
    int shownFailed = 0;
};

class SlaveTransferJob : public ::testing::Test
{
protected:
    // Builds the line, the two databases, the modules and the open link. A failed ASSERT in here
    // keeps the test body from running on half of it.
    void SetUp() override
    {
        std::string error;
        line = std::make_unique<ecattest::InProcessLine>(3);
        const QString path = tvtest::MakeFixtureDatabase(testenv::ScratchDir(QStringLiteral("tv_job")),
                                                         QStringLiteral("Test_2.1.mdb"));
        fixture = LoadGlobalModule(QStringLiteral("Test_2.1.mdb"), path, QString());
        // A second model on purpose: some of its parameters are scaled differently or absent,
        // which the upload test relies on.
        shipped = LoadGlobalModule(QStringLiteral("KV620E_2.1.mdb"), tvtest::ShippedModel(), QString());
        ASSERT_TRUE(fixture && shipped);
        tvtest::AddModules(settings, fixture, {1, 2, 4}); // no slave 4 on the line
        tvtest::AddModules(settings, shipped, {3});
        // Adding the position gives slaves 1 and 2 different values for the same parameter, so a
        // value stored from the wrong slave is noticed.
        for (int pos : {1, 2})
            tvtest::SeedObjects(line->segment.Slave(pos), *fixture,
                                [pos](const CGlobalVariable& v) { return v.m_nDefault + pos; });
        tvtest::SeedObjects(line->segment.Slave(3), *shipped,
                            [](const CGlobalVariable& v) { return v.m_nDefault; });
        // Registers the address of a member of this fixture, so TearDown has to take it back
        // before the fixture goes.
        SetLinkSettings(&settings);
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, "sim0 (simulated)"}});
        // Named by the description that was registered on the line above, which is how the link
        // finds its adapter.
        master = new HookedMaster(QStringLiteral("sim0 (simulated)"));
        settings.SetLink(master);
        ASSERT_TRUE(master->Open());
        // Opening the link sends requests as well. They are dropped so that the lists hold just
        // what the job sends.
        for (int pos = 1; pos <= 3; ++pos)
            line->segment.Slave(pos).ClearRequests();
    }
    void TearDown() override
    {
        SetLinkSettings(nullptr);
        ecat::SetSimulatedAdapters({});
    }
    // There are modules for slaves 1 to 4. Any other number has none, and the dereference needs
    // one.
    CProjectModule& Module(int slave)
    {
        return *settings.m_pProjectModuleAgent->FindModule(QString::number(slave));
    }
    // Picks variables by code and keeps their order, which becomes the order of the transfer. The
    // slave here says whose variables they are and may differ from the one given to AddSlave.
    std::list<CProjectVariable*> Vars(int slave, std::initializer_list<const char*> codes)
    {
        std::list<CProjectVariable*> out;
        for (const char* c : codes)
            out.push_back(Module(slave).FindVariable(QString::fromLatin1(c)));
        return out;
    }
    // (register, value) of the downloads a slave received, in order.
    std::vector<std::pair<int, int>> Writes(int pos)
    {
        std::vector<std::pair<int, int>> out;
        // Reads are left out, and so are writes shorter than two bytes. The value is put together
        // low byte first, so FE FF gives 0xFFFE.
        for (const auto& r : line->segment.Slave(pos).Requests())
            if (!r.upload && r.data.size() >= 2)
                out.emplace_back(sim::EcatDriveHook::RegisterOf(r.index, r.subindex),
                                 r.data[0] | (r.data[1] << 8));
        return out;
    }

    CSysParam settings; // declared first: it goes last
    std::unique_ptr<ecattest::InProcessLine> line;
    CGlobalModule* fixture = nullptr;
    CGlobalModule* shipped = nullptr;
    HookedMaster* master = nullptr; // the settings own it
};

} // namespace

TEST_F(SlaveTransferJob, NoSlavesEndsAtOnce)
{
    // The job owns the view. The plain pointer is kept for the checks and is good for as long as
    // the job lives.
    auto* view = new RecordingView;
    CSlaveTransferJob job(settings, std::unique_ptr<ISlaveTransferView>(view));
    job.Run(CSlaveTransferJob::kUpload);
    EXPECT_TRUE(job.Failed().empty());
    EXPECT_TRUE(view->slaves.empty());
    EXPECT_EQ(view->shownFailed, 0);
}

TEST_F(SlaveTransferJob, UploadStoresWhatEachSlaveHoldsByTheVariablesOwnDefinition)
{
    auto* view = new RecordingView;
    CSlaveTransferJob job(settings, std::unique_ptr<ISlaveTransferView>(view));
    job.AddSlave(1, Vars(1, {"P0001", "P0917", "P0B10", "P0934"}));
    // The refusal shows further down, where no slave -1 is among those started and no failure is
    // listed for it.
    job.AddSlave(-1, Vars(2, {"P0001"})); // refused
    // Slave 3's own database scales P0917 by one decimal, the fixture's by two; it has no P0B10.
    job.AddSlave(3, Vars(1, {"P0917", "P0B10"}));
    // Slave 3 is read by its own database but stored into slave 1's variables, so two definitions
    // of one code meet. The next line makes sure that they really differ.
    const CGlobalVariable* angle = shipped->FindVariable(QStringLiteral("P0917"));
    ASSERT_TRUE(angle && angle->m_nDecimalPlaces == 1);
    line->segment.Slave(3).SetObject16(sim::EcatDriveModel::ObjectIndex(uint16_t(angle->m_nAddress)),
                                       sim::EcatDriveModel::ObjectSubindex(uint16_t(angle->m_nAddress)),
                                       1234);
    // A value the drive does not hold: if P0B10 were never stored, 99 would still be there at the
    // end.
    Module(1).FindVariable(QStringLiteral("P0B10"))->m_nRawValue = 99;
    job.Run(CSlaveTransferJob::kUpload);
    EXPECT_EQ(Module(1).FindVariable(QStringLiteral("P0001"))->m_nRawValue,
              fixture->FindVariable(QStringLiteral("P0001"))->m_nDefault + 1);
    // Slave 3's read lands last: 123.4 by its definition, 12340 by the fixture's.
    EXPECT_EQ(Module(1).FindVariable(QStringLiteral("P0917"))->m_nRawValue, 12340);
    EXPECT_EQ(Module(1).FindVariable(QStringLiteral("P0B10"))->m_nRawValue, 1); // slave 1's, not slave 3's
    ASSERT_EQ(job.Failed().size(), 1u);
    EXPECT_EQ(job.Failed()[0]->m_nSlave, 3);
    EXPECT_EQ(job.Failed()[0]->m_strCode, QStringLiteral("P0B10"));
    // The address follows the code, with the last two digits read as decimal: 0B and 10 give
    // 0x0B0A, just as P0917 gives 0x0911.
    EXPECT_EQ(job.Failed()[0]->m_nAddress, 0x0B0A);
    EXPECT_EQ(job.Failed()[0]->m_strResult, QStringLiteral("Fail"));
    EXPECT_EQ(view->shownFailed, 1);
    EXPECT_EQ(view->slaves, (std::vector<std::pair<int, bool>>{{1, true}, {3, true}}));
    // Reported before each parameter and counted anew for each slave: four parameters give 0, 25,
    // 50, 75 and two give 0, 50. 100 is not reported.
    EXPECT_EQ(view->progress, (std::vector<int>{0, 25, 50, 75, 0, 50}));
    EXPECT_TRUE(Writes(1).empty());
}

TEST_F(SlaveTransferJob, DownloadWritesSlaveBySlaveInOrder)
{
    CSlaveTransferJob job(settings);
    // Slave 2 is added before slave 1 and P0917 before P0001, so an order by number would differ
    // from the order asked for.
    for (int slave : {2, 1}) {
        Module(slave).FindVariable(QStringLiteral("P0001"))->m_nRawValue = -slave;
        Module(slave).FindVariable(QStringLiteral("P0917"))->m_nRawValue = 100 * slave;
        job.AddSlave(slave, Vars(slave, {"P0917", "P0001"}));
    }
    job.Run(CSlaveTransferJob::kDownload);
    EXPECT_TRUE(job.Failed().empty());
    // The raw value goes out as 16 bits, so -2 arrives as 0xFFFE and -1 at slave 1 as 0xFFFF. 200
    // is sent unscaled.
    EXPECT_EQ(Writes(2), (std::vector<std::pair<int, int>>{{0x0911, 200}, {0x0001, 0xFFFE}}));
    EXPECT_EQ(Writes(1), (std::vector<std::pair<int, int>>{{0x0911, 100}, {0x0001, 0xFFFF}}));
}

TEST_F(SlaveTransferJob, ASlaveOffTheLineFailsEveryParameter)
{
    CSlaveTransferJob job(settings);
    job.AddSlave(4, Vars(4, {"P0001", "P0917", "P0B10"}));
    job.AddSlave(1, Vars(1, {"P0001"}));
    job.Run(CSlaveTransferJob::kUpload);
    ASSERT_EQ(job.Failed().size(), 3u);
    for (const CRWDataItem* item : job.Failed())
        EXPECT_EQ(item->m_nSlave, 4);
    // Three failed reads for slave 4 and one for slave 1. A slave that does not answer neither
    // cuts its own list short nor stops the next slave.
    EXPECT_EQ(master->reads.load(), 4); // slave 1 still read
}

TEST_F(SlaveTransferJob, ALinkThatClosesEndsTheSlaveAndSkipsTheRestUnlisted)
{
    // Closes the link on the worker's thread right after the second read, so the job meets the
    // closed link at its third parameter.
    master->afterRead = [this](int n) {
        if (n == 2)
            master->CloseLink();
    };
    CSlaveTransferJob job(settings);
    job.AddSlave(1, Vars(1, {"P0001", "P0917", "P0B10", "P0934"}));
    job.AddSlave(2, Vars(2, {"P0001", "P0917"}));
    job.Run(CSlaveTransferJob::kUpload);
    // P0B10 is tried on the closed link and listed. P0934 and both parameters of slave 2 are not
    // tried, which gives three reads and one failure.
    ASSERT_EQ(job.Failed().size(), 1u);
    EXPECT_EQ(job.Failed()[0]->m_strCode, QStringLiteral("P0B10"));
    EXPECT_EQ(master->reads.load(), 3);
    ASSERT_TRUE(master->Reconnect());
}

TEST_F(SlaveTransferJob, DestroyingARunningJobStopsAtTheNextParameterAndWaits)
{
    // The worker signals entered from inside its first read and then stays there until the test
    // gives release.
    std::promise<void> entered, release;
    // A shared_future because std::function needs captures that can be copied, and a plain future
    // cannot be.
    std::shared_future<void> released = release.get_future().share();
    master->afterRead = [&entered, released](int n) {
        // Limited to the first read, since setting a promise a second time throws.
        if (n == 1) {
            entered.set_value();
            released.wait();
        }
    };
    auto* job = new CSlaveTransferJob(settings);
    job->AddSlave(1, Vars(1, {"P0001", "P0917", "P0B10"}));
    job->Start(CSlaveTransferJob::kUpload);
    // From here on the worker is known to be inside the first read, so the delete below meets a
    // running job.
    entered.get_future().wait();
    // Deleted on a thread of its own: the destructor waits for the worker, and the worker waits
    // for this thread to release it.
    std::thread destroyer([job] { delete job; });
    while (!job->IsStopping()) // the destructor asked the worker to stop and waits for it
        std::this_thread::yield();
    // Released after the stop request is in place, so the worker finds it before it can begin the
    // second parameter.
    release.set_value();
    destroyer.join();
    // The read under way is finished, while P0917 and P0B10 are no longer started.
    EXPECT_EQ(master->reads.load(), 1);
}
