/*
 * Pins the text format of saved waves byte for byte, and the way back from bytes to a record. One
 * fixed record is composed and compared both with literal text and with the fixture files, and the
 * reader tests parse those same files, so writer and reader are held to one format. Parsing gives
 * a verdict and, on success, a record; the open and compare checks turn both into a yes or no with
 * a message id. Edge cases are made by replacing text in the English fixture, so changed wording
 * there can leave a replacement without effect.
 */
#include "scope/kovalin/WaveFileRecord.h"

#include "scope/kovalin/ScopeModel.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace kovalin;

namespace {

// A file that cannot be opened reads as empty, so a missing fixture shows up as a failed
// comparison or parse.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Built from the source folder, so the tests do not depend on the directory they are started in.
QString Fixture(const char* name)
{
    return testenv::SourceDir() + QStringLiteral("/tests/scope/data/") + QLatin1String(name);
}

// Chinese files hold GBK bytes while the literals here are Unicode. The encoder is looked up by
// name, so the Qt in use must support GBK.
QByteArray Gbk(const QString& text)
{
    QStringEncoder e("GBK");
    return e.encode(text);
}

// CH1 = 130 and CH2 = 131 analog, CH3 empty, CH4 the DO word (address 2); DO bits 0 and 1.
WaveFileRecord FixedRecord()
{
    WaveFileRecord r;
    // Each of the words 2 and 3 holds two channel addresses, the odd channel in the high byte: 130
    // * 256 + 131 = 33411 for CH1 and CH2, and 0 * 256 + 2 = 2 for CH3 and CH4.
    r.words = {11, 10, 130 * 256 + 131, 2, 0, 0, 0, 0, 0, 0};
    // Must agree with the interval in word 1: 10 * 0.125 = 1.25.
    r.dSamplePeriod = 1.25;
    r.dSampleBase = 0.125;
    r.tStart = QDateTime(QDate(2024, 12, 9), QTime(14, 5, 7));
    r.params = {{QStringLiteral("P0011"), QStringLiteral("100")}};
    // Bits 0 and 1 are set, matching the two names in doNames.
    r.doBits = 3;
    r.doNames = QStringList{QStringLiteral("Ready"), QStringLiteral("Coin")};
    r.names = {QStringLiteral("Speed"), QStringLiteral("Torque"), QString(), QString()};
    r.nSamples = 3;
    r.analog[0] = {1, 1.5, 2};
    r.analog[1] = {2, -2.5, -3};
    // The DO word goes into its own list. analog[3] stays empty although CH4 is in use, and the
    // writer fills that column with zeros.
    r.dout = {0, 1, 3};
    return r;
}

// Four analog columns with three decimals, then the DI and the DO word as integers. Both language
// versions share these lines.
const char* const kEnglishSamples = "1.000,2.000,0.000,0.000,0,0\r\n"
                                    "1.500,-2.500,0.000,0.000,0,1\r\n"
                                    "2.000,-3.000,0.000,0.000,0,3\r\n";

} // namespace

TEST(WaveFileWriter, ByteExactInBothLanguages)
{
    // A decimal comma in the C locale must not reach the file.
    const testenv::DecimalCommaLocale german;
    // If this locale could not be set, the comparison below would pass without proving anything
    // about the decimal point.
    ASSERT_TRUE(german.Ok());

    const QByteArray english = QByteArray("File flag, 2\r\n"
                                          "Sampling type, 0\r\n"
                                          "sampling parameters, 11, 10, 33411, 2, 0, 0, 0, 0, 0, 0\r\n"
                                          "Sampling period, 1.2500ms\r\n"
                                          "Minimum sampling period, 0.1250ms\r\n"
                                          "Sampling time, 2024 year 12 Month 09 Day 14:05:07\r\n"
                                          "Number of parameters, 1\r\n"
                                          "P0011,\t100\r\n"
                                          "Sampling number, 3\r\n"
                                          "DIBitset,\t0\r\n"
                                          "DIBitChannelCount,\t0\r\n"
                                          "DIBitChannelName,\t\r\n"
                                          "DOBitset,\t3\r\n"
                                          "DOBitChannelCount,\t2\r\n"
                                          "DOBitChannelName,\tReady,Coin\r\n"
                                          "Speed, Torque, , , digital display, digital display,\r\n") +
                               kEnglishSamples;
    EXPECT_EQ(ComposeWaveFile(FixedRecord(), LANG_ENGLISH_US), english);
    // Same as the hand-written fixture, so reader tests and writer agree on one file.
    EXPECT_EQ(ReadAll(Fixture("wave_en.rscope")), english);

    WaveFileRecord zhRecord = FixedRecord();
    zhRecord.names = {QStringLiteral("速度反馈"), QStringLiteral("转矩指令"), QString(), QString()};
    zhRecord.doNames = QStringList{QStringLiteral("伺服准备好"), QStringLiteral("定位完成")};
    // The Chinese layout differs in more than its words: no blanks between the sampling
    // parameters, eight blanks before the minimum period and none inside the date.
    const QByteArray chinese = Gbk(QStringLiteral("文件标记, 2\r\n"
                                                  "采样类型, 0\r\n"
                                                  "采样参数, 11,10,33411,2,0,0,0,0,0,0\r\n"
                                                  "采样周期, 1.2500ms\r\n"
                                                  "最小采样周期,        0.1250ms\r\n"
                                                  "采样时间, 2024年12月09日14:05:07\r\n"
                                                  "参数数量, 1\r\n"
                                                  "P0011,\t100\r\n"
                                                  "采样点数, 3\r\n"
                                                  "DIBitset,\t0\r\n"
                                                  "DIBitChannelCount,\t0\r\n"
                                                  "DIBitChannelName,\t\r\n"
                                                  "DOBitset,\t3\r\n"
                                                  "DOBitChannelCount,\t2\r\n"
                                                  "DOBitChannelName,\t伺服准备好,定位完成\r\n"
                                                  "速度反馈, 转矩指令, , , 位显示, 位显示,\r\n")) +
                               kEnglishSamples;
    EXPECT_EQ(ComposeWaveFile(zhRecord, LANG_CHINESE_SIMPLIFIED), chinese);
    EXPECT_EQ(ReadAll(Fixture("wave_zh.rscope")), chinese);
    // The file starts directly with its first label, without a UTF-8 byte order mark.
    EXPECT_FALSE(chinese.startsWith("\xEF\xBB\xBF"));

    // Link down: no parameters.
    WaveFileRecord down = FixedRecord();
    down.params.clear();
    const QByteArray text = ComposeWaveFile(down, LANG_ENGLISH_US);
    // The count line is still written, as 0, and the sample number follows at once; the reader
    // depends on that order.
    EXPECT_TRUE(text.contains("\r\nNumber of parameters, 0\r\nSampling number, 3\r\n"));
}

// Traces of different lengths go into one table, so the short and the empty ones need filler
// values.
TEST(WaveFileWriter, SamplesComeFromTheTracesAndEmptyTracesWriteZeros)
{
    CScopeModel traces;
    for (int i = 0; i < 5; ++i)
        traces.m_Channels[0].m_arrSamples[traces.m_Channels[0].m_nCount++] = i * 0.5;
    for (int i = 0; i < 3; ++i)
        traces.m_BitChannels[1].m_arrSamples[traces.m_BitChannels[1].m_nCount++] = 0x100 + i;
    WaveFileRecord r;
    TakeSamplesFromTraces(r, traces);
    // The longest trace sets the number of lines, 5 from CH1 against 3 from the DO word.
    EXPECT_EQ(r.nSamples, 5);
    EXPECT_EQ(r.analog[0].size(), 5u);
    // Unused traces stay empty in the record; their zeros appear when the text is composed.
    EXPECT_TRUE(r.analog[1].empty());
    EXPECT_TRUE(r.di.empty());
    // The word trace is shorter: its buffer beyond the count holds zeros.
    EXPECT_EQ(r.dout, (std::vector<int>{0x100, 0x101, 0x102, 0, 0}));
    const QByteArray text = ComposeWaveFile(r, LANG_ENGLISH_US);
    // 0x100 is written in decimal as 256, and the last two lines show the filler zeros of the
    // shorter word trace.
    EXPECT_TRUE(text.endsWith("digital display,\r\n"
                              "0.000,0.000,0.000,0.000,0,256\r\n"
                              "0.500,0.000,0.000,0.000,0,257\r\n"
                              "1.000,0.000,0.000,0.000,0,258\r\n"
                              "1.500,0.000,0.000,0.000,0,0\r\n"
                              "2.000,0.000,0.000,0.000,0,0\r\n"));

    EXPECT_EQ(UserSaveSamplingType(1000), 1);
    EXPECT_EQ(UserSaveSamplingType(2000), 1);
    EXPECT_EQ(UserSaveSamplingType(4000), 1);
    // 1024 is close to 1000 but gives 0, so the match is on exact values and not on a range.
    EXPECT_EQ(UserSaveSamplingType(1024), 0);
    EXPECT_EQ(UserSaveSamplingType(0), 0);
}

TEST(WaveFileWriter, TemporaryAndRenameKeepTheOldFileOnFailure)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("wavefile-write"));
    const QString path = dir + QStringLiteral("/a.rscope");
    QString error;
    ASSERT_TRUE(WriteWaveFileBytes(path, "first", &error)) << error.toStdString();
    // Writing over an existing file must replace its content, which a rename that refuses existing
    // targets would not do.
    ASSERT_TRUE(WriteWaveFileBytes(path, "second", &error));
    EXPECT_EQ(ReadAll(path), "second");
    // The temporary carries the target's name plus .tmp and is gone after a successful rename.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));

    // A folder that does not exist: reported, nothing left behind.
    EXPECT_FALSE(WriteWaveFileBytes(dir + QStringLiteral("/missing/b.rscope"), "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing/b.rscope")));
    // The target is a folder: the rename fails, the temporary is removed.
    QDir(dir).mkdir(QStringLiteral("c.rscope"));
    EXPECT_FALSE(WriteWaveFileBytes(dir + QStringLiteral("/c.rscope"), "x", &error));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/c.rscope.tmp")));
}

// Fields such as "1.2500ms" carry a unit, so a number is read up to the first character that does
// not fit and the rest is ignored.
TEST(WaveFileReader, CConversionsTakeTheLongestPrefix)
{
    // The same text goes through both conversions because they stop at different places: "1e3" is
    // 1 as an integer and 1000 as a double, and ".5" is 0 and 0.5. Integers that are too large
    // stop at the limits of int instead of wrapping round.
    const struct
    {
        const char* text;
        int i;
        double d;
    } cases[] = {{"", 0, 0},
                 {"12", 12, 12},
                 {" -7x", -7, -7},
                 {"+3.5ms", 3, 3.5},
                 {"abc", 0, 0},
                 {"1e3", 1, 1000},
                 {"-0.125", 0, -0.125},
                 {"99999999999", INT_MAX, 99999999999.0},
                 {"-99999999999", INT_MIN, -99999999999.0},
                 {"--1", 0, 0},
                 {".5", 0, 0.5}};
    for (const auto& c : cases) {
        EXPECT_EQ(WaveAtoi(QString::fromLatin1(c.text)), c.i) << c.text;
        EXPECT_DOUBLE_EQ(WaveAtof(QString::fromLatin1(c.text)), c.d) << c.text;
    }
}

TEST(WaveFileReader, SampleFilesInBothLanguagesLoad)
{
    struct
    {
        const char* file;
        LANGID language;
        QString doName;
    } cases[] = {{"wave_en.rscope", LANG_ENGLISH_US, QStringLiteral("Coin")},
                 {"wave_zh.rscope", LANG_CHINESE_SIMPLIFIED, QStringLiteral("定位完成")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WaveFileRecord r;
        // An assertion, because after a failed parse the checks on the record would say nothing.
        ASSERT_EQ(ParseWaveFile(ReadAll(Fixture(c.file)), c.language, r), WaveParse::Ok);
        EXPECT_EQ(r.strFlag, QStringLiteral("2"));
        EXPECT_EQ(r.words, (std::array<int, 10>{11, 10, 33411, 2, 0, 0, 0, 0, 0, 0}));
        // Ten values on the parameter line leave no eleventh, so the index keeps 0.
        EXPECT_EQ(r.nFirstValid, 0);
        EXPECT_DOUBLE_EQ(r.dSamplePeriod, 1.25);
        EXPECT_DOUBLE_EQ(r.dSampleBase, 0.125); // the Chinese line's eight blanks are trimmed
        EXPECT_EQ(IntervalFromPeriods(r.dSamplePeriod, r.dSampleBase), 10u);
        ASSERT_EQ(r.params.size(), 1);
        EXPECT_EQ(r.params[0], (QPair<QString, QString>{QStringLiteral("P0011"), QStringLiteral("100")}));
        EXPECT_EQ(r.nSamples, 3);
        EXPECT_EQ(r.diBits, 0u);
        // The name line is present but blank, and must give an empty list, not a list with one
        // empty name.
        EXPECT_TRUE(r.diNames.isEmpty());
        EXPECT_EQ(r.doBits, 3u);
        EXPECT_EQ(r.doNames.size(), 2);
        EXPECT_EQ(r.doNames.value(1), c.doName);
        EXPECT_EQ(r.analog[0], (std::vector<double>{1, 1.5, 2}));
        EXPECT_EQ(r.analog[1], (std::vector<double>{2, -2.5, -3}));
        EXPECT_TRUE(r.analog[2].empty());
        EXPECT_TRUE(r.analog[3].empty()); // CH4 carries the DO word
        EXPECT_TRUE(r.di.empty());
        EXPECT_EQ(r.dout, (std::vector<int>{0, 1, 3}));
        EXPECT_TRUE(CheckOpenWave(WaveParse::Ok, r).ok);
    }
}

TEST(WaveFileReader, TheOtherLanguageIsRefusedByBothLoaders)
{
    WaveFileRecord r;
    // A marker value: if a refused parse touched the record, 77 would be lost.
    r.nSamples = 77;
    const WaveParse p = ParseWaveFile(ReadAll(Fixture("wave_zh.rscope")), LANG_ENGLISH_US, r);
    EXPECT_EQ(p, WaveParse::BadFlag);
    EXPECT_EQ(r.nSamples, 77); // nothing taken over
    // One verdict, two messages: opening reports a format error, comparing reports that the file
    // could not be opened.
    const WaveLoadCheck open = CheckOpenWave(p, r);
    EXPECT_FALSE(open.ok);
    EXPECT_EQ(open.message, IDS_WAVE_FORMAT_ERROR);
    // Words and periods match the file, so the refusal can come from the verdict alone.
    const WaveLoadCheck cmp = CheckCompareWave(p, r, {11, 10, 33411, 2}, 1.25, 0.125);
    EXPECT_FALSE(cmp.ok);
    EXPECT_EQ(cmp.message, IDS_WAVE_OPEN_FAILED);
    EXPECT_EQ(ParseWaveFile(ReadAll(Fixture("wave_en.rscope")), LANG_CHINESE_SIMPLIFIED, r),
              WaveParse::BadFlag);
}

TEST(WaveFileReader, EdgeFiles)
{
    const QByteArray en = ReadAll(Fixture("wave_en.rscope"));
    auto parse = [](const QByteArray& bytes, WaveFileRecord& r) {
        return ParseWaveFile(bytes, LANG_ENGLISH_US, r);
    };
    // Reused for every parse here, so the checks for empty lists and zero bits also show that a
    // successful parse clears what the one before had left.
    WaveFileRecord r;

    // An eleventh value: the first valid index.
    QByteArray eleven = en;
    eleven.replace("0, 0, 0, 0, 0, 0\r\n", "0, 0, 0, 0, 0, 0, 5\r\n");
    ASSERT_EQ(parse(eleven, r), WaveParse::Ok);
    EXPECT_EQ(r.nFirstValid, 5);

    // CH3 at 0x45: column 5 fills DI, no analog CH3.
    QByteArray di = en;
    di.replace("33411, 2,", "33411, 17666,"); // 0x45 << 8 | 2
    // The 9.000 in CH3's analog column must be ignored, since CH3 now carries a digital word; the
    // 12 in column 5 is what counts.
    di.replace("1.500,-2.500,0.000,0.000,0,1", "1.500,-2.500,9.000,0.000,12,1");
    ASSERT_EQ(parse(di, r), WaveParse::Ok);
    EXPECT_TRUE(r.analog[2].empty());
    EXPECT_EQ(r.di, (std::vector<int>{0, 12, 0}));

    // More samples announced than lines: zeros.
    QByteArray longer = en;
    longer.replace("Sampling number, 3", "Sampling number, 5");
    ASSERT_EQ(parse(longer, r), WaveParse::Ok);
    EXPECT_EQ(r.analog[0], (std::vector<double>{1, 1.5, 2, 0, 0}));
    EXPECT_EQ(r.dout, (std::vector<int>{0, 1, 3, 0, 0}));

    // A flag other than 2: no DI/DO lines.
    QByteArray flag1 = en;
    flag1.replace("File flag, 2", "File flag, 1");
    // Takes out all six bit lines, the ones that are expected when the flag is 2.
    flag1.replace("DIBitset,\t0\r\nDIBitChannelCount,\t0\r\nDIBitChannelName,\t\r\n"
                  "DOBitset,\t3\r\nDOBitChannelCount,\t2\r\nDOBitChannelName,\tReady,Coin\r\n",
                  "");
    ASSERT_EQ(parse(flag1, r), WaveParse::Ok);
    // The parse before this one left 3 here.
    EXPECT_EQ(r.doBits, 0u);
    EXPECT_EQ(r.analog[0], (std::vector<double>{1, 1.5, 2}));
    // Flag 2 without them (or with one gone): refused by both loaders.
    QByteArray flag2 = flag1;
    flag2.replace("File flag, 1", "File flag, 2");
    QByteArray oneGone = en;
    oneGone.replace("DOBitChannelCount,\t2\r\n", "");
    for (const QByteArray& bytes : {flag2, oneGone}) {
        EXPECT_EQ(parse(bytes, r), WaveParse::NoBitLines);
        EXPECT_FALSE(CheckOpenWave(WaveParse::NoBitLines, r).ok);
        // Message id 0: the file is refused, but the open check names no text for it. The compare
        // check does.
        EXPECT_EQ(CheckOpenWave(WaveParse::NoBitLines, r).message, 0u);
        EXPECT_EQ(CheckCompareWave(WaveParse::NoBitLines, r, {}, 0, 0).message, IDS_WAVE_OPEN_FAILED);
    }

    // N = 0, N beyond the capacity, a base of 0, a parameter count past the end.
    QByteArray none = en;
    none.replace("Sampling number, 3", "Sampling number, 0");
    EXPECT_EQ(parse(none, r), WaveParse::NoSamples);
    EXPECT_EQ(CheckOpenWave(WaveParse::NoSamples, r).message, 0u);
    QByteArray many = en;
    // One more than the capacity of 60000. Again the two loaders answer the same verdict with
    // different messages.
    many.replace("Sampling number, 3", "Sampling number, 60001");
    EXPECT_EQ(parse(many, r), WaveParse::TooManySamples);
    EXPECT_EQ(CheckOpenWave(WaveParse::TooManySamples, r).message, IDS_WAVE_EXCEPTION);
    EXPECT_EQ(CheckCompareWave(WaveParse::TooManySamples, r, {}, 0, 0).message, IDS_WAVE_FORMAT_ERROR);
    QByteArray noBase = en;
    // The parser accepts a base of 0. The open check has to refuse it, as the interval is the
    // period divided by the base.
    noBase.replace("Minimum sampling period, 0.1250ms", "Minimum sampling period, 0.0000ms");
    ASSERT_EQ(parse(noBase, r), WaveParse::Ok);
    EXPECT_EQ(CheckOpenWave(WaveParse::Ok, r).message, IDS_WAVE_FORMAT_ERROR);
    QByteArray params = en;
    // The count swallows the remaining lines as parameters, so no sample number is found. The
    // parser has to stop at the end of the text and not trust the count.
    params.replace("Number of parameters, 1", "Number of parameters, 2000000000");
    EXPECT_EQ(parse(params, r), WaveParse::NoSamples);
}

TEST(WaveFileReader, SixtyThousandLinesLoadAndOneMoreIsRefused)
{
    WaveFileRecord r = FixedRecord();
    // Exactly at the limit, which must still load.
    r.nSamples = kWaveFileMaxSamples;
    r.analog[0].assign(std::size_t(r.nSamples), 0.25);
    r.analog[1].assign(std::size_t(r.nSamples), -1);
    r.dout.assign(std::size_t(r.nSamples), 7);
    QByteArray text = ComposeWaveFile(r, LANG_ENGLISH_US);
    WaveFileRecord back;
    ASSERT_EQ(ParseWaveFile(text, LANG_ENGLISH_US, back), WaveParse::Ok);
    EXPECT_EQ(back.analog[0].size(), std::size_t(kWaveFileMaxSamples));
    text.replace("Sampling number, 60000", "Sampling number, 60001");
    // One line is added along with the higher count, so the refusal comes from the capacity and
    // not from a missing line.
    text += "1.000,2.000,0.000,0.000,0,0\r\n";
    EXPECT_EQ(ParseWaveFile(text, LANG_ENGLISH_US, back), WaveParse::TooManySamples);
}

TEST(WaveFileReader, ComparisonNeedsTheSameWordsAndPeriods)
{
    WaveFileRecord r;
    ASSERT_EQ(ParseWaveFile(ReadAll(Fixture("wave_en.rscope")), LANG_ENGLISH_US, r), WaveParse::Ok);
    // The first four words take part in the comparison, and they must match exactly.
    const std::array<int, 4> words{11, 10, 33411, 2};
    // Periods have a tolerance, because the file keeps four decimals: a difference of 0.0005
    // passes and 0.002 fails. The last two rows change one word each.
    const struct
    {
        std::array<int, 4> words;
        double period;
        double base;
        bool ok;
    } cases[] = {{words, 1.25, 0.125, true},
                 {words, 1.25 + 0.0005, 0.125, true},
                 {words, 1.25 - 0.002, 0.125, false},
                 {words, 1.25, 0.125 + 0.002, false},
                 {{11, 11, 33411, 2}, 1.25, 0.125, false},
                 {{10, 10, 33411, 2}, 1.25, 0.125, false}};
    for (const auto& c : cases) {
        const WaveLoadCheck check = CheckCompareWave(WaveParse::Ok, r, c.words, c.period, c.base);
        EXPECT_EQ(check.ok, c.ok) << c.period << " " << c.base;
        EXPECT_EQ(check.message, c.ok ? 0u : IDS_WAVE_NOT_COMPARABLE);
    }
}

TEST(WaveFileReader, RoundTripAtEightFiveAndSevenKilohertz)
{
    // 8000 and 5000 Hz give bases that four decimals hold exactly, 0.125 and 0.2. 7000 Hz gives
    // 0.142857..., stored as 0.1429, so the interval has to survive a rounded base.
    for (int hz : {8000, 5000, 7000}) {
        for (UINT interval : {1u, 3u, 7u, 10u}) {
            SCOPED_TRACE(testing::Message() << hz << " Hz, interval " << interval);
            const double base = 1000.0 / hz;
            WaveFileRecord r = FixedRecord();
            r.words[1] = int(interval);
            r.words[4] = 0x0201;
            r.words[9] = 123;
            r.dSampleBase = base;
            r.dSamplePeriod = interval * base;
            // Bits 0 and 2: with a gap in the mask, names go by their place among the set bits, so
            // there are two names and not three.
            r.diBits = 0x0005;
            r.diNames = QStringList{QStringLiteral("Enable"), QStringLiteral("Alarm reset")};
            r.words[3] = 1 << 8 | 2; // CH3 = DI, CH4 = DO
            r.nSamples = 4;
            // Each value fits three decimals exactly, so the lists can be compared for equality
            // after the round trip.
            r.analog[0] = {0.125, -1, 1e6, 3.5};
            r.analog[1] = {1, 2, 3, 4};
            r.di = {1, 5, 4, 0};
            r.dout = {0, 1, 3, 2};
            WaveFileRecord back;
            ASSERT_EQ(ParseWaveFile(ComposeWaveFile(r, LANG_ENGLISH_US), LANG_ENGLISH_US, back),
                      WaveParse::Ok);
            EXPECT_EQ(back.words, r.words);
            // Half a unit of the fourth decimal is the most that rounding can change.
            EXPECT_NEAR(back.dSamplePeriod, r.dSamplePeriod, 0.00005);
            EXPECT_NEAR(back.dSampleBase, base, 0.00005);
            // At 7000 Hz and interval 7 the file holds 1.0000 and 0.1429. Their quotient is about
            // 6.998, which has to come back as 7.
            EXPECT_EQ(IntervalFromPeriods(back.dSamplePeriod, back.dSampleBase), interval);
            EXPECT_EQ(back.diBits, r.diBits);
            EXPECT_EQ(back.diNames, r.diNames);
            EXPECT_EQ(back.doNames, r.doNames);
            EXPECT_EQ(back.names[0], r.names[0]);
            EXPECT_EQ(back.analog[0], r.analog[0]);
            EXPECT_EQ(back.analog[1], r.analog[1]);
            EXPECT_EQ(back.di, r.di);
            EXPECT_EQ(back.dout, r.dout);
            // Compared against the unrounded periods, so the tolerance must cover the rounding in
            // the file.
            EXPECT_TRUE(CheckCompareWave(WaveParse::Ok, back,
                                         {r.words[0], r.words[1], r.words[2], r.words[3]}, r.dSamplePeriod,
                                         base)
                            .ok);
        }
    }
    // Truncating would have made 2 of interval 3 at 5000 Hz.
    EXPECT_LT(WaveAtof(QStringLiteral("0.6000")) / WaveAtof(QStringLiteral("0.2000")), 3.0);
}

TEST(WaveFileNames, AutoSaveNamesFollowTheClockAndNeverReplace)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("wavefile-names"));
    const QDateTime t(QDate(2024, 12, 9), QTime(14, 5, 7));
    const QString first = AutoSaveWaveName(dir, t);
    EXPECT_EQ(first, dir + QStringLiteral("/2024_1209_14-05-07.rscope"));
    // The name is only proposed, not reserved. The file has to exist before the next call can see
    // the name as taken and move on to _1.
    ASSERT_TRUE(WriteWaveFileBytes(first, "a"));
    // A folder given with a closing slash must not lead to a double slash in the name.
    const QString second = AutoSaveWaveName(dir + QStringLiteral("/"), t);
    EXPECT_EQ(second, dir + QStringLiteral("/2024_1209_14-05-07_1.rscope"));
    ASSERT_TRUE(WriteWaveFileBytes(second, "b"));
    EXPECT_EQ(AutoSaveWaveName(dir, t), dir + QStringLiteral("/2024_1209_14-05-07_2.rscope"));
    // Month and day keep their leading zero, as in the sampling time line of an English file.
    EXPECT_EQ(FormatWaveTime(QStringLiteral("%Y year %m Month %d Day %H:%M:%S"), t),
              QStringLiteral("2024 year 12 Month 09 Day 14:05:07"));
}
