// The scope view's files and arithmetic without widgets: channelBit.dat, the monitored words,
// scope.ini, the ".csv" waveform files (against golden files, both readers, the repeated
// sampling's writer), the scales, the time division, the scroll bar, the interval edit and the
// cursor rows.
#include "scope/tessvane/ScopeFiles.h"
#include "scope/ScopeIniFile.h"
#include "scope/tessvane/NewScopeViewModel.h"
#include "scope/tessvane/RepeatSampling.h"
#include "scope/tessvane/ScopeWaveFile.h"

#include "params/tessvane/SysParam.h"
#include "platform/Ini.h"
#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "tests/scope/tessvane/ScopeTestUtil.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <cmath>

using namespace tessvane;
using tvscopetest::Entry;

namespace {

// A file that cannot be opened reads as empty bytes, so a missing output shows up as a content
// mismatch in the comparing test rather than as an open error.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failed open leaves only this helper: the test is
// marked failed but goes on, so a caller still gets its path.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Golden files are read from the source tree, whereas LanguageFile looks in the build output, so
// the language files must have been put beside the program before these tests run.
QString Golden(const char* name)
{
    return testenv::SourceDir() + QStringLiteral("/tests/scope/data/tessvane/") + QLatin1String(name);
}

QString LanguageFile(const char* name)
{
    return testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/") + QLatin1String(name);
}

QByteArray Gbk(const char* utf8)
{
    // encode() hands back a lazy proxy that refers to the temporary encoder. The declared return
    // type forces the conversion to bytes while that encoder still exists; an auto return type
    // would leave the proxy dangling.
    return QStringEncoder("GBK").encode(QString::fromUtf8(utf8));
}

// A view model over its own traces with the Part's sample channels, its prompts recorded.
struct Files : ::testing::Test
{
    // Language file, language id and prompt handler are process-wide, so the constructor sets them
    // before the model is used and the destructor puts them back for the tests that follow.
    Files()
    {
        platform::SetLanguageTextFile(LanguageFile("english_US.ini"));
        SetLanguageId(LANG_ID_ENGLISH_US);
        previous = platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            // Each prompt is kept as "text|caption", so a message with an empty caption ends in a
            // bare "|". That is why many expectations append "|" to the language text. Answering
            // with the default keeps a prompt from waiting for a user.
            shown << r.text + "|" + r.caption;
            return platform::DefaultAnswer(r);
        });
        // The second value of an entry is the address by which recordings refer to the channel.
        // Index 5 below is Trq, at address 131; tests that look for one decimal depend on that
        // position.
        model.m_ChannelTable = {Entry("NULL", 0),  Entry("DI", 1),    Entry("DO", 2),   Entry("Pos", 128),
                                Entry("Spd", 129), Entry("Trq", 131), Entry("Cur", 133)};
        model.m_ChannelTable[5].nDecimals = 1;
        // Address 5 is a monitored word and is absent from the channel table, so a lookup of 5 has
        // to go through this list.
        model.m_MonitoredWords = {CHBit{5, QStringLiteral("Word5"), {}}};
        dir = testenv::ScratchDir("tv-scope-files");
    }
    ~Files() override
    {
        // The installed handler captures this fixture, so it must be replaced before the fixture
        // is gone; a later prompt would otherwise write into a destroyed list.
        platform::SetPromptHandler(previous);
        platform::SetLanguageTextFile(QString());
        SetLanguageId(LANG_ID_CHINESE_SIMPLIFIED);
    }
    CScopeModel& Scope() { return *model.m_pScope; }
    // The Part's sample: layout 0, CH1..CH4 on 128, 129, 131, 133, trigger index 300, three lines.
    void SampleCapture()
    {
        const double values[3][4] = {{1, 2, 3, 4}, {1.5, 2.5, 3.5, 4.5}, {2, 3, 4, 5}};
        const char* names[4] = {"Pos", "Spd", "Trq", "Cur"};
        for (int k = 0; k < 4; ++k) {
            CChannel& c = Scope().m_Channels[k];
            // Samples are appended, so the count goes back to 0 first; otherwise a second call
            // would lengthen the old trace.
            c.m_nCount = 0;
            std::vector<double> v;
            for (int i = 0; i < 3; ++i)
                v.push_back(values[i][k]);
            c.AppendSamples(v, 3);
            c.m_strName = names[k];
        }
        // Two channel addresses share one word, the first in the high byte: 128 * 256 + 129 =
        // 32897 for CH1 and CH2, 131 * 256 + 133 = 33669 for CH3 and CH4. The value at index 9 is
        // the trigger index, 300.
        model.m_Record = {0, 1, 32897, 33669, 0, 0, 0, 0, 0, 300, 1};
        model.m_nTriggerIndex = 300;
        model.m_nInterval = 1;
        model.m_dBasePeriod = 0.125;
        model.m_tCaptureStart = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30));
    }
    // Builds a record to be composed into a file. Words the caller leaves out are 0, and the
    // fourth analog trace stays empty. The analog, DI and DO values differ from one another, so a
    // test can tell which column ended up in which trace.
    scope::WaveFileRecord Record(std::array<int, 10> words, int kind = 1)
    {
        scope::WaveFileRecord r;
        r.strFlag = "1";
        r.nSamplingType = kind;
        r.words = words;
        r.dSamplePeriod = 0.125;
        r.dSampleBase = 0.125;
        r.tStart = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30));
        r.nSamples = 3;
        r.analog[0] = {1, 2, 3};
        r.analog[1] = {4, 5, 6};
        r.analog[2] = {7, 8, 9};
        r.di = {5, 6, 7};
        r.dout = {8, 9, 10};
        return r;
    }
    // Returns the path so that writing and loading fit in one expression. A second call with the
    // same name replaces the file, which the loops over cases rely on.
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir + "/" + name;
        WriteAll(path, bytes);
        return path;
    }

    // Must stay declared before the model, which is constructed from it: members are initialised
    // in declaration order. Tests change settings and trigger here and see the effect through the
    // model.
    ScopeProgramState state;
    CNewScopeViewModel model{state};
    QStringList shown;
    QString dir;
    platform::PromptHandler previous;
};

} // namespace

TEST(TvChannelBits, ParseRoundTripAndBounds)
{
    // The leftmost character is the highest bit: 0000000000000101 gives 0x0005 and
    // 1000000000000001 gives 0x8001. Id 3 stands before id 1 on purpose, since composing must keep
    // the file's order to return the same bytes.
    const QByteArray file = "ID\tbitset\r\n3\t0000000000000101\r\n1\t1000000000000001\r\n";
    std::vector<BitSetCh> masks = ParseChannelBitMasks(file);
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_EQ(masks[0].id, 3);
    EXPECT_EQ(masks[0].mask, 0x0005);
    EXPECT_EQ(masks[1].mask, 0x8001);
    EXPECT_EQ(ComposeChannelBitMasks(masks), file);

    // Only the first 16 characters count; other characters, over-long words and a lone last word
    // are skipped; an id without digits is 0.
    const QByteArray odd = "ID bitset 7 00000000000000110000 8 0000000000002101 9 " + QByteArray(100, '1') +
                           " x 1 " + QByteArray(100, '7') + " 1 5";
    // Words are taken in pairs of id and bits. 7 keeps 0000000000000011, which is 3; the pairs
    // starting with 8, with 9 and with the hundred sevens drop out whole; x with 1 becomes id 0
    // and mask 1, so short bit text counts from the right; the final 5 has no partner.
    masks = ParseChannelBitMasks(odd);
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_EQ(masks[0].id, 7);
    EXPECT_EQ(masks[0].mask, 0x0003);
    EXPECT_EQ(masks[1].id, 0);
    EXPECT_EQ(masks[1].mask, 1);

    // The mask comes before the id in this call. Both are plain numbers, so swapping them would
    // compile.
    SetSavedBitMask(masks, 0x00F0, 7); // replaced in place
    SetSavedBitMask(masks, 0x0002, 4); // appended
    ASSERT_EQ(masks.size(), 3u);
    EXPECT_EQ(masks[0].mask, 0x00F0);
    EXPECT_EQ(masks[2].id, 4);
    EXPECT_EQ(GetSavedBitMask(masks, 4), 2);
    // An id that was not saved reads as 0, the same answer as for a saved mask with no bits set.
    EXPECT_EQ(GetSavedBitMask(masks, 9), 0);

    const QString dir = testenv::ScratchDir("tv-channel-bits");
    // A failed load must leave the caller's masks alone, so it is tried on a filled copy rather
    // than on an empty list, where a wrongly cleared result would go unnoticed.
    std::vector<BitSetCh> kept = masks;
    EXPECT_FALSE(LoadChannelBitMasks(dir + "/missing.dat", kept));
    EXPECT_EQ(kept.size(), 3u);
    ASSERT_TRUE(SaveChannelBitMasks(dir + "/channelBit.dat", masks));
    std::vector<BitSetCh> back;
    ASSERT_TRUE(LoadChannelBitMasks(dir + "/channelBit.dat", back));
    EXPECT_EQ(ReadAll(dir + "/channelBit.dat"), ComposeChannelBitMasks(masks));
    EXPECT_EQ(back.size(), 3u);
    // No temporary file may stay beside the target after a successful save.
    EXPECT_FALSE(QFile::exists(dir + "/channelBit.dat.tmp"));
}

TEST(TvMonitoredWords, FlagFieldsAndIds)
{
    QByteArray file =
        "Flag\tId\tName\tb0\tb1\tb2\tb3\tb4\tb5\tb6\tb7\tb8\tb9\tb10\tb11\tb12\tb13\tb14\tb15\r\n";
    // Makes a complete row of 19 fields: flag, id, name and sixteen bit names. Each bad row below
    // then differs from a good one in a single respect.
    auto line = [](const QByteArray& flag, const QByteArray& id, const QByteArray& name) {
        QByteArray l = flag + "\t" + id + "\t" + name;
        for (int b = 0; b < 16; ++b)
            l += "\tbit" + QByteArray::number(b);
        return l + "\r\n";
    };
    // Of these rows only ids 3 and 9 survive. Flag 1, id 200, the 100-byte name, the 12-character
    // flag and the row with two bit names are each passed over, and Nine at the end proves that a
    // bad row does not stop the parsing.
    file += line("0", "3", Gbk("状态字6041"));
    file += line("1", "4", "Skipped");
    file += line("0", "200", "OutOfRange");
    file += line("0", "5", QByteArray(100, 'n'));
    file += line("000000000000", "6", "LongFlag");
    file += "0\t7\tShort\ta\tb\r\n";
    file += line("0", "9", "Nine");
    const std::vector<CHBit> words = ParseMonitoredWords(file);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].id, 3);
    EXPECT_EQ(words[0].name, QString::fromUtf8("状态字6041"));
    ASSERT_EQ(words[0].bitNames.size(), 16);
    EXPECT_EQ(words[0].bitNames[15], "bit15");
    EXPECT_EQ(words[1].name, "Nine");

    EXPECT_EQ(MonitoredWordFile(2052), "config/ChBit.txt");
    EXPECT_EQ(MonitoredWordFile(1028), "config/ChBit_T.txt");
    EXPECT_EQ(MonitoredWordFile(1033), "config/ChBit_E.txt");
    // A language without a word file of its own gives an empty name; it does not fall back to one
    // of the other three.
    EXPECT_TRUE(MonitoredWordFile(1031).isEmpty());
    // The files beside the program.
    std::vector<CHBit> shipped;
    ASSERT_TRUE(LoadMonitoredWords(testenv::BinDir() + "/tessvane/config/ChBit_E.txt", shipped));
    EXPECT_EQ(shipped.size(), 2u);
}

TEST(TvScopeIni, KeysDefaultsAndFolders)
{
    // The trailing slash matters: the folder is joined to names by plain concatenation, as the
    // expected dir + "WaveFiles" shows.
    const QString dir = testenv::ScratchDir("tv-scope-ini") + "/";
    const QString ini = scope::ScopeIniPath(dir);
    QDir().mkpath(dir + "config");
    // The foreign section is there to prove that writing scope values keeps what other code
    // stored. The interval is read from the key cyclecount, and the missing colours and point
    // count fall back to 0 and 4096.
    WriteAll(ini, "[Other]\r\nkeep=1\r\n[NewScopeChannel]\r\nch1sel=-3\r\ncyclecount=7\r\n");
    scope::TvScopeIniValues v = scope::ReadTvScopeValues(ini);
    EXPECT_EQ(v.selections[0], -3); // negative kept
    EXPECT_EQ(v.interval, 7);
    EXPECT_EQ(v.colors[0], 0u);
    EXPECT_EQ(scope::ReadScopePoints(ini), 4096);
    // A missing path gives the program folder's WaveFiles, created.
    EXPECT_EQ(scope::ReadWaveFolder(ini, dir), dir + "WaveFiles");
    EXPECT_TRUE(QFileInfo(dir + "WaveFiles").isDir());

    v.colors = {255, 65535, 13353215, 65280};
    ASSERT_TRUE(scope::WriteTvScopeValues(ini, v));
    const QString text = QString::fromLatin1(ReadAll(ini));
    // The test sets just the four channel colours, yet the background is written as well, with the
    // value it already had in the structure.
    EXPECT_TRUE(text.contains("back=16777215"));
    EXPECT_TRUE(text.contains("ch3=13353215"));
    EXPECT_TRUE(text.contains("ch1sel=-3"));
    EXPECT_TRUE(text.contains("keep=1"));
    // The channel folder only when it exists.
    EXPECT_TRUE(scope::WriteChannelFolder(ini, dir + "nowhere"));
    // Asking to store a folder that does not exist counts as success but writes no key, so the
    // return value does not tell whether the path was kept.
    EXPECT_FALSE(ReadAll(ini).contains("NewScopeChannelFilePath"));
    ASSERT_TRUE(scope::WriteChannelFolder(ini, dir + "WaveFiles"));
    EXPECT_EQ(scope::ReadChannelFolder(ini), dir + "WaveFiles");
}

TEST_F(Files, TheSampleCaptureMatchesTheGoldenFilesAndReadsBack)
{
    SampleCapture();
    // The capture is filled once, before the loop. The second round therefore saves what the first
    // round loaded, so the Chinese golden file also checks that loading restores what saving
    // needs.
    for (auto [language, langId, golden] :
         {std::tuple{"english_US.ini", LANG_ID_ENGLISH_US, "capture_en.csv"},
          std::tuple{"Default.ini", LANG_ID_CHINESE_SIMPLIFIED, "capture_zh.csv"}}) {
        // The text file and the id must change together and before the save, because the labels in
        // the file are in the current language and the loader accepts just that language's mark.
        platform::SetLanguageTextFile(LanguageFile(language));
        SetLanguageId(langId);
        const QString path = dir + "/" + golden;
        ASSERT_TRUE(model.SaveWaveFile(path, 1));
        EXPECT_EQ(ReadAll(path), ReadAll(Golden(golden))) << golden;

        ASSERT_TRUE(model.LoadWaveFile(Golden(golden))) << golden;
        EXPECT_EQ(model.m_nTriggerIndex, 300);
        EXPECT_EQ(model.m_nLayout, 0);
        EXPECT_EQ(model.m_nInterval, 1u);
        EXPECT_EQ(model.m_tCaptureStart, QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)));
        EXPECT_EQ(model.m_strChannel[2], "Trq");
        EXPECT_EQ(Scope().m_Channels[3].m_nCount, 3);
        EXPECT_DOUBLE_EQ(Scope().m_Channels[3].m_Samples[2], 5.0);
        // SampleCapture sets no decimals; the 1 agrees with the Trq entry that the fixture adjusts
        // in the channel table.
        EXPECT_EQ(Scope().m_Channels[2].m_nDecimals, 1);
        EXPECT_TRUE(model.m_bHasData);
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
}

TEST_F(Files, TheIntervalSurvivesEveryBaseFrequency)
{
    SampleCapture();
    for (double hz : {8000.0, 10000.0, 7000.0}) {
        // The file holds periods with four decimals, so the quotient is seldom exact. At 7000 Hz
        // the base is 0.1429 and three times it 0.4286; their quotient is about 2.9993, which has
        // to be rounded to give 3.
        model.m_dBasePeriod = 1000.0 / hz;
        model.m_nInterval = 3;
        const QString path = dir + QString("/interval-%1.csv").arg(hz);
        ASSERT_TRUE(model.SaveWaveFile(path, 1));
        // Cleared so that the 3 expected below can come only from the file.
        model.m_nInterval = 0;
        ASSERT_TRUE(model.LoadWaveFile(path));
        EXPECT_EQ(model.m_nInterval, 3u) << hz; // 0.3000 / 0.1000 truncated would be 2
    }
    EXPECT_EQ(scope::UserSaveSamplingType(1000), 1);
    EXPECT_EQ(scope::UserSaveSamplingType(4000), 1);
    // 3000 lies between two values that give 1 and still gives 0, so the result is not a simple
    // threshold on the argument.
    EXPECT_EQ(scope::UserSaveSamplingType(3000), 0);
}

TEST_F(Files, LayoutsOfContinuousFilesAndTheSlots)
{
    struct Case
    {
        int code, kind, layout;
    };
    // The same layout code reads differently by sampling kind: 10 means layout 5 for kind 1 but is
    // unknown for kind 0. An unknown code does not refuse the file; the load succeeds and the
    // layout stays at the -1 set before it.
    const Case cases[] = {{5, 0, 0}, {9, 0, 4}, {11, 0, 5}, {10, 1, 5}, {4, 1, 4}, {10, 0, -1}};
    for (const Case& c : cases) {
        // Both places that hold the layout are reset, so a value left by the previous case cannot
        // pass for a result.
        model.m_nLayout = -1;
        state.settings.layout = -1;
        const QString path =
            Write("layout.csv", ComposeViewWaveFile(Record({c.code, 1, 128 << 8, 0}, c.kind)));
        ASSERT_TRUE(model.LoadWaveFile(path));
        EXPECT_EQ(model.m_nLayout, c.layout) << c.code << " " << c.kind;
    }
    // CH3 on address 5 (a word): its bit words come from field 4; CH4 on 0 reads nothing.
    model.m_collectSelection = [](bool di, int) {
        // Answers in place of a bit selection dialog. The two masks differ, so the 0x3 expected
        // below shows that the model asked for the DI side.
        return ScopeBitSelection{di ? 0x3u : 0x1u, {"a", "b"}, {1, 2}};
    };
    // 5 << 8 puts address 5 in the high byte for CH3 and leaves 0 for CH4. Since 5 is a monitored
    // word, CH3 gets no analog samples and the DI trace receives 5, 6, 7.
    ASSERT_TRUE(model.LoadWaveFile(Write("word.csv", ComposeViewWaveFile(Record({0, 1, 128 << 8, 5 << 8})))));
    EXPECT_EQ(Scope().m_Channels[2].m_nCount, 0);
    ASSERT_EQ(Scope().m_DIChannel.m_nCount, 3);
    EXPECT_EQ(Scope().m_DIChannel.m_arrSamples[2], 7);
    EXPECT_EQ(Scope().m_DIChannel.m_bitsSelected, 0x3u);
    EXPECT_EQ(model.m_strChannel[2], "Word5");
    EXPECT_TRUE(model.m_strChannel[3].isEmpty());
}

TEST_F(Files, RefusedFilesLeaveTheRecordingShown)
{
    SampleCapture();
    // A good recording is loaded first so that the checks in the loop have something to lose:
    // three samples and trigger index 300 must outlive each refusal.
    ASSERT_TRUE(model.LoadWaveFile(Golden("capture_en.csv")));
    const QByteArray good = ReadAll(Golden("capture_en.csv"));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString message; // "" for none
    };
    // Each variant changes one spot of a good file. If the searched text were not in the golden
    // file, replace() would change nothing, the load would succeed and the case would fail
    // visibly.
    QByteArray mark2 = good;
    mark2.replace("File mark,1", "File mark,2");
    QByteArray count0 = good;
    count0.replace("Sample count,3", "Sample count,0");
    QByteArray time21 = good;
    // The time text is 22 characters long; this variant has 21 and the next one 23. Either length
    // is refused without a message, while a text of the right length with month 13 is refused with
    // one.
    time21.replace("2024--05--01--10:20:30", "2024--05--01--10:20:3");
    QByteArray time23 = good;
    time23.replace("2024--05--01--10:20:30", "2024--05--01--10:20:300");
    QByteArray badDate = good;
    badDate.replace("2024--05--01", "2024--13--01");
    QByteArray tooMany = good;
    // One above the limit of 60000. The file still has three rows, so it is the stated count that
    // gets refused.
    tooMany.replace("Sample count,3", "Sample count,60001");
    const QString notScope = GetLangString("IDS_NewScopeView_92") + "|";
    const Case cases[] = {
        {"mark2", mark2, notScope},
        {"count0", count0, ""},
        {"time21", time21, ""},
        {"time23", time23, ""},
        {"date", badDate, "The recording time of the file is not a valid date.|Open waveform file"},
        {"many", tooMany, "The file holds more than 60000 samples.|Open waveform file"}};
    for (const Case& c : cases) {
        shown.clear();
        EXPECT_FALSE(model.LoadWaveFile(Write("bad.csv", c.bytes))) << c.name;
        EXPECT_EQ(shown.join("\n"), c.message) << c.name;
        EXPECT_EQ(Scope().m_Channels[0].m_nCount, 3) << c.name;
        EXPECT_EQ(model.m_nTriggerIndex, 300) << c.name;
    }
    // The Chinese file under the English language: its mark is not this language's.
    shown.clear();
    EXPECT_FALSE(model.LoadWaveFile(Golden("capture_zh.csv")));
    EXPECT_EQ(shown, QStringList{notScope});
    // A file that cannot be opened says why under the open caption.
    shown.clear();
    EXPECT_FALSE(model.LoadWaveFile(dir + "/missing.csv"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith("|Open waveform file"));
}

TEST_F(Files, ComparisonFiles)
{
    SampleCapture();
    ASSERT_TRUE(model.LoadWaveFile(Golden("capture_en.csv")));
    Scope().m_dSamplePeriod = 0.125;
    QByteArray other = ReadAll(Golden("capture_en.csv"));
    // Changes the second word of the recording from 1 to 2 while channels and samples stay the
    // same. That alone makes the file unfit for comparison, and the comparison stays hidden.
    other.replace(",\t0,1,32897", ",\t0,2,32897");
    EXPECT_FALSE(model.LoadCompareWaveFile(Write("other.csv", other)));
    EXPECT_EQ(shown, QStringList{GetLangString("IDS_NewScopeView_101") + "|"});
    EXPECT_FALSE(Scope().m_bShowCompare);

    QByteArray near = ReadAll(Golden("capture_en.csv"));
    // 0.1255 differs from the 0.125 set above by 0.0005 and is accepted; 0.1265 further down
    // differs by 0.0015 and is refused. The tolerance lies between the two.
    near.replace("Sampling period,0.1250ms", "Sampling period,0.1255ms");
    shown.clear();
    ASSERT_TRUE(model.LoadCompareWaveFile(Write("near.csv", near)));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(Scope().m_bShowCompare);
    // Comparison traces are numbered from 1, so index 1 becomes Cmp2, followed by the channel's
    // own name.
    EXPECT_EQ(Scope().m_CmpChannels[1].m_strName, "Cmp2-Spd");
    EXPECT_EQ(Scope().m_CmpChannels[1].m_crColor, 0u);
    EXPECT_EQ(Scope().m_CmpChannels[3].m_nCount, 3);

    QByteArray far = near;
    far.replace("0.1255ms", "0.1265ms");
    shown.clear();
    EXPECT_FALSE(model.LoadCompareWaveFile(Write("far.csv", far)));
    EXPECT_EQ(shown, QStringList{GetLangString("IDS_NewScopeView_102") + "|"});
}

TEST_F(Files, RepeatedSamplingWriter)
{
    // The same numbers as in SampleCapture, but grouped by channel instead of by sample, which is
    // the shape this writer takes.
    const std::vector<double> values[4] = {{1, 1.5, 2}, {2, 2.5, 3}, {3, 3.5, 4}, {4, 4.5, 5}};
    const CChannelInfo channels[4] = {Entry("Pos", 128), Entry("Spd", 129), Entry("Trq", 131),
                                      Entry("Cur", 133)};
    const ScopeSamplingRecord record = {0, 1, 32897, 33669, 0, 0, 0, 0, 0, 300, 1};
    const QString path = dir + "/repeat.csv";
    ASSERT_TRUE(SaveRepeatSampleFile(values, path, QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)), record,
                                     channels, {}, {}, 0.125, 0.125));
    EXPECT_EQ(ReadAll(path), ReadAll(Golden("repeat_en.csv")));
    // The dialog's loader reads it back whole.
    scope::WaveFileRecord back;
    ASSERT_TRUE(ParseRepeatWaveFile(ReadAll(path), back));
    // The record has eleven values and the file gives back the first ten as words, the trigger
    // index 300 being the last of them.
    EXPECT_EQ(back.words, (std::array<int, 10>{0, 1, 32897, 33669, 0, 0, 0, 0, 0, 300}));
    EXPECT_DOUBLE_EQ(back.dSamplePeriod, 0.125);
    EXPECT_EQ(back.tStart, QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)));
    ASSERT_EQ(back.nSamples, 3);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(back.analog[size_t(k)], values[k]);
    // A file without samples is refused.
    QByteArray empty = ReadAll(path);
    empty.replace("Sample count,3", "Sample count,0");
    EXPECT_FALSE(ParseRepeatWaveFile(empty, back));
    // A folder that cannot be written: the error under its caption, no file.
    EXPECT_FALSE(SaveRepeatSampleFile(values, dir + "/no/such/repeat.csv", QDateTime(), record, channels, {},
                                      {}, 0.125, 0.125));
    // The list is not cleared in this test, so a size of 1 also shows that the good save and both
    // parses raised no prompt.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith("|" + GetLangString("IDS_NewScopeView_90")));
}

TEST(TvRepeatSampling, CountChecks)
{
    struct Case
    {
        const char* text;
        bool ok;
        int count;
        const char* key;
        QString corrected;
    };
    // A count is valid from 1 to 100. A fraction is refused but offers its whole part, 12 for
    // 12.7; a number out of range offers 100 even when it is too small; empty or non-numeric text
    // offers nothing.
    const Case cases[] = {
        {"3", true, 3, "", QString()},
        {"100", true, 100, "", QString()},
        {"", false, 0, "IDS_MyListCtrl_3", QString()},
        {"12.7", false, 0, "IDS_MyListCtrl_5", "12"},
        {"abc", false, 0, "IDS_EditAdjust_7", QString()},
        {"0", false, 0, "IDS_MyListCtrl_1", "100"},
        {"101", false, 0, "IDS_MyListCtrl_1", "100"},
        {"-4", false, 0, "IDS_MyListCtrl_1", "100"},
    };
    for (const Case& c : cases) {
        const RepeatCountCheck r = CheckRepeatCount(QString::fromLatin1(c.text));
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.count, c.count) << c.text;
        EXPECT_EQ(r.textKey, QString::fromLatin1(c.key)) << c.text;
        EXPECT_EQ(r.corrected, c.corrected) << c.text;
        // Qt treats a null and an empty string as equal, so the comparison above cannot tell "no
        // correction" from "correct to empty". The null check does.
        EXPECT_EQ(r.corrected.isNull(), c.corrected.isNull()) << c.text;
    }
}

TEST(TvRepeatSampling, LanesOfTheBitCurves)
{
    // Up to ten bits the first range reaches 2 * 10 = 20, however few curves there are. Each
    // further lane lowers both ends by 2, so the second is 18 and -3.
    const std::vector<CurveRange> ten = RepeatLaneTable(2);
    ASSERT_EQ(ten.size(), 2u);
    EXPECT_EQ(ten[0], (CurveRange{20, -1}));
    EXPECT_EQ(ten[1], (CurveRange{18, -3}));
    // Beyond ten bits the lanes grow with them: every curve keeps a lane of its own.
    const std::vector<CurveRange> twelve = RepeatLaneTable(12);
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_EQ(twelve[0], (CurveRange{24, -1}));
    // With twelve lanes the top starts at 2 * 12 = 24. The last lane is eleven steps of 2 lower:
    // 24 - 22 = 2 and -1 - 22 = -23.
    EXPECT_EQ(twelve[11], (CurveRange{2, -23}));
}

TEST_F(Files, EarlierRepetitionsAreKeptAside)
{
    const QString folder = dir + "/WaveFiles/MultiSampSData";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(folder + "/2024_0501_10-20-30.csv").open(QIODevice::WriteOnly);
    QFile(folder + "/2024_0501_10-20-31.csv").open(QIODevice::WriteOnly);
    const QDateTime now(QDate(2024, 5, 2), QTime(8, 0, 0));
    // No trash here: below the folder, never deleted.
    ASSERT_TRUE(ArchiveRepetitionFiles(folder, now, [](const QString&) { return false; }));
    // Lists files alone, since the folder still contains the old-... subfolder that has just
    // received them.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(folder + "/old-2024_0502_08-00-00").entryList(QDir::Files),
              (QStringList{"2024_0501_10-20-30.csv", "2024_0501_10-20-31.csv"}));
    // With a trash the files go there; a missing folder is made.
    QFile(folder + "/x.csv").open(QIODevice::WriteOnly);
    QStringList trashed;
    // The callback has to remove the file itself and report whether it did; returning false sends
    // the file to the subfolder instead, as above. The subfolder from the first call must not be
    // offered here.
    ASSERT_TRUE(ArchiveRepetitionFiles(folder, now, [&](const QString& p) {
        trashed << QFileInfo(p).fileName();
        return QFile::remove(p);
    }));
    EXPECT_EQ(trashed, QStringList{"x.csv"});
    ASSERT_TRUE(ArchiveRepetitionFiles(dir + "/new/MultiSampSData", now, {}));
    EXPECT_TRUE(QDir(dir + "/new/MultiSampSData").exists());
}

TEST_F(Files, ChannelListsAndLookups)
{
    // Gives address 5 a table entry as well, so that the table and the monitored word compete for
    // the same address.
    model.m_ChannelTable.push_back(Entry("Word5Table", 5));
    // The first slot offers analog channels only. The third adds DI and the fourth DO, and both
    // also list the monitored words at the end.
    EXPECT_EQ(model.ChannelComboEntries(0), (QStringList{"NULL", "Pos", "Spd", "Trq", "Cur", "Word5Table"}));
    EXPECT_EQ(model.ChannelComboEntries(2),
              (QStringList{"NULL", "DI", "Pos", "Spd", "Trq", "Cur", "Word5Table", "Word5"}));
    EXPECT_EQ(model.ChannelComboEntries(3),
              (QStringList{"NULL", "DO", "Pos", "Spd", "Trq", "Cur", "Word5Table", "Word5"}));
    EXPECT_EQ(model.GetChannelNameByAddress(5), "Word5"); // the monitored word wins
    EXPECT_EQ(model.GetChannelNameByAddress(131), "Trq");
    // An unknown address is "NULL" here but an empty string from GetTableChannelName, so the two
    // are not interchangeable when testing for "not found".
    EXPECT_EQ(model.GetChannelNameByAddress(77), "NULL");
    EXPECT_EQ(model.GetTableChannelName(77), "");
    EXPECT_EQ(model.GetChannelDecimals("Trq"), 1);
    EXPECT_EQ(model.GetChannelDecimals("nothing"), 0);

    // The layout change clears the trigger settings; the same layout again keeps them.
    state.settings.layout = 0;
    state.trigger.wordA = 7;
    model.SetLayout(3);
    EXPECT_EQ(state.trigger.wordA, 0);
    state.trigger.wordA = 7;
    model.SetLayout(3);
    EXPECT_EQ(state.trigger.wordA, 7);
    EXPECT_TRUE(LayoutEnablesSlot(1, 2));
    EXPECT_FALSE(LayoutEnablesSlot(1, 1));
    EXPECT_FALSE(LayoutEnablesSlot(2, 3));
    EXPECT_TRUE(LayoutEnablesSlot(4, 0));
    EXPECT_FALSE(LayoutEnablesSlot(4, 2));
}

TEST_F(Files, ScalesTimeDivisionsAndScrolling)
{
    model.InitScaleRanges();
    EXPECT_DOUBLE_EQ(Scope().m_Channels[2].m_dMin, -10000);
    CChannel& c = Scope().m_Channels[0];
    c.m_dMin = -3;
    c.m_dMax = 7;
    // The old range -3..7 has its centre at 2, and ten divisions of 2000 span 20000. Moving the
    // result up by 1998 puts the minimum on a multiple of 2000, so that zero falls on a division
    // line and the span is kept.
    model.ApplyScaleChoice(0, 2000); // -9998..10002, then aligned to zero
    EXPECT_DOUBLE_EQ(c.m_dMin, -8000);
    EXPECT_DOUBLE_EQ(c.m_dMax, 12000);

    const auto fill = [this](int n, double period) {
        CChannel& ch = Scope().m_Channels[0];
        ch.m_nCount = 0;
        ch.AppendSamples(std::vector<double>(size_t(n), 1.0), n);
        Scope().m_dSamplePeriod = period;
        model.FillTimeDivCombo();
    };
    fill(1000, 0.125);
    // Entry 0 is the whole record. With 1000 samples, 100 x 10 would equal it, so the list goes on
    // with 99: 99 samples of 0.125 ms make 12.375 ms per division. With 1024 samples, 100 x 10 is
    // still shorter than the record, which adds one entry.
    ASSERT_EQ(model.m_TimeDivEntries.size(), 100);
    EXPECT_EQ(model.m_TimeDivEntries[1], "12.3750"); // k = 99, m = 10
    EXPECT_EQ(Scope().m_nEnd, 1000);
    fill(1024, 0.1);
    ASSERT_EQ(model.m_TimeDivEntries.size(), 101);
    EXPECT_EQ(model.m_TimeDivEntries[1], "10.0000"); // k = 100, m = 10
    EXPECT_EQ(model.m_TimeDivEntries[98], "0.3000");
    // From entry 1 with k = 100 the factor drops by one per entry, so entry 98 has k = 3. Its
    // window is 3 x 10 = 30 samples, placed at the end of the record: 1024 - 30 = 994.
    model.SelectTimeDiv(98);
    EXPECT_EQ(model.m_nSamplesPerDiv, 3); // the entry's own k x m, not 0.3000 / 0.1 truncated
    EXPECT_EQ(Scope().m_nEnd - Scope().m_nStart, 30);
    EXPECT_EQ(Scope().m_nEnd, 1024);
    EXPECT_EQ(model.m_Scroll.nPos, 994);
    EXPECT_EQ(model.m_Scroll.nPage, 30);
    // Fewer than 200 samples: every entry still shows at least one sample per division.
    fill(150, 0.125);
    model.SelectTimeDiv(100);
    EXPECT_EQ(model.m_nSamplesPerDiv, 1);
    // A window wider than the record starts at 0.
    fill(50, 0.125);
    model.SelectTimeDiv(1); // 10 samples per division
    EXPECT_EQ(Scope().m_nStart, 0);
    // The window keeps its full ten divisions and so ends beyond the 50 recorded samples; code
    // that reads samples up to m_nEnd must check the count too.
    EXPECT_EQ(Scope().m_nEnd, 100);
    model.SelectTimeDiv(0); // the whole record
    EXPECT_EQ(Scope().m_nEnd, 50);
    EXPECT_EQ(model.m_Scroll.nPage, kWholeRecordPage);

    // Scrolling: window 0..100 (10 per division) on 1000 samples, page 100.
    Scope().m_nStart = 0;
    Scope().m_nEnd = 100;
    // The range is set by hand while the trace still has 50 samples, so the moves below follow the
    // scroll values and not the record. The limit is 999 - 100 + 1 = 900. A line step is a tenth
    // of the window, 10, and a page step half of it, 50.
    model.m_Scroll = {0, 999, 100, 0}; // limit 900
    EXPECT_TRUE(model.HScroll(scope::SB_LINERIGHT, 0));
    EXPECT_EQ(Scope().m_nStart, 10);
    EXPECT_TRUE(model.HScroll(scope::SB_THUMBTRACK, 850));
    EXPECT_EQ(Scope().m_nStart, 850);
    EXPECT_EQ(Scope().m_nEnd, 950);
    EXPECT_FALSE(model.HScroll(scope::SB_PAGERIGHT, 0)); // exactly one page (50) before the end
    EXPECT_EQ(Scope().m_nStart, 850);
    // This step leads to 860. A page from there would reach 910, beyond the limit of 900, so the
    // next call stops at 900.
    EXPECT_TRUE(model.HScroll(scope::SB_LINERIGHT, 0));
    EXPECT_TRUE(model.HScroll(scope::SB_PAGERIGHT, 0)); // less than a page left: to the end
    EXPECT_EQ(model.m_Scroll.nPos, 900);
    EXPECT_EQ(Scope().m_nStart, 900);
    EXPECT_TRUE(model.HScroll(scope::SB_PAGELEFT, 0));
    EXPECT_EQ(Scope().m_nStart, 850);
}

TEST_F(Files, IntervalEditAndCursorRows)
{
    struct Case
    {
        long long typed;
        UINT kept;
        const char* key;
    };
    // The accepted range is 1 to 9999. Zero is raised to 1, but a negative number is handled like
    // one too large and becomes 9999. The last case has no key because a valid value must not
    // prompt.
    for (const Case& c : {Case{0, 1, "IDS_NewScopeView_110"}, Case{10000, 9999, "IDS_NewScopeView_111"},
                          Case{-5, 9999, "IDS_NewScopeView_111"}, Case{250, 250, nullptr}}) {
        shown.clear();
        EXPECT_EQ(model.CheckIntervalEdit(c.typed), c.kept);
        EXPECT_EQ(model.m_nInterval, c.kept);
        EXPECT_EQ(shown, c.key ? QStringList{GetLangString(c.key) + "|"} : QStringList{});
    }

    // Time cursors on samples 120 (A) and 80 (B), T = 0.0625 ms.
    CScopeModel& s = Scope();
    s.SetClientSize(1000, 500);
    // The layout has to be computed after the size is set and before cursors are read, since
    // cursors are stored as pixel positions.
    s.CalcLayout();
    s.m_dSamplePeriod = 0.0625;
    s.m_nStart = 0;
    // 680 samples across the plot make one pixel per sample. The plot starts at x = 160, so 160 +
    // 120 is sample 120, which is 120 * 0.0625 = 7.5 ms.
    s.m_nEnd = 680;
    s.m_nTimeCursorA = 160 + 120;
    s.m_nTimeCursorB = 160 + 80;
    std::vector<double> ramp;
    for (int i = 0; i < 200; ++i)
        ramp.push_back(i);
    s.m_Channels[1].AppendSamples(ramp, 200);
    s.m_Channels[1].m_strName = "Ramp";
    const QList<QStringList> rows = s.CursorTimeRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{GetLangString("IDS_NewScopeCursorDlg_1"), "7.50000", "5.00000",
                                    "-2.50000", "--", "--", "--"}));
    EXPECT_EQ(rows[1][0], "Ramp");
    EXPECT_EQ(rows[1][1], "120.00000");
    EXPECT_EQ(rows[1][3], "-40.00000");
    EXPECT_EQ(rows[1][5], "80.00000");  // minimum over 80..120
    EXPECT_EQ(rows[1][6], "120.00000"); // maximum
    EXPECT_EQ(s.CursorLevelRows().size(), 1);
    // Only a bit trace with samples: the time row alone; nothing at all without samples.
    s.m_Channels[1].m_nCount = 0;
    // Setting the count is enough here, because the rows depend on whether a trace has samples and
    // not on their values.
    s.m_DIChannel.m_nCount = 200;
    EXPECT_EQ(s.CursorTimeRows().size(), 1);
    s.m_DIChannel.m_nCount = 0;
    EXPECT_TRUE(s.CursorTimeRows().isEmpty());
    EXPECT_TRUE(s.CursorLevelRows().isEmpty());
}
