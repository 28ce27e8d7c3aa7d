// Tessvane's INI functions, program folder and worker thread.
#include "link/tessvane/Thread.h"
#include "params/tessvane/IniFunctions.h"
#include "params/tessvane/SysParam.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tessvane;

namespace {
// Writes the text to a scratch folder named after the file, so tests with different file names do
// not share one, and returns the path. The file is closed when f goes out of scope, before the
// caller reads it. EXPECT is used since ASSERT cannot return from a function with a result.
QString WriteFile(const QString& name, const QByteArray& text)
{
    const QString path = testenv::ScratchDir(QStringLiteral("tv_support_") + name) + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
}
} // namespace

TEST(TvIni, LargeSectionsAndManySectionNamesAreReadWhole)
{
    // A whole-machine recipe section beyond 32768 characters and names beyond 8192.
    QByteArray text = "[1-KV620E_2.1.mdb]\r\n";
    // The shortest line is 13 bytes, so 3000 lines make at least 39000, past the 32768 mark. The
    // blanks around key and value must be trimmed for the lookups below to match.
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral(" P%1 = %2 \r\n").arg(i, 4, 10, QLatin1Char('0')).arg(i * 7).toLatin1();
    // The repeated P0001 must not replace the first value, 1 * 7 = 7, and the line without an
    // equals sign must add no key; the count therefore stays at 3000.
    text += "P0001=first-is-kept\r\nno equals sign here\r\n";
    // Adds 1199 sections, 1200 with the first. Their names alone come to 10886 characters, past
    // the 8192 mark.
    for (int i = 2; i <= 1200; ++i)
        text += QStringLiteral("[%1-Slave]\r\nP0001=1\r\n").arg(i).toLatin1();
    const QString path = WriteFile(QStringLiteral("big.ras"), text);

    std::map<QString, QString> keys;
    // The name differs from the file's in case only, so this also checks that sections are matched
    // regardless of case.
    ASSERT_TRUE(ReadIniSection(path, QStringLiteral("1-kv620e_2.1.MDB"), keys));
    ASSERT_EQ(keys.size(), 3000u);
    EXPECT_EQ(keys[QStringLiteral("P0001")], QStringLiteral("7"));
    EXPECT_EQ(keys[QStringLiteral("P2999")], QStringLiteral("20993"));

    // The function appends: the entry already present stays at index 0 and the file's first
    // section lands at index 1.
    std::vector<QString> names{QStringLiteral("kept")};
    ASSERT_TRUE(ReadIniSectionNames(path, names));
    ASSERT_EQ(names.size(), 1u + 1200u);
    EXPECT_EQ(names[1], QStringLiteral("1-KV620E_2.1.mdb"));
    EXPECT_EQ(names.back(), QStringLiteral("1200-Slave"));

    std::map<QString, QString> none;
    // A missing file counts as success with no keys, not as a failure.
    EXPECT_TRUE(ReadIniSection(path + QStringLiteral(".missing"), QStringLiteral("x"), none));
    EXPECT_TRUE(none.empty());
}

TEST(TvIni, StringsAreCutAt259Characters)
{
    // Longer than the limit of 259, so the result must be the first 259 characters and not an
    // empty or default string.
    const QByteArray value(400, 'v');
    const QString path = WriteFile(QStringLiteral("long.ini"), "[S]\r\nK=" + value + "\r\n");
    EXPECT_EQ(ReadIniString(path, QStringLiteral("S"), QStringLiteral("K"), QString()),
              QString::fromLatin1(value.left(259)));
    EXPECT_EQ(ReadIniString(path, QStringLiteral("S"), QStringLiteral("missing"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(TvSysParam, LoadReadsBesideTheProgram)
{
    // Kept before the folder is overridden, to compare with the folder in force after the override
    // is lifted.
    const QString own = GetExeDirectory();
    EXPECT_TRUE(own.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("tv_link_tests")).isExecutable()) << own.toStdString();

    const QString dir = testenv::ScratchDir(QStringLiteral("tv_exedir"));
    QDir().mkpath(dir + QStringLiteral("/RoruZiza"));
    QFile f(dir + QStringLiteral("/RoruZiza/config.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SerialPort]\r\nModAddr=4\r\n[Setting]\r\nEnableReconnect=0\r\n");
    // Closed before Load so that the text has reached the disk.
    f.close();
    // The override holds for the whole process, so it has to be undone below or later tests would
    // look in this folder. It is given without a trailing slash; the expected paths still contain
    // exactly one.
    SetExeDirectory(dir);
    {
        CSysParam s;
        s.Load();
        EXPECT_EQ(s.m_strConfigPath, dir + QStringLiteral("/RoruZiza/config.ini"));
        EXPECT_EQ(s.m_strDatabaseDir, dir + QStringLiteral("/RoruZiza/Devices/"));
        EXPECT_EQ(int(s.m_nSlaveAddr), 4);
        EXPECT_EQ(s.m_bEnableReconnect, 0);
        EXPECT_EQ(s.m_DeviceErrors.GetFaultCount(), 0); // the application loads the dictionary
    }
    // An empty string lifts the override and brings back the program's own folder.
    SetExeDirectory(QString());
    EXPECT_EQ(GetExeDirectory(), own);
}

TEST(TvThread, DeletingSetsTheQuitFlagAndWaitsForTheWorker)
{
    // Lives on the test's stack while the worker writes to it, which works because the delete
    // below does not return before the worker has ended. The members are atomic since both threads
    // use them.
    struct Owner
    {
        std::atomic<int> loops{0};
        std::atomic<bool> ended{false};
    } owner;
    auto* thread = new CThread;
    thread->SetExitTimeOut(CThread::kExitTimeOut);
    thread->SetCustomData(&owner);
    // The worker receives the CThread itself as its argument and reaches the owner through the
    // custom data, so SetCustomData has to come before the start.
    ASSERT_TRUE(thread->StartThread(
        [](void* p) -> DWORD {
            auto* self = static_cast<CThread*>(p);
            auto* o = static_cast<Owner*>(self->GetCustomData());
            while (!self->IsQuit()) {
                ++o->loops;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            o->ended = true;
            return 0;
        },
        0, thread));
    // Makes sure the worker is inside its loop before the delete, so that the quit flag is what
    // ends it.
    while (owner.loops == 0)
        std::this_thread::yield();
    delete thread;
    EXPECT_TRUE(owner.ended);
}
