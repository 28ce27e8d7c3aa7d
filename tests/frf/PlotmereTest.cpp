// Plotmere's dialog over the real drive link against the simulated drive with its
// frequency-response responder; message boxes are answered by a script that notes their thread.
#include "frf/FrfMath.h"
#include "frf/plotmere/MechanicalBodeChart.h"
#include "frf/plotmere/PlotmereApp.h"
#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/FrfResponder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <chrono>
#include <cmath>
#include <mutex>

using namespace kovalin;
using plotmere::CMechanicalBodeChart;
using Dlg = CMechanicalBodeChart;

namespace {

// The thread that makes the first call becomes the UI thread. The prompt handler compares against
// it to note where a message box came up.
QApplication& App()
{
    static int argc = 1;
    static char arg0[] = "plotmere_tests";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct Shown
{
    QString text;
    QString caption;
    // True if the prompt was raised in the application's own thread rather than in a worker.
    bool onUiThread;
};

// Puts a real dialog on a real serial link to the simulated drive. Tests act through the dialog's
// controls and then look at three things: the requests and registers of the drive, the prompts
// recorded in m_shown, and the public members of the dialog.
class PlotmereTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        // The drive has to run before the port is opened, because SlavePath names the link end
        // that OpenPort connects to.
        ASSERT_TRUE(drive.Start());
        drive.SeedStatusRegisters();
        frf = sim::FrfResponder::Attach(drive);
        auto& sys = GetSysParam();
        ASSERT_NE(sys.m_pModbus, nullptr);
        ASSERT_TRUE(sys.m_pModbus->OpenPort(QString::fromStdString(drive.SlavePath()), 115200, 0, 2));
        sys.m_nSlaveAddr = 1;
        // The handler can run on a worker thread, hence the lock around m_shown. It captures this
        // fixture, so it must be taken out again before the fixture goes.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            std::lock_guard lock(m_shownMutex);
            m_shown.push_back({r.text, r.caption, QThread::currentThread() == App().thread()});
            platform::PromptAnswer a;
            // The low four bits of a message box style hold the button set and the higher ones the
            // icon and other flags. MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 & 0xF gives
            // MB_YESNO again.
            if (r.kind == platform::PromptRequest::MessageBox)
                a.button = (r.style & 0xF) == MB_YESNO ? m_yesNo : IDOK;
            else
                a.path = m_nextPath;
            return a;
        });
    }
    void TearDown() override
    {
        // The dialog goes first, while the port it uses is still open and the prompts it may raise
        // are still answered; the handler goes last.
        dlg.reset();
        GetSysParam().m_pModbus->ClosePort();
        platform::SetPromptHandler({});
    }
    // A dialog as Create builds it.
    Dlg& Open()
    {
        dlg = std::make_unique<Dlg>();
        // The link has to be set before OnInitDialog, which already reads the suppression
        // frequencies from the drive.
        dlg->SetModbusRtu(&GetSysParam().m_ModbusOper);
        dlg->OnInitDialog();
        return *dlg;
    }
    std::vector<Shown> Messages()
    {
        // Returns a copy made under the lock, so a test can go through it while further prompts
        // arrive.
        std::lock_guard lock(m_shownMutex);
        return m_shown;
    }
    std::vector<QString> Texts()
    {
        std::vector<QString> t;
        for (const Shown& s : Messages())
            t.push_back(s.text);
        return t;
    }
    static QString T(unsigned id) { return plotmere::CPlotmereApp::LoadString(id); }
    // Controls carry their numeric id as object name. The result is null if no control of that
    // type has the id, so Click and SetEdit may be used only for controls the open form really
    // has.
    template <typename W> W* Ctl(int id) { return dlg->findChild<W*>(QString::number(id)); }
    // QAbstractButton::click does nothing on a disabled button, so a test that clicks also depends
    // on the button being enabled.
    void Click(int id) { Ctl<QPushButton>(id)->click(); }
    void SetEdit(int id, int v) { Ctl<QLineEdit>(id)->setText(QString::number(v)); }
    // Waits until the running test ended (result handled).
    bool WaitIdle(int seconds = 25)
    {
        // A steady clock keeps the limit unaffected by changes of the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (dlg->m_bRunning) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            // The wait runs the event loop. A plain sleep would block the UI thread, and results
            // or messages handed over to it would never be handled.
            QTest::qWait(20);
        }
        return true;
    }
    // Writes (function 06) the drive received since `from`, as (register, value).
    std::vector<std::pair<int, int>> Writes(size_t from = 0)
    {
        std::vector<std::pair<int, int>> w;
        // `from` counts requests of every kind, not writes; take it from drive.RequestCount()
        // before the action under test.
        auto all = drive.Requests();
        for (size_t i = from; i < all.size(); ++i) {
            const auto& f = all[i].frame;
            // A write of a single register is eight bytes: address, function, register, value and
            // checksum, with the high byte of register and value first. The bytes 30 35 FF 9C in
            // the middle become (0x3035, 0xFF9C). Values stay unsigned, so a negative one shows as
            // its 16-bit two's complement.
            if (f.size() >= 8 && f[1] == 0x06)
                w.push_back({f[2] << 8 | f[3], f[4] << 8 | f[5]});
        }
        return w;
    }
    static bool Has(const std::vector<std::pair<int, int>>& w, int reg, int value)
    {
        return std::find(w.begin(), w.end(), std::pair{reg, value}) != w.end();
    }
    static bool Wrote(const std::vector<std::pair<int, int>>& w, int reg)
    {
        return std::any_of(w.begin(), w.end(), [reg](const auto& p) { return p.first == reg; });
    }
    // Declared first and therefore destroyed last, after the responder and the dialog that work
    // with it.
    sim::DriveSim drive;
    std::shared_ptr<sim::FrfResponder> frf;
    std::unique_ptr<Dlg> dlg;
    std::mutex m_shownMutex;
    // Guarded by m_shownMutex; tests read it through Messages or Texts.
    std::vector<Shown> m_shown;
    QString m_nextPath;  // answer of the file dialogs
    int m_yesNo = IDYES; // answer of Yes/No questions
};

} // namespace

TEST(PlotmereMath, NewCharToWordScalesBanksAndPlacesRuns)
{
    std::vector<BYTE> frame(frf::kFrameBytes, 0);
    // Sample 0 of run 0 (bank 0 of block 0) and sample 0 of run 1 (bank 1): 0x8001 = -32767.
    frame[0] = 0x01;
    // Samples are 16 bits with the low byte first, so 0x01, 0x80 reads as 0x8001, which is -32767
    // when signed.
    frame[1] = 0x80;
    // Sample 4096 starts at byte 8192, since each sample takes two bytes.
    frame[2 * 4096] = 0x01;
    frame[2 * 4096 + 1] = 0x80;
    // Bank 1 of block 3 (run 7), last sample: 15 -> 1 (integer division).
    frame[frf::kFrameBytes - 2] = 15;
    std::vector<double> out(frf::kFrameSamples);
    frf::NewCharToWord(frame.data(), frf::kFrameBytes, out.data(), true);
    // The two banks scale differently: bank 0 is divided by 9.766 in floating point, bank 1 by 8
    // in integers. -32767 / 8 is -4095.875 and is cut towards zero to -4095, and 15 / 8 becomes 1.
    EXPECT_DOUBLE_EQ(out[0], -32767 / 9.766);
    EXPECT_EQ(out[4096], -4095.0);
    EXPECT_EQ(out[frf::kFrameSamples - 1], 1.0);
    // With the last argument false neither bank is scaled and both give the raw -32767.
    frf::NewCharToWord(frame.data(), frf::kFrameBytes, out.data(), false);
    EXPECT_EQ(out[0], -32767.0);
    EXPECT_EQ(out[4096], -32767.0);
}

TEST(PlotmereMath, OpenLoopPhaseRulesAndNoInfinity)
{
    // The four entries cover the phase rule at its 700 Hz limit, just above it and far below it,
    // and then the point where the closed loop is exactly 1.
    const double f[] = {700.0, 701.0, 50.0, 100.0};
    // T with a positive raw open-loop phase at 700 and 701 Hz; T = 1 exactly at 100 Hz.
    const double g[] = {-3.0, -3.0, -1.0, 0.0};
    const double p[] = {-150.0, -150.0, -30.0, 0.0};
    double og[4], op[4];
    frf::CloseLoopToOpenLoop(f, g, p, og, op, 4);
    // Works out the phase of T / (1 - T) on its own, for T with gain a and angle th. atan answers
    // only between -90 and 90 degrees, which is why the conversion has to choose a shift
    // afterwards.
    auto raw = [](double gainDb, double phaseDeg) {
        const double a = std::pow(10.0, gainDb / 20), th = phaseDeg * 3.141592653589 / 180;
        return std::atan(std::sin(th) / (std::cos(th) - a)) * 180 / 3.141592653589;
    };
    ASSERT_GT(raw(-3.0, -150.0), 0.0);
    // The raw phase here is about 17.6 degrees, so 700 Hz gives about -162.4 and 701 Hz about
    // -342.4. The limit itself still belongs to the lower range.
    EXPECT_NEAR(op[0], raw(-3.0, -150.0) - 180.0, 1e-9); // at 700 Hz: only -180
    EXPECT_NEAR(op[1], raw(-3.0, -150.0) - 360.0, 1e-9); // above: -360 when positive
    // The raw phase at 50 Hz is positive too, about 87.1 degrees, yet it is shifted by 180 alone:
    // the extra half turn depends on the frequency as well as on the sign.
    EXPECT_NEAR(op[2], raw(-1.0, -30.0) - 180.0, 1e-9);
    // With T = 1 the denominator 1 - T is zero and the open loop has no finite value. The
    // conversion must still give finite numbers, because one infinity would spoil whatever is
    // scaled or averaged from them.
    EXPECT_TRUE(std::isfinite(og[3]) && std::isfinite(op[3]));
    for (double v : og)
        EXPECT_TRUE(std::isfinite(v));
}

TEST(PlotmereMath, StringsInBothLanguages)
{
    // A default-constructed QLocale is a copy of the current default. It is put back at the end,
    // since the default holds for the whole process and would reach later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(plotmere::CPlotmereApp::LoadString(10016), QStringLiteral("设备通信异常"));
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(plotmere::CPlotmereApp::LoadString(10016),
              QStringLiteral("The device communication is abnormal！"));
    // An id without a text gives an empty string.
    EXPECT_TRUE(plotmere::CPlotmereApp::LoadString(10009).isEmpty());
    QLocale::setDefault(saved);
}

TEST_F(PlotmereTest, InitialisationReadsSuppressionFrequenciesAndSetsTheMode)
{
    drive.SetRegister(0x0710, 1234);
    // Both register changes have to come before Open, because the dialog reads them while it
    // initialises.
    drive.UnmapRegister(0x0713); // a failed read keeps 5000
    Open();
    EXPECT_EQ(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ3)->text(), QStringLiteral("1234"));
    EXPECT_EQ(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ4)->text(), QStringLiteral("5000"));
    EXPECT_EQ(Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->currentIndex(), 1);
    EXPECT_FALSE(dlg->Chart()->IsNicholsShown());
    auto* gravity = dlg->findChild<QWidget*>(QString::number(Dlg::IDC_CHECK_GRAVITY));
    EXPECT_TRUE(gravity->isEnabled());
    // A mode change alone leaves the edits as they are.
    SetEdit(Dlg::IDC_EDIT_SPEED, 33);
    // Mode 0 turns the Nichols plot on and the gravity box off; mode 1, the starting mode, is the
    // other way round.
    Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(0);
    EXPECT_TRUE(dlg->Chart()->IsNicholsShown());
    EXPECT_FALSE(gravity->isEnabled());
    EXPECT_EQ(Ctl<QLineEdit>(Dlg::IDC_EDIT_SPEED)->text(), QStringLiteral("33"));
    // The typed 33 stays in the edit without reaching the member: a mode change does not transfer
    // the input fields.
    EXPECT_EQ(dlg->m_nSpeed, 0);
}

TEST_F(PlotmereTest, StartChecksRefuseBeforeAnyWrite)
{
    Open();
    struct Case
    {
        const char* what;
        uint16_t state, permit;
        unsigned message; // 0: refused silently
    };
    // The first three cases keep a good permission word and vary the state; the last two keep a
    // state that raises no message and vary the permission. Permission needs bit 14 set and bit 15
    // clear: 0x4000 passes, 0xC000 has both bits and 0x0000 has neither.
    const Case cases[] = {{"enable conflict", 0x2000, 0x4000, 10018},
                          {"not ready", 0x0000, 0x4000, 10017},
                          {"fault", 0x3000, 0x4000, 10019},
                          {"permission bit 15", 0x1000, 0xC000, 0},
                          {"permission bit 14 clear", 0x1000, 0x0000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive.SetRegister(0x2028, c.state);
        drive.SetRegister(0x301C, c.permit);
        // Requests and messages add up over the whole test, so each case notes where it begins and
        // looks at what came after.
        const size_t from = drive.RequestCount();
        const size_t shown = Messages().size();
        Click(Dlg::IDC_BNT_START);
        EXPECT_EQ(dlg->m_bRunning, 0);
        EXPECT_TRUE(Writes(from).empty());
        const auto texts = Texts();
        if (c.message) {
            ASSERT_EQ(texts.size(), shown + 1);
            EXPECT_EQ(texts.back(), T(c.message));
        } else {
            EXPECT_EQ(texts.size(), shown);
        }
        // A refused start must leave the button with its start text, or the next click would seem
        // to mean stop.
        EXPECT_EQ(Ctl<QPushButton>(Dlg::IDC_BNT_START)->text(), T(10000));
    }
}

TEST_F(PlotmereTest, ModeSpeedAndStopWrites)
{
    Open();
    // The two rounds cover both modes and both start buttons: mode 1 with the fast run, mode 0
    // with the detailed one.
    for (int item : {1, 0}) {
        SCOPED_TRACE(item);
        Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(item);
        SetEdit(Dlg::IDC_EDIT_SPEED, -100);
        SetEdit(Dlg::IDC_EDIT_AMPLITUDE, 20);
        const size_t from = drive.RequestCount();
        Click(item ? Dlg::IDC_BNT_START : Dlg::IDC_BNT_START_DETAIL);
        ASSERT_EQ(dlg->m_bRunning, 1);
        // While a run is on, its own button serves as the stop button; the other start button and
        // saving are locked.
        EXPECT_EQ(Ctl<QPushButton>(item ? Dlg::IDC_BNT_START : Dlg::IDC_BNT_START_DETAIL)->text(), T(10002));
        EXPECT_FALSE(Ctl<QPushButton>(item ? Dlg::IDC_BNT_START_DETAIL : Dlg::IDC_BNT_START)->isEnabled());
        EXPECT_FALSE(Ctl<QPushButton>(Dlg::IDC_BNT_SAVE)->isEnabled());
        // Let the heartbeat and the conditions reach the drive.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The 1 in 0x3036 comes after the mode, speed and amplitude in the start sequence, so once
        // it has arrived the others can be checked.
        while (!Has(Writes(from), 0x3036, 1) && std::chrono::steady_clock::now() < until)
            QTest::qWait(20);
        QTest::qWait(350);
        auto w = Writes(from);
        EXPECT_TRUE(Has(w, 0x3038, item ? 3 : 1));
        // -100 travels as 16-bit two's complement: 65536 - 100 = 65436 = 0xFF9C.
        EXPECT_TRUE(Has(w, 0x3035, 0xFF9C));
        EXPECT_TRUE(Has(w, 0x3039, 20));
        // The 350 ms wait above leaves time for the periodic 50 in 0x3000 to come at least three
        // times.
        EXPECT_GE(std::count(w.begin(), w.end(), std::pair{0x3000, 50}), 3);

        const size_t beforeStop = drive.RequestCount();
        Click(item ? Dlg::IDC_BNT_START : Dlg::IDC_BNT_START_DETAIL);
        EXPECT_EQ(dlg->m_bRunning, 0);
        EXPECT_EQ(Ctl<QPushButton>(Dlg::IDC_BNT_START)->text(), T(10000));
        EXPECT_EQ(Ctl<QPushButton>(Dlg::IDC_BNT_START_DETAIL)->text(), T(10001));
        EXPECT_TRUE(Ctl<QPushButton>(Dlg::IDC_BNT_START)->isEnabled());
        EXPECT_TRUE(Ctl<QPushButton>(Dlg::IDC_BNT_START_DETAIL)->isEnabled());
        EXPECT_TRUE(Ctl<QPushButton>(Dlg::IDC_BNT_SAVE)->isEnabled());
        w = Writes(beforeStop);
        ASSERT_GE(w.size(), 3u);
        // The order matters and these three must be the very last writes: a heartbeat 50 slipping
        // in after the 40 would shift them and fail the check.
        EXPECT_EQ(w[w.size() - 3], (std::pair{0x3008, 0}));
        EXPECT_EQ(w[w.size() - 2], (std::pair{0x3036, 0}));
        EXPECT_EQ(w[w.size() - 1], (std::pair{0x3000, 40}));
        // The heartbeat has stopped.
        const size_t after = drive.RequestCount();
        // Longer than a few heartbeat periods, so a timer still running would show up.
        QTest::qWait(300);
        EXPECT_FALSE(Has(Writes(after), 0x3000, 50));
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PlotmereTest, AmplitudeOutOfRangeIsShownOnTheUiThreadBeforeTheLinkMessage)
{
    Open();
    SetEdit(Dlg::IDC_EDIT_AMPLITUDE, 151);
    Click(Dlg::IDC_BNT_START);
    ASSERT_EQ(dlg->m_bRunning, 1); // the start checks pass
    // The amplitude is judged after the start, during the run, so the test has to wait for the run
    // to end before it counts messages.
    ASSERT_TRUE(WaitIdle());
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, T(10003));
    EXPECT_EQ(shown[1].text, T(10016));
    EXPECT_TRUE(shown[0].onUiThread);
    EXPECT_TRUE(shown[1].onUiThread);
    // The drive never began a run, so the value was refused before the start command went out.
    EXPECT_EQ(frf->RunsStarted(), 0);
}

TEST_F(PlotmereTest, SuppressionFrequencyLimits)
{
    Open();
    struct Case
    {
        int freq;
        bool written;
    };
    // Both limits belong to the allowed range: 50 and 5000 are written, 49 and 5001 are not.
    for (const Case c : {Case{50, true}, Case{5000, true}, Case{49, false}, Case{5001, false}}) {
        for (int id : {Dlg::IDC_EDIT_FREQ3, Dlg::IDC_EDIT_FREQ4}) {
            SCOPED_TRACE(testing::Message() << c.freq << " field " << id);
            const int reg = id == Dlg::IDC_EDIT_FREQ3 ? 0x0710 : 0x0713;
            // The register starts at 1, a value the dialog would never write, so an unchanged
            // register cannot be taken for a written one.
            drive.SetRegister(static_cast<uint16_t>(reg), 1);
            SetEdit(id, c.freq);
            const size_t from = drive.RequestCount();
            Click(id == Dlg::IDC_EDIT_FREQ3 ? Dlg::IDC_BNT_WRITE3 : Dlg::IDC_BNT_WRITE4);
            EXPECT_EQ(Texts().back(), T(c.written ? 10012 : 10010));
            EXPECT_EQ(*drive.GetRegister(static_cast<uint16_t>(reg)), c.written ? c.freq : 1);
            EXPECT_EQ(Writes(from).empty(), !c.written);
        }
    }
    // 700 is within the limits but the drive turns the write down; that has its own message, apart
    // from the one for a value out of range.
    frf->RefuseWritesOf(0x0710);
    SetEdit(Dlg::IDC_EDIT_FREQ3, 700);
    Click(Dlg::IDC_BNT_WRITE3);
    EXPECT_EQ(Texts().back(), T(10013));
}

TEST_F(PlotmereTest, BandsJoinsAndFrequenciesAtFs16384)
{
    Open();
    dlg->m_nSampleRate = 16384;
    // Every fragment: a bank-0 multisine and bank 1 = half of it, so the gain is -6 dB everywhere.
    auto& buf = dlg->SampleBuffer();
    for (int k = 0; k < 4; ++k)
        for (int t = 0; t < 4096; ++t) {
            double x = 0;
            // Each cosine makes a whole number of turns in 4096 samples and so falls on exactly
            // one spectral line. The phase grows with the square of the line number, which keeps
            // the peaks from piling up at one instant.
            for (int line = 1; line < 2048; line += 1)
                x += std::cos(2 * M_PI * line * t / 4096.0 + 0.001 * line * line);
            // A fragment takes 8192 entries of the buffer, bank 0 first and bank 1 right behind
            // it.
            buf[8192 * k + t] = x;
            buf[8192 * k + 4096 + t] = 0.5 * x;
        }
    ASSERT_EQ(dlg->DoParse(), plotmere::FRF_SUCCESS);
    EXPECT_EQ(dlg->CalcIndexFromFrequce(5), 1);
    EXPECT_EQ(dlg->CalcIndexFromFrequce(105), 26);
    EXPECT_EQ(dlg->CalcJoinLen(10), 3);
    EXPECT_EQ(dlg->CalcJoinLen(50), 13);
    // Lines per fragment, each starting below the end of the one before: 1 to 25, 24 to 255, 244
    // to 505 and 494 to 755. That makes 25 + 232 + 262 + 262 = 781 lines, and the three joins take
    // away 3 + 13 + 13, which leaves 752 points.
    const int c0 = 25, c1 = 256 - 24, c2 = 506 - 244, c3 = 756 - 494;
    EXPECT_EQ(dlg->m_nPoints, c0 + c1 + c2 + c3 - 3 - 13 - 13);
    // Each entry keeps the frequency of the line it came from.
    EXPECT_EQ(dlg->m_Freq[0], 4.0);           // fragment 0, line 1
    // The join drops the last three lines of fragment 0, so 88 Hz is followed by 96 Hz and 92 Hz
    // is missing. A frequency worked out from the index alone would be off from here on, so each
    // point has to store its own.
    EXPECT_EQ(dlg->m_Freq[c0 - 3 - 1], 88.0); // fragment 0, line 22
    EXPECT_EQ(dlg->m_Freq[c0 - 3], 96.0);     // fragment 1 from its line 24
    EXPECT_EQ(dlg->m_Freq[dlg->m_nPoints - 1], 755 * 4.0);
    ASSERT_EQ(dlg->m_FltResults.GetCount(), 1);
    const auto* item = dlg->m_FltResults.GetAt(0);
    // Half the amplitude is 20*log10(0.5) = -6.0206 dB, and it must hold across the joins as well.
    for (int i = 0; i < item->count; ++i)
        ASSERT_NEAR(item->gain[i], -6.0206, 0.05) << i;
    // A line kept twice at a join would give two equal frequencies, which the strict comparison
    // catches.
    for (int i = 1; i < dlg->m_nPoints; ++i)
        ASSERT_GT(dlg->m_Freq[i], dlg->m_Freq[i - 1]) << i;
}

TEST_F(PlotmereTest, FineFrfAveragesTheRepetitionsPointByPoint)
{
    Open();
    for (int k = 0; k < 4; ++k) {
        auto* item = new plotmere::FltResultItem;
        item->count = 3;
        for (int i = 0; i < 3; ++i) {
            item->gain[i] = k * 4.0 + i;
            item->phase[i] = -10.0 * k;
        }
        ASSERT_TRUE(dlg->AddFltResultItem(item));
        // Adding the same item again is refused, so one repetition cannot count twice in the
        // average.
        EXPECT_FALSE(dlg->AddFltResultItem(item));
    }
    dlg->m_Freq[0] = 100;
    dlg->m_Freq[1] = 200;
    dlg->m_Freq[2] = 300;
    dlg->AverageResults();
    EXPECT_EQ(dlg->m_nPoints, 3);
    // The gains at point 0 are 0, 4, 8 and 12, mean 6; point 2 lies 2 higher throughout. The
    // phases 0, -10, -20 and -30 average to -15.
    EXPECT_DOUBLE_EQ(dlg->m_Gain[0], 6.0);
    EXPECT_DOUBLE_EQ(dlg->m_Gain[2], 8.0);
    EXPECT_DOUBLE_EQ(dlg->m_Phase[1], -15.0);
    // Entries past the number of points stay at zero.
    EXPECT_EQ(dlg->m_Gain[3], 0.0);
}

TEST_F(PlotmereTest, ResonanceAbove5000IsOfferedAs5000AndNoneLeavesTheField)
{
    Open();
    // The lookup goes by QLineEdit and the cast is unchecked, so it holds only as long as the
    // dialog builds these two fields as COvraEdit.
    auto* f3 = static_cast<frf::COvraEdit*>(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ3));
    auto* f4 = static_cast<frf::COvraEdit*>(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ4));
    dlg->m_nPoints = 2000;
    for (int i = 0; i < 2000; ++i) {
        // The grid reaches 8006 Hz, so the single resonance at 6000 Hz lies inside the data but
        // above the highest frequency the field accepts.
        const double f = 10.0 + 4.0 * i;
        dlg->m_Freq[i] = f;
        dlg->m_Gain[i] = -20 * std::log10(f) + 20 * std::exp(-std::pow((f - 6000) / 100, 2));
        dlg->m_Phase[i] = -90;
    }
    dlg->ShowAnalyseWave();
    EXPECT_EQ(dlg->m_nFreq3, 5000);
    // 0xEFEFE0 in the idle state marks a value offered by the analysis. The text alone would not
    // tell: field 4 also reads 5000, but no offer was made there.
    EXPECT_EQ(f3->GetBkColor(0), 0xEFEFE0u);
    EXPECT_EQ(f4->GetBkColor(0), 0xFFFFFFu); // no second resonance: field and colour unchanged
    EXPECT_EQ(f4->text(), QStringLiteral("5000"));
}

namespace {

struct FrfCase
{
    int fs;
    const char* shot;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FrfCase. It makes a failing case name its rate.
void PrintTo(const FrfCase& c, std::ostream* os)
{
    *os << "fs " << c.fs;
}

} // namespace

class PlotmereFastFrf : public PlotmereTest, public ::testing::WithParamInterface<FrfCase>
{
};

TEST_P(PlotmereFastFrf, OffersTheTwoResonancesOfThePlant)
{
    drive.SetRegister(0x3033, static_cast<uint16_t>(GetParam().fs));
    // The drive's starting value must survive: the gravity box adds 0x0004 to it, and 0x0011 |
    // 0x0004 = 0x0015 is what the write list below expects.
    drive.SetRegister(0x3043, 0x0011);
    Open();
    dlg->resize(1300, 760);
    dlg->show();
    dlg->findChild<QCheckBox*>(QString::number(Dlg::IDC_CHECK_GRAVITY))->setChecked(true);
    SetEdit(Dlg::IDC_EDIT_AMPLITUDE, 25);
    SetEdit(Dlg::IDC_EDIT_SPEED, -7);
    const size_t from = drive.RequestCount();
    // One second is taken off so that a file system with coarse timestamps does not make the new
    // capture look older than the run.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    Click(Dlg::IDC_BNT_START);
    ASSERT_EQ(dlg->m_bRunning, 1);
    ASSERT_TRUE(WaitIdle());
    // The conditional keeps the failure text from reading element 0 of an empty list.
    EXPECT_TRUE(Texts().empty()) << (Texts().empty() ? "" : Texts()[0].toStdString());
    EXPECT_EQ(frf->RunsStarted(), 1);
    EXPECT_EQ(frf->BlocksAcknowledged(), 4);
    const int line = 4; // Hz
    EXPECT_NEAR(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ3)->text().toInt(), 800, line);
    EXPECT_NEAR(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ4)->text().toInt(), 1800, line);
    EXPECT_EQ(static_cast<frf::COvraEdit*>(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ3))->GetBkColor(0), 0xEFEFE0u);
    EXPECT_EQ(static_cast<frf::COvraEdit*>(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ4))->GetBkColor(0), 0xEFEFE0u);
    EXPECT_EQ(dlg->Chart()->CurrentView(), frf::UserControl1::View::Mechanical);
    EXPECT_GT(dlg->Chart()->ResultPointCount(), 500);
    EXPECT_EQ(Ctl<QPushButton>(Dlg::IDC_BNT_START)->text(), T(10000));
    // The drive left the test mode.
    EXPECT_EQ(*drive.GetRegister(0x3008), 0);
    EXPECT_EQ(*drive.GetRegister(0x3000), 40);
    // Every write in its order, the heartbeat's 50s apart: the start, the one repetition's set-up
    // (0x3043 as read with the gravity bit), the four blocks, the end, then the dialog's stop.
    std::vector<std::pair<int, int>> expected = {
        {0x3042, 1},  {0x3038, 3},      {0x3042, 1}, {0x310A, 3}, {0x3113, 0}, {0x3116, 0}, {0x3043, 0x0015},
        {0x3039, 25}, {0x3035, 0xFFF9}, {0x3037, 0}, {0x3001, 0}, {0x3036, 0}, {0x3008, 1}, {0x3036, 1}};
    // For each block 0x3107 goes to 0 and then 1 before 0x303E is written, and the same three
    // writes repeat for all four blocks.
    for (int block = 0; block < 4; ++block)
        expected.insert(expected.end(), {{0x3107, 0}, {0x3107, 1}, {0x303E, 2}});
    // The stop values appear twice because the run ends the test mode itself and the dialog then
    // sends its own stop.
    expected.insert(
        expected.end(),
        {{0x3107, 0}, {0x3036, 0}, {0x3008, 0}, {0x3000, 40}, {0x3008, 0}, {0x3036, 0}, {0x3000, 40}});
    auto w = Writes(from);
    // Heartbeats fall between the other writes at times that vary, so they are taken out before
    // the exact comparison.
    w.erase(std::remove(w.begin(), w.end(), std::pair{0x3000, 50}), w.end());
    EXPECT_EQ(w, expected);

    // Other tests write the same file at the same time; each writes it whole.
    QFile capture(plotmere::CPlotmereApp::GetModulePath() + QStringLiteral("captured-Word.csv"));
    ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
    EXPECT_GE(QFileInfo(capture).lastModified(), started);
    const QByteArray text = capture.readAll();
    // Four blocks of two banks with 4096 samples each give 32768 values, one per line.
    EXPECT_EQ(text.count("\r\n"), 32768);
    EXPECT_TRUE(text.endsWith(" \r\n"));
    EXPECT_TRUE(dlg->grab().save(testenv::ShotPath(QString::fromLatin1(GetParam().shot)), "PNG"));
}

// The rate serves as the name of each case; GoogleTest wants such names unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rates, PlotmereFastFrf,
                         ::testing::Values(FrfCase{16384, "plotmere-fast-mechanical.png"},
                                           FrfCase{10000, "plotmere-fast-mechanical-10000.png"}),
                         [](const auto& info) { return std::to_string(info.param.fs); });

TEST_F(PlotmereTest, FastFrfOfTheSpeedLoopShowsClosedAndOpenLoopWithNichols)
{
    Open();
    dlg->resize(1300, 760);
    dlg->show();
    Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(0);
    Click(Dlg::IDC_BNT_START);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(dlg->Chart()->CurrentView(), frf::UserControl1::View::OpenClose);
    EXPECT_TRUE(dlg->Chart()->IsNicholsShown());
    // This mode feeds open-loop points, which the Nichols plot needs, instead of a mechanical
    // curve.
    EXPECT_GT(dlg->Chart()->OpenPointCount(), 500);
    // No resonance offer in this mode.
    EXPECT_EQ(static_cast<frf::COvraEdit*>(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ3))->GetBkColor(0), 0xFFFFFFu);
    EXPECT_TRUE(dlg->grab().save(testenv::ShotPath(QStringLiteral("plotmere-fast-openclose.png")), "PNG"));
}

TEST_F(PlotmereTest, FailedTransferEndsTheRepetitionWithInvalidData)
{
    frf->FailTransfer(1, 10, 2);
    Open();
    Click(Dlg::IDC_BNT_START);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], T(10014));
    // One failed transfer discards the repetition as a whole, so nothing partial is drawn.
    EXPECT_EQ(dlg->Chart()->ResultPointCount(), 0);
    // The end-of-run writes came all the same.
    EXPECT_EQ(*drive.GetRegister(0x3036), 0);
    EXPECT_EQ(*drive.GetRegister(0x3107), 0);
    // All four blocks are acknowledged even so: the exchange with the drive is carried through to
    // its end.
    EXPECT_EQ(frf->BlocksAcknowledged(), 4);
}

TEST_F(PlotmereTest, UnusableRateAndDriveErrorsAreReported)
{
    Open();
    struct Case
    {
        const char* what;
        uint16_t rate;
        bool testError;
        uint16_t faultWord;
        unsigned message;
    };
    const Case cases[] = {{"rate 0", 0, false, 0, 10014},
                          {"rate 6000", 6000, false, 0, 10014},
                          {"0x3037 bit 2", 16384, true, 0, 10005},
                          {"0x303B bit 1", 16384, false, 0x0002, 10005}};
    // All cases use the same dialog, so each also shows that a new run can be started after a
    // failed one. Every round sets rate, fault word and test error anew and so clears what the
    // round before left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive.SetRegister(0x3033, c.rate);
        drive.SetRegister(0x303B, c.faultWord);
        frf->SetTestError(c.testError);
        const size_t shown = Messages().size();
        Click(Dlg::IDC_BNT_START);
        ASSERT_TRUE(WaitIdle());
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), shown + 1);
        EXPECT_EQ(texts.back(), T(c.message));
        // However the run failed, the drive has to be out of the test mode afterwards.
        EXPECT_EQ(*drive.GetRegister(0x3008), 0);
    }
}

TEST_F(PlotmereTest, FailedStopWriteIsReported)
{
    Open();
    Click(Dlg::IDC_BNT_START);
    ASSERT_EQ(dlg->m_bRunning, 1);
    // Gives the run time to get going, so that the refusal set next meets the stop and not the
    // start.
    QTest::qWait(200);
    frf->RefuseWritesOf(0x3008);
    Click(Dlg::IDC_BNT_START);
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().back(), T(10016));
}

namespace {

// A mechanical curve with two resonances on 4 Hz lines.
void FillCurve(Dlg& d, int n, double offset = 0.0)
{
    // Fills the dialog's result arrays directly, as if a run had just ended, and leaves the sample
    // rate alone. 700 points reach 2801 Hz and include both resonances; 10 points end at 41 Hz and
    // include none. The offset moves the whole curve up or down.
    d.m_nPoints = n;
    for (int i = 0; i < n; ++i) {
        const double f = 5.0 + 4.0 * i;
        d.m_Freq[i] = f;
        d.m_Gain[i] = offset - 20 * std::log10(f) + 15 * std::exp(-std::pow((f - 800) / 40, 2)) +
                      12 * std::exp(-std::pow((f - 1800) / 60, 2));
        d.m_Phase[i] = -90 - 0.01 * f;
    }
}

} // namespace

TEST_F(PlotmereTest, SaveThenLoadShowsTheSameCurveAndMode)
{
    Open();
    const QString dir = testenv::ScratchDir(QStringLiteral("plotmere_files"));
    FillCurve(*dlg, 700);
    dlg->m_nSampleRate = 16384;
    m_nextPath = QDir(dir).filePath(QStringLiteral("result")); // the extension is added
    Click(Dlg::IDC_BNT_SAVE);
    const QString path = m_nextPath + QStringLiteral(".frf");
    ASSERT_TRUE(QFile::exists(path));
    // Copied before the arrays are overwritten below; the loaded curve is compared with it.
    const std::vector<double> gain(dlg->m_Gain.begin(), dlg->m_Gain.begin() + 700);

    // Saving over it asks first; No leaves the file alone.
    FillCurve(*dlg, 10);
    m_nextPath = path;
    m_yesNo = IDNO;
    Click(Dlg::IDC_BNT_SAVE);
    EXPECT_EQ(Texts().back(), T(10008));

    // The mode is changed and the gains are zeroed so that the load has to restore both; otherwise
    // the checks would pass on what was left in memory.
    Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(0);
    std::fill(dlg->m_Gain.begin(), dlg->m_Gain.end(), 0.0);
    Click(Dlg::IDC_BNT_LOAD);
    EXPECT_EQ(Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->currentIndex(), 1);
    EXPECT_EQ(dlg->m_nPoints, 700);
    EXPECT_EQ(dlg->Chart()->ResultPointCount(), 700);
    EXPECT_EQ(dlg->Chart()->CurrentView(), frf::UserControl1::View::Mechanical);
    for (int i = 0; i < 700; ++i)
        ASSERT_NEAR(dlg->m_Gain[i], gain[i], 1e-6) << i;
    EXPECT_NEAR(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ3)->text().toInt(), 800, 4);

    // N = 0 loads and draws nothing; N above the arrays is refused and the curve stays.
    QFile empty(QDir(dir).filePath(QStringLiteral("empty.frf")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // The lines hold the sample rate first and the number of points N fourth. Data rows would
    // follow, with tabs between their three values.
    empty.write("16384\r\n30\r\n1\r\n0\r\n");
    empty.close();
    QFile big(QDir(dir).filePath(QStringLiteral("big.frf")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("16384\r\n30\r\n1\r\n40000\r\n1\t2\t3\r\n");
    big.close();
    // A header that cannot be read is refused the same way.
    QFile cut(QDir(dir).filePath(QStringLiteral("cut.frf")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("16384\r\n30\r\n");
    cut.close();
    // A refused file must leave points, chart and sample rate as they were, so the header has to
    // be judged before anything is replaced.
    for (const QString& refused : {big.fileName(), cut.fileName()}) {
        m_nextPath = refused;
        Click(Dlg::IDC_BNT_LOAD);
        EXPECT_EQ(Texts().back(), T(10007));
        EXPECT_EQ(dlg->Chart()->ResultPointCount(), 700);
        EXPECT_EQ(dlg->m_nPoints, 700);
        EXPECT_EQ(dlg->m_nSampleRate, 16384);
    }
    // N = 0 is a valid file, so unlike the refused ones it does replace the curve, with an empty
    // one.
    m_nextPath = empty.fileName();
    Click(Dlg::IDC_BNT_LOAD);
    EXPECT_EQ(dlg->m_nPoints, 0);
    EXPECT_EQ(dlg->Chart()->ResultPointCount(), 0);
    m_nextPath = QDir(dir).filePath(QStringLiteral("missing.frf"));
    Click(Dlg::IDC_BNT_LOAD);
    EXPECT_EQ(Texts().back(), T(10007));
}

TEST(PlotmereFiles, CaptureFileHasPointDecimalsUnderADecimalCommaLocale)
{
    const testenv::DecimalCommaLocale german;
    // The locale may not be installed on the machine; without it the test would prove nothing.
    ASSERT_TRUE(german.Ok());
    const QString path = testenv::ScratchDir(QStringLiteral("plotmere_capture")) + QStringLiteral("/c.csv");
    const double values[] = {5.0, -0.25, 1234.5};
    ASSERT_TRUE(Dlg::SaveSpecPoints(path, values, 3));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Six decimals, a space and CR LF after each value. The file is opened without text mode, so
    // the line ends are compared as stored.
    EXPECT_EQ(f.readAll(), QByteArray("5.000000 \r\n-0.250000 \r\n1234.500000 \r\n"));
}

TEST_F(PlotmereTest, ComparisonHistoryColoursLimitAndClear)
{
    Open();
    dlg->resize(1300, 760);
    dlg->show();
    QDateTime clock(QDate(2026, 12, 31), QTime(13, 0, 0, 5));
    // The key of a comparison is made from this clock down to the millisecond: 13:00:00.005 on
    // that day gives 20261231130000005. Setting it by hand makes keys repeat or differ on purpose.
    dlg->m_now = [&clock] { return clock; };
    auto* list = Ctl<QListWidget>(Dlg::IDC_LIST_HISTORY);
    Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(0); // long form: with Nichols lines
    for (int k = 0; k < 5; ++k) {
        FillCurve(*dlg, 600, -3.0 * k);
        Click(Dlg::IDC_BNT_ADD_COMPARE);
        if (k == 1) {
            Click(Dlg::IDC_BNT_ADD_COMPARE); // the same millisecond: nothing more
            EXPECT_EQ(list->count(), 2);
            EXPECT_EQ(dlg->m_History.GetCount(), 2);
            EXPECT_EQ(dlg->Chart()->CompareKeys().size(), 2u);
        }
        clock = clock.addMSecs(1);
    }
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("20261231130000005"));
    EXPECT_EQ(dlg->Chart()->CompareLineColor(QStringLiteral("20261231130000005")), QColor(255, 0, 0));
    EXPECT_EQ(dlg->Chart()->CompareLineColor(QStringLiteral("20261231130000009")), QColor(46, 125, 187));
    // The clock has moved on, so the key would be new; it is the limit of five that refuses this
    // one, with a message, whereas a repeated key is passed over silently.
    Click(Dlg::IDC_BNT_ADD_COMPARE);
    EXPECT_EQ(Texts().back(), T(10011));
    EXPECT_EQ(list->count(), 5);

    // Mode 0: a tick shows or hides the Nichols line; mode 1 the normal one.
    const QString first = list->item(0)->text();
    // Ticked first so that the untick is a real change: setting a check state the item already has
    // raises no signal, and the chart would not be told.
    list->item(0)->setCheckState(Qt::Checked);
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dlg->Chart()->IsNicholsLineShown(first));
    EXPECT_TRUE(dlg->Chart()->IsCompareLineShown(first));
    Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(1);
    list->item(0)->setCheckState(Qt::Checked);
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dlg->Chart()->IsCompareLineShown(first));
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dlg->Chart()->IsCompareLineShown(list->item(1)->text()));

    FillCurve(*dlg, 600, 3.0);
    dlg->ShowAnalyseWave();
    EXPECT_TRUE(dlg->grab().save(testenv::ShotPath(QStringLiteral("plotmere-comparison.png")), "PNG"));

    Click(Dlg::IDC_BNT_CLEAR_COMPARE);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(dlg->m_History.GetCount(), 0);
    EXPECT_TRUE(dlg->Chart()->CompareKeys().empty()); // normal and Nichols lines both gone
}

// --- PlotmereOld: the older form of the dialog ---------------------------------------------------

class PlotmereOldTest : public PlotmereTest
{
protected:
    Dlg& OpenOld()
    {
        // The second argument selects the older form. The order is the same as in Open: link
        // first, then initialisation.
        dlg = std::make_unique<Dlg>(nullptr, true);
        dlg->SetModbusRtu(&GetSysParam().m_ModbusOper);
        dlg->OnInitDialog();
        return *dlg;
    }
};

TEST_F(PlotmereOldTest, InitialisationAndModeRegister)
{
    OpenOld();
    EXPECT_EQ(Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->count(), 3);
    EXPECT_EQ(Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->currentIndex(), 2);
    EXPECT_TRUE(dlg->findChild<QCheckBox*>(QString::number(Dlg::IDC_CHECK_GRAVITY))->isChecked());
    // The older form has no second write button; the one it has writes both frequencies.
    EXPECT_EQ(dlg->findChild<QPushButton*>(QString::number(Dlg::IDC_BNT_WRITE4)), nullptr);
    // A rotary motor: speed 15, amplitude 50.
    EXPECT_EQ(Ctl<QLineEdit>(Dlg::IDC_EDIT_SPEED)->text(), QStringLiteral("15"));
    EXPECT_EQ(Ctl<QLineEdit>(Dlg::IDC_EDIT_AMPLITUDE)->text(), QStringLiteral("50"));
    EXPECT_EQ(dlg->Chart()->GetMode(), frf::UserControl1::Mode::Old);
    for (int item : {1, 2}) {
        SCOPED_TRACE(item);
        Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(item);
        const size_t from = drive.RequestCount();
        Click(Dlg::IDC_BNT_START);
        ASSERT_EQ(dlg->m_bRunning, 1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Has(Writes(from), 0x3036, 1) && std::chrono::steady_clock::now() < until)
            QTest::qWait(20);
        const auto w = Writes(from);
        // The mode register takes the list index plus one here: 1 gives 2 and 2 gives 3. In the
        // newer form index 1 gives 3.
        EXPECT_TRUE(Has(w, 0x3038, item + 1));
        EXPECT_TRUE(Has(w, 0x3043, 1));
        EXPECT_EQ(dlg->m_bPatternDone, 1);
        Click(Dlg::IDC_BNT_START);
        EXPECT_EQ(dlg->m_bRunning, 0);
    }
}

// Every control text PlotmereOld gives apart from Plotmere's, in both languages.
TEST_F(PlotmereOldTest, ControlTextsOfTheOlderDialog)
{
    const QLocale saved;
    const struct
    {
        QLocale locale;
        // Four texts of the English list are in Chinese because the dialog shows them the same in
        // both languages.
        QStringList texts;
    } languages[] = {
        {QLocale(QLocale::Chinese, QLocale::China),
         {"激励调节", "清屏", "曲线点", "测试条件设定", "振动抑制频率设定 [50, 5000]Hz", "振动抑制频率3",
          "振动抑制频率4", ">>加入对比列表", "电流幅值", "运动速度", "[0, 150]%",
          "建议测试范围:", "注：最多可添加5个对比波形"}},
        {QLocale(QLocale::English),
         {"激励调节", "清屏", "曲线点", "Setting", "Vibration suppression frequency setting[50, 5000]Hz",
          "frequency3", "frequency4", ">>Add to Compare List", "Amplitude of current", "Motion Speed",
          "[0, 150]%", "建议测试范围:", "Note: You can add up to 5 waveforms"}},
    };
    for (const auto& language : languages) {
        QLocale::setDefault(language.locale);
        // Built after the locale is set and anew for each language, so that its texts are loaded
        // in that language.
        Dlg old(nullptr, true); // no link: the hint keeps its text
        old.OnInitDialog();
        // Texts are gathered from labels, group titles and buttons alike, so the check does not
        // depend on which kind of control shows a text.
        QStringList shown;
        for (const QLabel* w : old.findChildren<QLabel*>())
            shown << w->text();
        for (const QGroupBox* w : old.findChildren<QGroupBox*>())
            shown << w->title();
        for (const QAbstractButton* w : old.findChildren<QAbstractButton*>())
            shown << w->text();
        for (const QString& text : language.texts)
            EXPECT_TRUE(shown.contains(text))
                << language.locale.name().toStdString() << ": " << text.toStdString();
    }
    QLocale::setDefault(saved);
}

TEST_F(PlotmereOldTest, OneButtonWritesBothFrequenciesOrNeither)
{
    OpenOld();
    drive.SetRegister(0x0710, 1);
    drive.SetRegister(0x0713, 1);
    SetEdit(Dlg::IDC_EDIT_FREQ3, 300);
    SetEdit(Dlg::IDC_EDIT_FREQ4, 40);
    const size_t from = drive.RequestCount();
    Click(Dlg::IDC_BNT_WRITE3);
    EXPECT_EQ(Texts().back(), T(10010));
    // 300 is valid and 40 is not, yet the valid one is not written either: both fields are checked
    // before the first write.
    EXPECT_TRUE(Writes(from).empty());
    SetEdit(Dlg::IDC_EDIT_FREQ4, 900);
    Click(Dlg::IDC_BNT_WRITE3);
    EXPECT_EQ(Texts().back(), T(10012));
    EXPECT_EQ(*drive.GetRegister(0x0710), 300);
    EXPECT_EQ(*drive.GetRegister(0x0713), 900);
}

TEST_F(PlotmereOldTest, UsefulLengthAndCrossFade)
{
    OpenOld();
    dlg->m_nSampleRate = 16384;
    EXPECT_EQ(dlg->CalcDistortionHZ(), 2000);
    // With this flag set the useful range is halved from 2000 to 1000 Hz.
    dlg->m_bPatternDone = 1;
    EXPECT_EQ(dlg->CalcDistortionHZ(), 1000);
    unsigned lo = 0, hi = 0;
    dlg->CalcJointRange(2000, 25, lo, hi);
    EXPECT_EQ(lo, 494u);
    EXPECT_EQ(hi, 506u);
    const double low[4] = {1, 1, 1, 1}, high[4] = {5, 5, 5, 5};
    double out[4] = {};
    ASSERT_TRUE(dlg->CrossFadeJoint(low, high, 10, 14, out));
    EXPECT_EQ(out[0], 1.0); // i = 0: the lower fragment
    EXPECT_EQ(out[2], 3.0);
    EXPECT_EQ(out[3], 1.0 + 4.0 * 3 / 4);
}

TEST_F(PlotmereOldTest, StabilityViewLeavesOutWrappedLowPoints)
{
    OpenOld();
    Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(1);
    dlg->m_nPoints = 3;
    const double f[] = {10, 30, 100}, g[] = {20, 10, -5}, p[] = {-200, -200, -170};
    for (int i = 0; i < 3; ++i) {
        dlg->m_Freq[i] = f[i];
        dlg->m_Gain[i] = g[i];
        dlg->m_Phase[i] = p[i];
    }
    dlg->ShowAnalyseWave();
    // The 30 Hz point has the same phase of -200 degrees and stays, so the rule looks at frequency
    // and phase together. In mode 0 below all three points are drawn.
    EXPECT_EQ(dlg->Chart()->ResultPointCount(), 2); // 10 Hz at -200 degrees is not drawn
    EXPECT_TRUE(dlg->Chart()->Is6DbLineShown());
    EXPECT_TRUE(dlg->Chart()->IsAngle30LineShown());
    Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(0);
    dlg->ShowAnalyseWave();
    EXPECT_EQ(dlg->Chart()->ResultPointCount(), 3);
    EXPECT_TRUE(dlg->Chart()->IsCloseLoopAreaShown());
}

TEST_F(PlotmereOldTest, NewComparisonLineStaysHiddenUntilTicked)
{
    OpenOld();
    FillCurve(*dlg, 300);
    Click(Dlg::IDC_BNT_ADD_COMPARE);
    auto* list = Ctl<QListWidget>(Dlg::IDC_LIST_HISTORY);
    ASSERT_EQ(list->count(), 1);
    const QString key = list->item(0)->text();
    EXPECT_TRUE(dlg->Chart()->HasCompareLine(key));
    // The line is made at once but hidden; ticking its entry only changes the visibility. This
    // form adds no Nichols line.
    EXPECT_FALSE(dlg->Chart()->IsCompareLineShown(key));
    EXPECT_FALSE(dlg->Chart()->HasNicholsLine(key));
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dlg->Chart()->IsCompareLineShown(key));
    Click(Dlg::IDC_BNT_CLEAR_COMPARE);
    EXPECT_TRUE(dlg->Chart()->CompareKeys().empty());
}

class PlotmereOldRun : public PlotmereOldTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(PlotmereOldRun, FastFrfInEachMode)
{
    Open(); // a Plotmere dialog first: PlotmereOld's own state is its own
    // The first dialog is gone before the second is built, so the two never share the link.
    dlg.reset();
    OpenOld();
    dlg->resize(1300, 760);
    dlg->show();
    const int item = GetParam();
    Ctl<QComboBox>(Dlg::IDC_COMBO_MODE)->setCurrentIndex(item);
    Click(Dlg::IDC_BNT_START);
    ASSERT_EQ(dlg->m_bRunning, 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Texts().empty()) << (Texts().empty() ? "" : Texts()[0].toStdString());
    // 1000 points on 4 Hz lines end at 4000 Hz.
    EXPECT_EQ(dlg->m_nPoints, 1000); // 0x3043 written: up to 4000 Hz
    if (item == 2) {
        EXPECT_NEAR(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ3)->text().toInt(), 800, 4);
        EXPECT_NEAR(Ctl<QLineEdit>(Dlg::IDC_EDIT_FREQ4)->text().toInt(), 1800, 8);
    }
    EXPECT_TRUE(
        dlg->grab().save(testenv::ShotPath(QStringLiteral("plotmereold-fast-mode%1.png").arg(item)), "PNG"));
}

INSTANTIATE_TEST_SUITE_P(Modes, PlotmereOldRun, ::testing::Values(0, 1, 2));

TEST(PlotmereMath, KovalinsLanguageChoiceReachesTheLibrary)
{
    const QLocale saved;
    // Nothing is passed to the library here: setting the program's language must change the text
    // LoadString picks for the same id.
    SetUILanguage(LANG_CHINESE_SIMPLIFIED);
    EXPECT_EQ(plotmere::CPlotmereApp::LoadString(10000), QStringLiteral("快速FRF"));
    SetUILanguage(LANG_ENGLISH_US);
    EXPECT_EQ(plotmere::CPlotmereApp::LoadString(10000), QStringLiteral("Fast FRF"));
    QLocale::setDefault(saved);
}
