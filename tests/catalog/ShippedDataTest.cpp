/*
 * Checks the data files lying beside the test binary against facts written out here, so a change
 * to that data has to be matched in these tests. No state is shared: each test loads its own
 * CDeviceCatalog from Devices.xml. The first compares the models with a literal table, the second
 * walks from series to model to terminal lists. The third uses the model names of the catalogue as
 * the set of devices that both fault databases must cover. ASSERT stands where later lines
 * dereference or index the result.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/DeviceErrorTable.h"
#include "params/kovalin/IOConfigParam.h"
#include "tests/support/TestEnv.h"

using namespace kovalin;

// The data folder that ships beside the program loads completely.
namespace {

TEST(ShippedData, CatalogueHoldsTheSampleModels)
{
    CDeviceCatalog cat;
    ASSERT_TRUE(cat.Load(testenv::BinDir() + "/RoruZiza/Devices.xml"));
    // Stops the test on a wrong count, because the next lines dereference entries 0 and 1.
    ASSERT_EQ(cat.m_SeriesList.GetCount(), 2);
    EXPECT_EQ(cat.m_SeriesList.GetAt(0)->m_strName, QStringLiteral("KV600系列"));
    EXPECT_EQ(cat.m_SeriesList.GetAt(1)->m_strName, QStringLiteral("KV800直驱系列"));
    ASSERT_EQ(cat.m_NoStandardDevices.GetCount(), 1);
    EXPECT_EQ(cat.m_NoStandardDevices.GetAt(0)->m_strName, "KV620R-NS01");
    EXPECT_EQ(cat.m_NoStandardDevices.GetAt(0)->m_nID, 101);

    const struct
    {
        // The name serves twice: as the search key and as the expected m_strEnName. The series
        // column is a position in m_SeriesList, so 0 means KV600 and 1 means KV800.
        const char* name;
        int series, id, mapping, drive, comm;
        BOOL ai, ao;
    } expected[] = {
        {"KV620E", 0, 1, 1, DRIVE_TYPE_NORMAL, COMM_TYPE_ECAT, FALSE, FALSE},
        {"KV620P", 0, 2, 2, DRIVE_TYPE_NORMAL, COMM_TYPE_PN, TRUE, TRUE},
        {"KV620R", 0, 3, 3, DRIVE_TYPE_NORMAL, COMM_TYPE_485, FALSE, FALSE},
        {"KV620A", 0, 4, 4, DRIVE_TYPE_NORMAL, COMM_TYPE_PULSE, TRUE, FALSE},
        {"KV620C", 0, 5, 5, DRIVE_TYPE_NORMAL, COMM_TYPE_CANOPEN, FALSE, FALSE},
        {"KV810L", 1, 11, 20, DRIVE_TYPE_DDL, COMM_TYPE_485, FALSE, FALSE},
        {"KV810R", 1, 12, 10, DRIVE_TYPE_DDR, COMM_TYPE_485, FALSE, FALSE},
    };
    // The loop over the table finds just the models it asks for. Counting all of them (5 + 2 = 7)
    // makes an added model show up as well.
    int total = 0;
    for (Series* s : cat.m_SeriesList)
        total += s->m_Models.GetCount();
    EXPECT_EQ(total, 7);
    for (const auto& e : expected) {
        DeviceModel* m = cat.FindModelByName(e.name);
        ASSERT_NE(m, nullptr) << e.name;
        EXPECT_EQ(m->m_strEnName, e.name);
        // Compares addresses: the back pointer must lead to the very Series object held by the
        // list, not to an equal one.
        EXPECT_EQ(m->m_pSeries, cat.m_SeriesList.GetAt(e.series)) << e.name;
        EXPECT_EQ(m->m_nModelID, e.id) << e.name;
        EXPECT_EQ(m->m_nMappingID, e.mapping) << e.name;
        EXPECT_EQ(m->m_nDriveType, e.drive) << e.name;
        EXPECT_EQ(m->m_nCommType, e.comm) << e.name;
        EXPECT_EQ(m->m_bAI, e.ai) << e.name;
        EXPECT_EQ(m->m_bAO, e.ao) << e.name;
    }
}

TEST(ShippedData, EveryModelHasItsTerminals)
{
    CDeviceCatalog cat;
    ASSERT_TRUE(cat.Load(testenv::BinDir() + "/RoruZiza/Devices.xml"));
    for (Series* s : cat.m_SeriesList) {
        for (DeviceModel* m : s->m_Models) {
            // Fresh arrays for each model, so terminals of the previous model cannot count towards
            // this one.
            IOConfigArray dis, dos;
            ASSERT_TRUE(LoadModelIOConfig(testenv::BinDir(), m, dis, dos)) << m->m_strName.toStdString();
            EXPECT_GE(dis.size(), 2u) << m->m_strName.toStdString();
            EXPECT_GE(dos.size(), 1u) << m->m_strName.toStdString();
            // A set drops repeats. Two inputs and one output give 2 * (2 + 1) = 6 codes; if two
            // terminals shared one, the set would hold 5 and the size check would fail.
            QSet<QString> codes;
            for (const auto& di : dis) {
                EXPECT_TRUE(di.m_strFuncName.startsWith("P03")) << di.m_strFuncName.toStdString();
                EXPECT_TRUE(di.m_strPolarityName.startsWith("P03")) << di.m_strPolarityName.toStdString();
                codes << di.m_strFuncName << di.m_strPolarityName;
            }
            for (const auto& dout : dos) {
                EXPECT_TRUE(dout.m_strFuncName.startsWith("P03")) << dout.m_strFuncName.toStdString();
                codes << dout.m_strFuncName << dout.m_strPolarityName;
            }
            EXPECT_EQ(codes.size(), static_cast<qsizetype>(2 * (dis.size() + dos.size())))
                << "a parameter serves two terminals in " << m->m_strName.toStdString();
        }
    }
}

TEST(ShippedData, BothFaultDictionariesLoadWithTheSameKeys)
{
    CDeviceCatalog cat;
    ASSERT_TRUE(cat.Load(testenv::BinDir() + "/RoruZiza/Devices.xml"));
    QStringList names;
    for (Series* s : cat.m_SeriesList)
        for (DeviceModel* m : s->m_Models)
            names << m->m_strName;
    // The non-standard device hangs outside the series lists, yet the fault tables must know it
    // too.
    names << cat.m_NoStandardDevices.GetAt(0)->m_strName;

    std::vector<std::vector<QString>> keySets;
    for (const char* file : {"InnerData.sqlite", "InnerData_En.sqlite"}) {
        CDeviceErrorTable table;
        ASSERT_TRUE(table.LoadFromDatabase(testenv::BinDir() + "/RoruZiza/" + file)) << file;
        EXPECT_GE(table.GetFaultCount(), 12) << file;
        QStringList devices;
        table.GetDeviceList(devices);
        // Compared as sets, so neither the order nor a repeated name matters here.
        EXPECT_EQ(QSet<QString>(devices.begin(), devices.end()), QSet<QString>(names.begin(), names.end()))
            << file;

        // Both sets gather over all devices of a file: each grade from 0 to 3 must occur
        // somewhere, not in each device.
        QSet<int> grades;
        QSet<int> resettable;
        std::vector<QString> keys;
        for (const QString& dev : devices) {
            std::vector<CErrorItem> faults;
            table.GetDeviceFaults(dev, faults);
            EXPECT_GE(faults.size(), 10u) << file << " " << dev.toStdString();
            for (const auto& f : faults) {
                grades << f.m_nGrade;
                resettable << f.m_bResettable;
                EXPECT_FALSE(f.m_strText1.isEmpty() || f.m_strText2.isEmpty() || f.m_strText3.isEmpty() ||
                             f.m_strText4.isEmpty() || f.m_strText5.isEmpty())
                    << file << " " << f.m_strKey.toStdString();
                keys.push_back(f.m_strKey);
            }
        }
        EXPECT_EQ(grades, (QSet<int>{0, 1, 2, 3})) << file;
        EXPECT_EQ(resettable, (QSet<int>{FALSE, TRUE})) << file;
        keySets.push_back(keys);

        QString key;
        CErrorItem item;
        ASSERT_TRUE(table.LookupFault16(0x2010, key, item)) << file; // overcurrent, as a drive reports it
        EXPECT_EQ(item.m_nGrade, 1);
        EXPECT_FALSE(item.m_bResettable);
    }
    // Vectors compare element by element, so both files must also give devices and faults in the
    // same order.
    EXPECT_EQ(keySets[0], keySets[1]);
}

} // namespace
