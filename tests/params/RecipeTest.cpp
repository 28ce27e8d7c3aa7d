// Recipe files: the writer's bytes against a hand-made GBK file, and the reader's line ends,
// values and refusals.
#include "params/kovalin/Recipe.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kovalin;

namespace {

CDBPARAMETER Param(const char* code, int decimals, int showType, int sign, std::int64_t raw, int level = 0)
{
    CDBPARAMETER p;
    p.m_strCode = code;
    p.m_nDecimalPlaces = decimals;
    p.m_nShowType = showType;
    p.m_nSign = sign;
    p.m_nCurValue = raw;
    p.m_nShowLevel = level;
    p.m_nMin = -100000;
    p.m_nMax = 0xFFFFFFFFll;
    return p;
}

QList<CDBPARAMETER> Params()
{
    return {Param("P0101", 1, 0, 0, 125), Param("P0500", 0, 1, 0, 9052), Param("P0A13", 0, 1, 0, 0x1F),
            Param("P0202", 0, 1, 1, -1), Param("P0300", 0, 0, 1, -5, 2)};
}

CParamMap Map()
{
    CParamMap map;
    for (CDBPARAMETER p : Params()) {
        p.m_nCurValue = 0;
        p.m_nWidth = p.m_strCode == QLatin1String("P0300") ? 16 : 32;
        map.SetAt(p.m_strCode, p);
    }
    return map;
}

QByteArray Fixture()
{
    QFile f(testenv::SourceDir() + "/tests/params/data/recipe_gbk.txt");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

std::int64_t Raw(const CParamMap& map, const char* code)
{
    CDBPARAMETER p;
    map.Lookup(code, p);
    return p.m_nCurValue;
}

} // namespace

TEST(Recipe, WriterMatchesTheWindowsFile)
{
    const QByteArray text =
        BuildRecipeText(RecipeKind::Recipe, QString::fromUtf8("KV620R-测试.mdb"), {3000, -2}, Params());
    EXPECT_EQ(text, Fixture());
    const QString dir = testenv::ScratchDir("recipe_writer");
    const QString path = dir + "/out.txt";
    QString error;
    ASSERT_TRUE(WriteRecipeFile(path, text, &error)) << error.toStdString();
    QProcess iconv;
    iconv.start("iconv", {"-f", "GBK", "-t", "UTF-8", path});
    ASSERT_TRUE(iconv.waitForFinished(5000));
    EXPECT_EQ(iconv.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(iconv.readAllStandardOutput())
                    .startsWith(QString::fromUtf8("KV620R-测试.mdb\r\n")));

    const QByteArray modified = BuildRecipeText(RecipeKind::Modified, "KV620R.mdb", {}, {Params()[0]});
    EXPECT_EQ(modified, QByteArray("KV620R.mdb\r\nreserved\r\nreserved\r\nreserved\r\nP0101 12.5\r\n"));
    EXPECT_EQ(DefaultRecipeName("KV620R.mdb", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              "20260304050607[KV620R]");

    // A folder that cannot take the file: reported, and nothing half written is left.
    EXPECT_FALSE(WriteRecipeFile(dir + "/missing/out.txt", text, &error));
    EXPECT_TRUE(error.contains("missing/out.txt"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"out.txt"});
}

TEST(Recipe, ReadsBackWhatWasWrittenWhateverTheLineEnds)
{
    QByteArray crlf = Fixture();
    QByteArray crcrlf = crlf;
    crcrlf.replace("\r\n", "\r\r\n");
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray unended = crlf;
    unended.chop(2);
    for (const QByteArray& bytes : {crlf, crcrlf, lf, unended}) {
        CParamMap map = Map();
        QList<RecipeValue> values;
        QString error;
        ASSERT_TRUE(ParseRecipe(bytes, "r.txt", map, &values, &error)) << error.toStdString();
        EXPECT_EQ(ApplyRecipe(map, values), 2);
        EXPECT_EQ(Raw(map, "P0101"), 125);
        EXPECT_EQ(Raw(map, "P0A13"), 31);
        EXPECT_EQ(Raw(map, "P0202"), -1); // the signed item's bits, not 4294967295
        EXPECT_EQ(Raw(map, "P0300"), -5);
        CDBPARAMETER p;
        map.Lookup("P0A13", p);
        EXPECT_EQ(p.m_bChecked, 1);
        EXPECT_EQ(p.m_bValueValid, 1);
    }
}

#define FITS "the value does not fit the parameter's register"
#define NONE "the file holds no parameters of this drive model"

TEST(Recipe, BadFilesChangeNothing)
{
    const QByteArray header =
        "KV620R.mdb\r\nProductVersion 1\r\nNostandardVersion 0\r\nRecipeVersion 1.0\r\n";
    const struct
    {
        QByteArray body;
        const char* reason;
    } cases[] = {
        {"P0101 1.0\r\nP0A13 " + QByteArray(130, '1') + "\r\n", "r.txt, line 6: longer than 126 bytes"},
        {"P0101 1.0\r\nP0300 abc\r\n", "r.txt, line 6: the value is no number"},
        {"P0101\r\n", "r.txt, line 5: the value is missing"},
        // Values no register of the item holds, neither saturated nor cut to their last digits.
        {"P0101 1.0\r\nP0A13 99999999999999999999999\r\n", "r.txt, line 6: " FITS},
        {"P0101 1.0\r\nP0101 1e308\r\n", "r.txt, line 6: " FITS},
        {"P0101 1.0\r\nP0A13 0x1FFFFFFFFFFFFFFFF\r\n", "r.txt, line 6: " FITS},
        {"P0101 1.0\r\nP0A13 0x10000000000000001F\r\n", "r.txt, line 6: " FITS},
        {"P0101 1.0\r\nP0A13 0xFFFFFFFFFFFFFFFF\r\n", "r.txt, line 6: " FITS},
        {"P0101 1.0\r\nP0A13 0x100000000\r\n", "r.txt, line 6: " FITS},
        {"P0101 1.0\r\nP0A13 -1\r\n", "r.txt, line 6: " FITS},
        {"P0101 1.0\r\nP0202 0x80000000\r\nP0202 2147483648\r\n", "r.txt, line 7: " FITS},
        {"P0101 1.0\r\nP0300 -32769\r\n", "r.txt, line 6: " FITS},
        {"P0101 1.0\r\nP0300 32768\r\n", "r.txt, line 6: " FITS},
        // Nothing the model holds: only the header, another model's codes, a UTF-16 file.
        {"", "r.txt: " NONE},
        {"P7777 1\r\n", "r.txt: " NONE},
        {QByteArray::fromRawData("P\0"
                                 "0\0"
                                 "1\0"
                                 "0\0"
                                 "1\0"
                                 " \0"
                                 "1\0"
                                 "\r\0"
                                 "\n\0",
                                 18),
         "r.txt: " NONE},
    };
    for (const auto& c : cases) {
        CParamMap map = Map();
        QString error;
        QList<RecipeValue> values;
        EXPECT_FALSE(ParseRecipe(header + c.body, "r.txt", map, &values, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.reason));
        EXPECT_EQ(Raw(map, "P0101"), 0);
    }
    QString error;
    EXPECT_FALSE(ParseRecipe("KV620R.mdb\r\nProductVersion 1\r\n", "r.txt", Map(), nullptr, &error));
    EXPECT_EQ(error, "r.txt: fewer than 4 header lines");
    // A code the model lacks is passed over, and the map does not grow.
    CParamMap map = Map();
    QList<RecipeValue> values;
    EXPECT_TRUE(ParseRecipe(header + "P7777 5\r\nP0101 2.0\r\n", "r.txt", map, &values, &error));
    EXPECT_EQ(ApplyRecipe(map, values), 0);
    EXPECT_EQ(map.GetCount(), 5);
    EXPECT_EQ(Raw(map, "P0101"), 20);
    // The edges of the registers are taken.
    ASSERT_TRUE(
        ParseRecipe(header + "P0A13 0xFFFFFFFF\r\nP0202 0x80000000\r\nP0300 -32768\r\nP0300 32767\r\n",
                    "r.txt", map, &values, &error));
    ASSERT_EQ(values.size(), 4);
    EXPECT_EQ(values[0].raw, 0xFFFFFFFFll);
    EXPECT_EQ(values[1].raw, INT32_MIN);
    EXPECT_EQ(values[3].raw, 32767);
}

// The compare reader: a line without a blank names no code, a line with one does.
TEST(Recipe, ComparePairsSkipALineWithoutABlank)
{
    const QByteArray bytes = "KV620R.mdb\r\nProductVersion 1\r\nNostandardVersion 0\r\nRecipeVersion 1.0\r\n"
                             "P0300\r\nP0101 \r\nP0A13 0x1F\r\n";
    QList<RecipePair> pairs;
    QString error;
    ASSERT_TRUE(ReadRecipePairs(bytes, "c.txt", Map(), &pairs, &error));
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].code, "P0101");
    EXPECT_EQ(pairs[0].valueText, "0.0");
    EXPECT_EQ(pairs[1].code, "P0A13");
}

TEST(Recipe, ReaderOfTheViewEmptiesTheTransferLists)
{
    CSysParam settings;
    settings.m_ParamMap = Map();
    settings.m_arrUploadParams.Add(Params()[0]);
    settings.m_arrDownloadParams.Add(Params()[0]);
    int level = -1;
    QString error;
    EXPECT_FALSE(ReadRecipeFile(settings, testenv::ScratchDir("recipe_none") + "/none.txt", &level, &error));
    EXPECT_TRUE(error.contains("none.txt"));
    EXPECT_EQ(settings.m_arrUploadParams.GetSize(), 1);
    ASSERT_TRUE(
        ReadRecipeFile(settings, testenv::SourceDir() + "/tests/params/data/recipe_gbk.txt", &level, &error));
    EXPECT_EQ(level, 2);
    EXPECT_EQ(settings.m_arrUploadParams.GetSize(), 0);
    EXPECT_EQ(settings.m_arrDownloadParams.GetSize(), 0);
}

// A recipe whose last value straddles 4 MiB is refused whole rather than read cut (1234 as 123).
TEST(Recipe, AFileBeyondTheLimitIsRefusedNotCut)
{
    const QString dir = testenv::ScratchDir("recipe_large");
    const QByteArray header =
        "KV620R.mdb\r\nProductVersion 1\r\nNostandardVersion 0\r\nRecipeVersion 1.0\r\n";
    const QByteArray tail = "P0300 1234\r\n";
    for (const qint64 size : {kRecipeMaxFileBytes, kRecipeMaxFileBytes + 3}) {
        // Lines of a code the model lacks up to the last one.
        qint64 fill = size - header.size() - tail.size();
        QByteArray body;
        while (fill > 0) {
            const qint64 n = fill >= 109 ? 100 : fill;
            body += "P7777 " + QByteArray(n - 8, '1') + "\r\n";
            fill -= n;
        }
        const QByteArray bytes = header + body + tail;
        ASSERT_EQ(bytes.size(), size);
        const QString path = dir + QStringLiteral("/r%1.txt").arg(size);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        CSysParam settings;
        settings.m_ParamMap = Map();
        int level = -1;
        QString error;
        const bool read = ReadRecipeFile(settings, path, &level, &error);
        EXPECT_EQ(read, size == kRecipeMaxFileBytes) << error.toStdString();
        EXPECT_EQ(Raw(settings.m_ParamMap, "P0300"), read ? 1234 : 0);
        if (!read) {
            EXPECT_TRUE(error.contains(QFileInfo(path).fileName()));
        }
    }
}
