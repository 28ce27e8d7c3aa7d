// The digital I/O function rows, the DI/DO monitor's drive side and the parameter backup and
// restore without windows, over the drive-link fake: request logs in order, what is never sent,
// the texts of a failure, the golden backup file and the restore order.
#include "setup/kovalin/DigitalIO.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/kovalin/BackupRestore.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

#include <map>
#include <string>

using namespace kovalin;
using testsupport::FakeDriveLink;

namespace {

// Resolver over an in-memory map that the fixtures fill through Add. The models under test reach a
// parameter's address, limits and choices only by its code, so a code that was not added behaves
// like one the drive's database lacks; one monitor test relies on that for P0331.
class Codes : public CCodeResolver
{
public:
    BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
    {
        // Looked up into a local record, so that a miss returns FALSE and leaves the caller's
        // record as it was.
        CDBPARAMETER r;
        if (!map.Lookup(code, r))
            return FALSE;
        out = r;
        return TRUE;
    }
    BOOL ResolveLowWordFirst() const override { return TRUE; }
    void Add(const CDBPARAMETER& r) { map.SetAt(r.m_strCode, r); }
    CParamMap map;
};

// Builds a plain 16-bit decimal record with the range up to 65535. Default and current value both
// start at def, so a test that shows the defaults and one that uses the current value see the same
// number.
CDBPARAMETER Record(const char* code, int address, int def = 0)
{
    CDBPARAMETER r;
    r.m_strCode = QString::fromLatin1(code);
    r.m_strName = QString::fromLatin1(code) + " name";
    r.m_nAddress = address;
    r.m_nWidth = 16;
    r.m_nDefault = r.m_nCurValue = def;
    r.m_nMax = 65535;
    return r;
}

// Turns a record into a selection parameter. Each entry pairs a value with the text "choice
// <value>", so a test can tell from the text which value was matched. The record is taken by value
// and the changed copy returned.
CDBPARAMETER Choices(CDBPARAMETER r, std::initializer_list<int> values)
{
    r.m_nInput = 1;
    for (int v : values)
        r.m_arrSelects.append({v, QString("choice %1").arg(v)});
    return r;
}

// One terminal definition. The function and polarity arguments are parameter codes to be resolved
// later, not display names, and bit is the terminal's place in the status and force words.
IOConfigParam Terminal(const char* name, const char* function, const char* polarity, int bit)
{
    IOConfigParam d;
    d.m_strName = QString::fromLatin1(name);
    d.m_strPin = QString("pin %1").arg(bit);
    d.m_strFuncName = QString::fromLatin1(function);
    d.m_strPolarityName = QString::fromLatin1(polarity);
    d.m_nForceIndex = bit;
    return d;
}

// The request log as text, in sending order, with addresses in hexadecimal and values in decimal:
// writing 3 to 0x0300 gives "W 0x0300=3", a read gives "R 0x0300". Comparing the whole vector also
// proves that nothing else was sent.
std::vector<std::string> Wire(const FakeDriveLink& link)
{
    std::vector<std::string> out;
    for (const auto& r : link.Requests())
        out.push_back(r.Text());
    return out;
}

// Common ground of the I/O, monitor and backup tests: two inputs and one output with their
// parameters, the link fake, and a prompt handler that records each text and answers yes/no
// questions with `answer`, which a test may change midway.
class IOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        // two inputs, one output: functions P0300/P0302/P0320, polarities P0301/P0303/P0321
        codes.Add(Choices(Record("P0300", 0x0300, 1), {0, 1, 2, 3}));
        codes.Add(Choices(Record("P0301", 0x0301, 0), {0, 1}));
        codes.Add(Choices(Record("P0302", 0x0302, 2), {0, 1, 2, 3}));
        codes.Add(Choices(Record("P0303", 0x0303, 0), {0, 1}));
        // The values 0, 1, 5 have a gap on purpose for the checks: value 5 sits at place 2, so
        // mixing up a value with its place in the list shows at once.
        codes.Add(Choices(Record("P0320", 0x0314, 1), {0, 1, 5}));
        codes.Add(Choices(Record("P0321", 0x0315, 0), {0, 1}));
        inputs = {Terminal("DI1", "P0300", "P0301", 0), Terminal("DI2", "P0302", "P0303", 1)};
        outputs = {Terminal("DO1", "P0320", "P0321", 2)};
        link.MapOnWrite(true);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.append(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.style & MB_YESNO)
                a.button = answer;
            return a;
        });
    }
    // The handler captures this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override { platform::SetPromptHandler({}); }

    Codes codes;
    IOConfigArray inputs, outputs;
    FakeDriveLink link;
    QStringList prompts;
    int answer = IDYES;
};

} // namespace

TEST_F(IOTest, FunctionRowsReadWriteAndReset)
{
    CDigitalPageModel page(inputs, outputs, &link, &codes);
    ASSERT_EQ(page.Rows().size(), 3u);
    EXPECT_EQ(page.InputRows(), 2);
    // the defaults first, whatever the drive holds
    EXPECT_EQ(page.Rows()[1]->Function().Selection(), 2);
    // Showing the defaults again must refill the list, not append to it: after three rounds row 0
    // still has the four choices 0 to 3.
    for (int i = 0; i < 3; ++i)
        page.ShowDefaultValues();
    EXPECT_EQ(page.Rows()[0]->Function().Entries().size(), 4);
    link.Set(0x0300, 3);
    link.Set(0x0301, 1);
    link.Set(0x0302, 9); // no such function
    link.Set(0x0303, 0);
    link.Set(0x0314, 5);
    link.Set(0x0315, 1);
    QString error;
    ASSERT_TRUE(page.ReadFromDrive(error));
    EXPECT_EQ(page.Rows()[0]->Function().Selection(), 3);
    // The drive's 9 matches no entry, so the row ends with no selection (-1) while the read as a
    // whole still succeeds.
    EXPECT_EQ(page.Rows()[1]->Function().Selection(), -1);
    link.ClearRequests();
    EXPECT_FALSE(page.WriteToDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[P0302]下载失败。"));
    // Row 0 goes out complete, function before polarity. Row 1 has no selection and fails before
    // any request of its own, and the pass ends there, so the output row is not written either.
    EXPECT_EQ(Wire(link), (std::vector<std::string>{"W 0x0300=3", "W 0x0301=1"}));
    // a failed polarity leaves the new function written
    page.ShowDefaultValues();
    link.ClearRequests();
    link.FailWrite(0x0301);
    EXPECT_FALSE(page.WriteToDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[P0301]下载失败。"));
    // Log() holds just the writes that took effect, whereas Requests() also holds attempts: the
    // function 0x0300=1 stays in the drive although its polarity was refused.
    EXPECT_EQ(link.Log(), (std::vector<FakeDriveLink::Write>{{0x0300, 1}}));
    link.FailRead(0x0303);
    EXPECT_FALSE(page.ReadFromDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[P0303]上传失败。"));

    // no definitions: no rows, every pass succeeds at once
    CDigitalPageModel none({}, {}, &link, &codes);
    link.ClearRequests();
    EXPECT_TRUE(none.ReadFromDrive(error));
    EXPECT_TRUE(none.WriteToDrive(error));
    EXPECT_TRUE(link.Requests().empty());
}

TEST_F(IOTest, MonitorRefreshAndForcing)
{
    // P0331 has the address of the input force word, 799 (0x031F). Its value 0x00F0, decimal 240,
    // is what the release puts back there.
    codes.Add(Record("P0331", 799, 0x00F0));
    CDIDOMonitorModel monitor(inputs, outputs, &link, &codes);
    // Bit 1 of the input status word lights DI2 and bit 2 of the output status word lights DO1,
    // matching the bits given to the terminals in SetUp.
    link.Set(2322, 0x0002);
    link.Set(2324, 0x0004);
    link.Set(0x0300, 1);
    link.Set(0x0302, 3);
    link.Set(0x0314, 5);
    monitor.RefreshInputStatus();
    monitor.RefreshOutputStatus();
    // Each refresh reads its status word first and then the function parameter of each of its
    // rows; the polarities are not read.
    EXPECT_EQ(link.ReadAddresses(), (std::vector<UINT>{2322, 0x0300, 0x0302, 2324, 0x0314}));
    auto rows = monitor.Rows();
    EXPECT_FALSE(rows[0].LampOn());
    EXPECT_TRUE(rows[1].LampOn());
    EXPECT_TRUE(rows[2].LampOn());
    EXPECT_EQ(rows[0].functionText, "choice 1");
    EXPECT_EQ(rows[2].functionText, "choice 5");
    // a failed status read keeps the lamps
    link.FailRead(2322);
    monitor.RefreshInputStatus();
    EXPECT_TRUE(monitor.Rows()[1].LampOn());
    link.ClearScript();

    // the DI warning declined: forcing is released, nothing can be forced
    link.Set(798, 0);
    link.Set(799, 0);
    link.Set(800, 0);
    link.ClearRequests();
    answer = IDNO;
    EXPECT_FALSE(monitor.EnableForce(CDIDOMonitorModel::ForceInputs, true, nullptr));
    EXPECT_EQ(prompts.first(), LoadResString(38100));
    // Declining still writes: 0 to the enable word 798 (0x031E), then the release sequence, which
    // is 798 to 0, 799 to the value of P0331 and 800 (0x0320) to 0.
    EXPECT_EQ(Wire(link),
              (std::vector<std::string>{"W 0x031E=0", "W 0x031E=0", "W 0x031F=240", "W 0x0320=0"}));
    for (const auto& row : monitor.Rows())
        EXPECT_FALSE(row.forceEnabled);

    // accepted: DI rows can be forced; checked forces the bit low, unchecked high
    answer = IDYES;
    ASSERT_TRUE(monitor.EnableForce(CDIDOMonitorModel::ForceInputs, true, nullptr));
    EXPECT_EQ(link.Reg(798), 1u);
    rows = monitor.Rows();
    EXPECT_TRUE(rows[0].forceEnabled && rows[1].forceEnabled);
    EXPECT_FALSE(rows[2].forceEnabled);
    link.Set(799, 0x0003);
    link.ClearRequests();
    monitor.OnForceClicked(1, true);
    // A click is a read, a change of one bit and a write, so the other terminals keep their state:
    // 0x0003 with bit 1 cleared gives 1. Without the read, DI1's bit would be lost.
    EXPECT_EQ(Wire(link), (std::vector<std::string>{"R 0x031F", "W 0x031F=1"}));
    EXPECT_FALSE(monitor.Rows()[1].forceHigh);
    monitor.OnForceClicked(1, false);
    EXPECT_EQ(link.Reg(799), 0x0003u);
    EXPECT_TRUE(monitor.Rows()[1].forceHigh);
    // an output the other way round
    link.Set(800, 0);
    monitor.OnForceClicked(2, true);
    // For an output, checked sets the bit: 0 with bit 2 set gives 0x0004.
    EXPECT_EQ(link.Reg(800), 0x0004u);
    // a failed force-word read writes nothing
    link.ClearRequests();
    link.FailRead(799);
    monitor.OnForceClicked(0, true);
    EXPECT_EQ(Wire(link), (std::vector<std::string>{"R 0x031F"}));
    link.ClearScript();

    // a failed enable write: 6277 and nothing else changes
    prompts.clear();
    link.FailWrite(798);
    EXPECT_FALSE(monitor.EnableForce(CDIDOMonitorModel::ForceOutputs, true, nullptr));
    EXPECT_EQ(prompts.last(), LoadResString(6277));
    // The rows keep the input forcing granted earlier, because the row states change only after
    // the enable word has been written.
    EXPECT_TRUE(monitor.Rows()[0].forceEnabled);
    EXPECT_FALSE(monitor.Release()); // the release tells the failure of 798
    // Points the scripted write failure at no register, so that the writes of CloseForce go
    // through.
    link.FailWrite(FakeDriveLink::kNoRegister);

    ASSERT_TRUE(monitor.CloseForce(nullptr));
    EXPECT_EQ(link.Reg(798), 0u);
    // The input force word returns to P0331's 0x00F0, not to zero; the enable and output words do
    // become zero.
    EXPECT_EQ(link.Reg(799), 0x00F0u);
    EXPECT_EQ(link.Reg(800), 0u);
    for (const auto& row : monitor.Rows())
        EXPECT_TRUE(!row.forceEnabled && !row.forceChecked && !row.forceHigh);
}

TEST_F(IOTest, MonitorWithoutP0331AndBadBits)
{
    // Bits 0 to 15 fit a 16-bit word, so 16 is the first one outside it.
    IOConfigArray odd = {Terminal("DI9", "P0300", "P0301", 16)};
    CDIDOMonitorModel monitor(odd, {}, &link, &codes);
    link.ClearRequests();
    EXPECT_TRUE(monitor.Release());
    EXPECT_EQ(Wire(link), (std::vector<std::string>{"W 0x031E=0", "W 0x0320=0"})); // 799 untouched
    ASSERT_TRUE(monitor.EnableForce(CDIDOMonitorModel::ForceBoth, true, nullptr));
    // Enabling both sides asks once, with the two warnings joined by a line break, instead of one
    // prompt after the other.
    EXPECT_EQ(prompts.last(), QString("%1\n%2").arg(LoadResString(38100), LoadResString(38101)));
    EXPECT_FALSE(monitor.Rows()[0].forceEnabled); // bit 16 is in no word
    link.ClearRequests();
    monitor.OnForceClicked(0, true);
    // Not even the read of the force word goes out for a row whose bit has no place in it.
    EXPECT_TRUE(link.Requests().empty());
}

namespace {

// Ten parameters of a drive, one hexadecimal and one of two decimals, two in the motor groups.
class BackupTest : public IOTest
{
protected:
    void SetUp() override
    {
        IOTest::SetUp();
        // Enters a parameter in the resolver, the backup list and the drive's registers together.
        // The order of these calls is the order of the lines in the golden file.
        const auto add = [this](CDBPARAMETER r, UINT value) {
            codes.Add(r);
            context.params.append(r);
            link.Set(UINT(r.m_nAddress), value);
        };
        CDBPARAMETER hex = Record("P0121", 0x0079);
        hex.m_nShowType = 1;
        CDBPARAMETER dec = Record("P0102", 0x0066);
        dec.m_nDecimalPlaces = 2;
        CDBPARAMETER ro = Record("P0200", 0x0200);
        // Marks P0200 as read-only: the backup stores it, the restore skips it.
        ro.m_nRW = 2;
        add(hex, 0x1F);
        add(dec, 75);
        add(ro, 1203);
        add(Record("P0500", 0x0500), 0);
        add(Choices(Record("P0512", 0x050C), {0, 1}), 1);
        add(Record("P0600", 0x0600), 400);
        add(Choices(Record("P0300", 0x0300), {0, 1, 2}), 1);
        add(Choices(Record("P0301", 0x0301), {0, 1}), 1);
        add(Choices(Record("P0303", 0x0303), {0, 1}), 0);
        add(Record("P1A00", 0x1A00), 2);
        // Register 0x0202 supplies the 7 of the NostandardVersion header line; ProductVersion
        // comes from P0200's 1203.
        link.Set(0x0202, 7);
        link.Set(0x0203, 0);
        context.link = &link;
        context.codes = &codes;
        context.database = "KV620R.mdb";
        context.commType = COMM_TYPE_485;
        context.inputs = inputs;
    }
    BackupContext context;
    // Handed to both passes as their stop flag; it stays false, so these tests run each pass to
    // its end.
    std::atomic<bool> stop{false};
};

} // namespace

TEST_F(BackupTest, BackupFileByteForByte)
{
    std::vector<std::pair<int, int>> progress;
    const BackupResult result = ReadAllParameters(context, true, stop, [&](int p, int n) {
        progress.push_back({p, n});
    });
    EXPECT_TRUE(result.unread.isEmpty());
    // P0500 is left out of the backup without a request and is not reported as unread.
    EXPECT_EQ(link.Reads(0x0500), 0);
    const QByteArray text = BuildBackupText(context, result);
    // The show settings decide the text: 0x1F appears in hexadecimal, and 75 with two decimals as
    // 0.75. Lines end in CR LF, as the restore parser gets them in the next test.
    EXPECT_EQ(text,
              QByteArray("KV620R.mdb\r\nProductVersion 1203\r\nNostandardVersion 7\r\nRecipeVersion 1.0\r\n"
                         "P0121 0x1F\r\nP0102 0.75\r\nP0200 1203\r\nP0512 1\r\nP0600 400\r\nP0300 1\r\n"
                         "P0301 1\r\nP0303 0\r\nP1A00 2\r\n"));
    // Four header lines and nine parameters, the ten less P0500.
    EXPECT_EQ(QStringDecoder("GBK").decode(text).operator QString().count("\r\n"), 13);
    // The total given to the progress callback is 10, so the skipped P0500 counts as a step too.
    EXPECT_EQ(progress.front(), std::make_pair(0, 10));

    // without the motor groups no P00/P01 line; all reads failing: the header and the count
    link.ClearRequests();
    const BackupResult noMotor = ReadAllParameters(context, false, stop, {});
    EXPECT_EQ(link.Reads(0x0079), 0);
    EXPECT_EQ(link.Reads(0x0066), 0);
    EXPECT_FALSE(BuildBackupText(context, noMotor).contains("P01"));
    link.SetDead(true);
    const BackupResult dead = ReadAllParameters(context, true, stop, {});
    // With a dead link the nine readable parameters land in `unread` and get no line, so a later
    // restore cannot write made-up zeros for them.
    EXPECT_EQ(dead.unread.size(), 9);
    EXPECT_EQ(BuildBackupText(context, dead),
              QByteArray("KV620R.mdb\r\nProductVersion 0\r\nNostandardVersion 0\r\nRecipeVersion 1.0\r\n"));
}

TEST_F(BackupTest, RestoreOrderAndWhatIsNeverWritten)
{
    // DI1 (P0300) carries function 1 and its polarity P0301 is to become 1: written last
    const QByteArray file = "KV620R.mdb\r\nProductVersion 1\r\nNostandardVersion 0\r\nRecipeVersion 1.0\r\n"
                            "P0301 1\r\nP0121 0x20\r\nP0500 0x1234\r\nP0200 5\r\nP0512 0\r\nP0303 1\r\n"
                            "P0600 401\r\nP1A00 1\r\nP9999 3\r\nP0102 1.25\r\n";
    QList<RecipeValue> values;
    QString error;
    // The unknown code P9999 does not make the parse fail; it just leads to no write.
    ASSERT_TRUE(ParseRestoreFile(file, "r.txt", codes.map, &values, &error)) << error.toStdString();
    link.Set(0x0300, 1);
    link.ClearRequests();
    const RestoreResult result = WriteAllParameters(context, values, stop, {});
    EXPECT_TRUE(result.failed.isEmpty());
    // P0512 and P1A00 go first and are written again at their places in file order. 0x20 is sent
    // as 32 and 1.25 with two decimals as 125. Polarities are held back until the input functions
    // have been read, and DI1's comes last. P0500, the read-only P0200 and the unknown P9999 cause
    // no request.
    EXPECT_EQ(Wire(link), (std::vector<std::string>{"W 0x050C=0", "W 0x1A00=1", "W 0x0079=32", "W 0x050C=0",
                                                    "W 0x0600=401", "W 0x1A00=1", "W 0x0066=125", "R 0x0300",
                                                    "R 0x0302", "W 0x0303=1", "W 0x0301=1"}));
    // a write that fails is named
    link.ClearRequests();
    link.FailWrite(0x0600);
    const RestoreResult failed = WriteAllParameters(context, values, stop, {});
    EXPECT_EQ(failed.failed, QStringList{"P0600"});
    // a file with one bad line writes nothing
    QString bad;
    // replace() changes its array in place, so it works on a copy of the constant file.
    EXPECT_FALSE(ParseRestoreFile(QByteArray(file).replace("P0600 401", "P0600 abc"), "r.txt", codes.map,
                                  &values, &bad));
    EXPECT_TRUE(bad.contains("r.txt") && bad.contains("line 11")) << bad.toStdString();
}

TEST(BackupRestore, BusAddressCodes)
{
    EXPECT_EQ(BusAddressCode(COMM_TYPE_ECAT), "P0A13");
    EXPECT_EQ(BusAddressCode(COMM_TYPE_485), "P0A00");
    EXPECT_EQ(BusAddressCode(COMM_TYPE_CANOPEN), "P0A10");
    // Types without an address parameter give an empty code, which callers must be ready for.
    EXPECT_EQ(BusAddressCode(COMM_TYPE_PN), "");
    EXPECT_EQ(BusAddressCode(COMM_TYPE_PULSE), "");
}
