// Seeding the register map from a model parameter database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>

#include <cmath>

#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

namespace {

std::string MakeDatabase(const QString& folder, const char* sql)
{
    std::string path = QDir(testenv::ScratchDir(folder)).filePath("Model.mdb").toStdString();
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    return path;
}

const char* kModel = R"(
create table parameter (NUM text, GroupNO text, Name text, Address integer, CurValue double,
  DefaultValue double, Sign integer, Width integer, DecimalPlaces integer, isshow boolean);
insert into parameter values ('P0011', '00', 'plain', 11, 0, 100, 0, 16, 0, 1);
insert into parameter values ('P0012', '00', 'signed', 12, 0, -2.9, 1, 16, 1, 1);
insert into parameter values ('P0013', '00', 'decimals', 13, 0, 12.7, 0, 16, 2, 0);
insert into parameter values ('P0020', '00', 'wide', 20, 0, 305419896, 0, 32, 0, 1);
insert into parameter values ('P0022', '00', 'wide signed', 22, 0, -5, 1, 32, 0, 1);
insert into parameter values ('P0024', '00', 'no default', 24, 0, null, 0, 16, 0, 1);
)";

TEST(DriveSimSeed, EveryParameterOfTheModelAnswersItsDefault)
{
    std::string path = MakeDatabase("sim_seed", kModel);
    for (bool lowFirst : {false, true}) {
        sim::DriveSim drive;
        drive.SetLowWordFirst(lowFirst);
        std::string error;
        ASSERT_EQ(drive.SeedFromModelDatabase(path, &error), 6) << error;
        EXPECT_EQ(drive.MappedCount(), 8u); // two 32-bit parameters span two registers each
        EXPECT_EQ(drive.GetRegister(11), 100);
        EXPECT_EQ(drive.GetRegister(12), 0xFFFE); // -2.9 truncated toward zero
        EXPECT_EQ(drive.GetRegister(13), 12);
        EXPECT_EQ(drive.GetRegister(24), 0);
        EXPECT_EQ(drive.GetRegister32(20), 0x12345678u);
        EXPECT_EQ(drive.GetRegister(20), lowFirst ? 0x5678 : 0x1234);
        EXPECT_EQ(drive.GetRegister32(22), 0xFFFFFFFBu);
    }
}

TEST(DriveSimSeed, ParametersSharingARegisterAreReported)
{
    std::string path = MakeDatabase("sim_seed_overlap", R"(
create table parameter (NUM text, Address integer, Width integer, DefaultValue double);
insert into parameter values ('P0030', 30, 32, 65537);
insert into parameter values ('P0031', 31, 16, 7);
insert into parameter values ('P0032', 32, 16, 8);
)");
    sim::DriveSim drive;
    std::vector<std::string> overlaps;
    ASSERT_EQ(drive.SeedFromModelDatabase(path, nullptr, &overlaps), 3);
    EXPECT_EQ(overlaps, std::vector<std::string>{"P0031 overlaps P0030"});
    EXPECT_EQ(drive.GetRegister(31), 7); // the later row wins
    EXPECT_EQ(drive.GetRegister(32), 8);
}

TEST(DriveSimSeed, UnreadableDatabaseIsReported)
{
    struct Case
    {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing file", testenv::ScratchDir("sim_seed_missing").toStdString() + "/none.mdb"},
        {"no parameter table", MakeDatabase("sim_seed_empty", "create table other (x integer);")},
    };
    for (const auto& c : cases) {
        sim::DriveSim drive;
        std::string error;
        EXPECT_EQ(drive.SeedFromModelDatabase(c.path, &error), -1) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(drive.MappedCount(), 0u) << c.what;
    }
}

} // namespace

namespace {

// Every model database that ships beside the programs seeds a drive that answers each of its
// parameters with the default.
TEST(DriveSimSeed, ShippedModelsAnswerEveryParameter)
{
    QStringList models;
    for (const char* folder : {"RoruZiza/Devices", "RoruZiza/Devices_En"}) {
        QDir dir(testenv::BinDir() + "/" + folder);
        for (const QString& name : dir.entryList({"*.mdb"}, QDir::Files))
            models << dir.filePath(name);
    }
    if (models.isEmpty())
        GTEST_SKIP() << "no model databases in " << testenv::BinDir().toStdString();
    for (const QString& model : models) {
        const std::string path = model.toStdString();
        sim::DriveSim drive;
        std::string error;
        std::vector<std::string> overlaps;
        int seeded = drive.SeedFromModelDatabase(path, &error, &overlaps);
        ASSERT_GT(seeded, 0) << path << ": " << error;
        // A register holds one value: no code may sit in the second register of a 32-bit one.
        std::string shared;
        for (const auto& o : overlaps)
            shared += "\n  " + o;
        EXPECT_TRUE(overlaps.empty()) << path << ":" << shared;

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "select NUM, Address, Width, DefaultValue from parameter", -1, &st,
                                     nullptr),
                  SQLITE_OK);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            const char* num = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string code = num ? num : "?";
            auto address = static_cast<uint16_t>(sqlite3_column_int(st, 1));
            auto raw = static_cast<int64_t>(std::trunc(sqlite3_column_double(st, 3)));
            if (sqlite3_column_int(st, 2) == 16) {
                ASSERT_TRUE(drive.GetRegister(address)) << path << " " << code;
                EXPECT_EQ(*drive.GetRegister(address), static_cast<uint16_t>(raw & 0xFFFF))
                    << path << " " << code;
            } else {
                ASSERT_TRUE(drive.GetRegister32(address)) << path << " " << code;
                EXPECT_EQ(*drive.GetRegister32(address), static_cast<uint32_t>(raw & 0xFFFFFFFF))
                    << path << " " << code;
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        EXPECT_EQ(rows, seeded) << path;
    }
}

} // namespace
