#pragma once
// The frequency-response dialog of Plotmere: test conditions, the test sequence on two workers,
// the analysis of the uploaded response and its drawing, and the suppression-frequency download.
#include "frf/FrfMath.h"
#include "frf/OvraEdit.h"
#include "frf/UserControl1.h"
#include "link/kovalin/InterfaceModbusRtu.h"
#include "link/kovalin/Thread.h"
#include "platform/TemplateList.h"
#include "platform/WindowMessage.h"

#include <QDateTime>
#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

namespace plotmere {

constexpr UINT WM_FRF_PROGRESS = 3181;
constexpr UINT WM_FRF_RESULT = 3184;
constexpr UINT WM_FRF_STATUS = 3185;
// A worker asks the dialog to show string `wParam` (the workers never show messages themselves).
constexpr UINT WM_FRF_SHOW_TEXT = platform::WM_USER + 2790;

enum FRF_RESAULT
{
    FRF_NOMEMORY = 0, // also: a drive access failed
    FRF_SUCCESS = 1,
    FRF_INVALID_DATA = 2,
    FRF_FFT_REJECTED = 3,
    FRF_DRIVE_ERROR = 4
};

struct BodeData
{
    double freq[8192];
    double gain[8192];
    double phase[8192];
    int count;  // valid entries of gain and phase
    int nLines; // lines the FFT library reported
    int line0;  // line of entry 0 (the band's first line)
    void Reset();
};

struct FltResultItem
{
    std::vector<double> freq = std::vector<double>(frf::kCurvePoints);
    std::vector<double> gain = std::vector<double>(frf::kCurvePoints);
    std::vector<double> phase = std::vector<double>(frf::kCurvePoints);
    int count = 0;
};

// One comparison curve: copies of the curve on show when it was added.
struct AnalyseDataHistoryItem
{
    frf::COLORREF color = 0;
    QString name; // local time of adding, 17 digits: the key in the history and in the chart
    std::vector<double> freq = std::vector<double>(frf::kCurvePoints);
    std::vector<double> gain = std::vector<double>(frf::kCurvePoints);
    std::vector<double> phase = std::vector<double>(frf::kCurvePoints);
    int count = 0;
};

class CMechanicalBodeChart : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    enum
    {
        IDD = 1000,
        IDC_CHART = 4000,
        IDC_BNT_LOAD = 4003,
        IDC_BNT_SAVE = 4004,
        IDC_BNT_CLEAR = 4005,
        IDC_BNT_START = 4006,
        IDC_COMBO_MODE = 4007,
        IDC_CHECK_GRAVITY = 4008,
        IDC_EDIT_AMPLITUDE = 4009,
        IDC_EDIT_SPEED = 4010,
        IDC_PROGRESS = 4011,
        IDC_CHECK_MARKER = 4012,
        IDC_BNT_START_DETAIL = 4013,
        IDC_BNT_WRITE3 = 4015,
        IDC_EDIT_FREQ3 = 4016,
        IDC_EDIT_FREQ4 = 4017,
        IDC_STATIC_SPEED_RANGE = 4018,
        IDC_LIST_HISTORY = 4019,
        IDC_BNT_ADD_COMPARE = 4020,
        IDC_BNT_CLEAR_COMPARE = 4021,
        IDC_BNT_WRITE4 = 4022,
        IDC_GROUP_TEST = 4029,
        IDC_STATIC_AMP_HINT = 4030,
        IDC_STATIC_SPEED_HINT = 4031,
        IDC_GROUP_AMPLITUDE = 4032,
        IDC_GROUP_SPEED = 4033,
        IDC_STATIC_AMP_RANGE = 4034
    };

    // old: the dialog of PlotmereOld (older drives): three analysis modes, cross-faded joins, the
    // chart's old mode, both frequencies on one button.
    explicit CMechanicalBodeChart(QWidget* parent = nullptr, bool old = false);
    bool IsOld() const { return m_bOld; }
    ~CMechanicalBodeChart() override;

    void SetModbusRtu(kovalin::CInterfaceModbusRtu* pInterface) { m_pInterface = pInterface; }
    // Builds the controls and runs the initialisation (reads the suppression frequencies).
    BOOL OnInitDialog();
    // Whether the window is still open (closing it destroys the window's work, not the object).
    bool IsWindowAlive() const { return m_bWindowAlive; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Members <-> controls; false (after the message) when an edit holds no whole number.
    bool UpdateData(bool save);
    void EnableSettingControls(BOOL bEnable);
    void OnCbnSelchangeComboMode();
    void OnBntStartTest();
    void OnBntStartTestDetail();
    void OnBnClickedWrite();
    void OnBnClickedWrite2();

    // Test sequence.
    BOOL DoStart();
    BOOL CheckServoStatus();
    BOOL CheckH2F28();
    // FRF_SUCCESS, FRF_NOMEMORY (a drive access failed) or FRF_INVALID_DATA (unusable sampling rate).
    int BeginRigAnaly();
    BOOL SingleSampleInitPara();
    BOOL DownTestPatternCondition();
    BOOL DownJiLiCond();
    BOOL DownSpeedCond();
    // Takes the drive out of the test; the result of the 0x3008 = 0 write.
    BOOL Stop();
    BOOL StartHeartBeatThread();
    BOOL StopHeartBeatThread();
    BOOL StartMotionThread();
    BOOL StopMotionThread();
    DWORD Thread_HeartBeat(kovalin::CThread* thread);
    DWORD Thread_Motion(kovalin::CThread* thread);
    void SaveRecvOrigData();
    static BOOL SaveSpecPoints(const QString& strFilePath, const double* dData, int iNum);

    // Analysis.
    int DoParse();
    int DoParseOld();
    void ShowAnalyseWaveOld();
    int GetFrgmentDataByIndex(int iIndex, int iFromIndex, int iEndIndex, BodeData& data);
    BOOL SmoothJoint(const double* pLow, const double* pHigh, unsigned uiLow, unsigned uiHigh, double* pOut);
    void DoSmoothCurve(double ratio, const double* freq, const double* phase, const double* gain,
                       double* gainFlt, double* phaseFlt, int iLength);
    int CalcIndexFromFrequce(int iTargetFrequence) const;
    int CalcJoinLen(int iJoinFrequeceWidth) const;
    // PlotmereOld: the line indices of join - offset and join + offset Hz.
    void CalcJointRange(int iJoinFrqce, int iOffset, unsigned& uiLow, unsigned& uiHigh) const;
    // PlotmereOld: the number of useful lines (up to half the rate, at most 4000 Hz once the test
    // pattern was written, else 8000 Hz).
    int CalcDistortionHZ() const;
    // PlotmereOld's cross-fade: out[i] = low[i] + (high[i] - low[i]) * i / n over n = uiHigh - uiLow.
    BOOL CrossFadeJoint(const double* pLow, const double* pHigh, unsigned uiLow, unsigned uiHigh,
                        double* pOut);
    BOOL AddFltResultItem(FltResultItem* pItem);
    void RemoveAllFltResultItem();
    void AverageResults();
    void ShowAnalyseWave();
    void OnShowNCLWaveform(int result);

    // Result files and comparison history.
    void OnBntSaveScopeData();
    void OnBntScopeLoad();
    BOOL LoadFileToData(const QString& strPathName);
    void OnBntScopeAddToCompare();
    BOOL AddHistoryItem(AnalyseDataHistoryItem* pItem);
    void OnCheckchangeList(QListWidgetItem* item);
    void OnBntClearScopeCompare();
    void RemoveAllHistory();
    // The clock that names comparison entries (tests replace it).
    std::function<QDateTime()> m_now;
    CTemplateList<QString, AnalyseDataHistoryItem*> m_History;

    // State the tests and the other parts look at.
    frf::UserControl1* Chart() const { return m_Chart; }
    std::vector<double>& SampleBuffer() { return m_NewRetOPBuf; }
    std::vector<BYTE>& Frame() { return m_frame; }
    std::vector<double> m_Freq, m_Gain, m_Phase;
    int m_bRunning = 0;
    int m_nAmplitude = 30;
    int m_nSpeed = 10;
    std::atomic<int> m_nSampleRate{0};
    std::atomic<int> m_bPatternDone{0};
    int m_nPoints = 0;
    int m_nFreq3 = 5000;
    int m_nFreq4 = 5000;
    int m_nRepeat = 4;
    int m_nRunKind = 0;
    CTemplateList<FltResultItem*, FltResultItem*> m_FltResults;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void OnDestroy();
    void ShowText(unsigned id, const QString& caption = QString());
    QString Text(unsigned id) const;
    void OnBnClickedWriteBoth();
    void WriteNotchFrequencies(bool third, bool fourth);
    void SetButtonsForRun(bool running);

    kovalin::CThread* m_pMotionThread = nullptr;
    kovalin::CThread* m_pHeartBeatThread = nullptr;
    kovalin::CInterfaceModbusRtu* m_pInterface = nullptr;
    frf::UserControl1* m_Chart = nullptr;

    QComboBox* m_cbMode = nullptr;
    QLineEdit* m_edAmplitude = nullptr;
    QLineEdit* m_edSpeed = nullptr;
    QProgressBar* m_Progress = nullptr;
    frf::COvraEdit* m_edFreq3 = nullptr;
    frf::COvraEdit* m_edFreq4 = nullptr;
    QListWidget* m_lbHistory = nullptr;
    QCheckBox* m_chkGravity = nullptr;
    QCheckBox* m_chkMarker = nullptr;
    QPushButton* m_btnStart = nullptr;
    QPushButton* m_btnStartDetail = nullptr;
    QLabel* m_stAmpRange = nullptr;
    QLabel* m_stSpeedRange = nullptr;
    QLabel* m_stSpeedHint = nullptr;
    QGroupBox* m_grpAmplitude = nullptr;
    QGroupBox* m_grpSpeed = nullptr;
    QGroupBox* m_grpTest = nullptr;

    // Read by the motion worker: published before it starts, fixed while it runs.
    std::atomic<bool> m_bGravityTest{false};
    std::atomic<int> m_nModeSel{1};
    std::vector<BYTE> m_frame = std::vector<BYTE>(frf::kFrameBytes);
    std::vector<double> m_NewRetOPBuf = std::vector<double>(frf::kFrameSamples);
    bool m_bOld = false;
    bool m_bWindowAlive = false;
    bool m_bInitDone = false;
    bool m_bDestroyed = false;
};

} // namespace plotmere
