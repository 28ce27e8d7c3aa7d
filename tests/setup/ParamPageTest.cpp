// Bound values and the fixed pages without windows, over the drive-link fake: what a value shows,
// what reaches the wire and in which order, where a pass stops and what text it leaves.
#include "setup/kovalin/ParamPage.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace kovalin;
using testsupport::FakeDriveLink;

namespace {

// A parameter map of a few records, with either word order.
class Codes : public CCodeResolver
{
public:
    BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
    {
        auto it = records.find(code);
        if (it == records.end())
            return FALSE;
        out = it->second;
        return TRUE;
    }
    BOOL ResolveLowWordFirst() const override { return lowWordFirst; }

    void Add(const CDBPARAMETER& r) { records[r.m_strCode] = r; }

    std::map<QString, CDBPARAMETER> records;
    BOOL lowWordFirst = TRUE;
};

CDBPARAMETER Record(const char* code, int address, const char* name, int width = 16)
{
    CDBPARAMETER r;
    r.m_strCode = QString::fromLatin1(code);
    r.m_strName = QString::fromUtf8(name);
    r.m_nAddress = address;
    r.m_nWidth = width;
    r.m_nMax = 65535;
    return r;
}

CDBPARAMETER Choices(CDBPARAMETER r)
{
    r.m_nInput = 1;
    r.m_arrSelects = {
        {0, QString::fromUtf8("关闭")}, {1, QString::fromUtf8("打开")}, {5, QString::fromUtf8("五")}};
    return r;
}

std::vector<std::string> Wire(const FakeDriveLink& link)
{
    std::vector<std::string> out;
    for (const auto& r : link.Requests())
        out.push_back(r.Text());
    return out;
}

// The fixture: one hexadecimal, one of two decimals, one read-only, one select list, one 32-bit
// select list, one with unit "-".
class ValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CDBPARAMETER hex = Record("P0121", 0x0079, "选项");
        hex.m_nShowType = 1;
        hex.m_nCurValue = 31;
        hex.m_nDefault = 8;
        codes.Add(hex);
        CDBPARAMETER dec = Record("P0102", 0x0066, "额定功率");
        dec.m_nDecimalPlaces = 2;
        dec.m_nCurValue = dec.m_nDefault = 75;
        dec.m_strUnit = "0.01kW";
        dec.m_nMin = -1000;
        dec.m_nMax = 65535;
        codes.Add(dec);
        CDBPARAMETER ro = Record("P0200", 0x0200, "版本");
        ro.m_nRW = 2;
        codes.Add(ro);
        codes.Add(Choices(Record("P0512", 0x050C, "抱闸使能")));
        codes.Add(Choices(Record("P0014", 0x000E, "三十二位", 32)));
        CDBPARAMETER dash = Record("P0008", 0x0008, "刚性");
        dash.m_strUnit = "-";
        dash.m_nMax = 31;
        codes.Add(dash);
        link.MapOnWrite(true);
    }

    Codes codes;
    FakeDriveLink link;
};

} // namespace

TEST_F(ValueTest, EditShowsAndWritesByTheRecordsForm)
{
    CParamValue hex(CParamValue::Edit, &link, &codes);
    hex.BindParameter("P0121");
    EXPECT_EQ(hex.Text(), "0x1F");
    EXPECT_EQ(hex.ToolTip(), "P0121\n [0x0, 0xFFFF]");
    QString error;
    for (const auto& [typed, raw] : std::vector<std::pair<const char*, UINT>>{{"0x20", 32}, {"20", 20}}) {
        hex.SetText(typed);
        ASSERT_TRUE(hex.WriteToDrive(error));
        EXPECT_EQ(link.Log().back(), FakeDriveLink::Write(0x0079, raw)) << typed;
    }

    CParamValue dec(CParamValue::Edit, &link, &codes);
    dec.BindParameter("P0102");
    EXPECT_EQ(dec.ToolTip(), "P0102\nkW [-10.00, 655.35]");
    dec.SetText("1.5");
    link.ClearRequests();
    ASSERT_TRUE(dec.WriteToDrive(error));
    EXPECT_EQ(Wire(link), (std::vector<std::string>{"W 0x0066=150"}));

    CParamValue dash(CParamValue::Edit, &link, &codes);
    dash.BindParameter("P0008");
    EXPECT_EQ(dash.ToolTip(), "P0008\n [0, 31]");
}

TEST_F(ValueTest, DefaultHighlightFollowsTheText)
{
    CParamValue dec(CParamValue::Edit, &link, &codes);
    dec.BindParameter("P0102");
    EXPECT_FALSE(dec.ShowsNonDefault());
    dec.SetText("0.76");
    EXPECT_TRUE(dec.ShowsNonDefault());
    dec.ShowDefaultValue();
    EXPECT_EQ(dec.Text(), "0.75");
    EXPECT_FALSE(dec.ShowsNonDefault());
    CParamValue hex(CParamValue::Edit, &link, &codes);
    hex.BindParameter("P0121");
    hex.SetText("0X8");
    EXPECT_FALSE(hex.ShowsNonDefault()); // case is ignored
}

TEST_F(ValueTest, ReadOnlyEditIsReadButNeverWritten)
{
    CParamValue ro(CParamValue::Edit, &link, &codes);
    ro.BindParameter("P0200");
    EXPECT_TRUE(ro.IsReadOnly());
    QString error;
    EXPECT_TRUE(ro.WriteToDrive(error));
    EXPECT_TRUE(link.Requests().empty());
    link.Set(0x0200, 1203);
    EXPECT_TRUE(ro.ReadFromDrive(error));
    EXPECT_EQ(ro.Text(), "1203");
}

TEST_F(ValueTest, EditOfASelectParameterShowsItsChoiceAfterARead)
{
    CParamValue sel(CParamValue::Edit, &link, &codes);
    sel.BindParameter("P0512");
    EXPECT_EQ(sel.Text(), QString::fromUtf8("关闭"));
    link.Set(0x050C, 1);
    QString error;
    ASSERT_TRUE(sel.ReadFromDrive(error));
    EXPECT_EQ(sel.Text(), QString::fromUtf8("打开"));
    EXPECT_TRUE(sel.ShowsNonDefault());
    // the choice's text writes its value, not the 0 the number parser would give
    link.ClearRequests();
    ASSERT_TRUE(sel.WriteToDrive(error));
    EXPECT_EQ(Wire(link), (std::vector<std::string>{"W 0x050C=1"}));
    link.Set(0x050C, 7); // no such choice: the number
    ASSERT_TRUE(sel.ReadFromDrive(error));
    EXPECT_EQ(sel.Text(), "7");
}

TEST_F(ValueTest, ComboReadsOneRawRegisterAndSelectsByValue)
{
    for (BOOL lowWordFirst : {TRUE, FALSE}) {
        codes.lowWordFirst = lowWordFirst;
        CParamValue wide(CParamValue::Combo, &link, &codes);
        wide.BindParameter("P0014");
        link.Set32(0x000E, 0x00070005, lowWordFirst);
        link.ClearRequests();
        QString error;
        ASSERT_TRUE(wide.ReadFromDrive(error));
        // the register at the address alone, whichever half of the value it holds
        EXPECT_EQ(Wire(link), (std::vector<std::string>{"R 0x000E"}));
        EXPECT_EQ(wide.Selection(), lowWordFirst ? 2 : -1);
    }
}

TEST_F(ValueTest, ComboWithoutAChoiceStopsAPassWithItsName)
{
    CParamValue sel(CParamValue::Combo, &link, &codes);
    sel.BindParameter("P0512");
    EXPECT_EQ(sel.Entries(), (QStringList{QString::fromUtf8("关闭"), QString::fromUtf8("打开"), "五"}));
    EXPECT_EQ(sel.Selection(), 0);
    link.Set(0x050C, 3);
    QString error;
    ASSERT_TRUE(sel.ReadFromDrive(error));
    EXPECT_EQ(sel.Selection(), -1);
    EXPECT_EQ(sel.GetValue(), -1);
    link.ClearRequests();
    EXPECT_FALSE(sel.WriteToDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[抱闸使能]下载失败。"));
    EXPECT_TRUE(link.Requests().empty());
    sel.SetValue(5.7);
    EXPECT_EQ(sel.Selection(), 2);
    ASSERT_TRUE(sel.WriteToDrive(error));
    EXPECT_EQ(Wire(link), (std::vector<std::string>{"W 0x050C=5"}));
}

TEST_F(ValueTest, UnknownCodeReadsNothingAndFailsToWrite)
{
    CParamValue combo(CParamValue::Combo, &link, &codes);
    combo.BindParameter("P9999");
    EXPECT_FALSE(combo.IsBound());
    QString error;
    EXPECT_TRUE(combo.ReadFromDrive(error));
    EXPECT_FALSE(combo.WriteToDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[]下载失败。"));
    CParamValue edit(CParamValue::Edit, &link, &codes);
    edit.BindParameter("P9999");
    EXPECT_EQ(edit.Text(), "");
    EXPECT_FALSE(edit.ReadFromDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[]上传失败。"));
    EXPECT_TRUE(link.Requests().empty());
}

TEST_F(ValueTest, FailedTransfersKeepTheShownValue)
{
    CParamValue dec(CParamValue::Edit, &link, &codes);
    dec.BindParameter("P0102");
    link.SetDead(true);
    QString error;
    EXPECT_FALSE(dec.ReadFromDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[额定功率]上传失败。"));
    EXPECT_EQ(dec.Text(), "0.75");
    EXPECT_FALSE(dec.WriteToDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[额定功率]下载失败。"));
}

// The fixed pages over the sample model that has them all (KV620P: analog output too).
class PageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sys = new CSysParam;
        sys->m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        sys->m_strDatabase = "KV620P.mdb";
        ASSERT_TRUE(sys->OpenParamDatabase());
        ASSERT_TRUE(sys->LoadParameters());
    }
    static void TearDownTestSuite()
    {
        delete sys;
        sys = nullptr;
    }
    void SetUp() override
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        link.MapOnWrite(true);
    }
    void TearDown() override { platform::SetPromptHandler({}); }

    UINT Address(const char* code) const
    {
        CDBPARAMETER r;
        EXPECT_TRUE(sys->GetParam(code, r)) << code;
        return UINT(r.m_nAddress);
    }
    // Every value of the page readable, at its default.
    void Seed(const SettingPageDesc& desc)
    {
        for (const auto& c : desc.controls) {
            CDBPARAMETER r;
            ASSERT_TRUE(sys->GetParam(c.code, r)) << c.code;
            link.Set(UINT(r.m_nAddress), UINT(r.m_nDefault));
        }
    }
    std::vector<std::string> Reads(std::initializer_list<const char*> codes_) const
    {
        std::vector<std::string> out;
        for (const char* c : codes_) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "R 0x%04X", Address(c));
            out.push_back(buf);
        }
        return out;
    }
    std::vector<UINT> Written() const
    {
        std::vector<UINT> out;
        for (const auto& [reg, value] : link.Log())
            out.push_back(reg);
        return out;
    }
    std::vector<UINT> Addresses(std::initializer_list<const char*> codes_) const
    {
        std::vector<UINT> out;
        for (const char* c : codes_)
            out.push_back(Address(c));
        return out;
    }

    static CSysParam* sys;
    FakeDriveLink link;
    QStringList prompts;
};

CSysParam* PageTest::sys = nullptr;

TEST_F(PageTest, EveryFixedPageFindsItsCodesInTheSampleModel)
{
    for (const SettingPageDesc* d :
         {&AnalogOutputPage(), &TemperaturePage(), &BrakeResistancePage(), &ControlModePage(), &BrakePage(),
          &RunDirectionPage(), &StopPage(), &FilterParamPage(), &FrequencyOutputPage(), &SpeedSlopPage(),
          &SpeedLimitPage(), &TorqueFilterPage()}) {
        CParamPageModel page(*d, &link, sys);
        for (size_t i = 0; i < d->controls.size(); ++i) {
            const CParamValue& v = *page.Values()[i];
            EXPECT_TRUE(v.IsBound()) << d->className << " " << d->controls[i].code;
            // a list form needs choices, an edit form none
            EXPECT_EQ(v.GetKind() == CParamValue::Combo, !v.Entries().isEmpty()) << d->controls[i].code;
        }
    }
}

TEST_F(PageTest, AnalogOutputPassesRunInCreationOrder)
{
    CParamPageModel page(AnalogOutputPage(), &link, sys);
    Seed(AnalogOutputPage());
    page.OnRead(nullptr);
    EXPECT_EQ(prompts, QStringList{QString::fromUtf8("上传成功")});
    EXPECT_EQ(Wire(link), Reads({"P0356", "P0357", "P0358", "P0359", "P0360", "P0361"}));
    link.ClearRequests();
    page.OnWrite(nullptr);
    EXPECT_EQ(Written(), Addresses({"P0356", "P0357", "P0358", "P0359", "P0360", "P0361"}));
    EXPECT_EQ(prompts.last(), QString::fromUtf8("下载成功"));
}

TEST_F(PageTest, ALinkDownShowsTheFirstFailureOnce)
{
    CParamPageModel page(AnalogOutputPage(), &link, sys);
    link.SetDead(true);
    page.OnWrite(nullptr);
    EXPECT_EQ(prompts, QStringList{QString::fromUtf8("参数[AO1信号选择]下载失败。")});
    EXPECT_EQ(link.Requests().size(), 1u);
    EXPECT_TRUE(link.Log().empty());
    prompts.clear();
    page.OnRead(nullptr);
    EXPECT_EQ(prompts, QStringList{QString::fromUtf8("参数[AO1信号选择]上传失败。")});
}

TEST_F(PageTest, ResetShowsDefaultsWithoutTraffic)
{
    CParamPageModel page(TemperaturePage(), &link, sys);
    page.Value("P0832")->SetText("120");
    page.Value("P0831")->Select(3);
    ASSERT_TRUE(page.Value("P0832")->ShowsNonDefault());
    page.OnReset();
    EXPECT_FALSE(page.Value("P0832")->ShowsNonDefault());
    EXPECT_EQ(page.Value("P0831")->Selection(), 0);
    EXPECT_TRUE(link.Requests().empty());
    EXPECT_TRUE(prompts.isEmpty());
}

TEST_F(PageTest, PassesStopAtTheFirstFailure)
{
    const struct
    {
        const SettingPageDesc* page;
        bool write;
        const char* failing;
        std::vector<const char*> before; // transferred, in this order, before the failure
        const char* text;
    } cases[] = {
        {&TemperaturePage(), true, "P0832", {"P0821", "P0831"}, "参数[电机过温报警阈值]下载失败。"},
        {&BrakeResistancePage(), false, "P0236", {"P0234", "P0235"}, "参数[外接制动电阻阻值]上传失败。"},
        {&FrequencyOutputPage(), false, "P1316", {}, "参数[分频输出脉冲数]上传失败。"},
        {&StopPage(), true, "P0413", {"P0410", "P0411", "P0412"}, "参数[故障停机后状态]下载失败。"},
    };
    for (const auto& c : cases) {
        link.ClearRequests();
        link.ClearScript();
        link.FailWrite(FakeDriveLink::kNoRegister);
        Seed(*c.page);
        CParamPageModel page(*c.page, &link, sys);
        QString error;
        std::vector<UINT> expected;
        for (const char* code : c.before)
            expected.push_back(Address(code));
        expected.push_back(Address(c.failing));
        if (c.write) {
            link.FailWrite(Address(c.failing));
            EXPECT_FALSE(page.WriteToDrive(error));
            std::vector<UINT> sent;
            for (const auto& r : link.Requests())
                sent.push_back(r.address);
            EXPECT_EQ(sent, expected) << c.failing;
        } else {
            link.FailRead(Address(c.failing));
            EXPECT_FALSE(page.ReadFromDrive(error));
            EXPECT_EQ(link.ReadAddresses(), expected) << c.failing;
        }
        EXPECT_EQ(error, QString::fromUtf8(c.text));
    }
}

TEST_F(PageTest, StopPageWritesItsSixCodesInOrder)
{
    Seed(StopPage());
    CParamPageModel page(StopPage(), &link, sys);
    QString error;
    ASSERT_TRUE(page.ReadFromDrive(error));
    ASSERT_TRUE(page.WriteToDrive(error));
    EXPECT_EQ(Written(), Addresses({"P0410", "P0411", "P0412", "P0413", "P0414", "P0415"}));
}

TEST_F(PageTest, ControlModeTellsWrittenAndRead)
{
    Seed(ControlModePage());
    CParamPageModel page(ControlModePage(), &link, sys);
    page.OnWrite(nullptr);
    page.OnRead(nullptr);
    EXPECT_EQ(prompts, (QStringList{QString::fromUtf8("写入成功"), QString::fromUtf8("读取成功")}));
    EXPECT_EQ(link.Log(), (std::vector<FakeDriveLink::Write>{{0x0400, 1}}));
}

TEST_F(PageTest, BrakeSwitchGatesItsFourValues)
{
    Seed(BrakePage());
    const UINT sw = Address("P0512");
    CBrakePageModel brake(&link, sys);
    EXPECT_TRUE(brake.BrakeOn());
    QString error;
    link.Set(sw, 1);
    ASSERT_TRUE(brake.ReadFromDrive(error));
    EXPECT_TRUE(brake.BrakeOn());
    std::vector<UINT> reads = {sw};
    for (UINT a : Addresses({"P0513", "P0514", "P0515", "P0516"}))
        reads.push_back(a);
    EXPECT_EQ(link.ReadAddresses(), reads);

    link.ClearRequests();
    link.Set(sw, 2);
    ASSERT_TRUE(brake.ReadFromDrive(error));
    EXPECT_FALSE(brake.BrakeOn());
    EXPECT_EQ(link.ReadAddresses(), std::vector<UINT>{sw});

    link.ClearRequests();
    ASSERT_TRUE(brake.WriteToDrive(error));
    EXPECT_EQ(link.Log(), (std::vector<FakeDriveLink::Write>{{sw, 0}}));
    brake.ShowDefaultValues();
    EXPECT_FALSE(brake.BrakeOn());

    // a failed switch transfer names the switch
    link.FailRead(sw);
    EXPECT_FALSE(brake.ReadFromDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[抱闸使能]上传失败。"));
    link.FailWrite(sw);
    EXPECT_FALSE(brake.WriteToDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[抱闸使能]下载失败。"));
}

TEST(PagePlace, ResolvesAgainstPicturesAndLine)
{
    PageGeometry g;
    g.pictures = {QRect(0, 68, 760, 200), QRect(0, 311, 760, 200)};
    g.line = QRect(10, 110, 340, 2);
    const struct
    {
        PagePlace place;
        int value;
    } cases[] = {{{40, PagePlace::Page, 0}, 40},           {{150, PagePlace::PictureTop, 1}, 461},
                 {{43, PagePlace::PictureBottom, 0}, 311}, {{120, PagePlace::LineHeight, 0}, 122},
                 {{20, PagePlace::LineRight, 0}, 370},     {{5, PagePlace::PictureTop, 7}, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePlace(c.place, g), c.value);
    EXPECT_EQ(ResolvePlace({120, PagePlace::LineHeight, 0}, PageGeometry{}), 120);
}
