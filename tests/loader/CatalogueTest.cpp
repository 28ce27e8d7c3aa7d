#include "LoaderTestUtil.h"

#include "loader/Catalogue.h"

#include <gtest/gtest.h>

using namespace fenwright;

namespace {

QString WriteXml(const char* name, const std::string& xml)
{
    return fwtest::WriteFile(fwtest::TestDir(), QString::fromLatin1(name),
                             std::vector<BYTE>(xml.begin(), xml.end()));
}

} // namespace

TEST(Catalogue, SampleLoadsTypesLinesSeriesAndModels)
{
    CCatalogue c;
    ASSERT_EQ(LoadCatalogue(WriteXml("sample.dat", fwtest::kCatalogueXml), c), TRUE);
    EXPECT_EQ(c.company.GetName(), QStringLiteral("Maker"));
    ASSERT_EQ(c.mcus.GetCount(), 2);
    EXPECT_EQ(c.mcus.Find(16)->GetName(), QStringLiteral("MCU-B")); // "0x10"
    EXPECT_EQ(c.fpgas.Find(6)->GetName(), QStringLiteral("FPGA-A"));
    CProductLine* line = c.company.FindChildById(2);
    ASSERT_NE(line, nullptr);
    CProductModel* series = line->FindChildById(3);
    ASSERT_NE(series, nullptr);
    // The duplicate (same model, MCU and FPGA id) is refused; another FPGA id makes a second model.
    ASSERT_EQ(series->GetChildCount(), 2);
    EXPECT_EQ(series->FindChildById(4)->GetName(), QStringLiteral("Model-4"));
    EXPECT_EQ(series->FindChildById(4)->GetBootName(), QStringLiteral("boot-4"));
    EXPECT_EQ(series->GetChildAt(1)->GetName(), QStringLiteral("Model-4b"));
    const CModuleType* m = series->FindModel(4, 5, 7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::vector<DWORD>({m->GetCompanyId(), m->GetLineId(), m->GetSeriesId()}),
              std::vector<DWORD>({1, 2, 3}));
    EXPECT_EQ(m->GetParent(), series);
    EXPECT_EQ(c.company.FindChildByName(QStringLiteral("line-2")), line);

    BYTE label[32] = {1, 0, 2, 0, 3, 0, 4, 0};
    EXPECT_EQ(line->FindModelByLabel(label, 32), series->FindChildById(4));
    EXPECT_EQ(line->FindModelByLabel(label, 31), nullptr);
}

TEST(Catalogue, NumbersDecimalAndHex)
{
    struct Case
    {
        const char* text;
        long value;
    };
    for (Case c : {Case{"16", 16}, Case{"0x10", 16}, Case{"0X1f", 31}, Case{"12abc", 12}, Case{"abc", 0},
                   Case{"", 0}, Case{"-1", -1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseCatalogueNumber(c.text), c.value);
    }
}

TEST(Catalogue, VariantsThatLoadLessOrNothing)
{
    std::string negative = fwtest::kCatalogueXml;
    negative.replace(negative.find("Value=\"1\""), 9, "Value=\"-1\"");
    std::string fpgaFirst = R"(<Version Value="1"><FPGAs><FPGA Id="6" Name="F"/></FPGAs>
        <MCUs><MCU Id="5" Name="M"/></MCUs><Company Name="C" Id="3"/></Version>)";
    struct Case
    {
        const char* what;
        QString path;
        int mcus, fpgas, lines;
    };
    const Case cases[] = {
        {"negative version", WriteXml("neg.dat", negative), 0, 0, 0},
        {"FPGAs before MCUs", WriteXml("order.dat", fpgaFirst), 1, 0, 0},
        {"missing file", QStringLiteral("/nonexistent/config.dat"), 0, 0, 0},
        {"not XML", WriteXml("bad.dat", "<Version"), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCatalogue cat;
        EXPECT_EQ(LoadCatalogue(c.path, cat), TRUE);
        EXPECT_EQ(cat.mcus.GetCount(), c.mcus);
        EXPECT_EQ(cat.fpgas.GetCount(), c.fpgas);
        EXPECT_EQ(cat.company.GetChildCount(), c.lines);
    }
    EXPECT_EQ(LoadCatalogue(QStringLiteral("x"), nullptr, nullptr, nullptr), FALSE);
}

TEST(Catalogue, ReloadAddsOnlyNewIdsButResetsCompany)
{
    CCatalogue c;
    LoadCatalogue(WriteXml("one.dat", fwtest::kCatalogueXml), c);
    const std::string other =
        R"(<Version Value="1"><MCUs><MCU Id="5" Name="Renamed"/><MCU Id="9" Name="New"/></MCUs>
        <Company Name="Other" Id="7"><Productline Id="2" Name="X"/><Productline Id="8" Name="Line-8"/></Company></Version>)";
    LoadCatalogue(WriteXml("two.dat", other), c);
    EXPECT_EQ(c.mcus.Find(5)->GetName(), QStringLiteral("MCU-A"));
    EXPECT_EQ(c.mcus.Find(9)->GetName(), QStringLiteral("New"));
    EXPECT_EQ(c.company.GetName(), QStringLiteral("Other"));
    EXPECT_EQ(c.company.GetId(), 7u);
    EXPECT_EQ(c.company.FindChildById(2)->GetName(), QStringLiteral("Line-2"));
    EXPECT_EQ(c.company.GetChildCount(), 2);
}
