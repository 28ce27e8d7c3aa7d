/*
 * Checks CSeriesPort against a pseudo-terminal whose master end the test holds, so it can inspect
 * the line settings and play the far side, and checks CMemoryFile on a scratch file. Tests that
 * read a log let the port go out of scope first and then compare the file's lines with the calls
 * made. Each test that touches the disk uses a scratch folder with its own name, so one test's log
 * lines do not count in another's.
 */
#include "LoaderTestUtil.h"

#include "loader/MemoryFile.h"
#include "loader/SeriesPort.h"
#include "platform/Pty.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <termios.h>

using namespace fenwright;

namespace {

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened gives an empty array, which the callers' checks on the content
    // then reject.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(TrafficLog, LineFormat)
{
    // The 42 milliseconds must come out as four digits, 0042. Every byte is followed by a space,
    // the last one included, so the line ends in "0C " before the newline.
    const QDateTime when(QDate(2024, 5, 1), QTime(10, 20, 30, 42));
    const BYTE req[] = {0x01, 0x45, 0x00, 0x10, 0x00, 0x10, 0xCC, 0x0C};
    EXPECT_EQ(FormatTrafficLine(when, true, req, 8),
              QByteArray("2024-05-01 10:20:30:0042 writeData:len:8:01 45 00 10 00 10 CC 0C \n"));
    // With length 0 a null pointer is allowed and nothing follows the last colon.
    EXPECT_EQ(FormatTrafficLine(when, false, nullptr, 0),
              QByteArray("2024-05-01 10:20:30:0042 readData:len:0:\n"));
}

TEST(SeriesPort, TrafficIsLoggedAndFirstSettingsStay)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("fw_port_log"));
    const QString log = dir + QStringLiteral("/log.txt");
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    {
        CSeriesPort port(log);
        ASSERT_EQ(port.Open(pty.SlavePath(), 115200, 8, 0, 2), TRUE);
        EXPECT_EQ(port.Open(pty.SlavePath(), 9600, 8, 0, 2), TRUE); // already open: keeps 115200
        termios tio{};
        // On Linux the master end reports the settings of the slave it is paired with, so this
        // shows what the port really set.
        ASSERT_EQ(tcgetattr(pty.MasterFd(), &tio), 0);
        EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
        EXPECT_TRUE(tio.c_cflag & CSTOPB);
        EXPECT_EQ(tio.c_cflag & PARENB, 0u);

        BYTE buf[16];
        EXPECT_EQ(port.Read(buf, sizeof buf), 0); // nothing queued: at once, still logged
        const BYTE out[] = {0xAB, 0x01};
        EXPECT_EQ(port.Write(out, 2), 2);
        BYTE far[2];
        ASSERT_EQ(pty.Read(far, 2, 2000, true), 2u);
        // Three bytes for two reads: the first takes 2, its maximum, and the second gets the 1
        // that is left.
        pty.Write("\x10\x20\x30", 3);
        // WaitReadable returns with the first byte; the others may still be on their way.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             port.Queued() < 3 && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(port.Read(buf, 2), 2); // at most the maximum
        EXPECT_EQ(port.Read(buf, 16), 1);
        port.Close();
        EXPECT_EQ(port.IsOpen(), FALSE);
        EXPECT_EQ(port.Write(out, 2), 0);
    }
    const QStringList lines = QString::fromLatin1(ReadAll(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three reads and two writes make five lines; the calls to Open, Queued and Close add none.
    ASSERT_EQ(lines.size(), 5);
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{4} "));
    for (const QString& l : lines)
        EXPECT_TRUE(stamp.match(l).hasMatch()) << l.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" readData:len:0:")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" writeData:len:2:AB 01 ")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" readData:len:2:10 20 ")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" readData:len:1:30 ")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" writeData:len:2:AB 01 "))); // closed: failed, logged
}

TEST(SeriesPort, OpenFailuresGiveTheirKinds)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("fw_port_open"));
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    CSeriesPort first(dir + QStringLiteral("/log.txt"));
    ASSERT_EQ(first.Open(pty.SlavePath(), 115200, 8, 0, 2), TRUE);
    CSeriesPort second(dir + QStringLiteral("/log.txt"));
    // Needs `first` to be still open: a terminal held by one port is refused to another.
    EXPECT_EQ(second.Open(pty.SlavePath(), 115200, 8, 0, 2), FALSE);
    EXPECT_EQ(second.GetOpenError(), CSeriesPort::AccessDenied);
    EXPECT_EQ(second.Open("/dev/nonexistent-tty", 115200, 8, 0, 2), FALSE);
    EXPECT_EQ(second.GetOpenError(), CSeriesPort::NotFound);
    // Released first, so that the unsupported rate is the only reason left for the next failure.
    first.Close();
    EXPECT_EQ(second.Open(pty.SlavePath(), 12345, 8, 0, 2), FALSE); // no such rate
    EXPECT_EQ(second.GetOpenError(), CSeriesPort::SettingFailed);
    EXPECT_EQ(second.Open(pty.SlavePath(), 230400, 8, 0, 2), TRUE);
    // A successful open clears the kind left by the failed one.
    EXPECT_EQ(second.GetOpenError(), CSeriesPort::None);
}

TEST(SeriesPort, LogRotatesAtItsBoundKeepingTheFormat)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("fw_port_rotate"));
    const QString log = dir + QStringLiteral("/log.txt");
    {
        // With its newline a line takes 41 bytes, so four fit under the bound of 200 (164) and a
        // fifth would not (205). Ten lines therefore exceed even the current and the old file
        // together, and the oldest are given up.
        CSeriesPort port(log, 200);
        BYTE buf[4];
        for (int i = 0; i < 10; ++i)
            port.Read(buf, 4); // not open: each read logs one 40-byte line
    }
    const QByteArray cur = ReadAll(log), old = ReadAll(log + QStringLiteral(".1"));
    EXPECT_LE(cur.size(), 200);
    // A non-empty old file proves that the rotation took place; the size limits alone would also
    // hold without one.
    EXPECT_GT(old.size(), 0);
    EXPECT_LE(old.size(), 200);
    EXPECT_TRUE(cur.endsWith(" readData:len:0:\n"));
    EXPECT_TRUE(old.endsWith(" readData:len:0:\n"));
}

TEST(SeriesPort, DefaultLogLivesInTheWritableDataFolder)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("fw_port_xdg"));
    // Has to be set before the path is asked for, since the data folder is derived from it.
    qputenv("XDG_DATA_HOME", dir.toLocal8Bit());
    EXPECT_EQ(DefaultTrafficLogPath(), dir + QStringLiteral("/Fenwright/log.txt"));
    {
        // Nothing is opened or transferred: constructing the port is enough to create the folder
        // and the log file.
        CSeriesPort port;
    }
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Fenwright/log.txt")));
}

TEST(MemoryFile, ReadOnlyNeverCreatesAndBadAppendsAreRefused)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("fw_memfile"));
    const QString path = dir + QStringLiteral("/f.bin");
    CMemoryFile f;
    // Opened read-only, a missing file is an error and must not appear on disk. The same mode with
    // write access creates it, as the next open shows.
    EXPECT_EQ(f.Open(path, TRUE, CMemoryFile::OPEN_EXISTING), FALSE);
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(f.Open(path, FALSE, CMemoryFile::OPEN_EXISTING), TRUE); // writable: created
    EXPECT_EQ(f.GetSize(), 0);
    // A null pointer with a length is refused and sets the last error; a length of 0 merely
    // appends nothing.
    EXPECT_EQ(f.Append(nullptr, 3), 0);
    EXPECT_EQ(f.GetLastError(), 87u);
    EXPECT_EQ(f.Append("abc", 0), 0);
    EXPECT_EQ(f.Append("abc", 3), 3);
    EXPECT_EQ(f.Append("de", 2), 2);
    char buf[8] = {};
    // Reads from the start of the file although the appends left off at its end. The buffer is
    // zeroed and larger than the 5 bytes, so the text is terminated.
    EXPECT_EQ(f.ReadAll(buf, 5), 5u);
    EXPECT_EQ(std::string(buf), "abcde");
    EXPECT_EQ(f.Close(), TRUE);
    // Only the first close succeeds; a file already closed reports FALSE.
    EXPECT_EQ(f.Close(), FALSE);
}
