#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/IOConfigParam.h"
#include "tests/support/TestEnv.h"

using namespace kovalin;

namespace {

QString Fixture(const char* name)
{
    return QDir(testenv::SourceDir())
        .filePath(QStringLiteral("tests/catalog/data/") + QString::fromUtf8(name));
}

struct ExpectedModel
{
    int series;
    const char* name;
    const char* enName;
    int modelId;
    int mappingId;
    int driveType;
    int commType;
    BOOL ai;
    BOOL ao;
};

TEST(DeviceCatalog, ReadsSeriesOfAnyTagAndAttributeRules)
{
    CDeviceCatalog cat;
    ASSERT_TRUE(cat.Load(Fixture("Devices_mixed.xml")));

    ASSERT_EQ(cat.m_NoStandardDevices.GetCount(), 2);
    EXPECT_EQ(cat.m_NoStandardDevices.GetAt(0)->m_strName, "NS-A");
    EXPECT_EQ(cat.m_NoStandardDevices.GetAt(0)->m_strEnName, "NS-A en");
    EXPECT_EQ(cat.m_NoStandardDevices.GetAt(0)->m_nID, 101);
    EXPECT_EQ(cat.m_NoStandardDevices.GetAt(1)->m_nID, 12); // leading decimal digits of "12abc"

    ASSERT_EQ(cat.m_SeriesList.GetCount(), 3);
    EXPECT_EQ(cat.m_SeriesList.GetAt(0)->m_strName, "hx");
    EXPECT_EQ(cat.m_SeriesList.GetAt(1)->m_strName, "Second");
    EXPECT_EQ(cat.m_SeriesList.GetAt(2)->m_strName, "No models");
    EXPECT_EQ(cat.m_SeriesList.GetAt(2)->m_Models.GetCount(), 0);

    const ExpectedModel expected[] = {
        {0, "H1", "H1e", 7, 70, DRIVE_TYPE_DDL, COMM_TYPE_ECAT, TRUE, FALSE},
        {0, "H2", "H2e", 8, 80, DRIVE_TYPE_DDR, COMM_TYPE_CANOPEN, FALSE, TRUE},
        // texts outside the listed ones give "unknown" rather than a real type
        {1, "S1", "S1e", -3, 0, DRIVE_TYPE_UNKNOWN, COMM_TYPE_UNKNOWN, FALSE, TRUE},
        {1, "S2", "", 9, 0, DRIVE_TYPE_NORMAL, COMM_TYPE_PULSE, FALSE, FALSE},
        {1, "S3", "", 10, 0, DRIVE_TYPE_NORMAL, COMM_TYPE_PN, FALSE, FALSE},
        {1, "S4", "", 11, 0, DRIVE_TYPE_NORMAL, COMM_TYPE_485, FALSE, FALSE},
    };
    int perSeries[2] = {0, 0};
    for (const auto& e : expected) {
        Series* s = cat.m_SeriesList.GetAt(e.series);
        DeviceModel* m = s->m_Models.GetAt(perSeries[e.series]++);
        ASSERT_NE(m, nullptr) << e.name;
        EXPECT_EQ(m->m_strName, e.name);
        EXPECT_EQ(m->m_strEnName, e.enName) << e.name;
        EXPECT_EQ(m->m_nModelID, e.modelId) << e.name;
        EXPECT_EQ(m->m_nMappingID, e.mappingId) << e.name;
        EXPECT_EQ(m->m_nDriveType, e.driveType) << e.name;
        EXPECT_EQ(m->m_nCommType, e.commType) << e.name;
        EXPECT_EQ(m->m_bAI, e.ai) << e.name;
        EXPECT_EQ(m->m_bAO, e.ao) << e.name;
        EXPECT_EQ(m->m_pSeries, s) << e.name;
    }
    EXPECT_EQ(cat.m_SeriesList.GetAt(0)->m_Models.GetCount(), perSeries[0]);
    EXPECT_EQ(cat.m_SeriesList.GetAt(1)->m_Models.GetCount(), perSeries[1]);

    EXPECT_EQ(cat.FindModel(10)->m_strName, "S3");
    EXPECT_EQ(cat.FindModelByName("H2")->m_nModelID, 8);
    EXPECT_EQ(cat.FindModel(12345), nullptr);
    EXPECT_EQ(cat.FindModelByName("h2"), nullptr);
}

TEST(DeviceCatalog, ElementsAreSearchedForwardOnly)
{
    CDeviceCatalog cat;
    ASSERT_TRUE(cat.Load(Fixture("Devices_series_first.xml")));
    EXPECT_EQ(cat.m_NoStandardDevices.GetCount(), 1);
    EXPECT_EQ(cat.m_SeriesList.GetCount(), 0); // "ServoSeries" lies before "NonStandard"

    ASSERT_TRUE(cat.Load(Fixture("Devices_no_nonstandard.xml")));
    EXPECT_EQ(cat.m_NoStandardDevices.GetCount(), 0);
    ASSERT_EQ(cat.m_SeriesList.GetCount(), 1);
    EXPECT_EQ(cat.m_SeriesList.GetAt(0)->m_Models.GetAt(0)->m_strName, "O1");
}

TEST(DeviceCatalog, GbkDeclaredFileIsConverted)
{
    CDeviceCatalog cat;
    ASSERT_TRUE(cat.Load(Fixture("Devices_gbk.xml")));
    ASSERT_EQ(cat.m_NoStandardDevices.GetCount(), 1);
    EXPECT_EQ(cat.m_NoStandardDevices.GetAt(0)->m_strName, QStringLiteral("非标驱动器"));
    ASSERT_EQ(cat.m_SeriesList.GetCount(), 1);
    EXPECT_EQ(cat.m_SeriesList.GetAt(0)->m_strName, QStringLiteral("通用伺服系列"));
    EXPECT_EQ(cat.m_SeriesList.GetAt(0)->m_Models.GetAt(0)->m_strName, QStringLiteral("伺服甲"));
}

TEST(DeviceCatalog, MissingOrBrokenFileLeavesEmptyListsEvenAfterAGoodLoad)
{
    QString dir = testenv::ScratchDir("catalog_broken");
    QString broken = dir + "/broken.xml";
    QString noRoot = dir + "/noroot.xml";
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><Version><NonStandard><Model Name=\"x\" ID=\"1\"/></NonStandard>");
        QFile g(noRoot);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("<?xml version=\"1.0\"?><Catalogue><ServoSeries><S Name=\"a\"/></ServoSeries></Catalogue>");
    }
    for (const QString& path : {dir + "/missing.xml", broken, noRoot, dir}) {
        CDeviceCatalog cat;
        ASSERT_TRUE(cat.Load(Fixture("Devices_mixed.xml")));
        EXPECT_FALSE(cat.Load(path)) << path.toStdString();
        EXPECT_EQ(cat.m_SeriesList.GetCount(), 0) << path.toStdString();
        EXPECT_EQ(cat.m_NoStandardDevices.GetCount(), 0) << path.toStdString();
    }
}

TEST(IOConfig, ReadsDIsThenDOsInFileOrder)
{
    IOConfigArray dis, dos;
    ASSERT_TRUE(LoadIOConfigFile(Fixture("IOConfig_full.xml"), dis, dos));
    ASSERT_EQ(dis.size(), 2u);
    ASSERT_EQ(dos.size(), 1u);
    EXPECT_EQ(dis[1].m_strName, "DI2");
    EXPECT_EQ(dis[1].m_strPin, "CN1-10");
    EXPECT_EQ(dis[1].m_strFuncName, "P0302");
    EXPECT_EQ(dis[1].m_strPolarityName, "P0303");
    EXPECT_EQ(dis[1].m_nForceIndex, 1);
    EXPECT_EQ(dos[0].m_strPin, "CN1-7/6");
    EXPECT_EQ(dos[0].m_strFuncName, "P0400");

    // The file loader itself appends; "DOs" before "DIs" is not found.
    ASSERT_TRUE(LoadIOConfigFile(Fixture("IOConfig_dos_first.xml"), dis, dos));
    EXPECT_EQ(dis.size(), 3u);
    EXPECT_EQ(dis[2].m_nForceIndex, 3);
    EXPECT_EQ(dos.size(), 1u);
}

TEST(IOConfig, ModelChangeEmptiesTheArraysFirst)
{
    QString dir = testenv::ScratchDir("ioconfig_models");
    ASSERT_TRUE(QDir(dir).mkpath("RoruZiza/IOConfig"));
    ASSERT_TRUE(QFile::copy(Fixture("IOConfig_full.xml"), dir + "/RoruZiza/IOConfig/3.xml"));
    DeviceModel withFile, withoutFile;
    withFile.m_nModelID = 3;
    withoutFile.m_nModelID = 4;
    EXPECT_EQ(IOConfigPath(dir, withFile), dir + "/RoruZiza/IOConfig/3.xml");

    IOConfigArray dis, dos;
    ASSERT_TRUE(LoadModelIOConfig(dir, &withFile, dis, dos));
    ASSERT_TRUE(LoadModelIOConfig(dir, &withFile, dis, dos)); // again: no doubled rows
    EXPECT_EQ(dis.size(), 2u);
    EXPECT_EQ(dos.size(), 1u);

    EXPECT_FALSE(LoadModelIOConfig(dir, &withoutFile, dis, dos));
    EXPECT_TRUE(dis.empty());
    EXPECT_TRUE(dos.empty());

    LoadModelIOConfig(dir, &withFile, dis, dos);
    EXPECT_FALSE(LoadModelIOConfig(dir, nullptr, dis, dos));
    EXPECT_TRUE(dis.empty());
    EXPECT_TRUE(dos.empty());
}

} // namespace
