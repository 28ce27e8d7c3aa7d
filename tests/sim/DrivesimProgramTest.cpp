// The drivesim program started as a child, as scripts and other tests start it.
#include <gtest/gtest.h>
#include <modbus.h>
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "SimPort.h"
#include "support/TestEnv.h"

namespace {

QString Program()
{
    return testenv::BinDir() + "/drivesim";
}

TEST(DrivesimProgram, PrintsItsPortAndAnswersUntilTerminated)
{
    // The scratch folder holds both the model file and the link, so the test leaves nothing beside
    // the program itself.
    QString dir = testenv::ScratchDir("drivesim_program");
    std::string db = QDir(dir).filePath("KV810L.mdb").toStdString();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    // A single parameter is enough: a 16-bit one at address 11 with default 321. Reading register
    // 11 from the child must return 321, which shows that the defaults were loaded from this file.
    ASSERT_EQ(
        sqlite3_exec(h,
                     "create table parameter (NUM text, Address integer, Width integer, DefaultValue double);"
                     "insert into parameter values ('P0011', 11, 16, 321);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closed before the child starts, so the file is complete and no handle of this process is on
    // it while the child reads it.
    sqlite3_close(h);
    QString link = QDir(dir).filePath("ttyDrive");

    QProcess child;
    child.start(Program(), {"--model", QString::fromStdString(db), "--slave", "3", "--link", link,
                            "--scope-points", "8192"});
    ASSERT_TRUE(child.waitForStarted(10000));
    // Output can arrive in pieces, so this waits for a whole line. waitForReadyRead returns false
    // on a timeout or when the child exits, which ends the loop; the check on the path then fails
    // instead of the test hanging.
    while (!child.canReadLine() && child.waitForReadyRead(10000)) {
    }
    QString path = QString::fromUtf8(child.readLine()).trimmed();
    ASSERT_TRUE(path.startsWith("/dev/pts/")) << path.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path);

    // The port is opened through the link and not through the printed path, so the exchange also
    // proves that the link leads to a working port.
    modbus_t* ctx = modbus_new_rtu(link.toUtf8().constData(), 57600, 'N', 8, 2);
    ASSERT_NE(ctx, nullptr);
    modbus_set_slave(ctx, 3);
    modbus_set_response_timeout(ctx, 3, 0);
    ASSERT_EQ(modbus_connect(ctx), 0);
    uint16_t v = 0;
    EXPECT_EQ(modbus_read_registers(ctx, 11, 1, &v), 1);
    EXPECT_EQ(v, 321);
    EXPECT_EQ(modbus_read_registers(ctx, 0x2028, 1, &v), 1);
    // The mask keeps bits 12 and 13: bit 12 must be set and bit 13 clear, while the other bits may
    // have any value.
    EXPECT_EQ(v & 0x3000, 0x1000); // ready
    // A trigger capture of 8192 points (2048 per channel): armed, complete, its ring position.
    EXPECT_EQ(modbus_read_registers(ctx, 0x303C, 1, &v), 1);
    EXPECT_TRUE(v & 0x0004);
    EXPECT_EQ(modbus_write_register(ctx, 0x310A, 10), 1);
    EXPECT_EQ(modbus_write_register(ctx, 0x3113, 0), 1);
    EXPECT_EQ(modbus_write_register(ctx, 0x3114, 1), 1);
    // Polls up to 100 times, 20 ms apart, so about two seconds plus the exchanges. A failed read
    // or the value 2 ends it early.
    for (int i = 0; i < 100 && modbus_read_registers(ctx, 0x3115, 1, &v) == 1 && v != 2; ++i)
        QThread::msleep(20);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(modbus_read_registers(ctx, 0x3116, 1, &v), 1);
    // Integer division: 2048 / 3 gives 682.
    EXPECT_EQ(v, 2048 / 3);
    // The Modbus context lets go of the port before SimPort opens the same link; two open readers
    // could each take part of a reply.
    modbus_close(ctx);
    modbus_free(ctx);
    {
        // the device label is the model's name
        simtest::SimPort port(link.toStdString());
        // The request starts with slave 3, the address given to the child, and Send adds the CRC.
        ASSERT_TRUE(port.Send({0x03, 0x45, 0x00, 0x10, 0x00, 0x10}));
        sim::Bytes r = port.Read(11);
        // The size has to be asserted first, because the next line takes iterators up to byte 9.
        // Three bytes come before the six characters of the name and two after them, 11 in all.
        ASSERT_EQ(r.size(), 11u);
        EXPECT_EQ(std::string(r.begin() + 3, r.begin() + 9), "KV810L");
    }

    // On Unix this sends SIGTERM. A child that merely died from the signal would be reported as
    // CrashExit, so the checks below require it to handle the signal, leave with code 0 and remove
    // its link.
    child.terminate();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

// Run as scripts/run runs it, the drive answers every parameter of a shipped model inside the
// parameter's range: what a recipe saves from it is a value the drive would take.
TEST(DrivesimProgram, ShippedModelsAnswerValuesInsideTheirRanges)
{
    for (const char* model : {"KV620R", "KV810L"}) {
        SCOPED_TRACE(model);
        const QString db = testenv::BinDir() + "/RoruZiza/Devices/" + model + ".mdb";
        // The fields stand in the column order of the select below, since the rows are filled in
        // by position.
        struct Range
        {
            std::string code;
            int address, width, sign;
            double min, max;
        };
        std::vector<Range> ranges;
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(db.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(h,
                                     "select NUM, Address, Width, Sign, Min, Max from parameter"
                                     " where UpperLmtFlag = 0 and LowerLmtFlag = 0",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        // The text pointer from SQLite is valid only until the next step or finalize; the
        // std::string member copies it in time.
        while (sqlite3_step(st) == SQLITE_ROW)
            ranges.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                              sqlite3_column_int(st, 1), sqlite3_column_int(st, 2), sqlite3_column_int(st, 3),
                              sqlite3_column_double(st, 4), sqlite3_column_double(st, 5)});
        sqlite3_finalize(st);
        sqlite3_close(h);
        // Without a lower bound, an empty or badly reduced table would let the loop over the
        // ranges pass with little or nothing checked.
        ASSERT_GT(ranges.size(), 250u);

        QProcess child;
        // Neither a slave address nor a link is given, so the test uses the printed path directly
        // and addresses slave 1.
        child.start(Program(), {"--model", db, "--frf", "--identify", "--live"});
        ASSERT_TRUE(child.waitForStarted(10000));
        while (!child.canReadLine() && child.waitForReadyRead(10000)) {
        }
        const QString path = QString::fromUtf8(child.readLine()).trimmed();
        modbus_t* ctx = modbus_new_rtu(path.toUtf8().constData(), 57600, 'N', 8, 2);
        ASSERT_NE(ctx, nullptr);
        modbus_set_slave(ctx, 1);
        modbus_set_response_timeout(ctx, 3, 0);
        ASSERT_EQ(modbus_connect(ctx), 0);
        for (const Range& r : ranges) {
            uint16_t w[2] = {};
            ASSERT_EQ(modbus_read_registers(ctx, r.address, r.width == 32 ? 2 : 1, w), r.width == 32 ? 2 : 1)
                << r.code;
            // With w[0] = 0x86A0 and w[1] = 0x0001 this gives 0x000186A0, which is 100000.
            const uint32_t u = r.width == 32 ? (uint32_t(w[1]) << 16 | w[0]) : w[0]; // low word first
            // The sign is applied at the parameter's own width: a 16-bit 0xFFFF is -1 when signed
            // and 65535 when not.
            const double v = r.sign ? (r.width == 32 ? double(int32_t(u)) : double(int16_t(u))) : double(u);
            EXPECT_TRUE(r.min <= v && v <= r.max)
                << r.code << " reads " << v << " in [" << r.min << ", " << r.max << "]";
        }
        modbus_close(ctx);
        modbus_free(ctx);
        child.terminate();
        ASSERT_TRUE(child.waitForFinished(10000));
    }
}

TEST(DrivesimProgram, RefusesBadArguments)
{
    // The format case also passes a numeric baud rate, so that the format is what gets refused.
    // The model case names a file that the test never creates.
    const QStringList cases[] = {
        {"--slave", "0"},
        {"--baud", "fast"},
        {"--baud", "9600", "--format", "7-E-1"},
        {"--stream-interval", "0"},
        {"--scope-points", "100"},
        {"--scope-points", "0"},
        {"--model", testenv::ScratchDir("drivesim_nomodel") + "/none.mdb"},
        {"stray"},
    };
    for (const auto& args : cases) {
        QProcess child;
        child.start(Program(), args);
        // A program that accepted the arguments would go on serving, and the wait would time out
        // here.
        ASSERT_TRUE(child.waitForFinished(10000)) << args.join(' ').toStdString();
        EXPECT_NE(child.exitCode(), 0) << args.join(' ').toStdString();
        // Callers take the first line of standard output as the port, so a refused start must
        // print nothing there.
        EXPECT_TRUE(child.readAllStandardOutput().isEmpty()) << args.join(' ').toStdString();
    }
}

} // namespace
