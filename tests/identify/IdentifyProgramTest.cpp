// drivesim --identify started as a child, seeded from a shipped model and spoken to by libmodbus:
// its identification procedures end, the restart keeps it silent for a moment.
#include <gtest/gtest.h>
#include <modbus.h>

#include <QDir>
#include <QProcess>

#include <chrono>
#include <thread>

#include "support/TestEnv.h"

namespace {

using namespace std::chrono_literals;

class Drive
{
public:
    explicit Drive(const QString& model)
    {
        m_child.start(testenv::BinDir() + "/drivesim", {"--identify", "--model", model});
        if (!m_child.waitForStarted(10000))
            return;
        while (!m_child.canReadLine() && m_child.waitForReadyRead(10000)) {
        }
        const QByteArray path = m_child.readLine().trimmed();
        m_ctx = modbus_new_rtu(path.constData(), 57600, 'N', 8, 2);
        if (m_ctx) {
            modbus_set_slave(m_ctx, 1);
            modbus_set_response_timeout(m_ctx, 0, 200000);
            if (modbus_connect(m_ctx) != 0) {
                modbus_free(m_ctx);
                m_ctx = nullptr;
            }
        }
    }
    ~Drive()
    {
        if (m_ctx) {
            modbus_close(m_ctx);
            modbus_free(m_ctx);
        }
        m_child.terminate();
        m_child.waitForFinished(10000);
    }
    bool Ok() const { return m_ctx != nullptr; }
    int Read(int reg)
    {
        uint16_t v = 0;
        return modbus_read_registers(m_ctx, reg, 1, &v) == 1 ? v : -1;
    }
    bool Write(int reg, int value) { return modbus_write_register(m_ctx, reg, value) == 1; }
    // True when `reg` reads `value` within 4 s.
    bool WaitFor(int reg, int value)
    {
        for (int i = 0; i < 80; ++i) {
            if (Read(reg) == value)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

private:
    QProcess m_child;
    modbus_t* m_ctx = nullptr;
};

TEST(IdentifyProgram, ProceduresOfTheSimulatedDriveEnd)
{
    Drive drive(testenv::BinDir() + "/RoruZiza/Devices/KV810L.mdb");
    ASSERT_TRUE(drive.Ok());
    EXPECT_EQ(drive.Read(0x0012), 1000);        // the inertia speed limit of the model
    EXPECT_EQ(drive.Read(0x0115) & 0x08, 0x08); // Hall sensors fitted
    // current-loop tuning
    ASSERT_TRUE(drive.Write(0x2010, 3));
    EXPECT_EQ(drive.Read(0x2010), 3);
    EXPECT_TRUE(drive.WaitFor(0x2010, 0));
    // pole identification, Hall identification
    ASSERT_TRUE(drive.Write(0x1E05, 1));
    ASSERT_TRUE(drive.Write(0x200B, 1));
    EXPECT_TRUE(drive.WaitFor(0x200B, 0));
    EXPECT_EQ(drive.Read(0x1E05), 0);
    EXPECT_EQ(drive.Read(0x3044), 1);
    // UVW order: the sample wiring needs the sequence reversed
    ASSERT_TRUE(drive.Write(0x3045, 1));
    ASSERT_TRUE(drive.Write(0x1E02, 1));
    EXPECT_TRUE(drive.WaitFor(0x1E02, 0));
    EXPECT_EQ(drive.Read(0x3045), 0);
    ASSERT_TRUE(drive.Write(0x0115, drive.Read(0x0115) ^ 0x10));
    EXPECT_TRUE(drive.WaitFor(0x303D, 1));
    // the restart: silent for a moment, then the sequence counts as adjusted
    ASSERT_TRUE(drive.Write(0x2004, 1));
    EXPECT_EQ(drive.Read(0x0116), -1);
    EXPECT_TRUE(drive.WaitFor(0x0116, 1));
    // inertia: the estimate moves while the PC jogs
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(drive.Write(0x200A, 0x11));
    EXPECT_GT(drive.Read(0x3031), 100);
}

} // namespace
