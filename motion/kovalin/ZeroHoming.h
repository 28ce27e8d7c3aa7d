#pragma once
// Homing without its window: the table of homing methods, the four cascading description combos
// and the mode combo, the homing parameters with their checks, reads and writes, the servo enable
// from the PC, the start and stop of a run and the monitor that waits for the drive's end report.
// The window mirrors the combos, texts and enabled controls this object keeps.
#include "motion/kovalin/MotionKit.h"
#include "platform/kovalin/LangText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kovalin {

// One homing method: its four descriptions, its number and its picture.
struct ZeroModeItem
{
    QString strOrigin;
    QString strDirection;
    QString strReversal;
    QString strSignal;
    int nMode = 0;
    UINT nPicture = 0;
};

// The 34 methods in the order the combos list them, in the language given; without `nearestZ`
// the 33 of an edition that has no "nearest z signal" homing (-5).
std::vector<std::unique_ptr<ZeroModeItem>> BuildModeTable(LANGID language, bool nearestZ = true);

// What a combo box holds: texts with item data and the selection (-1: none).
struct ZeroCombo
{
    QStringList texts;
    QList<int> data;
    int sel = -1;

    void Clear();
    void Add(const QString& text, int itemData = 0);
    // Ignoring case, as the combo's exact search does; -1 when missing.
    int Find(const QString& text) const;
    bool Select(const QString& text); // false (and no change) when the text is not listed
    QString Selected() const { return sel >= 0 && sel < texts.size() ? texts[sel] : QString(); }
};

// The homing parameters against their ranges, with the fixed Chinese texts of the pages that have
// no English version: FALSE after the message of the first one out of range. `timeRaw`: the search
// time's register value.
struct HomingValues
{
    int accDec = 0, highSpeed = 0, lowSpeed = 0;
    std::int64_t offset = 0;
    double searchTime = 0;
};
BOOL CheckHomingRanges(QWidget* owner, const HomingValues& v, std::int64_t offsetMin, std::int64_t offsetMax,
                       std::int64_t timeRaw);

constexpr UINT WM_HOMING_RESULT = 1025; // wParam 0 finished, 1 servo fault, 2 failed, 3 link down

class CZeroHoming
{
public:
    enum Ctrl
    {
        IDC_ORIGIN = 6350,
        IDC_DIRECTION = 6351,
        IDC_REVERSAL = 6352,
        IDC_SIGNAL = 6353,
        IDC_MODE = 6357,
        IDC_OFFSET_TYPE = 6574,
        IDC_ACC = 6771,
        IDC_HIGH = 6772,
        IDC_LOW = 6773,
        IDC_OFFSET = 6727,
        IDC_SEARCH = 6774,
        IDC_ENABLE = 6704,
        IDC_START = 6705,
        IDC_WRITE = 6623,
    };

    explicit CZeroHoming(MotionEnv env);
    virtual ~CZeroHoming();

    void OnInitDialog(LANGID language);
    // The same over another method table (the gantry's).
    void OnInitDialog(std::vector<std::unique_ptr<ZeroModeItem>> table);

    void BuildModeTable(LANGID language);
    void FillOriginCombo();
    void FillDirectionCombo();
    void FillReversalCombo();
    void FillSignalCombo();
    void FillModeCombo();
    void FillOffsetTypeCombo();
    // The mode of the four selected texts (and makes it current), or -1.
    int FindSelectedMode();
    // The mode combo's selection chosen: its method's texts selected, made current.
    void OnModeChanged();
    // User selections of the text combos (refill what follows, then FindSelectedMode).
    void OnOriginChanged(int sel);
    void OnDirectionChanged(int sel);
    void OnReversalChanged(int sel);
    void OnSignalChanged(int sel);
    void OnModeSelected(int sel);

    BOOL ReadHomingParams();
    virtual BOOL ValidateHomingParams();
    BOOL WriteHomingParams();
    // The same values to another drive (a gantry's slave).
    BOOL WriteHomingParams(CInterfaceModbusRtu* link);
    // The register value of a search time: hundredths, rounded.
    static UINT SearchTimeRaw(double seconds);
    // The search time as this edition writes it (SearchTimeRaw).
    virtual UINT SearchTimeRegister(double seconds) const { return SearchTimeRaw(seconds); }
    const MotionEnv& Env() const { return m_env; }

    void OnBnClickedWrite();
    void OnBnClickedEnable();
    void OnBnClickedStartHoming();
    void OnHomingResult(WPARAM result);
    void OnClose();
    void OnDestroy();

    void EnableParamControls(bool e);
    bool IsCtrlEnabled(int id) const;
    bool IsMonitorRunning() const { return m_monitor.IsRunning(); }

    std::vector<std::unique_ptr<ZeroModeItem>> m_table;
    const ZeroModeItem* m_pCurrent = nullptr;
    ZeroCombo m_origin, m_direction, m_reversal, m_signal, m_mode, m_offsetType;
    UINT m_nPicture = 0; // the picture of the current method, 0 none

    bool m_bEnabled = false;
    std::atomic<bool> m_bRunning{false};
    bool m_bAnimating = false;
    bool m_bSettingsOnly = false;
    bool m_bOffsetTypeKnown = false; // P1353 in the parameter map
    bool m_bChineseTexts = false;    // the range messages in Chinese whatever the UI language

    int m_nAccDec = 1000;
    int m_nHighSpeed = 100;
    int m_nLowSpeed = 10;
    std::int64_t m_nOffset = 0;
    double m_dSearchTime = 500.0;

    QString m_strSpeedUnit; // 6568, 6775
    QString m_strAccUnit;   // 6776
    UINT m_nStartText = 6286;

protected:
    // A start command that did not go out (6290).
    virtual QString StartFailedText() const;
    bool m_bNearestZ = true;        // the table holds method -5
    bool m_bOffsetType = true;      // the offset type P1353 when the model has it
    int m_nResultAttempts = 10;     // the read of the end report 0x302D
    bool m_bReleaseTestMode = true; // closing also writes 0x3000 = 40
    bool m_bWatchLink = true;       // the monitor ends with report 3 when the link is down
    MotionEnv m_env;

private:
    bool MonitorCycle();
    void StopMonitor();
    QString ModeText(int mode) const { return QString::number(mode); }

    CMotionMonitor m_monitor;
    std::map<int, bool> m_ctrl;
};

} // namespace kovalin
