// A slave's recipe files byte for byte: the header with the slave's versions or "reserved", the
// value texts, only valid set values written; reading hexadecimal and decimal texts, CR CR LF,
// another model's file, a short header, and the refusals that change nothing.
#include "params/tessvane/SlaveRecipe.h"
#include "tests/tessvane/TvParamModel.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

using namespace tessvane;

namespace {

// P0917 with two decimals, P0B10 shown hexadecimal, P0001 read-only.
struct Fixture : tvtest::SlaveModel
{
    Fixture()
    {
        Param("P0917", "1", "Scaled", 0x0917)->m_nDecimalPlaces = 2;
        Param("P0B10", "1", "Hex", 0x0B10)->m_nShowType = 1;
        Param("P0001", "1", "Fixed", 0x0001)->m_nRW = 2;
    }
    void Set(const char* code, std::int64_t raw)
    {
        Var(code).m_nRawValue = raw;
        Var(code).m_bRawValid = 1;
    }
    QList<CProjectVariable*> All() { return {&Var("P0917"), &Var("P0B10"), &Var("P0001")}; }
};

QByteArray Gbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

} // namespace

TEST(TvSlaveRecipe, WrittenByteForByte)
{
    Fixture f;
    f.Set("P0917", 12345);
    f.Set("P0B10", 255);
    kovalin::RecipeHeader header;
    header.productVersion = 21;
    header.nonstandardVersion = 70000;
    int leftOut = -1;
    EXPECT_EQ(BuildSlaveRecipe(QString::fromUtf8("伺服_2.1.mdb"), false, header, f.All(), &leftOut),
              Gbk(QString::fromUtf8("伺服_2.1.mdb")) +
                  "\r\nProductVersion 21\r\nNostandardVersion 70000\r\nRecipeVersion 1.0\r\n"
                  "P0917 123.45\r\nP0B10 0xFF\r\n");
    EXPECT_EQ(leftOut, 1); // P0001 was never read
    EXPECT_EQ(BuildSlaveRecipe("X_2.1.mdb", true, header, {&f.Var("P0917")}, nullptr),
              "X_2.1.mdb\r\nreserved\r\nreserved\r\nreserved\r\nP0917 123.45\r\n");
}

TEST(TvSlaveRecipe, ModifiedParamsAndNames)
{
    Fixture f;
    EXPECT_TRUE(ModifiedParams(f.Module()).isEmpty());
    f.Set("P0917", 0); // equal to the default
    f.Set("P0B10", 3);
    f.Set("P0001", 9); // read-only
    EXPECT_EQ(ModifiedParams(f.Module()), (QList<CProjectVariable*>{&f.Var("P0B10")}));
    const QDateTime now(QDate(2026, 12, 31), QTime(23, 5, 9));
    EXPECT_EQ(DefaultSlaveRecipeName("KV620E_2.1.mdb", now, false), "20261231230509[KV620E_2.1]");
    EXPECT_EQ(DefaultSlaveRecipeName("KV620E_2.1.mdb", now, true), "20261231230509[KV620E_2]");
}

TEST(TvSlaveRecipe, ReadsValuesWhatEverTheLineEnds)
{
    const struct
    {
        const char* file;
        std::int64_t hex, scaled;
    } cases[] = {
        {"db\r\nh\r\nh\r\nh\r\nP0B10 0xff\r\nP0917 123.45\r\n", 255, 12345},
        {"db\r\nh\r\nh\r\nh\r\nP0B10 0xFF\r\r\nP0917 123.45\r\r\n", 255, 12345},
        {"db\nh\nh\nh\nP0B10 255\nP0917 1.5\n", 255, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Fixture f;
        QList<SlaveRecipeValue> values;
        QString error;
        ASSERT_TRUE(ParseSlaveRecipe(c.file, "r.txt", f.Module(), &values, &error)) << error.toStdString();
        ApplySlaveRecipe(values);
        EXPECT_EQ(f.Var("P0B10").m_nRawValue, c.hex);
        EXPECT_EQ(f.Var("P0917").m_nRawValue, c.scaled);
        EXPECT_TRUE(f.Var("P0917").m_bRawValid && f.Var("P0917").m_bChecked);
    }
}

TEST(TvSlaveRecipe, OtherModelsShortHeadersAndRefusals)
{
    Fixture f;
    QList<SlaveRecipeValue> values;
    QString error;
    // Another model's codes and a line without a blank are passed over.
    ASSERT_TRUE(ParseSlaveRecipe("db\r\nh\r\nh\r\nh\r\nP7777 5\r\nP0917\r\nP0B10 7\r\n", "r.txt", f.Module(),
                                 &values, &error));
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].variable, &f.Var("P0B10"));
    // A three-line header: the first parameter line is taken for the fourth header line.
    ASSERT_TRUE(
        ParseSlaveRecipe("db\r\nh\r\nh\r\nP0917 1.00\r\nP0B10 7\r\n", "r.txt", f.Module(), &values, &error));
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].variable, &f.Var("P0B10"));
    // An over-long line or a value that is no number refuses the file, naming the line.
    const QByteArray longLine = "db\r\nh\r\nh\r\nh\r\nP0B10 7\r\nP0917 " + QByteArray(130, '1') + "\r\n";
    EXPECT_FALSE(ParseSlaveRecipe(longLine, "r.txt", f.Module(), &values, &error));
    EXPECT_TRUE(error.startsWith("r.txt, line 6")) << error.toStdString();
    EXPECT_FALSE(ParseSlaveRecipe("db\r\nh\r\nh\r\nh\r\nP0B10 7\r\nP0917 abc\r\n", "r.txt", f.Module(),
                                  &values, &error));
    EXPECT_TRUE(error.startsWith("r.txt, line 6")) << error.toStdString();
    EXPECT_FALSE(f.Var("P0B10").m_bRawValid);
}
