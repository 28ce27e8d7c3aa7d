// The database choice by firmware version over real folders, the adapter probe and one adapter's
// scan on in-process simulated lines, and the slave modules built from a scan.
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SlaveInfo.h"
#include "params/tessvane/SysParam.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"
#include "tests/tessvane/TvFixtures.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessvane;

namespace {

// A folder holding empty files of these names (the choice reads names only).
QString Folder(const QString& scratch, const QStringList& names)
{
    // Each test passes its own folder name, so files made for one choice do not turn up in
    // another.
    const QString dir = testenv::ScratchDir(scratch);
    for (const QString& name : names) {
        QFile f(dir + QLatin1Char('/') + name);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Returned with a trailing slash, the form in which these tests pass a folder on.
    return dir + QLatin1Char('/');
}

// The version goes into the slave as well as into the call. A database that is found replaces it
// with the file's version, and without one the firmware's version stays.
CSlaveInfo Choose(int version, const QString& dir)
{
    CSlaveInfo slave;
    slave.version = version;
    FindSlaveDatabase(slave, version, dir);
    return slave;
}

} // namespace

TEST(TvSlaveScan, FileVersions)
{
    // The number after the first underscore counts in tenths: 2.1 gives 21, 12 gives 120 and 301.2
    // gives 3012. Text after the number is ignored, as in 2.1x. Without an underscore, or with
    // other text right after it as in A_B_3.5, the version is 0.
    const std::pair<const char*, int> cases[] = {
        {"Test_2.1.mdb", 21},  {"Other_204.0.mdb", 2040}, {"NoUnderscore.mdb", 0}, {"Test_abc.mdb", 0},
        {"A_B_3.5.mdb", 0},    {"X_2.1.MDB", 21},         {"X_12.mdb", 120},       {"Y_2.1x.mdb", 21},
        {"Z_301.2.mdb", 3012}, {"name.1.2.mdb", 0},
    };
    for (const auto& [name, version] : cases)
        EXPECT_EQ(DatabaseFileVersion(QString::fromLatin1(name)), version) << name;
}

TEST(TvSlaveScan, ChoosesTheNewestDatabaseNotNewerThanTheFirmware)
{
    const QString three = Folder("tv_choice_three", {"Test_2.0.mdb", "Test_2.1.mdb", "Test_2.2.mdb"});
    // 2.0 and 2.1 are not newer than 21, and the closer one wins. 2.2 is newer and is passed over
    // although it is just a tenth away.
    CSlaveInfo s = Choose(21, three);
    EXPECT_EQ(s.state, kSlaveHasDatabase);
    EXPECT_EQ(s.name, "Test_2.1.mdb");
    EXPECT_EQ(s.GetStateText(), "Test_2.1.mdb");

    const QString older = Folder("tv_choice_older", {"Test_2.0.mdb", "Test_1.9.mdb"});
    s = Choose(21, older);
    EXPECT_EQ(s.name, "Test_2.0.mdb");
    // The slave now carries the version of the chosen file, 20, in place of the firmware's 21.
    EXPECT_EQ(s.version, 20);

    // 3012 is of another thousand block than 2012, and older than 3020.
    const QString blocks = Folder("tv_choice_blocks", {"X_201.2.mdb", "X_302.0.mdb"});
    // The files count as 2012 and 3020. The first fails on its thousand block, the second on being
    // newer than 3012, so nothing is left.
    s = Choose(3012, blocks);
    EXPECT_EQ(s.state, kSlaveNoDatabase);
    EXPECT_TRUE(s.name.isEmpty());
    EXPECT_EQ(s.version, 3012);

    // 260 tenths apart is too far.
    const QString far = Folder("tv_choice_far", {"Old_4.0.mdb"});
    // 300 - 40 = 260, above the largest distance allowed, which the next cases place at 254.
    s = Choose(300, far);
    EXPECT_EQ(s.state, kSlaveNoDatabase);
    EXPECT_EQ(s.GetStateText(), QString::fromUtf8("调试软件未集成软件版本：30.0， 请联系厂家人员"));

    // A name that is no number is version 0: chosen up to 254 tenths when nothing is closer.
    const QString noNumber = Folder("tv_choice_nonumber", {"Test_abc.mdb"});
    EXPECT_EQ(Choose(0, noNumber).name, "Test_abc.mdb");
    EXPECT_EQ(Choose(254, noNumber).name, "Test_abc.mdb");
    // One tenth beyond the limit: a distance of 254 is still accepted and 255 is not.
    EXPECT_EQ(Choose(255, noNumber).state, kSlaveNoDatabase);

    // Upper-case extensions are listed; other files are not.
    const QString upper = Folder("tv_choice_upper", {"X_2.1.MDB", "X_2.1.txt", "Y_2.1.mdb.bak"});
    // The .txt and .bak files carry the same version, so a wrong listing could show up as a
    // different name here.
    EXPECT_EQ(Choose(21, upper).name, "X_2.1.MDB");

    // A version of -1 marks a slave that gave none. It is foreign even though the folder holds
    // databases.
    s = Choose(-1, three);
    EXPECT_EQ(s.state, kSlaveForeign);
    EXPECT_EQ(s.GetStateText(), QString::fromUtf8("非我司设备"));
}

TEST(TvSlaveScan, TheWholeFixtureFolder)
{
    const QString dir = Folder("tv_choice_fixture", tvfixture::DevicesFolderNames());
    // Equal versions 0: the first in name order.
    EXPECT_EQ(Choose(5, dir).name, "NoUnderscore.mdb");
    // An exact match at the lower end: 1.9 is chosen, and 2.0 would already be newer.
    EXPECT_EQ(Choose(19, dir).name, "Test_1.9.mdb");
    EXPECT_EQ(Choose(22, dir).name, "Test_2.2.mdb");
    // 99 - 22 = 77 is well within the limit, so a much newer firmware still gets the newest file
    // below it.
    EXPECT_EQ(Choose(99, dir).name, "Test_2.2.mdb");
    EXPECT_EQ(Choose(2040, dir).name, "Other_204.0.mdb");
    EXPECT_EQ(Choose(276, dir).name, "Test_2.2.mdb"); // 254 tenths below
    // 277 - 22 = 255, one more than the case before it.
    EXPECT_EQ(Choose(277, dir).state, kSlaveNoDatabase);
    EXPECT_EQ(Choose(1999, dir).state, kSlaveNoDatabase); // no file of its thousand block
    // The file of this block is 2040, a single tenth newer than the firmware, and newer files are
    // not taken.
    EXPECT_EQ(Choose(2039, dir).state, kSlaveNoDatabase);
}

TEST(TvSlaveScan, ProbeListsAdaptersWithSlavesOpeningEachOnce)
{
    // Three adapters, the middle one with no slaves, so a probe that stopped at an empty line
    // would miss the third.
    ecattest::SimulatedAdapters lines({2, 0, 1});
    QStringList found;
    ProbeAdapters(found);
    // The adapters are listed by description and in their own order, with the empty one left out.
    EXPECT_EQ(found, QStringList({QString::fromStdString(lines.Description(0)),
                                  QString::fromStdString(lines.Description(2))}));
    for (size_t line : {0u, 2u})
        for (int pos = 1; pos <= lines.Segment(line).SlaveCount(); ++pos)
            EXPECT_EQ(lines.Configurations(lines.Segment(line).Slave(pos)), 1) << line << pos;
    EXPECT_GT(lines.Segment(1).FramesReceived(), 0); // asked, nobody answered
    EXPECT_EQ(ecat::ec_slavecount.load(), 0);        // every probe closed again
}

TEST(TvSlaveScan, ScanGivesEverySlaveItsState)
{
    ecattest::SimulatedAdapters lines({5});
    sim::EcatSegment& seg = lines.Segment(0);
    // Empty files are enough for a scan, because it compares their names and does not open them.
    const QString dir = Folder("tv_scan_states", tvfixture::DevicesFolderNames());
    // The scan takes the firmware version from this object, in tenths as in the file names.
    seg.Slave(1).SetObject16(0x2002, 0x01, 21);
    seg.Slave(2).SetObject16(0x2002, 0x01, 300); // no database that close
    seg.Slave(3).SetCoE(false);                  // another maker's
    seg.Slave(4).RefuseState(sim::EcatSlave::kPreOp, 0x0011);
    seg.Slave(5).SetObject16(0x2002, 0x01, 22);

    std::vector<CSlaveInfo> slaves;
    ASSERT_TRUE(ScanAdapter(QString::fromStdString(lines.Description(0)), dir, slaves));
    // ASSERT, because the lines below index the vector and would run past its end if the scan
    // returned fewer slaves.
    ASSERT_EQ(slaves.size(), 5u);
    const int states[] = {kSlaveHasDatabase, kSlaveNoDatabase, kSlaveForeign, kSlaveConfigFailed,
                          kSlaveHasDatabase};
    for (int i = 0; i < 5; ++i) {
        // The entries keep the order of the line, and positions count from 1 while the vector
        // counts from 0.
        EXPECT_EQ(slaves[size_t(i)].position, i + 1);
        EXPECT_EQ(slaves[size_t(i)].state, states[i]) << i;
    }
    EXPECT_EQ(slaves[0].name, "Test_2.1.mdb");
    EXPECT_EQ(slaves[4].name, "Test_2.2.mdb");
    EXPECT_TRUE(slaves[3].GetStateText().startsWith(QString::fromUtf8("从站配置失败：PRE-OP refused")))
        << slaves[3].GetStateText().toStdString();
    EXPECT_EQ(ecat::ec_slavecount.load(), 0); // the scan's link is closed

    // The vector still holds the five slaves of the scan above, so finding it empty shows that a
    // failed scan clears old results.
    EXPECT_FALSE(ScanAdapter(QStringLiteral("no such adapter"), dir, slaves));
    EXPECT_TRUE(slaves.empty());
}

TEST(TvSlaveScan, SlavesOfOneDatabaseShareItsDefinitions)
{
    CSysParam settings;
    // This needs real databases and not just names, because their definitions are loaded here.
    settings.m_strDatabaseDir = tvfixture::MakeDevicesFolder("tv_scan_modules");
    ASSERT_FALSE(settings.m_strDatabaseDir.isEmpty());
    auto slave = [](int position, int state, const char* name) {
        CSlaveInfo s;
        s.position = position;
        s.state = state;
        s.name = QString::fromLatin1(name);
        return s;
    };
    // Six slaves give three entries. 2 and 5 have no database, and 4 claims one that is not in the
    // folder, so it drops out when its file cannot be loaded.
    const std::vector<CSlaveInfo> slaves = {slave(1, kSlaveHasDatabase, "Test_2.1.mdb"),
                                            slave(2, kSlaveNoDatabase, ""),
                                            slave(3, kSlaveHasDatabase, "Test_2.1.mdb"),
                                            slave(4, kSlaveHasDatabase, "Missing_2.1.mdb"),
                                            slave(5, kSlaveForeign, ""),
                                            slave(6, kSlaveHasDatabase, "Test_2.2.mdb")};
    const std::vector<SlaveEntry> entries = LoadSlaveModules(settings, slaves);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, QString::fromUtf8("从站[1] - Test_2.1.mdb"));
    EXPECT_EQ(entries[1].text, QString::fromUtf8("从站[3] - Test_2.1.mdb"));
    EXPECT_EQ(entries[2].text, QString::fromUtf8("从站[6] - Test_2.2.mdb"));
    // Test_2.1.mdb is loaded once for slaves 1 and 3 and Test_2.2.mdb once for slave 6. The
    // missing file leaves no module behind.
    EXPECT_EQ(settings.m_pGlobalModuleAgent->m_Modules.GetCount(), 2);
    EXPECT_EQ(settings.m_pProjectModuleAgent->m_Modules.GetCount(), 3);
    EXPECT_NE(entries[0].module, entries[1].module);
    // Values are kept per slave while the definitions are shared, so a change to a definition
    // would show in both slaves.
    EXPECT_EQ(entries[0].module->m_pGlobal, entries[1].module->m_pGlobal);
    // A project module is named after the slave's position, and FindModule looks it up by that
    // text.
    EXPECT_EQ(entries[1].module->GetName(), "3");
    EXPECT_EQ(settings.m_pProjectModuleAgent->FindModule("6"), entries[2].module);

    // Set so that the release has something to clear; otherwise the null check below would pass
    // without proving anything.
    settings.m_pCurModule = entries[0].module;
    ReleaseSlaveModules(settings);
    EXPECT_EQ(settings.m_pCurModule, nullptr);
    EXPECT_EQ(settings.m_pGlobalModuleAgent->m_Modules.GetCount(), 0);
    EXPECT_EQ(settings.m_pProjectModuleAgent->m_Modules.GetCount(), 0);
}
