#pragma once
// The single-parameter tuning page without its window: the application scenario switches the
// drive's self-adjust mode (0x1A00: 7 point-to-point, 5 trajectory, 0 off), the response level
// (0x1A01, 0..40) is set, and a worker shows the level the drive uses.
#include "motion/kovalin/MotionKit.h"

#include <atomic>
#include <map>

namespace kovalin {

constexpr UINT WM_RESPONSE_LEVEL = 1025; // wParam: value of 0x1A01

class CSTune
{
public:
    enum Ctrl
    {
        IDC_P2P = 6769,
        IDC_TRAJECTORY = 6770,
        IDC_LOCAL = 6750,
        IDC_UPPER = 6751,
        IDC_POSITION_JOG = 6749,
        IDC_SLIDER = 6398,
        IDC_LEVEL = 6745,
        IDC_MINUS = 6747,
        IDC_PLUS = 6748,
        IDC_SET = 1181,
        IDC_REALTIME = 6746,
        IDC_FINISH = 6374,
    };
    static constexpr int kMaxLevel = 40;

    explicit CSTune(MotionEnv env);
    ~CSTune();

    void OnInitDialog();
    void OnPlus();
    void OnMinus();
    void OnSlider(int position);
    // Radio 6769 or 6770 was chosen.
    void OnScenarioChange(int radio);
    void OnCommandSource(bool local);
    BOOL OnBnClickedSetLevel();
    BOOL OnBnClickedFinish();
    void OnResponseLevel(WPARAM value);
    void OnDestroy();

    void EnableLevelControls(bool enable);
    bool IsCtrlEnabled(int id) const;

    int m_nLevel = 16;
    int m_nRealtimeLevel = 0;
    int m_nScenario = 0; // the checked scenario radio, 0 none
    bool m_bLocal = true;

private:
    bool LevelCycle();

    MotionEnv m_env;
    CMotionMonitor m_thread;
    std::map<int, bool> m_ctrl;
};

} // namespace kovalin
