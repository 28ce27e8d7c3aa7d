#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/DeviceErrorTable.h"
#include "params/kovalin/IOConfigParam.h"
#include "tests/support/TestEnv.h"

using namespace kovalin;

// Damaged data files must give empty results and a clean failure, never a crash or a partial
// catalogue. The sources are the shipped files; ASan watches the reads.
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

struct Damage
{
    const char* name;
    QByteArray (*apply)(const QByteArray&);
};

const Damage kDamages[] = {
    {"empty", [](const QByteArray&) { return QByteArray(); }},
    {"first byte", [](const QByteArray& d) { return d.left(1); }},
    {"half", [](const QByteArray& d) { return d.left(d.size() / 2); }},
    {"cut inside the last tag", [](const QByteArray& d) { return d.left(d.size() - 3); }},
    {"garbage",
     [](const QByteArray& d) {
         QByteArray g(d.size(), '\0');
         QRandomGenerator rng(1234);
         for (auto& c : g)
             c = static_cast<char>(rng.bounded(256));
         return g;
     }},
    {"garbage after a good start",
     [](const QByteArray& d) {
         QByteArray g = d.left(d.size() / 3);
         for (int i = 0; i < 4096; ++i)
             g.append(static_cast<char>((i * 37) & 0xFF));
         return g;
     }},
};

QString Write(const QString& dir, const QString& name, const QByteArray& bytes)
{
    QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

TEST(Robustness, DamagedCatalogueFails)
{
    QByteArray good = ReadAll(testenv::BinDir() + "/RoruZiza/Devices.xml");
    QString dir = testenv::ScratchDir("robust_catalog");
    for (const auto& d : kDamages) {
        CDeviceCatalog cat;
        EXPECT_FALSE(cat.Load(Write(dir, "Devices.xml", d.apply(good)))) << d.name;
        EXPECT_EQ(cat.m_SeriesList.GetCount(), 0) << d.name;
        EXPECT_EQ(cat.m_NoStandardDevices.GetCount(), 0) << d.name;
    }
    // A GBK declaration over bytes that are not GBK text.
    QByteArray badGbk =
        "<?xml version=\"1.0\" encoding=\"gbk\"?><Version><NonStandard><Model Name=\"\xFF\xFF\"/>"
        "</NonStandard></Version>";
    CDeviceCatalog cat;
    EXPECT_FALSE(cat.Load(Write(dir, "bad_gbk.xml", badGbk)));
    EXPECT_EQ(cat.m_NoStandardDevices.GetCount(), 0);
}

TEST(Robustness, DamagedIOConfigFails)
{
    QByteArray good = ReadAll(testenv::BinDir() + "/RoruZiza/IOConfig/3.xml");
    QString dir = testenv::ScratchDir("robust_ioconfig");
    for (const auto& d : kDamages) {
        IOConfigArray dis, dos;
        EXPECT_FALSE(LoadIOConfigFile(Write(dir, "3.xml", d.apply(good)), dis, dos)) << d.name;
        EXPECT_TRUE(dis.empty()) << d.name;
        EXPECT_TRUE(dos.empty()) << d.name;
    }
}

TEST(Robustness, DamagedFaultDictionaryFails)
{
    QByteArray good = ReadAll(testenv::BinDir() + "/RoruZiza/InnerData.sqlite");
    ASSERT_GT(good.size(), 4096);
    QString dir = testenv::ScratchDir("robust_faults");
    const Damage sqliteDamages[] = {
        {"header page only", [](const QByteArray& d) { return d.left(1024); }},
        {"torn last page", [](const QByteArray& d) { return d.left(d.size() - 100); }},
    };
    // Dropping a few bytes of a page's free space loses nothing, so that cut is not used here.
    std::vector<Damage> all;
    for (const auto& d : kDamages)
        if (QString(d.name) != "cut inside the last tag")
            all.push_back(d);
    all.insert(all.end(), std::begin(sqliteDamages), std::end(sqliteDamages));
    for (const auto& d : all) {
        QString path = Write(dir, "InnerData.sqlite", d.apply(good));
        CDeviceErrorTable table;
        EXPECT_FALSE(table.LoadFromDatabase(path)) << d.name;
        EXPECT_EQ(table.GetFaultCount(), 0) << d.name;
        QString key;
        CErrorItem item;
        table.LookupFault16(0x2010, key, item);
        QStringList devices;
        table.GetDeviceList(devices);
        std::vector<CErrorItem> faults;
        for (const QString& dev : devices)
            table.GetDeviceFaults(dev, faults);
        EXPECT_TRUE(devices.isEmpty()) << d.name;
        EXPECT_EQ(QFile(path).size(), d.apply(good).size()) << d.name << ": the loader must not write";
    }
}

} // namespace
