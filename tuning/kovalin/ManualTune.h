#pragma once
// The manual tuning page without its window: excite one loop with the drive's test command (a sine
// or a step), switch the control mode for the test and put the drive's own mode back afterwards.
#include "motion/kovalin/MotionKit.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace kovalin {

class CManualTune
{
public:
    enum Ctrl
    {
        IDC_MODE = 6364,
        IDC_TYPE = 6358,
        IDC_FREQUENCY = 6725,
        IDC_AMPLITUDE = 6726,
        IDC_OFFSET = 6727,
        IDC_RUN = 6731,
        IDC_APPLY = 6705,
    };
    static constexpr int kTimerId = 3001;
    static constexpr int kTimerMs = 800;
    // The gain pages by control-mode choice.
    static constexpr UINT kPageOfMode[3] = {6138, 6136, 6137};
    // The value 0x0400 takes for a test of each control-mode choice.
    static constexpr UINT kModeRegisterValue[3] = {1, 0, 2};

    explicit CManualTune(MotionEnv env);
    virtual ~CManualTune();

    // Reads the mode registers to be restored; Position and Sin chosen.
    void OnInitDialog();
    BOOL ReadModeRegisters();
    // 2, 3, 4: Position, Speed, Torque; then the mode change as for any page.
    void SelectLoopPage(int page);
    void OnModeChange(int choice);
    void OnTypeChange(int choice);
    BOOL WriteCommand();
    void OnBnClickedRun();
    void OnApply();
    void OnTimer();
    void StopCommand();
    void OnDestroy();

    bool IsCtrlEnabled(int id) const;
    bool IsRunning() const { return m_bRunning; }
    // The gain page to show (its dialog id) and the unit of amplitude and offset.
    UINT ActivePage() const { return m_nModeChoice >= 0 ? kPageOfMode[m_nModeChoice] : 0; }
    QString UnitText() const;

    int m_nModeChoice = 0; // 0 Position, 1 Speed, 2 Torque; -1 none
    int m_nTypeChoice = 0; // 0 Sin, 1 Step
    int m_nMode = 0;       // test command of the last Run
    int m_nFrequency = 1;
    // The texts of edits 6725, 6726 and 6727.
    QString m_strFrequency = QStringLiteral("1");
    QString m_strAmplitude = QStringLiteral("10");
    QString m_strOffset = QStringLiteral("0");
    // The drive's own values of 0x0400 and 0x0507 when they could be read.
    std::optional<UINT> m_saved0400, m_saved0507;
    // The servo state of the last status poll (GetServoState coding).
    std::function<int()> m_servoState;

protected:
    // The test's mode and command after the download: 0x0400, 0x0507 = 1, 0x0532; TRUE when the
    // test runs.
    virtual BOOL StartTestCommand();
    virtual QString OfflineText() const;
    virtual QString DownloadFailedText() const;
    // A run needs both mode registers read, so that they can be put back.
    bool m_bRunNeedsSavedModes = true;
    MotionEnv m_env;

private:
    void UpdateRunButton();
    UINT Scaled(const QString& text) const;

    std::map<int, bool> m_ctrl;
    bool m_bRunning = false;
    bool m_bDestroyed = false;
};

} // namespace kovalin
