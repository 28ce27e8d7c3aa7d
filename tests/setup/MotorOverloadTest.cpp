// The motor overload curve without its window: the drive's curve block and the .mto file, the
// point table's time order, the compressed preview, the transfers by request log (over the drive-
// link fake with the simulated drive's curve store), the plausibility check and the refusals.
#include "setup/kovalin/MotorOverload.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/OverloadCurveResponder.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kovalin;

namespace {

std::vector<OverloadCurvePoint> Points(std::initializer_list<double> times)
{
    std::vector<OverloadCurvePoint> out;
    for (double t : times)
        out.push_back(OverloadCurvePoint{int(out.size()) + 1, BlockPointCurrent(int(out.size())), t});
    return out;
}

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

TEST(CurveBlock, FieldsLowByteFirst)
{
    const QByteArray block = EncodeCurveBlock(1234, 75, Points({300.0, 12.34}));
    ASSERT_EQ(block.size(), 120);
    EXPECT_EQ(block.left(14), Hex("d2044b00000000000000b80b7b00"));
    EXPECT_EQ(block.mid(14), QByteArray(106, '\0')); // two times, then 53 zero fields
    EXPECT_EQ(EncodeCurveBlock(70000, PowerField(0.29), {}).left(4), Hex("70111d00")); // 70000 -> 4464
    EXPECT_EQ(PowerField(0.29), 29);
    EXPECT_EQ(PowerField(0.75), 75);

    int id = 0;
    double power = 0;
    std::vector<OverloadCurvePoint> points;
    DecodeCurveBlock(block, &id, &power, &points);
    EXPECT_EQ(id, 1234);
    EXPECT_DOUBLE_EQ(power, 0.75);
    ASSERT_EQ(points.size(), 55u);
    EXPECT_DOUBLE_EQ(points[1].time, 12.3);
    EXPECT_DOUBLE_EQ(points[54].current, 460.6);
    EXPECT_EQ(points[54].index, 55);
    DecodeCurveBlock(block.left(11), &id, &power, &points); // short: the rest reads 0
    EXPECT_DOUBLE_EQ(points[0].time, 18.4);                 // 0xB8 of 0x0BB8
    EXPECT_DOUBLE_EQ(points[1].time, 0);
}

TEST(CurveFile, WrittenAndRead)
{
    const QByteArray golden =
        "MotorType:1234\r\nPower:75\r\nData\r\n115.000000 300.000000\r\n121.400000 250.000000\r\n";
    std::vector<OverloadCurvePoint> two = {{1, 115, 300}, {2, 121.4, 250}};
    EXPECT_EQ(FormatOverloadCurveFile(1234, 75, two), golden);

    const struct
    {
        QByteArray bytes;
        int type, power;
        size_t points;
    } cases[] = {
        {golden, 1234, 75, 2},
        {"noise\nMotorType: 7\nPower\nData\n1 2 3\n  4   5  \n6\n7 8\n", 7, 0,
         2}, // runs of blanks; one number ends
    };
    for (const auto& c : cases) {
        int type = -1, power = -1;
        std::vector<OverloadCurvePoint> points;
        QString problem;
        ASSERT_TRUE(ParseOverloadCurveFile(c.bytes, &type, &power, &points, &problem)) << c.bytes.constData();
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(power, c.power);
        EXPECT_EQ(points.size(), c.points);
    }
    QByteArray sixty = "MotorType:1\nPower:1\nData\n";
    for (int i = 0; i < 60; ++i)
        sixty += QByteArray::number(100 + i) + " " + QByteArray::number(600 - i) + "\n";
    std::vector<OverloadCurvePoint> points;
    int type = 0, power = 0;
    QString problem;
    ASSERT_TRUE(ParseOverloadCurveFile(sixty, &type, &power, &points, &problem));
    EXPECT_EQ(points.size(), 60u);
    EXPECT_DOUBLE_EQ(points[2].current, 102);
    EXPECT_EQ(points[59].index, 60);

    for (const QByteArray& bad :
         {QByteArray("MotorType:1\nData\n"), QByteArray("Data\n115 abc\n"), QByteArray("Data\n1e999 2\n"),
          QByteArray("Data\n1\t2 3\n")}) { // a tab does not separate: "1\t2" is no number
        points = {{1, 1, 1}};
        EXPECT_FALSE(ParseOverloadCurveFile(bad, &type, &power, &points, &problem)) << bad.constData();
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_EQ(points.size(), 1u);
    }
    EXPECT_EQ(ProposedCurveFileName("1234", 0.75), "1234_750W");
    EXPECT_EQ(ProposedCurveFileName("1234", 2.01), "1234_2010W");
}

class OverloadPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        m_sys.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        m_sys.m_strDatabase = "KV620R.mdb";
        ASSERT_TRUE(m_sys.OpenParamDatabase() && m_sys.LoadParameters());
        link.MapOnWrite(true);
        link.SeedReadyDrive();
        link.UseSteppedClock(std::chrono::milliseconds(10));
        curve = std::make_shared<sim::OverloadCurveResponder>();
        link.AddBehaviour(curve);
        for (int i = 0; i < kCurveBlockRegisters; ++i)
            link.Set(kRegCurveBlock + UINT(i), 0);
        link.Set(kRegCurveCommand, 0);
        link.Set(0x000C, 75);  // P0012: 0.75 kW
        link.Set(0x000B, 470); // P0011: 4.70 A
        link.Set(kRegCompression, 100);
        link.Set(kRegOverloadGain, 100);
        link.Set(kRegCurveSelection, 0);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            platform::PromptAnswer a;
            a.button = (r.style & MB_YESNO) == MB_YESNO ? answer : IDOK;
            return a;
        });
        previous = SetProgressRunner([this](const ProgressRequest& r) {
            progress.push_back(r);
            ProgressResult result;
            for (int t = 0; t <= r.timeLimitMs; t += 100) {
                UINT v = 0;
                if (!link.ReadReg16(UINT(r.reg), &v, 10))
                    return result;
                if (int(v) == r.doneValue)
                    return ProgressResult{IDOK, 1};
                if (int(v) == r.failValue)
                    return ProgressResult{IDCANCEL, -1};
                link.Advance(std::chrono::milliseconds(100));
            }
            return result;
        });
    }
    void TearDown() override
    {
        platform::SetPromptHandler({});
        SetProgressRunner(previous);
    }
    MotionEnv Env(bool directDrive = false)
    {
        MotionEnv env;
        env.link = &link;
        env.codes = &m_sys;
        env.ddrMotor = directDrive;
        return env;
    }
    std::vector<std::string> Wire() const
    {
        std::vector<std::string> out;
        for (const auto& r : link.Requests())
            out.push_back(r.Text().substr(0, 12));
        return out;
    }

    CSysParam m_sys;
    testsupport::FakeDriveLink link;
    std::shared_ptr<sim::OverloadCurveResponder> curve;
    std::vector<QString> prompts;
    std::vector<ProgressRequest> progress;
    ProgressRunner previous;
    int answer = IDNO;
};

TEST_F(OverloadPageTest, TimesNeverIncreaseAlongTheCurve)
{
    COverloadCurvePage page(Env());
    page.m_points = Points({10, 8, 5});
    EXPECT_FALSE(page.SetCurvePointValue(2, 2, "9"));
    EXPECT_EQ(prompts.back(), LoadResString(44016));
    EXPECT_EQ(page.m_points[2].time, 5);
    EXPECT_FALSE(page.SetCurvePointValue(0, 2, "7"));
    EXPECT_EQ(prompts.back(), LoadResString(44015));
    EXPECT_FALSE(page.SetCurvePointValue(1, 2, "11"));
    EXPECT_EQ(prompts.back(), LoadResString(44017));
    EXPECT_TRUE(page.SetCurvePointValue(1, 2, "10")); // equal to a neighbour
    EXPECT_TRUE(page.SetCurvePointValue(1, 2, "5"));
    EXPECT_EQ(page.m_points[1].time, 5);
    EXPECT_TRUE(page.SetCurvePointValue(0, 1, "120"));
    EXPECT_EQ(page.m_points[0].current, 120);
    page.m_points = Points({3});
    EXPECT_TRUE(page.SetCurvePointValue(0, 2, "99")); // a single point takes anything
    EXPECT_EQ(prompts.size(), 3u);
}

TEST_F(OverloadPageTest, CompressedPreviewAndCompressionValues)
{
    COverloadCurvePage page(Env());
    page.m_points = Points({10, -1, 4});
    page.m_strMultiple = "200";
    page.m_strGain = "50";
    page.Generate();
    ASSERT_EQ(page.Series().size(), 2u); // negative times left out
    EXPECT_EQ(page.Series()[0], QPointF(230, 5));
    EXPECT_EQ(page.Series()[1], QPointF(2 * BlockPointCurrent(2), 2));
    EXPECT_DOUBLE_EQ(page.m_points[0].time, 10); // the points stay

    for (const auto& [multiple, gain, text] :
         {std::tuple{"20", "100", 44002}, std::tuple{"100", "401", 44003}}) {
        page.m_strMultiple = multiple;
        page.m_strGain = gain;
        page.DownloadCompression();
        EXPECT_EQ(prompts.back(), LoadResString(UINT(text)));
    }
    EXPECT_TRUE(link.Log().empty());
    page.m_strMultiple = "150";
    page.m_strGain = "90";
    page.DownloadCompression();
    EXPECT_EQ(link.Log(), (std::vector<testsupport::FakeDriveLink::Write>{{0x0817, 150}, {0x080E, 90}}));
    EXPECT_EQ(prompts.back(), LoadResString(44027));

    link.Set(kRegCurveSelection, 2);
    page.ReadSelection();
    EXPECT_EQ(page.m_nSelection, 2);
    page.m_nSelection = 1;
    page.WriteSelection();
    EXPECT_EQ(link.Reg(kRegCurveSelection), 1u);
}

TEST_F(OverloadPageTest, DownloadThenUploadThroughTheCurveStore)
{
    COverloadCurvePage page(Env());
    std::vector<double> times;
    for (int k = 0; k < 55; ++k)
        times.push_back(600 - 10 * k + 0.5);
    page.m_points.clear();
    for (int k = 0; k < 55; ++k)
        page.m_points.push_back(OverloadCurvePoint{k + 1, BlockPointCurrent(k), times[size_t(k)]});
    page.m_strInnerId = "1234";
    page.m_strPower = "0.75";
    answer = IDYES;
    link.ClearRequests();
    page.Download();
    EXPECT_EQ(prompts, (std::vector<QString>{LoadResString(44026), LoadResString(44006)}));
    const std::vector<std::string> wire = Wire();
    ASSERT_GE(wire.size(), 5u);
    EXPECT_EQ(wire[0], "R 0x2028");
    EXPECT_EQ(wire[1], "R 0x000C");
    EXPECT_EQ(wire[2].substr(0, 7), "W 0xFFC");
    EXPECT_EQ(wire[3], "W 0x3003=1");
    EXPECT_EQ(wire.back(), "W 0x2004=1");
    EXPECT_EQ(link.Reg(0xFFC0), 0xD204u);
    EXPECT_EQ(link.Reg(0xFFC1), 0x4B00u);
    EXPECT_EQ(progress.at(0).caption, LoadResString(44011));
    const auto stored = curve->DriveMemory();
    EXPECT_EQ(stored[10], 0x75); // 600.5 s -> 6005 = 0x1775, low byte first
    EXPECT_EQ(stored[11], 0x17);

    // back from the drive's memory
    prompts.clear();
    page.m_points.clear();
    for (int i = 0; i < kCurveBlockRegisters; ++i)
        link.Set(kRegCurveBlock + UINT(i), 0);
    link.ClearRequests();
    page.Upload();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(44008)});
    const std::vector<std::string> up = Wire();
    EXPECT_EQ((std::vector<std::string>(up.begin(), up.begin() + 4)),
              (std::vector<std::string>{"R 0x2028", "R 0x0817", "R 0x080E", "W 0x3003=3"}));
    EXPECT_EQ(up.back(), "R 0xFFC0*60");
    ASSERT_EQ(page.m_points.size(), 55u);
    for (int k = 0; k < 55; ++k)
        EXPECT_NEAR(page.m_points[size_t(k)].time, std::trunc(times[size_t(k)] * 10) / 10, 1e-9) << k;
    EXPECT_EQ(page.m_strInnerId, "1234");
    EXPECT_EQ(page.m_strPower, "0.75");
}

TEST_F(OverloadPageTest, DownloadRefusals)
{
    COverloadCurvePage page(Env());
    page.m_points = Points({300, 250});
    page.m_strInnerId = "1234";
    page.m_strPower = "0.75";

    link.Set(0x2028, 2u << 12); // enabled
    page.Download();
    page.Upload();
    EXPECT_EQ(prompts, (std::vector<QString>{LoadResString(44023), LoadResString(44023)}));
    link.Set(0x2028, 1u << 12);

    prompts.clear();
    page.m_strPower = "0.4";
    page.Download();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(44025)});
    COverloadCurvePage direct(Env(true)); // a direct drive compares its current with P0011
    direct.m_points = Points({300});
    direct.m_strPower = "4.8";
    direct.Download();
    EXPECT_EQ(prompts.back(), LoadResString(44024));

    // what does not fit 16 bits is refused, a short curve is asked about
    prompts.clear();
    page.m_strPower = "0.75";
    page.m_strInnerId = "70000";
    page.Download();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].contains(QString::fromUtf8("电机内部ID")));
    page.m_strInnerId = "1234";
    page.m_points = Points({7000});
    page.Download();
    EXPECT_TRUE(prompts.back().contains(QString::fromUtf8("第1点")));
    page.m_points = Points({300, 250});
    answer = IDNO;
    page.Download(); // two points: asked, No
    EXPECT_TRUE(prompts.back().contains("2"));
    for (const auto& r : link.Requests())
        EXPECT_FALSE(r.IsWrite()) << r.Text();

    // the drive reports a failure, or never ends
    prompts.clear();
    answer = IDYES;
    curve->SetOutcome(5);
    page.Download();
    EXPECT_EQ(prompts.back(), LoadResString(44007));
    curve->SetOutcome(std::nullopt);
    page.Download();
    EXPECT_EQ(prompts.back(), LoadResString(44007));
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(), LoadResString(44026)), 0);
    EXPECT_EQ(link.Count(0x2004, 1), 0);
}

TEST_F(OverloadPageTest, FilesLoadAndSave)
{
    COverloadCurvePage page(Env());
    const QString dir = testenv::ScratchDir("overload-files");
    QFile f(dir + "/in.mto");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MotorType:1234\r\nPower:75\r\nData\r\n115.000000 300.000000\r\n121.400000 250.000000\r\n");
    f.close();
    ASSERT_TRUE(page.LoadFile(dir + "/in.mto"));
    EXPECT_EQ(page.m_points.size(), 2u);
    EXPECT_EQ(page.m_strInnerId, "1234");
    EXPECT_EQ(page.m_strPower, "0.75");
    EXPECT_EQ(page.Series().size(), 2u);
    ASSERT_TRUE(page.SaveFile(dir + "/out.mto"));
    QFile out(dir + "/out.mto");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(),
              "MotorType:1234\r\nPower:75\r\nData\r\n115.000000 300.000000\r\n121.400000 250.000000\r\n");

    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MotorType:1\r\nPower:1\r\nData\r\n");
    f.close();
    EXPECT_FALSE(page.LoadFile(dir + "/in.mto")); // refused whole, the table kept
    EXPECT_EQ(page.m_points.size(), 2u);
    EXPECT_EQ(prompts.size(), 1u);
}

} // namespace
