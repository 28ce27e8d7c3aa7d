// Tessvane's EtherCAT drive link against the in-process simulated segment and its request log.
#include "link/tessvane/ECATMaster.h"
#include "link/ethercat/Master.h"
#include "params/tessvane/ParamDatabase.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace tessvane;
using Clock = std::chrono::steady_clock;

namespace {
// The link is opened by this description, which has to match the listed one exactly; the adapter's
// name is then looked up from it.
const QString kDesc = QStringLiteral("sim0 (simulated)");

// Builds a parameter definition whose name equals its code. Width is in bits, a sign of 1 means
// signed, and the decimals scale the raw register value: raw -25 with one decimal reads as -2.5.
// An input of 1 goes with a choice list.
CGlobalVariable* Def(const char* code, int address, int width, int sign, int decimals, int input = 0)
{
    auto* v = new CGlobalVariable;
    v->m_strCode = QString::fromLatin1(code);
    v->m_strName = v->m_strCode;
    v->m_nAddress = address;
    v->m_nWidth = width;
    v->m_nSign = sign;
    v->m_nDecimalPlaces = decimals;
    v->m_nInput = input;
    return v;
}

// Uses the steady clock, so a change of the system time cannot upset the lower bounds checked with
// it.
long long MsSince(Clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// Three slaves; slaves 1 and 2 share database "A", slave 3 has "B" with other definitions of P0901.
struct Line : ::testing::Test
{
    Line() : line(3)
    {
        // Listed before any test opens a link, because Open finds the adapter through this list.
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
        auto* a = new CGlobalModule;
        a->m_strName = QStringLiteral("A_2.1.mdb");
        a->m_Variables.Add(QStringLiteral("P0901"), Def("P0901", 0x0901, 16, 1, 1));
        a->m_Variables.Add(QStringLiteral("P0902"), Def("P0902", 0x0902, 16, 0, 1));
        a->m_Variables.Add(QStringLiteral("P0903"), Def("P0903", 0x0903, 32, 1, 2));
        // P0904 sits at register 0x0904, which is object 0x2009 subindex 0x05 and seeded with 1
        // below, so its text reads "on".
        CGlobalVariable* list = Def("P0904", 0x0904, 16, 0, 0, 1);
        for (auto [value, text] : {std::pair{0, "off"}, std::pair{1, "on"}}) {
            auto* item = new CVariableItem;
            item->m_nValue = value;
            item->m_strText = QString::fromLatin1(text);
            list->m_SelectList.Add(item, item);
        }
        a->m_Variables.Add(QStringLiteral("P0904"), list);
        auto* b = new CGlobalModule;
        b->m_strName = QStringLiteral("B_3.0.mdb");
        // The same code P0901 as in "A", but at another address and with another width, sign and
        // scale. A lookup in the wrong slave's database therefore gives a visibly wrong value.
        b->m_Variables.Add(QStringLiteral("P0901"), Def("P0901", 0x0A10, 32, 0, 3));
        settings.m_pGlobalModuleAgent->AddModule(a);
        settings.m_pGlobalModuleAgent->AddModule(b);
        // Each project module is named by its slave's position as text, which ties a slave address
        // to its definitions. The current module stays "1" throughout, so by-code access to slaves
        // 2 and 3 shows that the address decides and not the current module.
        for (int pos = 1; pos <= 3; ++pos) {
            CProjectModule* m = CreateProjectModule(pos == 3 ? b : a, QString::number(pos));
            settings.m_pProjectModuleAgent->m_Modules.Add(m, m);
        }
        settings.m_pCurModule = settings.m_pProjectModuleAgent->FindModule(QStringLiteral("1"));
        SetLinkSettings(&settings);

        // Objects follow from registers: index 0x2000 plus the high byte, subindex the low byte
        // plus 1. The all-ones values are chosen because they read differently by sign: 0xFFFF is
        // -1 or 65535.
        for (int pos = 1; pos <= 3; ++pos) {
            sim::EcatSlave& s = line.segment.Slave(pos);
            // Slave 2 gets a value of its own in register 0x0200, so a read that reaches the wrong
            // slave shows.
            s.SetObject16(0x2002, 0x01, uint16_t(pos == 2 ? 3012 : 21));
            s.SetObject16(0x2030, 0x45, 0);
            s.SetObject16(0x2012, 0x00, 0x1200);
            s.SetObject16(0x2009, 0x02, 0xFFFF);
            s.SetObject16(0x2009, 0x03, 0xFFFF);
            s.SetObject32(0x2009, 0x04, 0xFFFFFFFE);
            s.SetObject16(0x2009, 0x05, 1);
            s.SetObject32(0x200A, 0x11, 1234567);
        }
    }
    // The link is deleted first, while the settings and the segment it works on still exist.
    // Deleting is harmless when a test never opened it, as the pointer is then null.
    ~Line() override
    {
        delete master;
        SetLinkSettings(nullptr);
        ecat::SetSimulatedAdapters({});
    }
    // Kept out of the constructor so that a test can first change the slaves that the start-up
    // will meet, and because ASSERT_TRUE needs a function returning void.
    void OpenMaster()
    {
        master = new CECATMaster(kDesc);
        ASSERT_TRUE(master->Open());
    }
    // Counts the object requests logged by the slave at this position, counted from 1. Tests
    // compare it before and after a call to show whether the call reached the slave.
    size_t Requests(int pos) { return line.segment.Slave(pos).Requests().size(); }

    // Declared first and so destroyed last, after the settings.
    ecattest::InProcessLine line;
    CSysParam settings;
    CECATMaster* master = nullptr;
};
} // namespace

TEST_F(Line, AdaptersAndOpen)
{
    QStringList descs;
    ListAdapterDescriptions(descs);
    EXPECT_TRUE(descs.contains(kDesc));
    EXPECT_FALSE(descs.contains(QStringLiteral("lo")));
    EXPECT_EQ(FindAdapterName(kDesc), QString::fromLatin1(ecattest::kSimAdapter));
    // The description is compared with case; a mismatch gives an empty name.
    EXPECT_EQ(FindAdapterName(QStringLiteral("SIM0 (simulated)")), QString());
    CECATMaster wrong(QStringLiteral("no such adapter"));
    EXPECT_FALSE(wrong.Open());
    EXPECT_FALSE(wrong.IsLinkOpen());
    OpenMaster();
    EXPECT_TRUE(master->IsLinkOpen());
    EXPECT_EQ(master->AdapterName(), QString::fromLatin1(ecattest::kSimAdapter));
    std::vector<std::pair<int, int>> slaves;
    // The result 1 means success and is not a count, as three slaves are found. Each pair is the
    // position and the value of register 0x0200.
    EXPECT_EQ(master->ScanSlaves(slaves), 1);
    EXPECT_EQ(slaves, (std::vector<std::pair<int, int>>{{1, 21}, {2, 3012}, {3, 21}}));
}

// Our own drive whose EEPROM cannot be read on start-up is not taken for a foreign device: the
// link opens, the slave keeps its position, and the scan marks it with why it failed.
// Whether the link is open is answered while another thread holds the link for its transfers.
TEST_F(Line, OpenIsAnsweredWhileAnotherThreadHoldsTheLink)
{
    OpenMaster();
    // -1 stands for no answer yet, so a wrong "closed" (0) can be told from a call that is still
    // waiting.
    std::atomic<int> answer{-1};
    std::thread asker;
    {
        // The question comes from a second thread, as a lock that its holder may take again would
        // hide the wait. The thread is declared outside this block and joined after it: if the
        // answer did need the lock, joining in here would hang the test instead of failing it.
        std::lock_guard held(master->Lock());
        asker = std::thread([&] { answer = master->IsLinkOpen() ? 1 : 0; });
        // A bound for a broken build only: the answer takes no drive exchange.
        for (int i = 0; i < 10000 && answer.load() < 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(answer.load(), 1);
    }
    asker.join();
}

TEST_F(Line, ASlaveThatCannotBeConfiguredKeepsItsPlaceInTheScan)
{
    // Far more busy polls than a start-up waits for, so the EEPROM read of this one slave never
    // completes.
    line.segment.Slave(2).SetEepromBusyPolls(1 << 30);
    OpenMaster();
    EXPECT_EQ(ecat::ec_slavecount, 3);
    std::vector<std::pair<int, int>> slaves;
    ASSERT_EQ(master->ScanSlaves(slaves), 1);
    // The failure mark takes the place of the version, and slave 3 keeps position 3 instead of
    // moving up.
    EXPECT_EQ(slaves,
              (std::vector<std::pair<int, int>>{{1, 21}, {2, CECATMaster::kScanConfigFailed}, {3, 21}}));
    EXPECT_EQ(master->ConfigFailure(2), QStringLiteral("EEPROM word 0x0008 not read"));
    EXPECT_EQ(master->ConfigFailure(1), QString());
    UINT v = 0;
    // Three attempts are allowed, yet the slave logs no request at all: a slave that was not
    // configured is refused before any transfer.
    EXPECT_FALSE(master->ReadReg16(2, 0x0200, &v, 3));
    EXPECT_EQ(Requests(2), 0u);
}

TEST_F(Line, RegistersMapOntoCoEObjects)
{
    OpenMaster();
    UINT v = 0;
    ASSERT_TRUE(master->ReadReg16(2, 0x0200, &v, 1));
    EXPECT_EQ(v, 3012u);
    // The value is not checked here; this read is for the log, where 0x3044 must appear as object
    // 0x2030 subindex 0x45.
    ASSERT_TRUE(master->ReadReg16(2, 0x3044, &v, 1));
    // The edge of the mapping: low byte 0xFF plus 1 wraps within eight bits to subindex 0, while
    // the index stays 0x2012 and does not carry over.
    ASSERT_TRUE(master->ReadReg16(2, 0x12FF, &v, 1));
    EXPECT_EQ(v, 0x1200u);
    // The value is wider than the register, so only 0x2345 goes out, as the log shows further
    // down.
    EXPECT_TRUE(master->WriteReg16(2, 0x0200, 0x12345, 5));
    EXPECT_TRUE(master->WriteReg32(2, 0x0A10, 0xA1B2C3D4, TRUE, 5));
    ASSERT_TRUE(master->ReadReg32(2, 0x0A10, &v, FALSE, 5));
    EXPECT_EQ(v, 0xA1B2C3D4u);
    const auto log = line.segment.Slave(2).Requests();
    // Six calls, six requests: the attempt counts of 5 are upper limits, and the first success
    // ends the call.
    ASSERT_EQ(log.size(), 6u);
    const std::pair<int, int> objects[] = {{0x2002, 0x01}, {0x2030, 0x45}, {0x2012, 0x00},
                                           {0x2002, 0x01}, {0x200A, 0x11}, {0x200A, 0x11}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(log[i].index, objects[i].first) << i;
        EXPECT_EQ(log[i].subindex, objects[i].second) << i;
    }
    EXPECT_EQ(log[3].data, (std::vector<uint8_t>{0x45, 0x23})); // low 16 bits, little-endian
    EXPECT_EQ(log[4].data, (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1}));
}

TEST_F(Line, AttemptCountsAndRefusalsWithoutTraffic)
{
    OpenMaster();
    // A marker value: a call refused before any transfer must leave the caller's variable alone.
    UINT v = 77;
    EXPECT_FALSE(master->ReadReg16(1, 0x0200, &v, 0));
    EXPECT_EQ(Requests(1), 0u);
    // The line has three slaves at positions 1 to 3, so these are the nearest positions outside it
    // on either side.
    for (BYTE bad : {BYTE(0), BYTE(4)}) {
        EXPECT_FALSE(master->ReadReg16(bad, 0x0200, &v, 3));
        EXPECT_FALSE(master->ReadReg32(bad, 0x0200, &v, FALSE, 3));
        EXPECT_FALSE(master->WriteReg16(bad, 0x0200, 1, 3));
        EXPECT_FALSE(master->WriteReg32(bad, 0x0200, 1, FALSE, 3));
    }
    EXPECT_EQ(v, 77u);
    BYTE block[128];
    int len = 0;
    const WORD words[1] = {1};
    // Counts every frame on the segment, not only one slave's object requests, so it is the
    // stricter proof that nothing was sent.
    const int frames = line.segment.FramesReceived();
    // The block calls do no transfer on this link. Reading and writing words report failure, while
    // writing bytes reports success, and none of them sends a frame or sets an error code.
    EXPECT_FALSE(master->ReadRegisters(1, 0x0100, 2, block, &len));
    EXPECT_FALSE(master->WriteRegisters(1, 0x0100, words, 1));
    EXPECT_TRUE(master->WriteRegisterBytes(1, 0x0100, 2, block));
    EXPECT_EQ(master->GetLastLinkError(), 0);
    EXPECT_FALSE(master->IsContinuousUpload());
    EXPECT_EQ(line.segment.FramesReceived(), frames);

    // A silent slave: exactly the asked attempts for 16 bits, one transfer for the others.
    line.segment.Slave(1).SetSilentMailbox(true);
    const auto t0 = Clock::now();
    EXPECT_FALSE(master->ReadReg16(1, 0x0200, &v, 3));
    // Each unanswered attempt takes at least 700 ms, so three take 2100 ms or more.
    EXPECT_GE(MsSince(t0), 3 * 700);
    EXPECT_EQ(Requests(1), 3u);
    v = 77;
    // Asked for 5 attempts but makes one. With the write after it the slave's log goes from 3 to 5
    // requests.
    EXPECT_FALSE(master->ReadReg32(1, 0x0200, &v, FALSE, 5));
    EXPECT_EQ(v, 0u) << "a failed 32-bit read leaves 0";
    EXPECT_FALSE(master->WriteReg16(1, 0x0200, 1, 5));
    EXPECT_EQ(Requests(1), 5u);
}

TEST_F(Line, ScopeBlocksAreObjectsOfTheirIndex)
{
    // Slave 2 holds blocks 0 and 63 of a pass; block 5 is short; slave 3 has no capture objects.
    std::vector<uint8_t> first(128), last(128), shortBlock(100, 0x55);
    // One block counts up from 0 and the other down from 255, so swapped, shifted or repeated data
    // cannot compare equal.
    for (int i = 0; i < 128; ++i) {
        first[size_t(i)] = uint8_t(i);
        last[size_t(i)] = uint8_t(255 - i);
    }
    sim::EcatSlave& s = line.segment.Slave(2);
    // Block n is object 0x5000 + n, subindex 1: block 63 is 0x503F. All three are set before the
    // link opens.
    s.SetObject(0x5000, 1, first);
    s.SetObject(0x503F, 1, last);
    s.SetObject(0x5005, 1, shortBlock);
    OpenMaster();

    BYTE block[128];
    ASSERT_TRUE(master->ReadScopeBlock(2, 0, block));
    EXPECT_EQ(std::vector<uint8_t>(block, block + 128), first);
    ASSERT_TRUE(master->ReadScopeBlock(2, 63, block));
    EXPECT_EQ(std::vector<uint8_t>(block, block + 128), last);
    // One upload each, of subindex 1.
    const auto log = s.Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].upload);
    EXPECT_EQ(log[1].index, 0x503F);
    EXPECT_EQ(log[1].subindex, 1);

    // Failures leave the buffer as it was; the link keeps no error code.
    std::memset(block, 0xEE, sizeof block);
    const std::vector<uint8_t> untouched(128, 0xEE);
    EXPECT_FALSE(master->ReadScopeBlock(2, 5, block)) << "a short block";
    EXPECT_FALSE(master->ReadScopeBlock(3, 0, block)) << "no capture object";
    // The abort code for an object that does not exist, sent by slave 3. It is checked before the
    // next transfer can replace it.
    EXPECT_EQ(ecat::LastSdoAbort(), 0x06020000u);
    s.AbortObject(0x503F, 1, 0x08000020);
    EXPECT_FALSE(master->ReadScopeBlock(2, 63, block)) << "an aborted block";
    // Checked once after all three failures, so none of them may have written even part of a
    // block.
    EXPECT_EQ(std::vector<uint8_t>(block, block + 128), untouched);
    EXPECT_EQ(master->GetLastLinkError(), 0);

    // Refused without traffic: a slave position outside the line, a block index past the objects.
    const int frames = line.segment.FramesReceived();
    EXPECT_FALSE(master->ReadScopeBlock(0, 0, block));
    EXPECT_FALSE(master->ReadScopeBlock(4, 0, block));
    // 0x5000 + 0x1000 would be 0x6000, beyond the range of the capture objects.
    EXPECT_FALSE(master->ReadScopeBlock(2, 0x1000, block));
    EXPECT_EQ(line.segment.FramesReceived(), frames);
}

TEST_F(Line, SharedContextCloseAndReconnect)
{
    OpenMaster();
    UINT v = 0;
    master->CloseLink();
    EXPECT_FALSE(master->IsLinkOpen());
    // Closing empties the slave list shared by every link object, not just the state of this one.
    EXPECT_EQ(ecat::ec_slavecount, 0);
    EXPECT_FALSE(master->ReadReg16(1, 0x0200, &v, 1));
    EXPECT_TRUE(master->Reconnect());
    EXPECT_TRUE(master->ReadReg16(1, 0x0200, &v, 1));

    {
        // A second link on the same adapter takes over the shared context while the first still
        // counts as open.
        CECATMaster second(kDesc);
        ASSERT_TRUE(second.Open());
        EXPECT_TRUE(second.ReadReg16(2, 0x0200, &v, 1));
    } // its destructor closes the shared context
    // IsLinkOpen tells about this object's own opening and stays true, although the context under
    // it was closed by the other one. Only a transfer shows the difference, and Reconnect brings
    // it back.
    EXPECT_TRUE(master->IsLinkOpen());
    EXPECT_FALSE(master->ReadReg16(1, 0x0200, &v, 1));
    EXPECT_TRUE(master->Reconnect());
    EXPECT_TRUE(master->ReadReg16(1, 0x0200, &v, 1));
    EXPECT_EQ(v, 21u);
}

TEST_F(Line, ParametersByCodeUseTheAddressedSlavesDefinitions)
{
    OpenMaster();
    double value = 0;
    // Raw 0xFFFF is -1 as a signed 16-bit value, and one decimal makes it -0.1. The unsigned P0902
    // holds the same bits and gives 65535 / 10 = 6553.5; for P0903, 0xFFFFFFFE is -2 and gives
    // -0.02.
    ASSERT_TRUE(master->ReadParamByCode(1, QStringLiteral("P0901"), &value, 1)); // signed 16, d=1
    EXPECT_DOUBLE_EQ(value, -0.1);
    ASSERT_TRUE(master->ReadParamByCode(2, QStringLiteral("P0902"), &value, 1)); // unsigned 16, d=1
    EXPECT_DOUBLE_EQ(value, 6553.5);
    ASSERT_TRUE(master->ReadParamByCode(1, QStringLiteral("P0903"), &value, 1)); // signed 32, d=2
    EXPECT_DOUBLE_EQ(value, -0.02);
    // Slave 3's database puts P0901 at 0x0A10, unsigned 32-bit, 3 decimals.
    ASSERT_TRUE(master->ReadParamByCode(3, QStringLiteral("P0901"), &value, 1));
    EXPECT_DOUBLE_EQ(value, 1234.567);
    EXPECT_EQ(line.segment.Slave(3).Requests().back().index, 0x200A);
    EXPECT_EQ(line.segment.Slave(3).Requests().back().subindex, 0x11);
    // Slave 3 has no P0902: nothing is read.
    const size_t before = Requests(3);
    // The code is looked up before anything is sent, so an unknown one costs no request. That
    // slaves 1 and 2 know P0902 does not help slave 3.
    EXPECT_FALSE(master->ReadParamByCode(3, QStringLiteral("P0902"), &value, 1));
    EXPECT_EQ(Requests(3), before);

    QString text;
    ASSERT_TRUE(master->ReadParamTextByCode(1, QStringLiteral("P0901"), &text, 1));
    EXPECT_EQ(text, QStringLiteral("-0.1"));
    // Writing scales the other way: -12.3 times 10 is -123, or 0xFF85, stored low byte first. For
    // slave 3 the same code takes three decimals and 32 bits, so 2.5 becomes 2500, or 0x000009C4.
    ASSERT_TRUE(master->WriteParamByCode(2, QStringLiteral("P0901"), -12.3, 1));
    EXPECT_EQ(line.segment.Slave(2).Object(0x2009, 0x02), (std::vector<uint8_t>{0x85, 0xFF})); // -123
    ASSERT_TRUE(master->WriteParamByCode(3, QStringLiteral("P0901"), 2.5, 1));
    EXPECT_EQ(line.segment.Slave(3).Object(0x200A, 0x11), (std::vector<uint8_t>{0xC4, 0x09, 0, 0})); // 2500
}

TEST_F(Line, ReadParamToRecordStoresTheTextOrDashes)
{
    OpenMaster();
    // The record is fetched once and read again after the call, as ReadParamToRecord stores its
    // text in this same object.
    CProjectVariable* list = settings.m_pProjectModuleAgent->FindModule(QStringLiteral("2"))
                                 ->FindVariable(QStringLiteral("P0904"));
    ASSERT_TRUE(master->ReadParamToRecord(2, QStringLiteral("P0904"), 3));
    EXPECT_EQ(list->GetValueText(), QStringLiteral("on"));
    CProjectVariable* p1 = settings.m_pProjectModuleAgent->FindModule(QStringLiteral("1"))
                               ->FindVariable(QStringLiteral("P0901"));
    ASSERT_TRUE(master->ReadParamToRecord(1, QStringLiteral("P0901"), 1));
    EXPECT_EQ(p1->GetValueText(), QStringLiteral("-0.1"));
    EXPECT_FALSE(master->ReadParamToRecord(1, QStringLiteral("P9999"), 1));

    line.segment.Slave(1).AbortRequests(-1, 0x08000000); // every read fails at once
    const auto t1 = Clock::now();
    EXPECT_FALSE(master->ReadParamToRecord(1, QStringLiteral("P0901"), 2));
    // Two attempts with a pause of 10 ms after each give the 20 ms; the aborts themselves come
    // back at once.
    EXPECT_GE(MsSince(t1), 20) << "10 ms after each failed attempt";
    // The earlier "-0.1" must not stay, or an old value would pass for a current one.
    EXPECT_EQ(p1->GetValueText(), QStringLiteral("--"));
}

TEST_F(Line, PoleIdentification)
{
    OpenMaster();
    // CheckPoleIdentify takes no address; it asks the slave named by the settings.
    settings.m_nSlaveAddr = 2;
    int opened = 0;
    settings.m_onPoleIdentify = [&] { ++opened; };
    int asked = 0;
    // The previous handler is kept and put back at the end, since the handler is shared by the
    // whole process and this one refers to local variables.
    auto previous = platform::SetPromptHandler([&](const platform::PromptRequest& r) {
        ++asked;
        EXPECT_EQ(r.text, QStringLiteral("未进行磁极辨识，是否进入磁极辨识界面"));
        return platform::PromptAnswer{IDYES, {}};
    });
    const size_t before = Requests(2);
    EXPECT_FALSE(master->CheckPoleIdentify()); // neither motor flag: no question, no traffic
    EXPECT_EQ(Requests(2), before);
    // The question needs both a motor flag and a 0 in register 0x3044, which the fixture seeded.
    // Yes then runs the callback counted in opened.
    settings.m_bLinearMotor = 1;
    EXPECT_TRUE(master->CheckPoleIdentify());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(line.segment.Slave(2).Requests().back().subindex, 0x45);
    // The settings' free function runs the same prompt through the program's link.
    EXPECT_FALSE(CheckPoleIdentify());
    // These are the program-wide settings and not the fixture's; without a link the free function
    // has just answered no. The pointer is taken back afterwards because the fixture deletes the
    // link.
    GetSysParam().m_pLink = master; // borrowed
    EXPECT_TRUE(CheckPoleIdentify());
    GetSysParam().m_pLink = nullptr;
    EXPECT_EQ(asked, 2);
    line.segment.Slave(2).SetObject16(0x2030, 0x45, 1); // identified
    EXPECT_FALSE(master->CheckPoleIdentify());
    EXPECT_EQ(asked, 2);
    platform::SetPromptHandler(previous);
}

TEST_F(Line, RefreshWorkerReaderAndWriterTogether)
{
    OpenMaster();
    CProjectVariable* p1 = settings.m_pProjectModuleAgent->FindModule(QStringLiteral("1"))
                               ->FindVariable(QStringLiteral("P0901"));
    // Set by the refresh thread after its last read, and atomic because this thread polls it
    // without a lock.
    std::atomic<bool> done{false};
    std::thread refresh([&] {
        for (int i = 0; i < 60; ++i)
            master->ReadParamToRecord(1, QStringLiteral("P0901"), 1);
        done = true;
    });
    std::thread writer([&] {
        for (int i = 0; i < 30; ++i)
            master->WriteParamByCode(1, QStringLiteral("P0901"), i * 0.1, 1);
    });
    // The body runs before the test of the flag, so the text is read at least once even if the
    // worker has already finished.
    do { // the user-interface side reads the text while the worker stores it
        (void)p1->GetValueText();
        std::this_thread::yield();
    } while (!done);
    refresh.join();
    writer.join();
    EXPECT_FALSE(p1->GetValueText().isEmpty());
    double v = 0;
    // Read after both threads have ended, so the last write stands: i = 29 gives 2.9. The
    // tolerance covers the rounding of 29 * 0.1.
    ASSERT_TRUE(master->ReadParamByCode(1, QStringLiteral("P0901"), &v, 1));
    EXPECT_NEAR(v, 2.9, 1e-9);
}

TEST_F(Line, FactoryAccessCodeComesFromAccessIni)
{
    OpenMaster();
    for (int pos = 1; pos <= 3; ++pos)
        line.segment.Slave(pos).SetObject16(0x2005, 0x01, 0);
    settings.m_pLink = master; // borrowed; given back below
    // One content of access.ini, whether the code may go out, and what the slave's register must
    // hold afterwards.
    struct Case
    {
        const char* line;
        bool written;
        uint16_t value;
    };
    // Besides a valid number the cases are text with letters in it, 70000, which does not fit the
    // register's 16 bits (65535 at most), and a section without the key.
    for (const Case& c : {Case{"FactoryPassword=9052", true, 9052}, Case{"FactoryPassword=12ab", false, 0},
                          Case{"FactoryPassword=70000", false, 0}, Case{"", false, 0}}) {
        const QString dir = testenv::ScratchDir(QStringLiteral("tv_access")) + QLatin1Char('/');
        QDir().mkpath(dir + QStringLiteral("RoruZiza"));
        QFile f(dir + QStringLiteral("RoruZiza/access.ini"));
        // Opening for writing empties the file, so the line of one case is not there for the next.
        // It is closed again before Load reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Access]\r\n") + c.line + "\r\n");
        f.close();
        settings.Load(dir);
        settings.m_nSlaveAddr = 2;
        // Cleared for each case; otherwise the code written by the first case would still be there
        // when the later ones expect 0.
        line.segment.Slave(2).SetObject16(0x2005, 0x01, 0);
        const size_t before = Requests(2);
        EXPECT_EQ(bool(settings.WriteFactoryAccessCode()), c.written) << c.line;
        EXPECT_EQ(Requests(2), before + (c.written ? 1 : 0)) << c.line;
        EXPECT_EQ(line.segment.Slave(2).Object(0x2005, 0x01),
                  (std::vector<uint8_t>{uint8_t(c.value), uint8_t(c.value >> 8)}));
    }
    // The fixture's destructor deletes the link, so the settings must not keep a pointer to it.
    settings.m_pLink = nullptr;
    settings.m_strConfigPath.clear(); // nothing to write back into the scratch folder
}

// The program's settings, loaded as the start-up loads them, are what the link asks for a code.
TEST(TvStartUp, LoadedSettingsAnswerTheLinksByCodeAccess)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("tv_startup"));
    ASSERT_TRUE(testenv::CopyTree(testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza"),
                                  dir + QStringLiteral("/RoruZiza")));
    // Cleared first, so the check below can only pass if Load itself registers the settings with
    // the link.
    SetLinkSettings(nullptr);
    // Load is called without a folder here and finds it through the program directory, so this has
    // to come first.
    SetExeDirectory(dir);
    CSysParam& settings = GetSysParam();
    settings.Load();
    EXPECT_EQ(GetLinkSettings(), &settings);

    ecattest::InProcessLine line(1);
    ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
    auto* model = new CGlobalModule;
    model->m_strName = QStringLiteral("A_2.1.mdb");
    model->m_Variables.Add(QStringLiteral("P0901"), Def("P0901", 0x0901, 16, 1, 1));
    settings.m_pGlobalModuleAgent->AddModule(model);
    CProjectModule* module = CreateProjectModule(model, QStringLiteral("1"));
    settings.m_pProjectModuleAgent->m_Modules.Add(module, module);
    // -25 is stored as 0xFFE7; read as signed with one decimal it gives -2.5.
    line.segment.Slave(1).SetObject16(RegisterIndex(0x0901), RegisterSubindex(0x0901), uint16_t(-25));
    auto* master = new CECATMaster(kDesc);
    settings.SetLink(master);
    ASSERT_TRUE(master->Open());
    double value = 0;
    EXPECT_TRUE(master->ReadParamByCode(1, QStringLiteral("P0901"), &value, 1));
    EXPECT_DOUBLE_EQ(value, -2.5);

    // The program-wide settings outlive this test, so they give up the link before the simulated
    // line is destroyed at the end of the scope.
    settings.SetLink(nullptr);
    settings.m_strConfigPath.clear(); // nothing to write back into the scratch folder
    SetExeDirectory(QString());
    ecat::SetSimulatedAdapters({});
}

TEST(TvShippedData, TessvaneFolderHoldsItsOwnFiles)
{
    const QString dir = testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/");
    for (const char* f : {"config.ini", "access.ini", "Devices/KV620E_2.1.mdb"})
        EXPECT_TRUE(QFile::exists(dir + QString::fromLatin1(f))) << f;
    QFile db(dir + QStringLiteral("Devices/KV620E_2.1.mdb"));
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    // The device database is an SQLite file in spite of its .mdb ending, so its header text is
    // what is checked.
    EXPECT_TRUE(db.read(16).startsWith("SQLite format 3"));
    EXPECT_GT(db.size(), 4096);
}

TEST(TvShippedModel, EveryParameterReadsByCodeFromThreeSlaves)
{
    const QString db = testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/Devices/KV620E_2.1.mdb");
    // Held by the smart pointer until the checks have passed, so a failed one frees the model;
    // after that it is released to the settings.
    std::unique_ptr<CGlobalModule> owned(LoadGlobalModule(QStringLiteral("KV620E_2.1.mdb"), db, QString()));
    ASSERT_NE(owned, nullptr);
    // Guards the loops below, which would pass without checking a thing on an empty model.
    ASSERT_GT(owned->m_Variables.GetCount(), 50);
    ecattest::InProcessLine line(3);
    ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
    CSysParam settings;
    CGlobalModule* model = owned.release();
    settings.m_pGlobalModuleAgent->AddModule(model);
    for (int pos = 1; pos <= 3; ++pos) {
        CProjectModule* m = CreateProjectModule(model, QString::number(pos));
        settings.m_pProjectModuleAgent->m_Modules.Add(m, m);
        // Each slave holds its position plus the default of every parameter.
        for (const CGlobalVariable* v : model->m_Variables) {
            // Adding the position makes the same parameter differ on every slave, so an answer
            // from the wrong one cannot pass.
            const std::int64_t raw = v->m_nDefault + pos;
            const UINT a = UINT(v->m_nAddress);
            if (v->m_nWidth == 16)
                line.segment.Slave(pos).SetObject16(RegisterIndex(a), RegisterSubindex(a), uint16_t(raw));
            else
                line.segment.Slave(pos).SetObject32(RegisterIndex(a), RegisterSubindex(a), uint32_t(raw));
        }
    }
    SetLinkSettings(&settings);
    auto* master = new CECATMaster(kDesc);
    settings.SetLink(master);
    ASSERT_TRUE(master->Open());
    int read = 0;
    for (int pos = 1; pos <= 3; ++pos) {
        for (const CGlobalVariable* v : model->m_Variables) {
            std::int64_t raw = v->m_nDefault + pos;
            // Narrows the expected value as the register does: a signed 16-bit default of 32767
            // plus 1 becomes -32768. The outer casts to 64 bits are needed because a choice
            // between int32 and uint32 has the type uint32, which would turn negative values into
            // large positive ones.
            raw = v->m_nWidth == 16
                      ? (v->m_nSign ? std::int16_t(raw) : std::uint16_t(raw))
                      : (v->m_nSign ? std::int64_t(std::int32_t(raw)) : std::int64_t(std::uint32_t(raw)));
            double value = 0;
            ASSERT_TRUE(master->ReadParamByCode(BYTE(pos), v->m_strCode, &value, 1))
                << v->m_strCode.toStdString();
            EXPECT_DOUBLE_EQ(value, v->RawToValue(raw)) << v->m_strCode.toStdString() << " slave " << pos;
            ++read;
        }
    }
    // Every parameter of every slave was compared; the count would show a loop that ended early.
    EXPECT_EQ(read, 3 * model->m_Variables.GetCount());
    // The settings are local to this test, so the link's pointer to them is cleared before they
    // go.
    SetLinkSettings(nullptr);
    ecat::SetSimulatedAdapters({});
}

TEST(TvShippedModel, SlavesSeededFromTheModelAnswerAsDrives)
{
    const QString db = testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/Devices/KV620E_2.1.mdb");
    sim::EcatDriveModel drive;
    std::string error;
    ASSERT_TRUE(drive.Load(db.toStdString(), &error)) << error;
    std::unique_ptr<CGlobalModule> owned(LoadGlobalModule(QStringLiteral("KV620E_2.1.mdb"), db, QString()));
    ASSERT_NE(owned, nullptr);
    ecattest::InProcessLine line(4);
    // Switched off before seeding, which then leaves this slave without objects: register 0x2028
    // would be object 0x2020 subindex 0x29.
    line.segment.Slave(4).SetCoE(false); // another maker's device
    // Slave 2 gets a version of its own, so the scan result also shows that versions are matched
    // to positions.
    const int versions[] = {21, 22, 21};
    for (int pos = 1; pos <= 4; ++pos)
        drive.Seed(line.segment.Slave(pos), uint16_t(pos <= 3 ? versions[pos - 1] : 0));
    EXPECT_FALSE(line.segment.Slave(4).Object(0x2020, 0x29).has_value());

    ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
    CSysParam settings;
    CGlobalModule* model = owned.release();
    settings.m_pGlobalModuleAgent->AddModule(model);
    for (int pos = 1; pos <= 3; ++pos) {
        CProjectModule* m = CreateProjectModule(model, QString::number(pos));
        settings.m_pProjectModuleAgent->m_Modules.Add(m, m);
    }
    SetLinkSettings(&settings);
    auto* master = new CECATMaster(kDesc);
    settings.SetLink(master);
    ASSERT_TRUE(master->Open());
    std::vector<std::pair<int, int>> scan;
    master->ScanSlaves(scan);
    // A slave without CoE is listed at its position with -1 in place of a version, and does not
    // stop the scan.
    EXPECT_EQ(scan, (std::vector<std::pair<int, int>>{{1, 21}, {2, 22}, {3, 21}, {4, -1}}));

    int read = 0;
    for (int pos = 1; pos <= 3; ++pos) {
        UINT v = 0;
        EXPECT_TRUE(master->ReadReg16(BYTE(pos), 0x2028, &v, 1));
        EXPECT_EQ(v, 0x1000u) << "ready";
        EXPECT_TRUE(master->ReadReg16(BYTE(pos), 0x3044, &v, 1));
        EXPECT_EQ(v, 1u) << "pole identification done";
        for (const CGlobalVariable* p : model->m_Variables) {
            // Seeding puts the given version into register 0x0200, so for that one parameter the
            // model's default is not what the slave holds.
            std::int64_t raw = p->m_nAddress == 0x0200 ? versions[pos - 1] : p->m_nDefault;
            raw = p->m_nWidth == 16
                      ? (p->m_nSign ? std::int16_t(raw) : std::uint16_t(raw))
                      : (p->m_nSign ? std::int64_t(std::int32_t(raw)) : std::int64_t(std::uint32_t(raw)));
            double value = 0;
            ASSERT_TRUE(master->ReadParamByCode(BYTE(pos), p->m_strCode, &value, 1))
                << p->m_strCode.toStdString() << " slave " << pos;
            EXPECT_DOUBLE_EQ(value, p->RawToValue(raw)) << p->m_strCode.toStdString() << " slave " << pos;
            ++read;
        }
    }
    EXPECT_EQ(read, 3 * model->m_Variables.GetCount());
    SetLinkSettings(nullptr);
    ecat::SetSimulatedAdapters({});
}
