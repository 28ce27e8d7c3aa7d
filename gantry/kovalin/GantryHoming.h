#pragma once
// The older gantry wizard's homing step without its window: the homing parameters of the master or
// the slave (through the relay), that drive enabled from the PC with a keep-alive worker, and its
// homing run. Texts are Chinese in every language.
#include "gantry/kovalin/GantryAxes.h"
#include "motion/kovalin/ZeroHoming.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace kovalin {

// WM_STATUS_REFRESH of the page's worker: wParam 0 homing finished, 2 homing failed, 1 drive fault.
constexpr UINT WM_GANTRY_HOMING_STATUS = 1025;

// What one homing step differs in from another wizard's.
struct GantryHomingKind
{
    std::vector<int> modes; // the mode list, in order
    // V1: the master only, a mode of each axis and the slave's gantry offset, the parameters
    // written to both, string-table texts.
    bool v1 = false;
};
// The older wizard's step: -54..-51, then -5..35 without 0.
const GantryHomingKind& GantryHomingKindOld();
// The V1 wizard's step: -5..35 without 0.
const GantryHomingKind& GantryHomingKindV1();

class CGantryHoming
{
public:
    enum Ctrl
    {
        IDC_MODE = 6357,
        IDC_OFFSET_TYPE = 6574,
        IDC_ACC = 6771,
        IDC_HIGH = 6772,
        IDC_LOW = 6773,
        IDC_OFFSET = 6727,
        IDC_SEARCH = 6774,
        IDC_ENABLE = 6704,
        IDC_START = 6705,
        IDC_ANIMATION = 6515,
        IDC_MASTER = 6895,
        IDC_SLAVE = 6896,
        IDC_HELP = 6849,
        IDC_UNIT_HIGH = 6568,
        IDC_UNIT_LOW = 6775,
        IDC_UNIT_ACC = 6776,
        IDC_SLAVE_MODE = 6356,    // V1
        IDC_GANTRY_OFFSET = 6728, // V1
    };
    static constexpr int kAttempts = 10;

    // `post`: the page's message sink (the worker's reports); `toIdentify`: sends the user to the
    // identification step. `owner`: parent of the message boxes.
    CGantryHoming(const GantryHomingKind& kind, const CGantryAxes& axes, MotionPost post,
                  std::function<void()> toIdentify, QWidget* owner = nullptr);
    ~CGantryHoming();
    CGantryHoming(const CGantryHoming&) = delete;
    CGantryHoming& operator=(const CGantryHoming&) = delete;

    // The lists, then the values of the selected station.
    void OnInitDialog();
    // The homing registers of the selected station, stopping at the first failed read.
    BOOL ReadHomingParams();
    // The first value out of its range said; FALSE then.
    BOOL ValidateHomingParams() const;
    // To the selected station in order, stopping at the first failure.
    BOOL WriteHomingParams() const;
    // Enables the selected station (FALSE when refused) or, when enabled, releases it.
    BOOL OnEnable();
    void OnHoming();
    void OnStatusRefresh(WPARAM report);
    // The release words whatever the state, after the worker is joined.
    void OnDestroy();
    // Ignored while the page holds the drive.
    void SelectStation(bool master);

    // One worker cycle; false ends the worker.
    bool StatusCycle();

    bool IsEnabled() const { return m_bEnabled.load(); }
    bool IsRunning() const { return m_bRunning.load(); }
    bool IsMaster() const { return m_bMaster.load(); }
    bool InputsEnabled() const { return m_bInputs; }
    bool IsWorkerRunning() const { return m_monitor.IsRunning(); }
    QString EnableText() const;
    QString HomingText() const;

    ZeroCombo m_mode, m_offsetType;
    ZeroCombo m_slaveMode;            // V1
    std::int64_t m_nGantryOffset = 0; // V1: 0x223D of the slave
    bool m_bOffsetTypeKnown = false;  // P1353 in the parameter map
    int m_nAccDec = 1000;
    int m_nHighSpeed = 100;
    int m_nLowSpeed = 10;
    std::int64_t m_nOffset = 0;
    double m_dSearchTime = 500.0;
    QString m_strSpeedUnit, m_strAccUnit;

private:
    void Say(const QString& text) const;
    // The older step's built-in Chinese, or V1's string-table text.
    QString Text(const char* builtIn, UINT id) const;
    BOOL WriteHomingParamsV1() const;
    // The servo handed back (0x3008 = 0); a failure said, for the drive may still be enabled.
    void ServoOff(bool master) const;

    const GantryHomingKind& m_kind;
    const CGantryAxes& m_axes;
    MotionPost m_post;
    std::function<void()> m_toIdentify;
    QWidget* m_owner;
    std::atomic<bool> m_bMaster{true};
    std::atomic<bool> m_bEnabled{false};
    std::atomic<bool> m_bRunning{false};
    bool m_bInputs = true;
    CMotionMonitor m_monitor;
};

} // namespace kovalin
