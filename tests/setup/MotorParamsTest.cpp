// The motor parameter dialogs' rows without windows, over the drive-link fake and record fixtures:
// widening by width and sign, the transfers and their messages, each dialog's finish, the motor
// setup wizard's results, and the .motor / .lmotor files.
#include "setup/kovalin/MotorParams.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

using namespace kovalin;

namespace {

// Builds a motor parameter record that BuildRows accepts, by default an unsigned 16-bit decimal
// one with the range 0 to 65535. The optional arguments are positional, so a test that needs a
// later one has to spell out those before it: in Rec("P0105", 0x0105, 8, 0, 0, 0, 0, 7) the 8 is
// the width and the 7 the default value.
CDBPARAMETER Rec(const char* code, int address, int width = 16, int sign = 0, int dec = 0, int showType = 0,
                 int rw = 0, std::int64_t def = 0, std::int64_t min = 0, std::int64_t max = 65535)
{
    CDBPARAMETER r;
    r.m_strCode = QString::fromLatin1(code);
    r.m_strName = QStringLiteral("name of ") + r.m_strCode;
    r.m_nAddress = address;
    r.m_nWidth = width;
    r.m_nSign = sign;
    r.m_nDecimalPlaces = dec;
    r.m_nShowType = showType;
    r.m_nRW = rw;
    r.m_nDefault = def;
    r.m_nMin = min;
    r.m_nMax = max;
    r.m_bMotorParam = 1;
    r.m_strUnit = QStringLiteral("0.1A");
    return r;
}

// Keeps the records twice: the map answers lookups by code, and the table keeps the order of
// adding for the lists built from it. Adding a code again replaces its map entry but appends a
// second record to the table.
class Records : public CCodeResolver
{
public:
    void Add(const CDBPARAMETER& r)
    {
        m_map[r.m_strCode] = r;
        table.append(r);
    }
    // The lookup is case-sensitive, and out stays untouched when the code is unknown.
    BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
    {
        auto it = m_map.find(code);
        if (it == m_map.end())
            return FALSE;
        out = *it;
        return TRUE;
    }
    BOOL ResolveLowWordFirst() const override { return TRUE; }
    QList<CDBPARAMETER> table;

private:
    QMap<QString, CDBPARAMETER> m_map;
};

using Write = testsupport::FakeDriveLink::Write;

// Gives each test a fake link, a code resolver and recorders for prompts, sleeps, progress
// requests and saves. Tests add records and set registers first, then build a list from Env(),
// call BuildRows, and compare what was written and asked. Nothing here waits in real time: sleeps
// are only noted and the progress wait is a plain loop.
class MotorParamsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        // Lets a write create a register that no test has set beforehand.
        link.MapOnWrite(true);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            platform::PromptAnswer a;
            // MB_YESNO is compared as a whole mask; such questions get the test's answer, other
            // prompts get OK.
            a.button = (r.style & MB_YESNO) == MB_YESNO ? answer : IDOK;
            return a;
        });
        // The progress dialog stands in for the drive's acknowledgement: it polls the fake.
        previousRunner = SetProgressRunner([this](const ProgressRequest& r) {
            progress.push_back(r);
            ProgressResult result;
            // Polls without sleeping: a limit of 10000 ms becomes at most 101 reads, at t = 0, 100
            // and so on up to 10000.
            for (int t = 0; t <= r.timeLimitMs; t += 100) {
                UINT v = 0;
                // A failed read ends the wait at once with the untouched result, the same one that
                // running out of time gives.
                if (!link.ReadReg16(UINT(r.reg), &v, 10))
                    return result;
                if (int(v) == r.doneValue) {
                    result.button = IDOK;
                    result.endCode = 1;
                    return result;
                }
            }
            return result;
        });
        // By default the drive has already acknowledged, so a wait on this register ends at its
        // first read; a test sets 0 here to get the timeout.
        link.Set(0x303D, 1);
    }
    // Both hooks are global and capture this fixture, so they must be taken back before it is
    // destroyed; the earlier runner is restored rather than cleared.
    void TearDown() override
    {
        platform::SetPromptHandler({});
        SetProgressRunner(previousRunner);
    }
    // The environment points into the fixture, so the lists made from it may not outlive the test.
    MotionEnv Env()
    {
        MotionEnv env;
        env.link = &link;
        env.sleep = [this](int ms, const std::atomic<bool>&) { sleeps.push_back(ms); };
        // Evaluated at each call, which lets a test drop the connection after its list has been
        // built.
        env.connected = [this] { return connected; };
        env.accessCode = QStringLiteral("9052");
        env.codes = &codes;
        // Returns the new count, which is nonzero from the first save on.
        env.saveMotorParams = [this] { return ++saves; };
        return env;
    }
    // Keeps the order of the writes but drops their values. A 32-bit parameter appears once, under
    // its first address.
    std::vector<UINT> Written() const
    {
        std::vector<UINT> out;
        for (const Write& w : link.Log())
            out.push_back(w.first);
        return out;
    }
    QString Scratch(const char* name) { return testenv::ScratchDir("motor-files") + "/" + name; }
    // A file that cannot be opened gives empty bytes, which then fail the comparison with the
    // expected text.
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // WriteOnly truncates, so one path can be reused for several contents. The file is closed when
    // f goes out of scope, before a list reads it. The assertion needs a void function and leaves
    // only this helper, not the test.
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    Records codes;
    testsupport::FakeDriveLink link;
    bool connected = true;
    // No by default, so a restart happens only in a test that asks for it.
    int answer = IDNO;
    int saves = 0;
    std::vector<int> sleeps;
    std::vector<QString> prompts;
    std::vector<ProgressRequest> progress;
    ProgressRunner previousRunner;
};

// Covers how raw registers become row values, and what happens to a width that is neither 16 nor
// 32.
TEST_F(MotorParamsTest, ReadsWidenBySignAndWidth)
{
    codes.Add(Rec("P0101", 0x0101, 16, 1));
    codes.Add(Rec("P0102", 0x0102, 16, 0));
    codes.Add(Rec("P0103", 0x0103, 32, 1, 0, 0, 0, 0, -2147483648LL, 2147483647));
    codes.Add(Rec("P0105", 0x0105, 8, 0, 0, 0, 0, 7));
    // The same raw 0xFFFF must become -1 in the signed row and 65535 in the unsigned one.
    link.Set(0x0101, 0xFFFF);
    link.Set(0x0102, 0xFFFF);
    // 0xFFFFFF85 is 0x7B below 2^32, so as a signed 32-bit value it is -123. It fills 0x0103 and
    // 0x0104, which is why the next record starts at 0x0105.
    link.Set32(0x0103, 0xFFFFFF85);
    link.Set(0x0105, 3);
    CMotorParamList list(CMotorParamList::Kind::Motor, Env(), codes.table);
    list.BuildRows();
    ASSERT_EQ(list.RowCount(), 4);
    list.InitialRead();
    EXPECT_EQ(list.Row(0).value, -1);
    EXPECT_EQ(list.Row(1).value, 65535);
    EXPECT_EQ(list.Row(2).value, -123);
    EXPECT_TRUE(list.Row(3).unread); // width 8: no read, the default kept
    EXPECT_EQ(list.Row(3).value, 7);
    EXPECT_EQ(list.CellText(3, CMotorParamList::kValue), "--");
    // the prefix: the access code, then 0x2006 = 2 and 500 ms before the reads
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0500, 9052}, {0x2006, 2}}));
    EXPECT_EQ(sleeps, std::vector<int>{500});
    EXPECT_EQ(link.ReadAddresses(), (std::vector<UINT>{0x0101, 0x0102, 0x0103})); // none of width 8

    // an unknown width is a failure in upload and download
    list.Toggle(3);
    list.UploadChecked();
    EXPECT_EQ(prompts.back(), LoadResString(6277));
    // Setting a value makes the row eligible for download, so the failure that follows comes from
    // its width.
    list.SetItemValue(3, 5);
    list.DownloadChecked();
    EXPECT_EQ(prompts.back(), LoadResString(6277));
    // Neither transfer got as far as the finishing write of 1 to 0x2006.
    EXPECT_EQ(link.Count(0x2006, 1), 0);
}

TEST_F(MotorParamsTest, NothingToTransfer)
{
    CDBPARAMETER plain = Rec("P0001", 1);
    plain.m_bMotorParam = 0;
    CMotorParamList empty(CMotorParamList::Kind::Motor, Env(), {plain});
    empty.BuildRows(); // a table without motor parameters: no rows
    ASSERT_EQ(empty.RowCount(), 0);
    empty.UploadChecked();
    empty.DownloadChecked();
    EXPECT_EQ(prompts, (std::vector<QString>{LoadResString(38302), LoadResString(38302)}));

    prompts.clear();
    // The last argument is the read/write code; rows with 2 are left out of a download even when
    // ticked.
    codes.Add(Rec("P0101", 0x0101, 16, 0, 0, 0, 2));
    codes.Add(Rec("P0102", 0x0102, 16, 0, 0, 0, 2));
    CMotorParamList readOnly(CMotorParamList::Kind::Motor, Env(), codes.table);
    readOnly.BuildRows();
    readOnly.SelectAll(true);
    // Drops what earlier calls may have logged, so only this download's writes are compared.
    link.ClearLog();
    readOnly.DownloadChecked();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(38302)});
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0500, 9052}})); // 0x2006 untouched

    prompts.clear();
    connected = false;
    // The rows are still ticked, so the communication message appears here instead of the one for
    // nothing to transfer.
    readOnly.UploadChecked();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
}

TEST_F(MotorParamsTest, DownloadStopsAtAFailureAndFinishes)
{
    codes.Add(Rec("P0101", 0x0101));
    codes.Add(Rec("P0102", 0x0102, 32));
    codes.Add(Rec("P0103", 0x0103));
    CMotorParamList list(CMotorParamList::Kind::Motor, Env(), codes.table);
    list.BuildRows();
    // Gives the rows 100, 101 and 102; setting a value also ticks the row, which the download
    // relies on.
    for (int i = 0; i < 3; ++i)
        list.SetItemValue(i, 100 + i);
    EXPECT_TRUE(list.Row(0).checked);
    // The third write fails after two have gone through. Those two stay in the drive, but neither
    // the finishing write nor the save may follow.
    link.FailWrite(0x0103);
    list.DownloadChecked();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_EQ(Written(), (std::vector<UINT>{0x0500, 0x0101, 0x0102}));
    EXPECT_EQ(link.Reg(0x0102), 101u);
    EXPECT_EQ(saves, 0);

    // CMtDlg's finish: 0x2006 = 1, then the save with its progress and restart question
    link.FailWrite(testsupport::FakeDriveLink::kNoRegister);
    link.ClearLog();
    prompts.clear();
    // The failed attempt left the ticks in place, so all three rows are sent again from the start.
    list.DownloadChecked();
    EXPECT_EQ(Written(), (std::vector<UINT>{0x0500, 0x0101, 0x0102, 0x0103, 0x2006}));
    EXPECT_EQ(link.Count(0x2006, 1), 1);
    EXPECT_EQ(saves, 1);
    // Now the parameters go through and the finishing write fails, which has its own message and
    // must not count as a save.
    link.FailWrite(0x2006);
    list.DownloadChecked();
    EXPECT_EQ(prompts.back(), QString::fromUtf8("操作失败，可能原因：需停机状态设定；设备通信失败。"));
    EXPECT_EQ(saves, 1);
}

TEST_F(MotorParamsTest, LineDialogWaitsForTheDrive)
{
    codes.Add(Rec("P0011", 0x000B));
    // No table is passed: this kind takes its rows from a fixed code list and looks them up
    // through env.codes.
    CMotorParamList list(CMotorParamList::Kind::Line, Env());
    list.Env().linearMotor = TRUE;
    list.BuildRows();
    ASSERT_EQ(list.RowCount(), 1); // the fixed list, codes the map lacks left out
    list.SetItemValue(0, 33);
    // Yes to the restart question, which makes the write of 1 to 0x2004 the last one.
    answer = IDYES;
    list.DownloadChecked();
    EXPECT_EQ(sleeps, std::vector<int>{500});
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].reg, 0x303D);
    EXPECT_EQ(progress[0].doneValue, 1);
    EXPECT_EQ(progress[0].timeLimitMs, 10000);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(35321)});
    EXPECT_EQ(link.Log().back(), (Write{0x2004, 1}));

    // a drive that never reports 1: the wait ends with its message, nothing is asked
    prompts.clear();
    // The simulated wait now runs through its whole limit without finding the value 1.
    link.Set(0x303D, 0);
    link.ClearLog();
    list.DownloadChecked();
    // Exactly one prompt: the timeout message takes the place of the restart question.
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].startsWith(QString::fromUtf8("驱动器未在10秒内确认电机参数")));
    EXPECT_EQ(link.Count(0x2004, 1), 0);
}

TEST_F(MotorParamsTest, MotorMountingResults)
{
    codes.Add(Rec("P0011", 0x000B, 16, 0, 2));
    codes.Add(Rec("P0013", 0x000D, 16, 0, 2));
    // Show type 1 makes the value appear in hexadecimal, but the wizard's 31 is still stored as
    // 31.
    codes.Add(Rec("P0101", 0x0065, 16, 0, 0, 1)); // hexadecimal: still the decimal rule
    CMotorParamList list(CMotorParamList::Kind::Line, Env());
    list.Env().linearMotor = TRUE;
    list.BuildRows();
    // This row's code is in lower case, while the wizard delivers its code in upper case.
    list.Rows().push_back(MotorParamRow{"p0101", 0});
    // P9999 and the blank code have no record and are passed over without a prompt. The entries
    // are listed out of order on purpose, since the writes must come in code order.
    const setup::WizardValues values{{"P0013", 2.5}, {"P0011", 1.25}, {"P9999", 3}, {" ", 1}, {"P0101", 31}};

    list.ApplyWizardValues(values, false); // "No": the list only
    EXPECT_TRUE(link.Requests().empty());
    // Two decimal places turn 1.25 into the raw 125, and 2.5 into 250.
    EXPECT_EQ(list.Row(0).value, 125);
    EXPECT_EQ(list.Row(1).value, 250);
    EXPECT_EQ(list.Row(2).value, 31);
    // Values taken from the wizard do not tick their rows.
    EXPECT_FALSE(list.Row(0).checked);
    EXPECT_TRUE(prompts.empty());

    // "Yes": in ascending code order; a failure stops with the code, later codes unwritten
    link.FailWrite(0x000D);
    EXPECT_FALSE(list.ApplyWizardValues(values, true));
    // Written() holds no 0x0500 here, so this path sends the parameters without the access code in
    // front.
    EXPECT_EQ(Written(), std::vector<UINT>{0x000B});
    EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8("功能码[P0013]下载失败")});
    // After a failed write the drive's acknowledgement is not waited for.
    EXPECT_TRUE(progress.empty());

    link.FailWrite(testsupport::FakeDriveLink::kNoRegister);
    link.ClearLog();
    prompts.clear();
    answer = IDNO;
    EXPECT_TRUE(list.ApplyWizardValues(values, true));
    EXPECT_EQ(Written(), (std::vector<UINT>{0x000B, 0x000D, 0x0065}));
    EXPECT_EQ(progress.size(), 1u);
    // The restart question comes once, after the acknowledgement; the answer No ends it there.
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(35321)});
}

TEST_F(MotorParamsTest, FileBytesAndRoundTrips)
{
    codes.Add(Rec("P0011", 0x000B, 16, 1, 1, 0, 0, 0, -1000, 1000));
    codes.Add(Rec("P0101", 0x0065, 16, 0, 0, 1));
    codes.Add(Rec("P0102", 0x0066, 16, 1, 1, 0, 0, 0, -1000, 1000));
    CMotorParamList list(CMotorParamList::Kind::Motor, Env(), codes.table);
    list.BuildRows();
    // Raw values: 125 with one decimal place is written as 12.5, and 31 in the hexadecimal row as
    // 0x1F.
    list.Rows()[0].value = 125;
    list.Rows()[1].value = 31;
    list.Rows()[2].value = -125;
    const QString path = Scratch("fixture.motor");
    ASSERT_TRUE(list.WriteMotorParamFile(path));
    // Compared byte by byte, because the padding that lines up the ends of the values and the CR
    // LF endings are part of the format.
    EXPECT_EQ(Bytes(path), QByteArray("P0011                12.5\r\n"
                                      "P0101                0x1F\r\n"
                                      "P0102               -12.5\r\n"));

    // A second list that starts from the defaults of 0, so matching values can only come from the
    // file.
    CMotorParamList back(CMotorParamList::Kind::Motor, Env(), codes.table);
    back.BuildRows();
    ASSERT_TRUE(back.ReadMotorParamFile(path));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Row(i).value, list.Row(i).value) << i;
        EXPECT_TRUE(back.Row(i).checked) << i;
    }

    // .lmotor: the file decides the rows, in its order, unchecked
    Put(path, "P0102 -1.5\r\nP0011 3\r\nP0011 4\r\nP7777 1\r\n");
    ASSERT_TRUE(back.ReadLineMotorParamFile(path));
    // Four lines give three rows: the unknown P7777 is dropped, while the repeated P0011 keeps
    // both of its rows.
    ASSERT_EQ(back.RowCount(), 3);
    EXPECT_EQ(back.Row(0).code, "P0102");
    EXPECT_EQ(back.Row(0).value, -15);
    // The second P0011 line: 4 with one decimal place is the raw 40.
    EXPECT_EQ(back.Row(2).value, 40);
    EXPECT_FALSE(back.Row(1).checked);
    // Only unknown codes, with bare LF endings: the file is still accepted and replaces the rows
    // with none.
    Put(path, "P7777 1\nP8888 2\n");
    ASSERT_TRUE(back.ReadLineMotorParamFile(path));
    EXPECT_EQ(back.RowCount(), 0);

    // a lower-case code sets its row
    Put(path, "p0011 12.5");
    CMotorParamList lower(CMotorParamList::Kind::Motor, Env(), codes.table);
    lower.BuildRows();
    // The single line has no line end and only one blank between code and value, and both are
    // accepted.
    ASSERT_TRUE(lower.ReadMotorParamFile(path));
    EXPECT_EQ(lower.Row(0).value, 125);
    EXPECT_TRUE(lower.Row(0).checked);
    EXPECT_FALSE(lower.Row(1).checked);
}

TEST_F(MotorParamsTest, MalformedFilesChangeNothing)
{
    codes.Add(Rec("P0011", 0x000B, 16, 0, 1));
    codes.Add(Rec("P0101", 0x0065, 16, 0, 0, 1));
    CMotorParamList list(CMotorParamList::Kind::Motor, Env(), codes.table);
    list.BuildRows();
    const QString path = Scratch("bad.motor");
    // Each case pairs the file bytes with the line number that the message has to name.
    const struct
    {
        const char* bytes;
        const char* line;
    } cases[] = {
        {"P0011 12.5\r\nP0101 abc\r\n", "2"},    // not a number
        {"P0011 12.5\r\nP0101\r\n", "2"},        // an odd token count
        {"P0011 0x10\r\n", "1"},                 // hexadecimal for a decimal parameter
        {"P00111 1\r\n", "1"},                   // no parameter code
        {"P0011 12345678901234567890\r\n", "1"}, // too long
    };
    for (const auto& c : cases) {
        prompts.clear();
        Put(path, c.bytes);
        EXPECT_FALSE(list.ReadMotorParamFile(path)) << c.bytes;
        EXPECT_FALSE(list.ReadLineMotorParamFile(path)) << c.bytes;
        ASSERT_EQ(prompts.size(), 2u) << c.bytes;
        EXPECT_TRUE(prompts[0].contains(QString::fromUtf8("第%1行").arg(c.line))) << prompts[0].toStdString();
        // The second reader normally replaces the rows, so the count shows that a refused file
        // left them alone.
        ASSERT_EQ(list.RowCount(), 2);
        EXPECT_FALSE(list.Row(0).checked);
        EXPECT_EQ(list.Row(0).value, 0);
    }
    // A path that does not exist is refused as well.
    EXPECT_FALSE(list.ReadMotorParamFile(Scratch("missing.motor")));
}

TEST_F(MotorParamsTest, UnreadRowsStayOutOfDownloadAndFiles)
{
    codes.Add(Rec("P0101", 0x0101, 16, 0, 0, 0, 0, 4));
    codes.Add(Rec("P0102", 0x0102, 16, 0, 0, 0, 0, 4));
    link.Set(0x0101, 9);
    // The read of P0102 fails, which leaves its row without a value from the drive.
    link.FailRead(0x0102);
    CMotorParamList list(CMotorParamList::Kind::Motor, Env(), codes.table);
    list.BuildRows();
    list.InitialRead();
    EXPECT_TRUE(list.IsGrey(0)); // 9 differs from the default 4
    EXPECT_TRUE(list.IsGrey(1)); // "--"
    list.SelectAll(true);
    link.ClearLog();
    list.DownloadChecked();
    // Although every row was selected, the unread 0x0102 is skipped, and the download still
    // finishes normally.
    EXPECT_EQ(Written(), (std::vector<UINT>{0x0500, 0x0101, 0x2006}));
    const QString path = Scratch("unread.motor");
    ASSERT_TRUE(list.WriteMotorParamFile(path));
    // The file leaves the unread row out too, so a default cannot pass for a value that was read.
    EXPECT_EQ(Bytes(path), QByteArray("P0101                   9\r\n"));
    list.SetItemValue(1, 4); // edited: a value of its own now
    // The edited value equals the default 4, so the grey goes, yet the row counts as known and is
    // sent from now on.
    EXPECT_FALSE(list.IsGrey(1));
    link.ClearLog();
    list.DownloadChecked();
    EXPECT_EQ(Written(), (std::vector<UINT>{0x0500, 0x0101, 0x0102, 0x2006}));
}

} // namespace
