/*
 * Runs a frequency-response test on a drive through its registers and shows the resulting curve;
 * m_bOld selects the older dialog's behaviour in the same class. A start button checks the drive
 * and starts two threads: one repeats a heartbeat write, the other triggers the measurement,
 * uploads the sample frame and parses it into one result item per repetition. The worker reports
 * by posted messages, and its result code makes the window average the items into the curve
 * members. Display, files and comparison history work from those members, so they are kept apart
 * from a running test.
 */
#include "MechanicalBodeChart.h"

#include "PlotmereApp.h"
#include "frf/FrfFile.h"
#include "frf/Wenfold.h"
#include "platform/CNumber.h"
#include "platform/UserPrompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace plotmere {

using namespace std::chrono_literals;

namespace {

constexpr int kAttempts = 10;
// One bank is 64 * 128 = 8192 bytes. Four blocks of two banks make 65536 bytes, decoded into 4 *
// 8192 samples, so a sample takes two bytes.
constexpr int kTransfers = 64;
constexpr int kTransferBytes = 128;
constexpr int kBlocks = 4;
// This is 4 blocks * 2 banks * 64 transfers. It must change together with those counts, or the
// progress bar no longer ends at its maximum.
constexpr int kBlocksPerRepeat = 512; // progress steps of one repetition
// Below this rate the upper band (to 3025 Hz) lies above half the sampling rate.
constexpr int kMinSampleRate = 6050;
// PlotmereOld: below this the 2025 Hz join line lies past the 8192 lines of a fragment.
constexpr int kMinSampleRateOld = 1013;
constexpr frf::COLORREF kOfferedBk = 0xEFEFE0;
constexpr frf::COLORREF kWhite = 0xFFFFFF;
// Also the length of the colour table below, so a higher limit needs more colours.
constexpr int kMaxHistory = 5;
// Comparison line colours by list position.
constexpr frf::COLORREF kHistoryColors[kMaxHistory] = {0x0000FF, 0x8A7A75, 0x4E64D2, 0xB2921A, 0xBB7D2E};
const char* const kFrfFilter = "FRF Files(*.frf);;All Files(*.*)";

// The pattern must contain two %d marks. The first replacement removes its mark, so the second
// search finds the next one: with 5 and 10 the numbers appear in that order.
QString FormatTwo(const QString& pattern, int a, int b)
{
    QString s = pattern;
    s.replace(s.indexOf(QLatin1String("%d")), 2, QString::number(a));
    s.replace(s.indexOf(QLatin1String("%d")), 2, QString::number(b));
    return s;
}

struct ControlText
{
    int id;
    const char* zh;
    const char* en;
};

const ControlText kControlTexts[] = {
    {CMechanicalBodeChart::IDC_BNT_LOAD, "打开文件", "Open File"},
    {CMechanicalBodeChart::IDC_BNT_SAVE, "保存文件", "Save File"},
    {CMechanicalBodeChart::IDC_BNT_CLEAR, "清屏", "Clear Screen"},
    {CMechanicalBodeChart::IDC_BNT_START, "快速FRF", "Fast FRF"},
    {CMechanicalBodeChart::IDC_BNT_START_DETAIL, "精调FRF", "Fine FRF"},
    {CMechanicalBodeChart::IDC_CHECK_GRAVITY, "垂直轴重力测试", "inspirit"},
    {CMechanicalBodeChart::IDC_CHECK_MARKER, "曲线点", "Curve Point"},
    {CMechanicalBodeChart::IDC_BNT_WRITE3, "下载", "Download"},
    {CMechanicalBodeChart::IDC_BNT_WRITE4, "下载", "Download"},
    {CMechanicalBodeChart::IDC_STATIC_SPEED_RANGE, "[-100,100]rpm", "[-100,100]rpm"},
    {CMechanicalBodeChart::IDC_STATIC_AMP_RANGE, "[0, 150]", "[0, 150]%"},
    {CMechanicalBodeChart::IDC_BNT_ADD_COMPARE, "<<加入对比", "<< Join to Contrast"},
    {CMechanicalBodeChart::IDC_BNT_CLEAR_COMPARE, "清空历史", "Clear"},
    {CMechanicalBodeChart::IDC_GROUP_TEST, "测试条件设定", "Test Condition Setting"},
    {CMechanicalBodeChart::IDC_GROUP_AMPLITUDE, "电流幅值", "Current Amplitude"},
    {CMechanicalBodeChart::IDC_GROUP_SPEED, "运动速度", "Speed of Movement"},
    {CMechanicalBodeChart::IDC_STATIC_AMP_HINT, "推荐值:电机额定电流的10%。",
     "Recommended value: 10% of the rated current of the motor."},
    {CMechanicalBodeChart::IDC_STATIC_SPEED_HINT, "建议测试范围:", "Recommended Test Range:"},
};

// PlotmereOld's own texts where they differ from Plotmere's.
const ControlText kOldControlTexts[] = {
    {CMechanicalBodeChart::IDC_CHECK_GRAVITY, "激励调节", "激励调节"}, // hidden, read, unused
    {CMechanicalBodeChart::IDC_BNT_CLEAR, "清屏", "清屏"},
    {CMechanicalBodeChart::IDC_CHECK_MARKER, "曲线点", "曲线点"},
    {CMechanicalBodeChart::IDC_GROUP_TEST, "测试条件设定", "Setting"},
    {CMechanicalBodeChart::IDC_BNT_ADD_COMPARE, ">>加入对比列表", ">>Add to Compare List"},
    {CMechanicalBodeChart::IDC_GROUP_AMPLITUDE, "电流幅值", "Amplitude of current"},
    {CMechanicalBodeChart::IDC_GROUP_SPEED, "运动速度", "Motion Speed"},
    {CMechanicalBodeChart::IDC_STATIC_AMP_RANGE, "[0, 150]%", "[0, 150]%"},
    {CMechanicalBodeChart::IDC_STATIC_SPEED_HINT, "建议测试范围:", "建议测试范围:"},
};

QString Tr(const char* zh, const char* en)
{
    return QString::fromUtf8(CPlotmereApp::IsChinese() ? zh : en);
}

// The older dialog looks in its own table first and falls back to the shared one, so
// kOldControlTexts needs entries just for texts that differ. An id in neither table gives an empty
// caption.
QString ControlCaption(int id, bool old)
{
    if (old)
        for (const ControlText& t : kOldControlTexts)
            if (t.id == id)
                return Tr(t.zh, t.en);
    for (const ControlText& t : kControlTexts)
        if (t.id == id)
            return Tr(t.zh, t.en);
    return {};
}

// The decimal id becomes the object name, which is how findChild locates buttons that have no
// member pointer, for instance in SetButtonsForRun.
template <typename W> W* Named(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

} // namespace

void BodeData::Reset()
{
    // sizeof covers the whole array because these members are arrays inside the struct. As
    // pointers or vectors they would be cleared wrongly by these lines.
    std::memset(freq, 0, sizeof freq);
    std::memset(gain, 0, sizeof gain);
    std::memset(phase, 0, sizeof phase);
    count = nLines = line0 = 0;
}

// Builds widgets without touching the drive. Register access waits for OnInitDialog, which has to
// follow SetModbusRtu.
CMechanicalBodeChart::CMechanicalBodeChart(QWidget* parent, bool old)
    : QDialog(parent), platform::MessageReceiver(this), m_Freq(frf::kCurvePoints), m_Gain(frf::kCurvePoints),
      m_Phase(frf::kCurvePoints), m_bOld(old)
{
    if (old)
        m_nAmplitude = 50;
    setWindowTitle(Tr("频域响应分析-FRF", "FRF"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    BuildControls();
}

CMechanicalBodeChart::~CMechanicalBodeChart()
{
    // This comes first because it joins both threads, whose functions use members of this object
    // and post messages to it. After an earlier close it returns at once.
    OnDestroy();
    DetachReceiver();
}

QString CMechanicalBodeChart::Text(unsigned id) const
{
    return m_bOld ? CPlotmereApp::LoadOldString(id) : CPlotmereApp::LoadString(id);
}

void CMechanicalBodeChart::ShowText(unsigned id, const QString& caption)
{
    platform::MessageBox(this, Text(id), caption);
}

void CMechanicalBodeChart::BuildControls()
{
    const bool zh = CPlotmereApp::IsChinese();
    auto button = [this](int id) {
        auto* b = Named(new QPushButton(ControlCaption(id, m_bOld), this), id);
        // In a QDialog, Enter in an edit field presses an auto-default button. Without this line,
        // confirming a number could start a test or open a file dialog.
        b->setAutoDefault(false);
        return b;
    };
    auto* top = new QVBoxLayout(this);
    m_Chart = Named(new frf::UserControl1(
                        m_bOld ? frf::UserControl1::Mode::Old : frf::UserControl1::Mode::Plotmere, this),
                    IDC_CHART);
    top->addWidget(m_Chart, 1);

    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);

    // History: list, note and its buttons.
    auto* history = new QGridLayout;
    m_lbHistory = Named(new QListWidget(this), IDC_LIST_HISTORY);
    m_lbHistory->setSortingEnabled(true);
    m_lbHistory->setMinimumWidth(200);
    history->addWidget(m_lbHistory, 0, 0, 4, 1);
    QPushButton* load = button(IDC_BNT_LOAD);
    QPushButton* save = button(IDC_BNT_SAVE);
    QPushButton* add = button(IDC_BNT_ADD_COMPARE);
    QPushButton* clearHistory = button(IDC_BNT_CLEAR_COMPARE);
    QPushButton* clear = button(IDC_BNT_CLEAR);
    clear->hide();
    history->addWidget(load, 0, 1);
    history->addWidget(save, 1, 1);
    history->addWidget(add, 2, 1);
    history->addWidget(clearHistory, 3, 1);
    history->addWidget(
        new QLabel(m_bOld ? Tr("注：最多可添加5个对比波形", "Note: You can add up to 5 waveforms")
                          : Tr("注：最多可添加5个对比波形", "Note: You can add up to 5 contrast waveforms"),
                   this),
        4, 0, 1, 2);
    bottom->addLayout(history, 3);

    // Test conditions.
    m_grpTest = Named(new QGroupBox(ControlCaption(IDC_GROUP_TEST, m_bOld), this), IDC_GROUP_TEST);
    auto* test = new QGridLayout(m_grpTest);
    m_cbMode = Named(new QComboBox(m_grpTest), IDC_COMBO_MODE);
    if (m_bOld) {
        m_cbMode->addItem(Tr("系统带宽分析-速度闭环", "System bandwidth analysis - speed closed loop"));
        m_cbMode->addItem(Tr("稳定余量分析-速度开环", " Stability margin analysis - velocity open-loop"));
        m_cbMode->addItem(
            Tr("共振频率检测-机械特性", " Resonance Frequency Detection - Mechanical Characterization"));
    } else {
        m_cbMode->addItem(Tr("系统带宽与稳定余量分析", "System bandwidth and stability margin analysis"));
        m_cbMode->addItem(
            Tr("共振频率检测-机械特性", "Resonance Frequency Detection - Mechanical Characterization"));
    }
    test->addWidget(m_cbMode, 0, 0, 1, 3);

    m_grpAmplitude = new QGroupBox(ControlCaption(IDC_GROUP_AMPLITUDE, m_bOld), m_grpTest);
    if (zh && !m_bOld)
        m_grpAmplitude->setObjectName(QString::number(IDC_GROUP_AMPLITUDE));
    auto* amp = new QGridLayout(m_grpAmplitude);
    m_edAmplitude = Named(new QLineEdit(m_grpAmplitude), IDC_EDIT_AMPLITUDE);
    m_stAmpRange = new QLabel(ControlCaption(IDC_STATIC_AMP_RANGE, m_bOld), m_grpAmplitude);
    if (zh && !m_bOld)
        m_stAmpRange->setObjectName(QString::number(IDC_STATIC_AMP_RANGE));
    amp->addWidget(m_edAmplitude, 0, 0);
    amp->addWidget(m_stAmpRange, 0, 1);
    amp->addWidget(
        Named(new QLabel(ControlCaption(IDC_STATIC_AMP_HINT, m_bOld), m_grpAmplitude), IDC_STATIC_AMP_HINT),
        1, 0, 1, 2);
    test->addWidget(m_grpAmplitude, 1, 0);

    m_grpSpeed = new QGroupBox(ControlCaption(IDC_GROUP_SPEED, m_bOld), m_grpTest);
    if (zh && !m_bOld)
        m_grpSpeed->setObjectName(QString::number(IDC_GROUP_SPEED));
    auto* speed = new QGridLayout(m_grpSpeed);
    m_edSpeed = Named(new QLineEdit(m_grpSpeed), IDC_EDIT_SPEED);
    m_stSpeedRange =
        Named(new QLabel(ControlCaption(IDC_STATIC_SPEED_RANGE, m_bOld), m_grpSpeed), IDC_STATIC_SPEED_RANGE);
    m_stSpeedHint =
        Named(new QLabel(ControlCaption(IDC_STATIC_SPEED_HINT, m_bOld), m_grpSpeed), IDC_STATIC_SPEED_HINT);
    speed->addWidget(m_edSpeed, 0, 0);
    speed->addWidget(m_stSpeedRange, 0, 1);
    speed->addWidget(m_stSpeedHint, 1, 0, 1, 2);
    test->addWidget(m_grpSpeed, 1, 1);

    m_chkGravity =
        Named(new QCheckBox(ControlCaption(IDC_CHECK_GRAVITY, m_bOld), m_grpTest), IDC_CHECK_GRAVITY);
    // The box is visible in the Chinese Plotmere dialog alone. Elsewhere it keeps the state set by
    // OnInitDialog: ticked in the older dialog, whose test condition ignores it, and clear
    // otherwise.
    m_chkGravity->setVisible(zh && !m_bOld);
    test->addWidget(m_chkGravity, 2, 0);
    if (zh && !m_bOld)
        test->addWidget(new QLabel(QStringLiteral("注：仅垂直轴下使用，用以抵消重力"), m_grpTest), 2, 1);
    m_chkMarker = Named(new QCheckBox(ControlCaption(IDC_CHECK_MARKER, m_bOld), m_grpTest), IDC_CHECK_MARKER);
    m_chkMarker->hide();
    m_Progress = Named(new QProgressBar(m_grpTest), IDC_PROGRESS);
    m_Progress->setTextVisible(false);
    test->addWidget(m_Progress, 3, 0, 1, 2);
    m_btnStart = button(IDC_BNT_START);
    m_btnStartDetail = button(IDC_BNT_START_DETAIL);
    test->addWidget(m_btnStart, 1, 2);
    test->addWidget(m_btnStartDetail, 2, 2);
    bottom->addWidget(m_grpTest, 5);

    // Vibration suppression.
    auto* supp = new QGroupBox(
        m_bOld ? Tr("振动抑制频率设定 [50, 5000]Hz", "Vibration suppression frequency setting[50, 5000]Hz")
               : Tr("振动抑制频率设定 [50, 5000]Hz", "Vibration Suppression Setting [50, 5000]Hz"),
        this);
    auto* sl = new QGridLayout(supp);
    m_edFreq3 = Named(new frf::COvraEdit(supp), IDC_EDIT_FREQ3);
    m_edFreq4 = Named(new frf::COvraEdit(supp), IDC_EDIT_FREQ4);
    for (frf::COvraEdit* e : {m_edFreq3, m_edFreq4}) {
        // This limits what can be typed to five digits. The real range of 50 to 5000 Hz is checked
        // in WriteNotchFrequencies, so an out-of-range number can still stand in the field.
        e->setValidator(new QIntValidator(0, 99999, e));
        e->setMinimumHeight(22);
    }
    sl->addWidget(
        new QLabel(m_bOld ? Tr("振动抑制频率3", "frequency3") : Tr("振动抑制频率3", "Frequency 3"), supp), 0,
        0);
    sl->addWidget(m_edFreq3, 0, 1);
    sl->addWidget(button(IDC_BNT_WRITE3), 0, 2);
    sl->addWidget(
        new QLabel(m_bOld ? Tr("振动抑制频率4", "frequency4") : Tr("振动抑制频率4", "Frequency 4"), supp), 1,
        0);
    sl->addWidget(m_edFreq4, 1, 1);
    QPushButton* write4 = button(IDC_BNT_WRITE4);
    sl->addWidget(write4, 1, 2);
    if (m_bOld) {
        // One button writes both frequencies.
        write4->setObjectName(QString());
        write4->hide();
    }
    bottom->addWidget(supp, 3);

    if (!m_bOld) // PlotmereOld has no mode handler
        connect(m_cbMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this](int) { OnCbnSelchangeComboMode(); });
    connect(m_btnStart, &QPushButton::clicked, this, [this] { OnBntStartTest(); });
    connect(m_btnStartDetail, &QPushButton::clicked, this, [this] { OnBntStartTestDetail(); });
    // No member holds this button. Adding it to the group's layout moved it from the dialog to the
    // group box, but findChild searches recursively and still finds it by its id.
    connect(findChild<QPushButton*>(QString::number(IDC_BNT_WRITE3)), &QPushButton::clicked, this, [this] {
        if (m_bOld)
            OnBnClickedWriteBoth();
        else
            OnBnClickedWrite();
    });
    connect(write4, &QPushButton::clicked, this, [this] { OnBnClickedWrite2(); });
    connect(m_chkMarker, &QCheckBox::toggled, this, [this](bool on) {
        // In the older mode the chart redraws on InvalidatePlot, so changing the marker flag alone
        // would not be visible.
        m_Chart->ShowMarker(on);
        if (m_bOld)
            m_Chart->InvalidatePlot();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_Chart->Clear();
        if (m_bOld)
            m_Chart->InvalidatePlot();
    });
    connect(load, &QPushButton::clicked, this, [this] { OnBntScopeLoad(); });
    connect(save, &QPushButton::clicked, this, [this] { OnBntSaveScopeData(); });
    connect(add, &QPushButton::clicked, this, [this] { OnBntScopeAddToCompare(); });
    connect(clearHistory, &QPushButton::clicked, this, [this] { OnBntClearScopeCompare(); });
    connect(m_lbHistory, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { OnCheckchangeList(item); });
    // OnBntScopeAddToCompare takes the time through this member, and the time becomes the name of
    // a comparison curve.
    m_now = [] { return QDateTime::currentDateTime(); };
    resize(1300, 760);
}

BOOL CMechanicalBodeChart::OnInitDialog()
{
    // A second call must not repeat the register reads or overwrite typed values with presets. The
    // flag also tells OnDestroy that the drive has to be sent the stop writes.
    if (m_bInitDone)
        return TRUE;
    m_bInitDone = true;
    m_bWindowAlive = true;
    m_cbMode->view()->setMinimumWidth(300);
    {
        // The signal is blocked because the mode handler is called explicitly further down, once
        // the frequencies are read. Index 2 of the older dialog and index 1 of Plotmere both mean
        // resonance detection.
        const QSignalBlocker block(m_cbMode);
        m_cbMode->setCurrentIndex(m_bOld ? 2 : 1);
    }
    m_chkGravity->setChecked(m_bOld);
    // The older dialog has no mode handler, so its presets by motor type are set here: 5 mm/s for
    // a linear motor, 15 rpm otherwise. The amplitude is 50 in both cases, from here or from the
    // constructor.
    if (m_bOld && m_pInterface) {
        if (m_pInterface->IsLinearMotor()) {
            m_stSpeedRange->setText(QStringLiteral("[-100,100]mm/s"));
            m_nAmplitude = 50;
            m_nSpeed = 5;
            m_stSpeedHint->setText(FormatTwo(Text(10020), 5, 10));
        } else {
            m_nSpeed = 15;
            m_stSpeedRange->setText(QStringLiteral("[-100,100]rpm"));
            m_stSpeedHint->setText(FormatTwo(Text(10021), 15, 30));
        }
    }
    if (m_pInterface) {
        // These are the registers WriteNotchFrequencies writes. If a read fails, the member keeps
        // its earlier value and the dialog still opens.
        UINT v = 0;
        if (m_pInterface->ReadReg16(0x0710, &v, kAttempts))
            m_nFreq3 = static_cast<int>(v);
        v = 0;
        if (m_pInterface->ReadReg16(0x0713, &v, kAttempts))
            m_nFreq4 = static_cast<int>(v);
    }
    if (!m_bOld)
        OnCbnSelchangeComboMode();
    // Comes last so that the fields show the presets and the frequencies read above.
    UpdateData(false);
    return TRUE;
}

// With save false the members go into the fields. With save true all four fields are parsed before
// any member changes, so a bad fourth field leaves the first three members as they were; the user
// gets a message and the focus moves to the offending field.
bool CMechanicalBodeChart::UpdateData(bool save)
{
    struct Field
    {
        QLineEdit* edit;
        int* member;
    };
    const Field fields[] = {{m_edAmplitude, &m_nAmplitude},
                            {m_edSpeed, &m_nSpeed},
                            {m_edFreq3, &m_nFreq3},
                            {m_edFreq4, &m_nFreq4}};
    if (!save) {
        for (const Field& f : fields)
            f.edit->setText(QString::number(*f.member));
        return true;
    }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = fields[i].edit->text().trimmed().toInt(&ok);
        if (!ok) {
            platform::MessageBox(this, Tr("请输入一个整数。", "Please enter an integer."));
            fields[i].edit->setFocus();
            return false;
        }
    }
    for (int i = 0; i < 4; ++i)
        *fields[i].member = values[i];
    return true;
}

// Adapts captions, ranges, presets and the chart layout to the selected analysis. OnInitDialog and
// LoadFileToData also call it directly, because they change the selection with signals blocked.
// Without an interface the motor type is unknown, so ranges and presets stay as they are.
void CMechanicalBodeChart::OnCbnSelchangeComboMode()
{
    const bool zh = CPlotmereApp::IsChinese();
    QString range;
    const bool speedMode = m_cbMode->currentIndex() == 0;
    if (zh) {
        m_grpAmplitude->setTitle(QString::fromUtf8(speedMode ? "速度幅值" : "电流幅值"));
        m_grpSpeed->setTitle(QString::fromUtf8(speedMode ? "速度偏置" : "电流偏置"));
    }
    if (m_pInterface) {
        const bool linear = m_pInterface->IsLinearMotor() != FALSE;
        QString hint;
        if (linear) {
            range = QStringLiteral("[-100,100]mm/s");
            m_nAmplitude = 30;
            m_nSpeed = 0;
            hint = FormatTwo(Text(10020), 5, 10);
        } else {
            m_nSpeed = 0;
            range = QStringLiteral("[-100,100]rpm");
            hint = FormatTwo(Text(10021), 15, 30);
        }
        // In the closed-loop analysis the test quantity is a speed, so the range carries the
        // motor's unit, mm/s or rpm. In the mechanical analysis it is a current, given in percent.
        if (speedMode) {
            if (zh)
                m_stAmpRange->setText(range);
            m_stSpeedRange->setText(range);
        } else {
            if (zh)
                m_stAmpRange->setText(QStringLiteral("[0,150]%"));
            m_stSpeedRange->setText(QStringLiteral("[-100,100]%"));
        }
        m_stSpeedHint->setText(hint);
    }
    // The Nichols plot needs open-loop data, which ShowAnalyseWave computes for mode 0; the other
    // mode hides it.
    if (speedMode) {
        m_chkGravity->setEnabled(false);
        m_Chart->ShowNichols(true);
    } else {
        m_Chart->ShowNichols(false);
        m_chkGravity->setEnabled(true);
    }
}

void CMechanicalBodeChart::EnableSettingControls(BOOL bEnable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_cbMode, m_edAmplitude, m_edSpeed, m_chkGravity})
        w->setEnabled(bEnable);
    // When disabling, the two start buttons are left alone: the one that was pressed now serves as
    // the stop button, and its handler disables the other. Enabling restores both, whichever kind
    // of test ran.
    if (bEnable) {
        m_btnStart->setEnabled(true);
        m_btnStartDetail->setEnabled(true);
    }
}

void CMechanicalBodeChart::SetButtonsForRun(bool running)
{
    // The worker writes the curve members while a test runs: no file or comparison work meanwhile.
    for (int id : {IDC_BNT_LOAD, IDC_BNT_SAVE, IDC_BNT_ADD_COMPARE, IDC_BNT_CLEAR_COMPARE})
        if (auto* b = findChild<QPushButton*>(QString::number(id)))
            b->setEnabled(!running);
}

// The button starts a test when none runs and otherwise stops the running one, of either kind. The
// stop path resets the controls itself, because a worker told to quit posts no result.
void CMechanicalBodeChart::OnBntStartTest()
{
    if (!m_bRunning) {
        // Must be set before DoStart, which sizes the progress range from it and starts the worker
        // that loops over it.
        m_nRepeat = 1;
        if (!DoStart())
            return;
        m_nRunKind = 1;
        m_btnStart->setText(Text(10002));
        m_btnStartDetail->setEnabled(false);
        m_bRunning = 1;
        SetButtonsForRun(true);
        return;
    }
    // Both threads are joined before Stop writes its registers. A heartbeat still running could
    // put 50 back into 0x3000 after Stop has written 40.
    StopHeartBeatThread();
    StopMotionThread();
    const BOOL stopped = Stop();
    m_Progress->setValue(0);
    m_bRunning = 0;
    EnableSettingControls(TRUE);
    SetButtonsForRun(false);
    // Kept in a local because the member is cleared before the caption is chosen; kind 2 restores
    // the detailed button's text, anything else the fast one's.
    const int kind = m_nRunKind;
    m_nRunKind = 0;
    (kind == 2 ? m_btnStartDetail : m_btnStart)->setText(Text(kind == 2 ? 10001 : 10000));
    if (!stopped)
        ShowText(10016); // the drive may still be in test mode
}

void CMechanicalBodeChart::OnBntStartTestDetail()
{
    if (!m_bRunning) {
        // Four repetitions give four result items, which AverageResults combines into one curve.
        m_nRepeat = 4;
        if (!DoStart())
            return;
        m_nRunKind = 2;
        m_btnStartDetail->setText(Text(10002));
        m_btnStart->setEnabled(false);
        m_bRunning = 1;
        SetButtonsForRun(true);
        return;
    }
    // The running kind decides which text comes back.
    OnBntStartTest();
}

void CMechanicalBodeChart::OnBnClickedWrite()
{
    WriteNotchFrequencies(true, false);
}

void CMechanicalBodeChart::OnBnClickedWrite2()
{
    WriteNotchFrequencies(false, true);
}

void CMechanicalBodeChart::OnBnClickedWriteBoth()
{
    WriteNotchFrequencies(true, true);
}

// The chosen frequencies (3 to 0x0710, 4 to 0x0713) are written only when each lies in 50..5000 Hz.
void CMechanicalBodeChart::WriteNotchFrequencies(bool third, bool fourth)
{
    // Reads all four fields, so a non-number in the amplitude field also stops this write.
    if (!UpdateData(true))
        return;
    const auto outside = [](int hz) { return hz < 50 || hz > 5000; };
    if ((third && outside(m_nFreq3)) || (fourth && outside(m_nFreq4))) {
        ShowText(10010);
        return;
    }
    if (!m_pInterface)
        return;
    // A frequency that was not chosen counts as written. If both are chosen and the first write
    // fails, && skips the second, and the failure text appears.
    const bool ok = (!third || m_pInterface->WriteReg16(0x0710, static_cast<UINT>(m_nFreq3), kAttempts)) &&
                    (!fourth || m_pInterface->WriteReg16(0x0713, static_cast<UINT>(m_nFreq4), kAttempts));
    ShowText(ok ? 10012 : 10013);
}

// --- Test sequence -------------------------------------------------------------------------------

BOOL CMechanicalBodeChart::DoStart()
{
    if (!UpdateData(true))
        return FALSE;
    // White removes the tint that marks a frequency offered from an earlier result.
    m_edFreq3->SetBkColor(0, kWhite);
    m_edFreq4->SetBkColor(0, kWhite);
    if (!m_pInterface)
        return FALSE;
    // After a completed test the motion thread object still exists, since OnShowNCLWaveform stops
    // the heartbeat alone. StartMotionThread refuses to run while that pointer is set, so it has
    // to be cleared here.
    StopHeartBeatThread();
    StopMotionThread();
    if (!CheckServoStatus())
        return FALSE;
    if (m_pInterface->CheckPoleIdentify())
        return FALSE;
    if (!CheckH2F28())
        return FALSE;
    if (!m_pInterface->WriteReg16(0x3042, 1, kAttempts))
        return FALSE;
    const int sel = m_cbMode->currentIndex();
    // Register 0x3038 counts from 1. The older dialog's indexes 0, 1, 2 give 1, 2, 3; Plotmere has
    // no separate open-loop entry, so its index 0 gives 1 and its index 1 becomes 3.
    int mode = sel + 1;
    if (mode == 2 && !m_bOld)
        mode = 3;
    if (!m_pInterface->WriteReg16(0x3038, static_cast<UINT>(mode), kAttempts))
        return FALSE;
    // Old results must go before the worker starts, because it adds its items to the same list and
    // AverageResults would mix two tests.
    m_Chart->Clear();
    RemoveAllFltResultItem();
    m_Progress->setRange(0, m_nRepeat * kBlocksPerRepeat);
    m_nModeSel = sel;
    // Widget state is copied on the GUI thread; the worker reads the copy in
    // DownTestPatternCondition and does not touch the check box.
    m_bGravityTest = m_chkGravity->isChecked();
    StartHeartBeatThread();
    StartMotionThread();
    m_Progress->show();
    EnableSettingControls(FALSE);
    return TRUE;
}

BOOL CMechanicalBodeChart::CheckServoStatus()
{
    UINT v = 0;
    if (!m_pInterface->ReadReg16(0x2028, &v, kAttempts)) {
        ShowText(10016);
        return FALSE;
    }
    // Bits 12 and 13 hold the state, and 1 is the one value that lets a test start. A reading of
    // 0x1000 passes, while 0x2000 gives 2 and shows text 10018.
    switch ((v >> 12) & 0x3) {
    case 0:
        ShowText(10017);
        return FALSE;
    case 2:
        ShowText(10018);
        return FALSE;
    case 3:
        ShowText(10019);
        return FALSE;
    default:
        return TRUE;
    }
}

BOOL CMechanicalBodeChart::CheckH2F28()
{
    UINT v = 0;
    if (!m_pInterface->ReadReg16(0x301C, &v, kAttempts))
        return FALSE;
    // Bit 15 must be clear and bit 14 set: 0x4000 passes, 0xC000 and 0x0000 do not. A failed read
    // also refuses the start.
    return (v & 0x8000) == 0 && (v & 0x4000) != 0;
}

BOOL CMechanicalBodeChart::SingleSampleInitPara()
{
    // The results are combined after the calls, so all three registers are attempted even when the
    // first write fails.
    const BOOL a = m_pInterface->WriteReg16(0x310A, 3, kAttempts);
    const BOOL b = m_pInterface->WriteReg16(0x3113, 0, kAttempts);
    const BOOL c = m_pInterface->WriteReg16(0x3116, 0, kAttempts);
    return a && b && c;
}

// Plotmere reads the register first and adds bit 2 for the gravity test, so that the other bits go
// back as they were read; the older dialog writes a plain 1. m_bPatternDone records a successful
// write, and CalcDistortionHZ chooses its frequency cap by it.
BOOL CMechanicalBodeChart::DownTestPatternCondition()
{
    if (m_bOld) {
        if (m_pInterface->WriteReg16(0x3043, 1, kAttempts))
            m_bPatternDone = 1;
        return TRUE;
    }
    UINT v = 0;
    if (!m_pInterface->ReadReg16(0x3043, &v, kAttempts))
        return FALSE;
    if (m_bGravityTest)
        v |= 0x0004;
    if (m_pInterface->WriteReg16(0x3043, v, kAttempts))
        m_bPatternDone = 1;
    return TRUE;
}

BOOL CMechanicalBodeChart::DownJiLiCond()
{
    // Both limits are allowed. This runs on the worker thread, so the message is posted to the
    // window and not shown from here.
    if (m_nAmplitude < 0 || m_nAmplitude > 150) {
        platform::PostMessage(this, WM_FRF_SHOW_TEXT, 10003);
        return FALSE;
    }
    Wenfold::setSpeedAmplitude(m_nAmplitude);
    return m_pInterface->WriteReg16(0x3039, static_cast<UINT>(m_nAmplitude), kAttempts);
}

BOOL CMechanicalBodeChart::DownSpeedCond()
{
    if (m_nSpeed < -100 || m_nSpeed > 100) {
        platform::PostMessage(this, WM_FRF_SHOW_TEXT, 10004);
        return FALSE;
    }
    // A negative speed wraps in the cast: -100 becomes 0xFFFFFF9C, whose low 16 bits, 0xFF9C, are
    // -100 in two's complement.
    return m_pInterface->WriteReg16(0x3035, static_cast<UINT>(m_nSpeed), kAttempts);
}

// Prepares and triggers one measurement; Thread_Motion calls it at the start of each repetition.
// The sample rate is read before the conditions are written, so an unusable rate ends the test
// before the measurement is triggered. A failed register access returns FRF_NOMEMORY, which the
// window reports with the same text as other access failures.
int CMechanicalBodeChart::BeginRigAnaly()
{
    if (!SingleSampleInitPara())
        return FRF_NOMEMORY;
    UINT rate = 0;
    if (!m_pInterface->ReadReg16(0x3033, &rate, kAttempts))
        return FRF_NOMEMORY;
    m_nSampleRate = static_cast<int>(rate);
    // Every band index divides by the rate, and the upper band must stay below half of it.
    if (m_nSampleRate < (m_bOld ? kMinSampleRateOld : kMinSampleRate))
        return FRF_INVALID_DATA;
    if (!DownTestPatternCondition() || !DownJiLiCond() || !DownSpeedCond())
        return FRF_NOMEMORY;
    // 0x3037 is the status word polled by Thread_Motion. Clearing it keeps ready bits of the
    // previous repetition from being taken for new data.
    for (UINT reg : {0x3037u, 0x3001u, 0x3036u})
        if (!m_pInterface->WriteReg16(reg, 0, kAttempts))
            return FRF_NOMEMORY;
    // The result is not checked, as the heartbeat thread writes the same value again every 100 ms.
    m_pInterface->WriteReg16(0x3000, 50, kAttempts);
    if (!m_pInterface->WriteReg16(0x3008, 1, kAttempts))
        return FRF_NOMEMORY;
    // This write comes last, when the conditions and 0x3008 are in place; Stop sets the register
    // back to 0.
    return m_pInterface->WriteReg16(0x3036, 1, kAttempts) ? FRF_SUCCESS : FRF_NOMEMORY;
}

// Having no interface counts as stopped. Otherwise all three writes are attempted, and the result
// tells whether the one to 0x3008 succeeded; callers use it to warn the user.
BOOL CMechanicalBodeChart::Stop()
{
    if (!m_pInterface)
        return TRUE;
    const BOOL ok = m_pInterface->WriteReg16(0x3008, 0, kAttempts);
    m_pInterface->WriteReg16(0x3036, 0, kAttempts);
    m_pInterface->WriteReg16(0x3000, 40, kAttempts);
    return ok;
}

BOOL CMechanicalBodeChart::StartHeartBeatThread()
{
    // One heartbeat at a time: StopHeartBeatThread must have cleared the pointer before a new one
    // can start.
    if (m_pHeartBeatThread)
        return FALSE;
    m_pHeartBeatThread = new kovalin::CThread;
    m_pHeartBeatThread->SetCustomData(this);
    m_pHeartBeatThread->SetExitTimeOut(2000);
    // The thread object is passed as the argument so that the loop can ask it whether to quit.
    return m_pHeartBeatThread->StartThread(
        [this](void* p) { return Thread_HeartBeat(static_cast<kovalin::CThread*>(p)); }, 0,
        m_pHeartBeatThread);
}

BOOL CMechanicalBodeChart::StopHeartBeatThread()
{
    if (!m_pHeartBeatThread)
        return FALSE;
    // The quit flag must be set before the delete, which waits for the loop to see it. A call
    // without a thread returns FALSE, so the several stop paths may overlap.
    m_pHeartBeatThread->SetQuit(TRUE);
    delete m_pHeartBeatThread; // joins
    m_pHeartBeatThread = nullptr;
    return TRUE;
}

BOOL CMechanicalBodeChart::StartMotionThread()
{
    if (m_pMotionThread)
        return FALSE;
    m_pMotionThread = new kovalin::CThread;
    m_pMotionThread->SetCustomData(this);
    m_pMotionThread->SetExitTimeOut(2000);
    return m_pMotionThread->StartThread(
        [this](void* p) { return Thread_Motion(static_cast<kovalin::CThread*>(p)); }, 0, m_pMotionThread);
}

// The worker checks the quit flag before each status poll and each transfer, so the join waits for
// the current step and not for the whole upload.
BOOL CMechanicalBodeChart::StopMotionThread()
{
    if (!m_pMotionThread)
        return FALSE;
    m_pMotionThread->SetQuit(TRUE);
    delete m_pMotionThread;
    m_pMotionThread = nullptr;
    return TRUE;
}

DWORD CMechanicalBodeChart::Thread_HeartBeat(kovalin::CThread* thread)
{
    while (!thread->IsQuit()) {
        m_pInterface->WriteReg16(0x3000, 50, kAttempts);
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

// For each repetition it triggers a measurement, waits for four blocks, uploads two banks from
// each and parses the frame into a result item. Every way out posts one result code except
// quitting, where the GUI thread that asked for it does the clean-up. Results are added from here
// while the GUI thread reads them only after the result message.
DWORD CMechanicalBodeChart::Thread_Motion(kovalin::CThread* thread)
{
    auto result = [this](int code) {
        platform::PostMessage(this, WM_FRF_RESULT, static_cast<WPARAM>(code), 0);
        return DWORD{0};
    };
    platform::PostMessage(this, WM_FRF_PROGRESS, 0, 0);
    platform::PostMessage(this, WM_FRF_STATUS, 0, 0);
    for (int r = 0; r < m_nRepeat; ++r) {
        if (!m_pInterface->WriteReg16(0x3042, 1, kAttempts))
            return result(FRF_NOMEMORY);
        if (const int begun = BeginRigAnaly(); begun != FRF_SUCCESS)
            return result(begun);
        // A bank that fails to upload must not be filled with an earlier test's bytes.
        std::fill(m_frame.begin(), m_frame.end(), BYTE{0});
        bool complete = true;
        for (int b = 0; b < kBlocks; ++b) {
            for (;;) {
                if (thread->IsQuit())
                    return 0;
                UINT status = 0;
                if (!m_pInterface->ReadReg16(0x3037, &status, 3))
                    return result(FRF_NOMEMORY);
                // Both low bits mean the block is ready, and this is tested before the error bit:
                // 0x3 and 0x7 leave the loop, 0x5 ends the test. With neither, the low two bits of
                // 0x303B are checked for a fault before the next poll.
                if ((status & 0x3) == 0x3)
                    break;
                if (status & 0x4)
                    return result(FRF_DRIVE_ERROR);
                UINT fault = 0;
                if (!m_pInterface->ReadReg16(0x303B, &fault, kAttempts) || (fault & 0x3))
                    return result(FRF_DRIVE_ERROR);
                std::this_thread::sleep_for(10ms);
            }
            platform::PostMessage(this, WM_FRF_STATUS, 5, 0);
            for (int k = 0; k < 2; ++k) {
                // Selects the bank that the following transfers read. Bank 0 lands in front of
                // bank 1 in the frame, the order in which getNewBodeGraph expects excitation and
                // response.
                m_pInterface->WriteReg16(0x3107, static_cast<UINT>(k), kAttempts);
                for (int m = 0; m < kTransfers; ++m) {
                    if (thread->IsQuit())
                        return 0;
                    // The step counts transfers within a repetition and reaches (2 * 3 + 1) * 64 +
                    // 63 = 511; the repetition number travels separately and OnMessage adds its
                    // share.
                    platform::PostMessage(this, WM_FRF_PROGRESS,
                                          static_cast<WPARAM>((2 * b + k) * kTransfers + m), r);
                    BYTE buf[kTransferBytes] = {};
                    if (!m_pInterface->ReadScopeBlock(static_cast<WORD>(m), buf)) {
                        // The break leaves this bank alone. The remaining banks and the closing
                        // register writes still run, and the frame is rejected afterwards.
                        complete = false;
                        break;
                    }
                    // The offset follows from block, bank and transfer: block 1, bank 0, transfer
                    // 2 goes to (128 + 2) * 128 = 16640.
                    std::memcpy(
                        &m_frame[static_cast<size_t>(((2 * b + k) * kTransfers + m) * kTransferBytes)], buf,
                        kTransferBytes);
                    std::this_thread::sleep_for(10ms);
                }
            }
            m_pInterface->WriteReg16(0x303E, 2, kAttempts);
            std::this_thread::sleep_for(100ms);
        }
        for (auto [reg, value] : {std::pair{0x3107u, 0u}, {0x3036u, 0u}, {0x3008u, 0u}, {0x3000u, 40u}})
            m_pInterface->WriteReg16(reg, value, kAttempts);
        // Checked after the register writes above, so an incomplete upload goes through them too.
        // The frame is then dropped, since a zeroed stretch would distort the spectrum.
        if (!complete)
            return result(FRF_INVALID_DATA);
        frf::NewCharToWord(m_frame.data(), frf::kFrameBytes, m_NewRetOPBuf.data(), !m_bOld);
        if (!m_bOld)
            SaveRecvOrigData();
        // A successful parse has already stored its item; a failure ends the whole test, including
        // repetitions still to come.
        if (const int parsed = m_bOld ? DoParseOld() : DoParse(); parsed != FRF_SUCCESS)
            return result(parsed);
        std::this_thread::sleep_for(200ms);
    }
    return result(FRF_SUCCESS);
}

void CMechanicalBodeChart::SaveRecvOrigData()
{
    SaveSpecPoints(CPlotmereApp::GetModulePath() + QStringLiteral("captured-Word.csv"), m_NewRetOPBuf.data(),
                   frf::kFrameSamples);
}

BOOL CMechanicalBodeChart::SaveSpecPoints(const QString& strFilePath, const double* dData, int iNum)
{
    // Written whole and then put in place, so no other writer's lines get mixed in. The analysis does
    // not depend on the file: a folder that cannot be written skips it.
    QSaveFile file(strFilePath);
    if (!file.open(QIODevice::WriteOnly))
        return TRUE;
    QByteArray text;
    text.reserve(iNum * 14);
    for (int i = 0; i < iNum; ++i) {
        platform::AppendFixed(text, dData[i], 6); // '.' whatever the locale
        text += " \r\n";
    }
    file.write(text);
    file.commit();
    return TRUE;
}

// --- Analysis -------------------------------------------------------------------------------------

int CMechanicalBodeChart::CalcIndexFromFrequce(int iTargetFrequence) const
{
    return frf::LineIndex(iTargetFrequence, m_nSampleRate);
}

int CMechanicalBodeChart::CalcJoinLen(int iJoinFrequeceWidth) const
{
    // The same conversion applied to a width: 50 Hz at a rate of 8192 Hz is 25 lines.
    return frf::LineIndex(iJoinFrequeceWidth, m_nSampleRate);
}

// Transforms one fragment of 8192 samples and keeps the lines from iFromIndex up to, but not
// including, iEndIndex. Gain and phase are moved to the front of their arrays, while freq keeps
// all its lines. The frequency of entry i is therefore freq[line0 + i], not freq[i].
int CMechanicalBodeChart::GetFrgmentDataByIndex(int iIndex, int iFromIndex, int iEndIndex, BodeData& data)
{
    std::vector<double> samples(m_NewRetOPBuf.begin() + 8192 * iIndex,
                                m_NewRetOPBuf.begin() + 8192 * (iIndex + 1));
    data.Reset();
    std::vector<double> gain(8192), phase(8192);
    if (Wenfold::getNewBodeGraph(samples.data(), 8192, m_nSampleRate, data.freq, gain.data(), phase.data(),
                                 &data.nLines) != 0)
        return FRF_FFT_REJECTED;
    // The second clamp uses the first result as its lower bound, so reversed limits give an empty
    // range and count 0.
    iFromIndex = std::clamp(iFromIndex, 0, 8192);
    iEndIndex = std::clamp(iEndIndex, iFromIndex, 8192);
    std::copy(gain.begin() + iFromIndex, gain.begin() + iEndIndex, data.gain);
    std::copy(phase.begin() + iFromIndex, phase.begin() + iEndIndex, data.phase);
    data.count = iEndIndex - iFromIndex;
    data.line0 = iFromIndex;
    return FRF_SUCCESS;
}

// The overlap takes the higher fragment's values unchanged; pLow is checked for null but its
// values do not enter the result. An empty range posts text 10006 and returns FALSE with pOut
// untouched.
BOOL CMechanicalBodeChart::SmoothJoint(const double* pLow, const double* pHigh, unsigned uiLow,
                                       unsigned uiHigh, double* pOut)
{
    if (!pLow || !pHigh || !pOut)
        return FALSE;
    if (uiHigh <= uiLow) {
        platform::PostMessage(this, WM_FRF_SHOW_TEXT, 10006, 1);
        return FALSE;
    }
    std::copy(pHigh, pHigh + (uiHigh - uiLow), pOut);
    return TRUE;
}

void CMechanicalBodeChart::DoSmoothCurve(double ratio, const double* freq, const double* phase,
                                         const double* gain, double* gainFlt, double* phaseFlt, int iLength)
{
    // In these cases the output arrays are left as they were, not filled with a copy. The callers
    // pass 4 and 1, which average nine and three points.
    if (ratio > 25 || ratio == 0)
        return;
    // Gain and phase change places between the two functions: phase comes first here, gain first
    // in smooth.
    Wenfold::smooth(freq, gain, phase, iLength, ratio, gainFlt, phaseFlt);
}

// Builds one curve from four fragments, each used for the band it covers. Neighbouring bands are
// joined over their overlap, the joined curve is smoothed, and the result is stored as one item
// for AverageResults. Runs on the worker thread.
int CMechanicalBodeChart::DoParse()
{
    Wenfold::setSampleWindow(1);
    // The bands overlap at 95..105, 975..1025 and 1975..2025 Hz. Those widths, 10, 50 and 50 Hz,
    // are the join lengths below, so both tables must change together.
    const int bandHz[4][2] = {{5, 105}, {95, 1025}, {975, 2025}, {1975, 3025}};
    std::vector<std::unique_ptr<BodeData>> frag;
    for (int k = 0; k < 4; ++k) {
        frag.push_back(std::make_unique<BodeData>());
        Wenfold::setSpeedAmplitude(m_nAmplitude);
        const int r = GetFrgmentDataByIndex(k, CalcIndexFromFrequce(bandHz[k][0]),
                                            CalcIndexFromFrequce(bandHz[k][1]), *frag.back());
        if (r != FRF_SUCCESS)
            return r;
    }
    const int joins[3] = {CalcJoinLen(10), CalcJoinLen(50), CalcJoinLen(50)};
    std::vector<double> g(frf::kCurvePoints), p(frf::kCurvePoints), f(frf::kCurvePoints);
    int n = 0;
    // Fragment k gives its entries from `start` (the overlap already taken from its head) up to
    // its count less the next overlap; the overlap itself carries the higher fragment's values.
    auto append = [&](const BodeData& d, int from, int to) {
        for (int i = std::max(0, from); i < to && n < frf::kCurvePoints; ++i, ++n) {
            g[n] = d.gain[i];
            p[n] = d.phase[i];
            f[n] = d.freq[d.line0 + i];
        }
    };
    // At a rate of 8192 Hz the second join is 25 lines: fragment 1 stops 25 entries before its
    // end, the first 25 entries of fragment 2 follow, and fragment 2 then continues at entry 25.
    // No frequency is entered twice.
    int start = 0;
    for (int k = 0; k < 4; ++k) {
        const BodeData& d = *frag[k];
        const int end = k < 3 ? d.count - joins[k] : d.count;
        append(d, start, end);
        if (k < 3) {
            const BodeData& next = *frag[k + 1];
            // The join can be no longer than the next fragment, or the copy would read past its
            // entries.
            const int len = std::min(joins[k], next.count);
            std::vector<double> jg(std::max(len, 0)), jp(std::max(len, 0));
            if (len > 0 && SmoothJoint(d.gain + std::max(end, 0), next.gain, 0, len, jg.data()) &&
                SmoothJoint(d.phase + std::max(end, 0), next.phase, 0, len, jp.data())) {
                for (int i = 0; i < len && n < frf::kCurvePoints; ++i, ++n) {
                    g[n] = jg[i];
                    p[n] = jp[i];
                    f[n] = next.freq[next.line0 + i];
                }
            } else if (len <= 0) {
                double none = 0.0;
                SmoothJoint(d.gain, next.gain, 0, 0, &none); // tells the user of the empty overlap
            }
            start = std::max(len, 0);
        }
    }
    std::copy(f.begin(), f.end(), m_Freq.begin());
    m_nPoints = n;
    auto item = std::make_unique<FltResultItem>();
    // Smoothing comes after joining, so the average also runs across the seams.
    DoSmoothCurve(4, m_Freq.data(), p.data(), g.data(), item->gain.data(), item->phase.data(), n);
    std::copy(f.begin(), f.end(), item->freq.begin());
    item->count = n;
    // Ownership passes to the list when it accepts the item; if it refuses, the unique_ptr deletes
    // it.
    if (AddFltResultItem(item.get()))
        item.release();
    return FRF_SUCCESS;
}

BOOL CMechanicalBodeChart::AddFltResultItem(FltResultItem* pItem)
{
    // The pointer itself is the key, so the same item cannot be entered twice. FALSE leaves
    // ownership with the caller.
    if (!pItem || m_FltResults.Find(pItem))
        return FALSE;
    return m_FltResults.Add(pItem, pItem, TRUE);
}

void CMechanicalBodeChart::RemoveAllFltResultItem()
{
    m_FltResults.RemoveAll(TRUE);
}

// Takes the mean of the repetitions point by point, on the dB and degree values themselves: 0 dB
// and -20 dB give -10 dB. The number of points comes from the first item. With no items the curve
// is zeroed and nothing is drawn.
void CMechanicalBodeChart::AverageResults()
{
    std::fill(m_Gain.begin(), m_Gain.end(), 0.0);
    std::fill(m_Phase.begin(), m_Phase.end(), 0.0);
    if (m_FltResults.GetCount() == 0 || !m_FltResults.GetAt(0))
        return;
    const int n = m_FltResults.GetAt(0)->count;
    const int items = m_FltResults.GetCount();
    for (int i = 0; i < n; ++i) {
        double g = 0.0, p = 0.0;
        for (int k = 0; k < items; ++k) {
            g += m_FltResults.GetAt(k)->gain[i];
            p += m_FltResults.GetAt(k)->phase[i];
        }
        m_Gain[i] = g / items;
        m_Phase[i] = p / items;
    }
    m_nPoints = n;
    ShowAnalyseWave();
}

// Draws the curve members, whether they come from a test or from a file. The selected mode decides
// the view, so a caller that changes the mode must do so first.
void CMechanicalBodeChart::ShowAnalyseWave()
{
    if (m_bOld) {
        ShowAnalyseWaveOld();
        return;
    }
    m_Chart->Clear();
    const int n = std::clamp(m_nPoints, 0, frf::kCurvePoints);
    if (m_cbMode->currentIndex() == 0) {
        std::vector<double> og(frf::kCurvePoints, 0.0), op(frf::kCurvePoints, 0.0);
        // The measurement in this mode is the closed loop; the open-loop curve for the same
        // frequencies is calculated from it, not measured.
        frf::CloseLoopToOpenLoop(m_Freq.data(), m_Gain.data(), m_Phase.data(), og.data(), op.data(), n);
        for (int i = 0; i < n; ++i)
            m_Chart->AddOpenPhaseData(static_cast<float>(m_Freq[i]), static_cast<float>(m_Phase[i]),
                                      static_cast<float>(m_Gain[i]), static_cast<float>(op[i]),
                                      static_cast<float>(og[i]));
        m_Chart->ShowOpenCloseView();
        return;
    }
    for (int i = 0; i < n; ++i) {
        m_Chart->AddGainData(static_cast<float>(m_Freq[i]), static_cast<float>(m_Gain[i]));
        m_Chart->AddPhaseData(static_cast<float>(m_Freq[i]), static_cast<float>(m_Phase[i]));
    }
    m_Chart->ShowMechanicalView();
    // Zero means that no resonance was found, and the field keeps its value. A found one is capped
    // at 5000, the highest value WriteNotchFrequencies accepts, and tinted; the drive does not get
    // it until the user presses the download button.
    if (const int f3 = m_Chart->GetFirstResonateFrequnce()) {
        m_nFreq3 = std::min(f3, 5000);
        m_edFreq3->SetBkColor(0, kOfferedBk);
    }
    if (const int f4 = m_Chart->GetSecondResonateFrequnce()) {
        m_nFreq4 = std::min(f4, 5000);
        m_edFreq4->SetBkColor(0, kOfferedBk);
    }
    UpdateData(false);
}

// Ends a test on the GUI thread after the worker's result code. The heartbeat stops first so that
// it cannot overwrite what Stop writes later. The finished motion thread object stays until the
// next start or until the dialog closes.
void CMechanicalBodeChart::OnShowNCLWaveform(int result)
{
    StopHeartBeatThread();
    switch (result) {
    case FRF_SUCCESS:
        AverageResults();
        break;
    case FRF_NOMEMORY:
        ShowText(10016);
        break;
    case FRF_INVALID_DATA:
        ShowText(10014);
        break;
    case FRF_FFT_REJECTED:
        ShowText(10015);
        break;
    case FRF_DRIVE_ERROR:
        ShowText(10005);
        break;
    default:
        break;
    }
    if (m_nRunKind == 1)
        m_btnStart->setText(Text(10000));
    else if (m_nRunKind == 2)
        m_btnStartDetail->setText(Text(10001));
    m_nRunKind = 0;
    // Must follow AverageResults, which reads these items.
    RemoveAllFltResultItem();
    m_Progress->setValue(0);
    const BOOL stopped = Stop();
    EnableSettingControls(TRUE);
    SetButtonsForRun(false);
    m_bRunning = 0;
    // 10016 already told the user after a failed access.
    if (!stopped && result != FRF_NOMEMORY)
        ShowText(10016);
}

LRESULT CMechanicalBodeChart::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_FRF_PROGRESS:
        // Repetition 1, step 10 gives 512 + 10 = 522, on the range that DoStart set to the number
        // of repetitions times 512.
        m_Progress->setValue(static_cast<int>(lParam) * kBlocksPerRepeat + static_cast<int>(wParam));
        return 0;
    case WM_FRF_RESULT:
        OnShowNCLWaveform(static_cast<int>(wParam));
        return 0;
    case WM_FRF_SHOW_TEXT:
        // A non-zero lParam selects the caption "Error"; SmoothJoint and CrossFadeJoint send 1.
        ShowText(static_cast<unsigned>(wParam), lParam ? QStringLiteral("Error") : QString());
        return 0;
    default:
        return 0;
    }
}

// Reached from closeEvent, reject and the destructor; the flag lets the first call do the work.
// The threads are joined before the results are removed, because the worker adds to that list.
// Clearing m_bWindowAlive makes CChartWrapper::Create build a new dialog.
void CMechanicalBodeChart::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    m_bWindowAlive = false;
    StopHeartBeatThread();
    StopMotionThread();
    // A dialog that was never initialised has started nothing, so the drive is left alone.
    if (m_bInitDone)
        Stop();
    RemoveAllFltResultItem();
    RemoveAllHistory();
}

void CMechanicalBodeChart::closeEvent(QCloseEvent* event)
{
    OnDestroy();
    QDialog::closeEvent(event);
}

void CMechanicalBodeChart::reject()
{
    // Esc ends a QDialog through reject, so the teardown must be reachable from here as well.
    OnDestroy();
    QDialog::reject();
}

// --- PlotmereOld's analysis ------------------------------------------------------------------------

void CMechanicalBodeChart::CalcJointRange(int iJoinFrqce, int iOffset, unsigned& uiLow,
                                          unsigned& uiHigh) const
{
    // Negative lines are raised to 0 before the cast; otherwise they would become huge unsigned
    // indexes. For 2000 and 25 the range is that of 1975 to 2025 Hz.
    uiLow = static_cast<unsigned>(std::max(frf::LineIndex(iJoinFrqce - iOffset, m_nSampleRate), 0));
    uiHigh = static_cast<unsigned>(std::max(frf::LineIndex(iJoinFrqce + iOffset, m_nSampleRate), 0));
}

int CMechanicalBodeChart::CalcDistortionHZ() const
{
    const double cap = m_bPatternDone ? 4000.0 : 8000.0;
    return frf::LineIndex(std::min(m_nSampleRate / 2.0, cap), m_nSampleRate);
}

// Blends linearly from the lower to the higher fragment. For four lines the higher one has weights
// 0, 0.25, 0.5 and 0.75, and reaches full weight at uiHigh, where the plain copy continues. Both
// pointers must already be moved to uiLow, as the limits serve only for the length.
BOOL CMechanicalBodeChart::CrossFadeJoint(const double* pLow, const double* pHigh, unsigned uiLow,
                                          unsigned uiHigh, double* pOut)
{
    if (!pLow || !pHigh || !pOut)
        return FALSE;
    if (uiHigh <= uiLow) {
        platform::PostMessage(this, WM_FRF_SHOW_TEXT, 10006, 1);
        return FALSE;
    }
    const unsigned n = uiHigh - uiLow;
    for (unsigned i = 0; i < n; ++i)
        pOut[i] = pLow[i] + (pHigh[i] - pLow[i]) * i / n;
    return TRUE;
}

int CMechanicalBodeChart::DoParseOld()
{
    Wenfold::setSampleWindow(1);
    std::vector<std::unique_ptr<BodeData>> frag;
    for (int k = 0; k < 4; ++k) {
        frag.push_back(std::make_unique<BodeData>());
        Wenfold::setSpeedAmplitude(m_nAmplitude);
        // The library's own count: every line from 0.
        if (GetFrgmentDataByIndex(k, 0, 8192, *frag.back()) != FRF_SUCCESS)
            return FRF_FFT_REJECTED;
        frag.back()->count = std::min(frag.back()->nLines, 8192);
    }
    const unsigned a = static_cast<unsigned>(frf::LineIndex(55, m_nSampleRate));
    const unsigned b = static_cast<unsigned>(frf::LineIndex(105, m_nSampleRate));
    const unsigned c = static_cast<unsigned>(frf::LineIndex(975, m_nSampleRate));
    const unsigned d = static_cast<unsigned>(frf::LineIndex(1025, m_nSampleRate));
    unsigned e = 0, f = 0;
    CalcJointRange(2000, 25, e, f);
    const unsigned end = static_cast<unsigned>(frag[3]->count);
    // The last fade reads up to line f, so a larger value would run past the fragment's arrays.
    if (f > 8192)
        return FRF_INVALID_DATA;
    std::vector<double> g(frf::kCurvePoints, 0.0), p(frf::kCurvePoints, 0.0);
    auto copy = [&](const BodeData& src, unsigned from, unsigned to) {
        for (unsigned i = from; i < to; ++i) {
            g[i] = src.gain[i];
            p[i] = src.phase[i];
        }
    };
    auto fade = [&](const BodeData& lo, const BodeData& hi, unsigned from, unsigned to) {
        // At least one element keeps data() from being null, so an empty range reaches
        // CrossFadeJoint's own check and its message.
        std::vector<double> bg(std::max(to - from, 1u), 0.0), bp(std::max(to - from, 1u), 0.0);
        if (CrossFadeJoint(lo.gain + from, hi.gain + from, from, to, bg.data()) &&
            CrossFadeJoint(lo.phase + from, hi.phase + from, from, to, bp.data()))
            for (unsigned i = from; i < to; ++i) {
                g[i] = bg[i - from];
                p[i] = bp[i - from];
            }
    };
    copy(*frag[0], 0, a);
    fade(*frag[0], *frag[1], a, b);
    copy(*frag[1], b, c);
    fade(*frag[1], *frag[2], c, d);
    copy(*frag[2], d, e);
    fade(*frag[2], *frag[3], e, f);
    copy(*frag[3], f, end);
    std::copy(frag[0]->freq, frag[0]->freq + frag[0]->count, m_Freq.begin());
    // Lines beyond the frequency cap are cut before smoothing, so they do not enter the average of
    // the last points kept.
    const int useful = std::min(CalcDistortionHZ(), frag[0]->count);
    auto item = std::make_unique<FltResultItem>();
    DoSmoothCurve(1, m_Freq.data(), p.data(), g.data(), item->gain.data(), item->phase.data(), useful);
    std::copy(m_Freq.begin(), m_Freq.begin() + useful, item->freq.begin());
    item->count = useful;
    if (AddFltResultItem(item.get()))
        item.release();
    return FRF_SUCCESS;
}

void CMechanicalBodeChart::ShowAnalyseWaveOld()
{
    m_Chart->Clear();
    const int n = std::clamp(m_nPoints, 0, frf::kCurvePoints);
    const int sel = m_cbMode->currentIndex();
    // In the stability-margin view the low end's wrapped phase would cross the margin lines.
    auto skipped = [&](int i) { return sel == 1 && m_Phase[i] < -180.0 && m_Freq[i] < 20.0; };
    // Both loops use the same test, so gain and phase keep the same set of frequencies.
    for (int i = 0; i < n; ++i)
        if (!skipped(i))
            m_Chart->AddPhaseData(static_cast<float>(m_Freq[i]), static_cast<float>(m_Phase[i]));
    for (int i = 0; i < n; ++i)
        if (!skipped(i))
            m_Chart->AddGainData(static_cast<float>(m_Freq[i]), static_cast<float>(m_Gain[i]));
    // The additions depend on the analysis: area and bandwidth for the closed loop, limit lines
    // and margins for the open loop, resonances for the mechanical view. With no mode selected the
    // plain curve is drawn.
    if (sel == 0) {
        m_Chart->ShowCloseLoopArea(true);
        m_Chart->ShowBandwidth();
    } else if (sel == 1) {
        m_Chart->Show6DbLine(true);
        m_Chart->ShowAngle30Line(true);
        m_Chart->ShowMargin();
    } else if (sel == 2) {
        m_Chart->ShowGainMaxLimitLabel();
        if (const int f3 = m_Chart->GetFirstResonateFrequnce()) {
            m_nFreq3 = std::min(f3, 5000);
            m_edFreq3->SetBkColor(0, kOfferedBk);
        }
        if (const int f4 = m_Chart->GetSecondResonateFrequnce()) {
            m_nFreq4 = std::min(f4, 5000);
            m_edFreq4->SetBkColor(0, kOfferedBk);
        }
        UpdateData(false);
    }
    // Comes last, as the older chart draws its collected points and additions here.
    m_Chart->InvalidatePlot();
}

// --- Result files and comparison history ----------------------------------------------------------

void CMechanicalBodeChart::OnBntSaveScopeData()
{
    QString path = platform::GetSaveFileName(this, QString(), QString::fromLatin1(kFrfFilter));
    if (path.isEmpty())
        return;
    // The suffix is added before the existence check, so the question about overwriting concerns
    // the file that will really be written.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".frf");
    if (QFileInfo::exists(path) && platform::MessageBox(this, Text(10008), QString(), MB_YESNO) == IDNO)
        return;
    const int n = std::clamp(m_nPoints, 0, frf::kCurvePoints);
    if (!frf::WriteDataToFile(path, m_nSampleRate, m_nAmplitude, m_cbMode->currentIndex(), m_Freq.data(),
                              m_Phase.data(), m_Gain.data(), n))
        ShowText(10007);
}

void CMechanicalBodeChart::OnBntScopeLoad()
{
    const QString path = platform::GetOpenFileName(this, QString(), QString::fromLatin1(kFrfFilter));
    if (path.isEmpty())
        return;
    LoadFileToData(path);
}

BOOL CMechanicalBodeChart::LoadFileToData(const QString& strPathName)
{
    // Read into copies first: a refused file leaves the curve on show as it was.
    std::vector<double> f(frf::kCurvePoints, 0.0), p(frf::kCurvePoints, 0.0), g(frf::kCurvePoints, 0.0);
    int rate = 0, amplitude = 0, mode = 0, n = 0;
    switch (frf::ReadScopeDataFile(strPathName, &rate, &amplitude, &mode, &n, f.data(), p.data(), g.data(),
                                   frf::kCurvePoints)) {
    case frf::FrfReadResult::Ok:
        break;
    case frf::FrfReadResult::NoPath:
        return FALSE;
    case frf::FrfReadResult::CannotOpen:
    case frf::FrfReadResult::BadHeader:
    case frf::FrfReadResult::TooManyPoints: // more points than the curve arrays hold
        ShowText(10007);
        return FALSE;
    }
    // Reached for a file that was read completely. The new vectors have the full kCurvePoints
    // length, as other code indexes them up to that size.
    m_Freq = std::move(f);
    m_Phase = std::move(p);
    m_Gain = std::move(g);
    m_nSampleRate = rate;
    m_nAmplitude = amplitude;
    m_nPoints = n;
    {
        const QSignalBlocker block(m_cbMode);
        // A mode number the combo box does not have clears the selection. Plotmere then shows the
        // mechanical view, which is its choice for any index but 0.
        m_cbMode->setCurrentIndex(mode >= 0 && mode < m_cbMode->count() ? mode : -1);
    }
    if (!m_bOld)
        OnCbnSelchangeComboMode();
    // The mode must be set by now, because the view is chosen from the combo box.
    ShowAnalyseWave();
    UpdateData(false);
    return TRUE;
}

void CMechanicalBodeChart::OnBntScopeAddToCompare()
{
    // The limit matches the colour table and is checked before anything is created.
    if (m_History.GetCount() >= kMaxHistory) {
        ShowText(10011);
        return;
    }
    const QDateTime now = m_now();
    const QString name = now.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    // Two adds within one millisecond: the name is taken, nothing is added.
    if (m_History.Find(name))
        return;
    auto item = std::make_unique<AnalyseDataHistoryItem>();
    item->name = name;
    // These are copies, so a later test or file does not change a stored curve.
    item->freq = m_Freq;
    item->gain = m_Gain;
    item->phase = m_Phase;
    item->count = std::clamp(m_nPoints, 0, frf::kCurvePoints);

    auto* entry = new QListWidgetItem(name);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    {
        const QSignalBlocker block(m_lbHistory);
        entry->setCheckState(Qt::Unchecked);
        m_lbHistory->addItem(entry); // sorted: timestamps sort in time order
    }
    // The list is sorted, so the row is known only after the insertion. Row 0 takes 0x0000FF,
    // which is red, because a COLORREF keeps red in its low byte.
    int pos = m_lbHistory->row(entry);
    if (pos >= kMaxHistory)
        pos -= kMaxHistory;
    item->color = kHistoryColors[std::clamp(pos, 0, kMaxHistory - 1)];
    const QColor color = frf::ColorFromColorref(item->color);
    QPixmap bar(6, 14);
    bar.fill(color);
    {
        // On an entry already in the list, setIcon and setData emit itemChanged. Blocking it keeps
        // OnCheckchangeList for the user's own ticks.
        const QSignalBlocker block(m_lbHistory);
        entry->setIcon(QIcon(bar));
        entry->setData(Qt::UserRole, name);
    }

    const int n = item->count;
    // At least one element gives CloseLoopToOpenLoop a valid pointer even when the curve is empty.
    std::vector<double> og(std::max(n, 1)), op(std::max(n, 1));
    frf::CloseLoopToOpenLoop(item->freq.data(), item->gain.data(), item->phase.data(), og.data(), op.data(),
                             n);
    const auto r = static_cast<unsigned char>(color.red()), gr = static_cast<unsigned char>(color.green()),
               b = static_cast<unsigned char>(color.blue());
    // The same name is the key in the chart, the history and the list entry. The mechanical mode
    // creates a line from gain and phase alone; the closed-loop mode also passes the open-loop
    // values that its Nichols line needs.
    if (m_bOld) {
        m_Chart->CreateGainLine(name, r, gr, b, item->gain.data(), item->phase.data(), item->freq.data(), n);
        m_Chart->ShowCompareline(name, false);
    } else if (m_cbMode->currentIndex() == 1)
        m_Chart->CreateCompareLine(name, r, gr, b, item->gain.data(), item->phase.data(), item->freq.data(),
                                   n);
    else
        m_Chart->CreateCompareLine(name, r, gr, b, item->gain.data(), item->phase.data(), item->freq.data(),
                                   og.data(), op.data(), n);
    if (AddHistoryItem(item.get()))
        item.release();
}

BOOL CMechanicalBodeChart::AddHistoryItem(AnalyseDataHistoryItem* pItem)
{
    // FALSE leaves the item with the caller, whose unique_ptr then deletes it.
    if (!pItem || m_History.Find(pItem->name))
        return FALSE;
    return m_History.Add(pItem->name, pItem, TRUE);
}

void CMechanicalBodeChart::OnCheckchangeList(QListWidgetItem* entry)
{
    if (!entry)
        return;
    // The name is taken from the entry's user data, and an entry without a stored curve is
    // ignored.
    AnalyseDataHistoryItem* item = m_History.Find(entry->data(Qt::UserRole).toString());
    if (!item)
        return;
    const bool show = entry->checkState() == Qt::Checked;
    if (m_cbMode->currentIndex() == 0 && !m_bOld)
        m_Chart->ShowNicholsCompareLine(item->name, show);
    else
        m_Chart->ShowCompareline(item->name, show);
}

void CMechanicalBodeChart::OnBntClearScopeCompare()
{
    // The chart lines go first, because their names are read from the history items that
    // RemoveAllHistory then clears.
    for (int i = 0; i < m_History.GetCount(); ++i) {
        m_Chart->RemoveCompareline(m_History.GetAt(i)->name);
        if (!m_bOld)
            m_Chart->RemoveNicholsLine(m_History.GetAt(i)->name);
    }
    RemoveAllHistory();
}

void CMechanicalBodeChart::RemoveAllHistory()
{
    m_History.RemoveAll(TRUE);
    if (m_lbHistory) {
        // Clearing the list must not run the tick handler, since the items it would look up have
        // been removed.
        const QSignalBlocker block(m_lbHistory);
        m_lbHistory->clear();
    }
}

} // namespace plotmere
