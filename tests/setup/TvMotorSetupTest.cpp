// Tessvane's motor set-up without windows, over slave 1 of the drive-link fake's EtherCAT face and
// the shipped model with the linear motor's codes added: the wizard's pages and completion, the
// feedback code P0121, and the motor parameter dialogs' transfers and files.
#include "setup/tessvane/MotorSetup.h"

#include "motion/TvSlaveFixture.h"
#include "params/tessvane/GlobalModule.h"
#include "platform/tessvane/LangText.h"

#include <QFile>

using namespace tessvane;
using setup::CWizardPaging;
using setup::WizardValues;

namespace {

struct TestHost : setup::IWizardHost
{
    bool back = true;
    QString next;
    bool current[3] = {false, false, false};
    void EnableBack(bool enable) override { back = enable; }
    void SetNextText(const QString& text) override { next = text; }
    void ColourStep(int step, bool now) override { current[step] = now; }
};

class TvMotorSetupTest : public tvtest::TvSlaveTest
{
protected:
    void SetUp() override
    {
        const QString db = testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/Devices/KV620E_2.1.mdb");
        global = LoadGlobalModule(QStringLiteral("KV620E_2.1.mdb"), db, QString());
        ASSERT_TRUE(global);
        settings.m_pGlobalModuleAgent->AddModule(global);
        // the linear motor's codes this rotary model lacks
        Add("P0029", 0x001D, 2, 0, 65535);
        Add("P0030", 0x001E, 0, 1, 65535);
        Add("P0124", 0x0118, 0, 0, 65535);
        Add("P0125", 0x0119, 0, 0, 1);
        module = CreateProjectModule(global, QStringLiteral("1"));
        settings.m_pProjectModuleAgent->m_Modules.Add(module, module);
        settings.m_pCurModule = module;
        drive.ClearLog();
        platform::SetLanguageTextFile(testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/Default.ini"));
        ASSERT_EQ(GetLangString("IDS_MtDlg_42"), QStringLiteral("没有勾选任何参数！"));
    }
    CGlobalVariable* Add(const char* code, int address, int decimals, std::int64_t min, std::int64_t max)
    {
        auto* v = new CGlobalVariable;
        v->m_strCode = QString::fromLatin1(code);
        v->m_strName = v->m_strCode;
        v->m_nAddress = address;
        v->m_nWidth = 16;
        v->m_nDecimalPlaces = decimals;
        v->m_nMin = min;
        v->m_nMax = max;
        v->m_nRW = 1;
        v->m_bMotorParam = 1;
        global->m_Variables.Add(v->m_strCode, v);
        return v;
    }
    // The dialogs' waits pass at once (they run on the caller's thread).
    MotionEnv DialogEnv()
    {
        MotionEnv env = Env();
        env.sleep = [this](int ms, const std::atomic<bool>&) { waited += ms; };
        return env;
    }
    CGlobalVariable* Def(const char* code) { return global->FindVariable(QString::fromLatin1(code)); }
    CProjectVariable* Var(const char* code) { return module->FindVariable(QString::fromLatin1(code)); }
    UINT Reg(const char* code) { return UINT(Def(code)->m_nAddress); }

    // The three pages attached to the host and initialised as the wizard does.
    struct Pages
    {
        setup::CMotorDataPageModel motor;
        CFeedbackPageModel feedback;
        setup::COverloadPageModel overload;
        CWizardPaging paging;
        Pages(MotionEnv env, TestHost& host, bool online)
            : motor(env, MotorWizardTexts(), LinearMotorDataDesc()), feedback(env, MotorWizardTexts()),
              overload(env, MotorWizardTexts(), true)
        {
            setup::CWizardPageModel* pages[] = {&motor, &feedback, &overload};
            for (int i = 0; i < 3; ++i) {
                pages[i]->Attach(&host, i, online);
                pages[i]->Init();
                paging.Add(pages[i], [p = pages[i]](WizardValues& v) { p->Collect(v); });
            }
            motor.OnSetActive(setup::IWizardPage::kByInit);
        }
    };
    QStringList Keys(const WizardValues& values)
    {
        QStringList keys;
        for (const auto& [k, v] : values)
            keys << k;
        return keys;
    }

    CGlobalModule* global = nullptr;
    CProjectModule* module = nullptr;
    TestHost host;
    int waited = 0;
};

TEST_F(TvMotorSetupTest, WizardPagingAndTheFeedbackForms)
{
    Pages pages(Env(), host, false);
    EXPECT_FALSE(host.back);
    EXPECT_EQ(pages.paging.Back(), CWizardPaging::Step::Stayed); // the first page has no predecessor
    EXPECT_EQ(pages.paging.Current(), 0);
    EXPECT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);
    EXPECT_TRUE(host.back);
    EXPECT_TRUE(host.current[1]);
    EXPECT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);
    EXPECT_EQ(host.next, QStringLiteral("完成"));

    // "U型" locks both at 90; "自定义" keeps 90 and unlocks them
    pages.overload.ChoosePreset(setup::COverloadPageModel::kU);
    EXPECT_EQ(pages.overload.m_strGain, "90");
    EXPECT_FALSE(pages.overload.m_bEditsEnabled);
    pages.overload.ChoosePreset(setup::COverloadPageModel::kCustom);
    EXPECT_EQ(pages.overload.m_strMultiple, "90");
    EXPECT_TRUE(pages.overload.m_bEditsEnabled);

    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Finished); // analog form with Z
    const QStringList common = {"P0005", "P0011", "P0013", "P0015", "P0017", "P0018", "P0019", "P0022",
                                "P0023", "P0024", "P0029", "P0121", "P0124", "P0125", "P0814", "P0823"};
    QStringList analog = common;
    analog.insert(12, "P0123");
    EXPECT_EQ(Keys(pages.paging.Values()), analog);
    EXPECT_EQ(pages.paging.Values().at("P0814"), 90);

    pages.paging.Back();
    EXPECT_EQ(host.next, QStringLiteral("下一步"));
    pages.feedback.ChooseSignalForm(2); // "AB脉冲带Z"
    pages.feedback.m_strResolution = "5";
    pages.paging.Next();
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Finished);
    QStringList pulse = common;
    pulse.insert(11, "P0030");
    EXPECT_EQ(Keys(pages.paging.Values()), pulse);
    EXPECT_EQ(pages.paging.Values().at("P0030"), 5);
    EXPECT_TRUE(drive.Log().empty()); // offline pages send nothing
}

TEST_F(TvMotorSetupTest, FeedbackCodeReadFromTheDrive)
{
    struct Case
    {
        UINT drive;
        int form;
        bool hall;
        double finished;
    };
    for (const Case& c :
         {Case{11, 2, true, 11}, Case{27, 2, true, 11}, Case{1, 0, false, 0}, Case{4, 3, false, 4}}) {
        drive.Set(Reg("P0121"), c.drive);
        drive.Set(Reg("P0125"), 1);
        drive.Set(Reg("P0124"), 250);
        CFeedbackPageModel page(Env(), MotorWizardTexts());
        page.Attach(&host, 1, true);
        page.Init();
        EXPECT_EQ(page.m_nSignalForm, c.form) << c.drive;
        EXPECT_EQ(page.m_bHall, c.hall) << c.drive;
        EXPECT_TRUE(page.m_bMagnetic);
        EXPECT_EQ(page.m_strPitch, "250");
        WizardValues v;
        page.Collect(v);
        EXPECT_EQ(v.at("P0121"), c.finished) << c.drive;
    }

    // letters in the pitch fail the number check before any range; the optical grating's pitch is
    // not checked but still collected
    CFeedbackPageModel page(Env(), MotorWizardTexts());
    page.Attach(&host, 1, false);
    page.Init();
    page.m_strPitch = "abc";
    EXPECT_FALSE(page.OnWizardNext());
    EXPECT_EQ(prompts.back(), QStringLiteral("请输入一个数字。"));
    page.m_strPitch = "70000";
    EXPECT_TRUE(page.OnWizardNext());
    page.ChooseMagnetic(true);
    EXPECT_FALSE(page.OnWizardNext());
    EXPECT_TRUE(prompts.back().contains(QStringLiteral("超出设定范围")));
}

TEST_F(TvMotorSetupTest, MotorDataChecks)
{
    setup::CMotorDataPageModel page(Env(), MotorWizardTexts(), LinearMotorDataDesc());
    page.Attach(&host, 0, false);
    page.Init();
    for (int f = 0; f < 8; ++f)
        page.SetText(f, "1");
    // an empty field is checked as 0
    Def("P0013")->m_nMin = 10;
    page.SetText(1, "");
    EXPECT_FALSE(page.OnWizardNext());
    Def("P0013")->m_nMin = 0;
    // "相电阻\相电感未知" skips P0024 only (the line inductance 4 is the phase value 2)
    page.SetText(6, "4");
    Def("P0024")->m_nMax = 100; // 1.00 mH
    EXPECT_FALSE(page.OnWizardNext());
    page.m_bPhaseUnknown = true;
    EXPECT_TRUE(page.OnWizardNext());
    Def("P0023")->m_nMax = 100;
    EXPECT_FALSE(page.OnWizardNext());
    WizardValues v;
    page.Collect(v);
    EXPECT_EQ(v.at("P0017"), 1);
    EXPECT_EQ(v.at("P0024"), 2);
}

TEST_F(TvMotorSetupTest, RefusedIdentificationStillWatches)
{
    setup::CMotorDataPageModel page(Env(), MotorWizardTexts(), LinearMotorDataDesc());
    page.Attach(&host, 0, true);
    page.Init();
    drive.Set(0x2028, 1u << 12);
    drive.Set(0x2011, 0);
    drive.Set(Reg("P0022"), 500); // 0.500 ohm per phase
    drive.ClearLog();
    page.SetText(2, "700"); // P0015 holds at most 655.35
    page.StartIdentify();
    ASSERT_TRUE(posts.WaitFor(setup::WM_RL_IDENTIFY_RESULT));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].contains(QStringLiteral("超出设定范围")));
    EXPECT_EQ(drive.Log(), (std::vector<tvtest::Write>{{0x0500, 1234}})); // nothing else written
    page.OnIdentifyResult(posts.All().back().second);
    EXPECT_EQ(page.Text(5), "1.000");
}

TEST_F(TvMotorSetupTest, CompletionWritesInCodeOrderOrOnlyTheRows)
{
    CMotorParamRows rows(CMotorParamRows::Kind::Line, DialogEnv(), module);
    rows.BuildRows();
    ASSERT_EQ(rows.RowCount(), 18);
    WizardValues values;
    for (const QString& code : LinearMotorCodes())
        if (code != "P0030")
            values[code] = 1;
    values["P0099"] = 5; // a code the slave lacks
    const std::int64_t before = Var("P0005")->m_nRawValue;

    // a failure at the first entry leaves every row unchanged
    drive.FailWrite(Reg("P0005"));
    EXPECT_FALSE(rows.ApplyWizardValues(values, true));
    EXPECT_EQ(prompts.back(), QStringLiteral("功能码[P0005]下载失败"));
    EXPECT_EQ(Var("P0005")->m_nRawValue, before);
    EXPECT_EQ(Var("P0011")->m_bRawValid, 0);
    drive.FailWrite(testsupport::FakeDriveLink::kNoRegister);

    // "No": the 17 rows, no traffic, no question
    prompts.clear();
    drive.ClearLog();
    EXPECT_TRUE(rows.ApplyWizardValues(values, false));
    EXPECT_TRUE(drive.Log().empty());
    EXPECT_TRUE(prompts.empty());
    int updated = 0;
    for (int r = 0; r < rows.RowCount(); ++r)
        updated += rows.Row(r)->m_bRawValid;
    EXPECT_EQ(updated, 17);
    EXPECT_EQ(Var("P0011")->m_nRawValue, 100); // 1 A at two decimals

    // "Yes": written in code order, the drive's confirmation, the restart
    drive.ScriptReads(0x303D, {0, 0, 1});
    drive.ClearLog();
    EXPECT_TRUE(rows.ApplyWizardValues(values, true));
    std::vector<UINT> order;
    for (const auto& w : drive.Log())
        order.push_back(w.first);
    std::vector<UINT> expected;
    for (const auto& [code, v] : values)
        if (code != "P0099")
            expected.push_back(Reg(code.toLatin1().constData()));
    expected.push_back(0x2004);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(drive.Reads(0x303D), 3);

    // a slave that never confirms: the time-out, no restart question
    drive.ClearScript();
    drive.Set(0x303D, 0);
    prompts.clear();
    drive.ClearLog();
    waited = 0;
    EXPECT_TRUE(rows.ApplyWizardValues(values, true));
    EXPECT_EQ(prompts, std::vector<QString>{QStringLiteral("等待驱动器确认超时")});
    EXPECT_EQ(drive.Count(0x2004, 1), 0);
    EXPECT_EQ(drive.Reads(0x303D), CMotorParamRows::kTakenWaitMs / 100 + 1);
    EXPECT_EQ(waited, 500 + CMotorParamRows::kTakenWaitMs);
}

TEST_F(TvMotorSetupTest, TransfersOfTheTickedRows)
{
    CMotorParamRows rows(CMotorParamRows::Kind::Motor, DialogEnv(), module);
    rows.BuildRows();
    ASSERT_GT(rows.RowCount(), 18);

    rows.UploadChecked(); // nothing ticked: told after the access code
    EXPECT_EQ(prompts.back(), GetLangString("IDS_MtDlg_42"));
    EXPECT_EQ(drive.Log(), (std::vector<tvtest::Write>{{0x0500, 1234}, {0x2006, 2}}));

    // signed 16-bit, read-only and plain rows
    Var("P0120")->m_bChecked = 1;
    Var("P0101")->m_bChecked = 1;
    Def("P0101")->m_nRW = 2; // not writable
    Var("P0011")->m_bChecked = 1;
    drive.Set(Reg("P0120"), 0xFFF6);
    drive.Set(Reg("P0101"), 380);
    drive.Set(Reg("P0011"), 250);
    rows.UploadChecked();
    EXPECT_EQ(prompts.back(), GetLangString("IDS_MtDlg_44"));
    EXPECT_EQ(Var("P0120")->m_nRawValue, -10);
    EXPECT_EQ(rows.CellText(rows.RowCount() - 1, CMotorParamRows::kCode).isEmpty(), false);

    drive.ClearLog();
    int saves = 0;
    rows.Env().saveMotorParams = [&saves] { return ++saves; };
    rows.DownloadChecked();
    EXPECT_EQ(drive.Log(),
              (std::vector<tvtest::Write>{{0x0500, 1234}, {Reg("P0011"), 250}, {Reg("P0120"), 0xFFF6}}));
    EXPECT_EQ(saves, 1);

    online = false;
    rows.DownloadChecked();
    EXPECT_EQ(prompts.back(), GetLangString("IDS_MtDlg_46"));
}

TEST_F(TvMotorSetupTest, MotorFiles)
{
    CMotorParamRows rows(CMotorParamRows::Kind::Line, DialogEnv(), module);
    rows.BuildRows();
    Var("P0011")->m_nRawValue = 1250;
    Var("P0011")->m_bRawValid = 1;
    Var("P0121")->m_nRawValue = 0x1F;
    Var("P0121")->m_bRawValid = 1;
    Var("P0120")->m_bRawValid = 0;
    const QByteArray golden = "P0011               12.50\r\nP0121                0x1F\r\n";
    EXPECT_EQ(rows.FileBytes(), golden);

    // unknown codes change nothing; a value out of range or no number is neither taken nor ticked
    const std::int64_t before = Var("P0015")->m_nRawValue;
    EXPECT_TRUE(rows.ApplyFile("P0999 1\r\nP9999 2\r\n").isEmpty());
    const QStringList refused = rows.ApplyFile("P0015 999\r\nP0013 abc\r\nP0018 200\r\np0019 3\r\n");
    EXPECT_EQ(refused, (QStringList{"P0015  999", "P0013  abc"}));
    EXPECT_EQ(Var("P0015")->m_nRawValue, before);
    EXPECT_EQ(Var("P0015")->m_bChecked, 0);
    EXPECT_EQ(Var("P0018")->m_nRawValue, 200);
    EXPECT_EQ(Var("P0018")->m_bChecked, 0);  // the line dialog ticks nothing
    EXPECT_EQ(Var("P0019")->m_bRawValid, 0); // and matches the code exactly

    // save then load gives the same raw values
    const QString path = testenv::ScratchDir("tv-motor-files") + "/m.lmotor";
    ASSERT_TRUE(rows.WriteMotorFile(path));
    Var("P0011")->m_nRawValue = 0;
    Var("P0121")->m_nRawValue = 0;
    ASSERT_TRUE(rows.ReadMotorFile(path));
    EXPECT_EQ(Var("P0011")->m_nRawValue, 1250);
    EXPECT_EQ(Var("P0121")->m_nRawValue, 0x1F);

    // the rotary dialog matches without case and ticks
    CMotorParamRows motor(CMotorParamRows::Kind::Motor, DialogEnv(), module);
    motor.BuildRows();
    EXPECT_TRUE(motor.ApplyFile("p0019 3\r\n").isEmpty());
    EXPECT_EQ(Var("P0019")->m_nRawValue, 300);
    EXPECT_EQ(Var("P0019")->m_bChecked, 1);
    // a signed hexadecimal value below zero reads back as its unsigned 32-bit value
    CGlobalVariable* hex = Def("P0120");
    hex->m_nShowType = 1;
    hex->m_nMin = -32768;
    hex->m_nMax = 0xFFFFFFFF;
    Var("P0120")->m_nRawValue = -10;
    Var("P0120")->m_bRawValid = 1;
    motor.ApplyFile(motor.FileBytes());
    EXPECT_EQ(Var("P0120")->m_nRawValue, 0xFFFFFFF6);
    EXPECT_FALSE(rows.ReadMotorFile(testenv::ScratchDir("tv-motor-files") + "/missing.lmotor"));
}

} // namespace
