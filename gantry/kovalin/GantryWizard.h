#pragma once
// The gantry wizard without its window: the two families (newer drives with P2268, older ones),
// the live status of both axes that a worker polls about twice a second, the role and sync
// settings, the fault reset, soft reset, emergency stop and call commands, and the rule that
// keeps the user on a step whose page runs the servo.
#include "gantry/kovalin/GantryAxes.h"
#include "gantry/kovalin/GantryStep.h"
#include "motion/kovalin/ZeroHoming.h"
#include "params/kovalin/IOConfigParam.h"
#include "platform/Sync.h"
#include "shell/controls/FlowDiagram.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace params {
class CDeviceErrorTable;
}

namespace kovalin {

class CParamMap;

constexpr UINT WM_GANTRY_STATUS_REFRESH = 1025;
constexpr int kGantrySteps = 7;
constexpr int kGantryIdentifyStep = 1;

// What tells the two wizard families apart.
struct GantryFamily
{
    bool v1 = true;
    UINT templateId = 6908;
    UINT linkRegister = 0x221E;      // gantry communication state, 1 = up
    UINT deviationRegister = 0x2224; // 2 = deviation cleared
    UINT switchRegister = 0x2217;    // V1 gantry sync, older "slave follows the master's enable"

    // V1: the string table (ids 41008-41026, 6277); older: the same texts built in, in Chinese.
    QString Text(UINT id) const;
    // The label of step i (tab order).
    QString StepLabel(int step) const;
};
const GantryFamily& GantryFamilyV1();
const GantryFamily& GantryFamilyOld();
// V1 when the drive has P2268.
const GantryFamily& GantryFamilyFor(bool hasP2268);

// What the wizard and its steps take from the program besides the master's environment.
struct GantryProgram
{
    const params::CDeviceErrorTable* faults = nullptr; // the fault dictionary; may be null
    IOConfigArray dis;                                 // the model's digital inputs
    bool etherCat = false;                             // an EtherCAT model: no DI assignment
    QStringList motorCodes;                            // the motor parameters, in database order
    const CParamMap* map = nullptr;                    // for the unit rule of the lists
    std::function<void()> showMotorParams;             // asks the main frame for its motor dialog
};

// What the status worker hands the window, copied as a whole.
struct GantryStatus
{
    QString masterPosition, masterSpeed, masterCurrent, syncDeviation;
    QString masterAbsolute, slaveAbsolute; // V1 only
    QString slavePosition, slaveSpeed, slaveCurrent;
    QString slaveFault;
    QColor slaveFaultColor = Qt::white;
    bool linkUp = false;
    bool syncReached = false;
    bool deviationCleared = false;
    int masterState = 0; // 0 offline, 1 ready, 2 running, 3 fault, 4 not ready
    int slaveState = 0;
};

struct AxisStateLook
{
    QString text;
    QColor color;
};
// 0 "离线" white, 1 "RDY", 2 "RUN", 3 "ERR", 4 "NRDY".
AxisStateLook AxisStateLookOf(const GantryFamily& family, int state);

// The slave's fault code (0x303F) as the fault box shows it; `color` is kept when the code gives
// none.
void DescribeSlaveFault(const GantryFamily& family, const params::CDeviceErrorTable* faults, DWORD code,
                        QString& text, QColor& color);

// The step diagram: box i at design (20 + 160 i, 20), 120 x 40, labelled with the step and ">>";
// connectors from box 0's centre, then from each right side, to the next box's left side.
void BuildGantryStepDiagram(FlowDiagram& diagram, const GantryFamily& family, int dpiX, int dpiY);

class CGantryWizard
{
public:
    enum Ctrl
    {
        IDC_CALL_MASTER = 6863,
        IDC_CALL_SLAVE = 6864,
        IDC_WRITE = 6865,
        IDC_READ = 6876,
        IDC_SWITCH = 6270,
        IDC_FAULT_RESET = 1180,
        IDC_ESTOP = 1181,
        IDC_SOFT_RESET = 1182,
        IDC_CANCEL_ESTOP = 1183,
        IDC_ROLE_CURRENT = 6916, // V1 current axis role, older master axis role
        IDC_ROLE_COUNTER = 6356, // V1 counter axis role, older slave axis mode
        IDC_MODE_CURRENT = 6357, // V1 current axis operating mode
    };
    static constexpr int kStatusPauses = 51; // of 10 ms between two status cycles

    // `master`: the program's link and settings; what `program` points to outlives the wizard.
    CGantryWizard(const GantryFamily& family, MotionEnv master, GantryProgram program);
    ~CGantryWizard();
    CGantryWizard(const CGantryWizard&) = delete;
    CGantryWizard& operator=(const CGantryWizard&) = delete;

    const GantryFamily& Family() const { return m_family; }
    CGantryAxes& Axes() { return *m_axes; }
    const CGantryAxes& Axes() const { return *m_axes; }
    const GantryProgram& Program() const { return m_program; }
    CGantryLock& Lock() { return m_lock; }

    // Steps: the pages in tab order (null where there is none) and the current tab.
    void SetStepPage(int step, InterfaceGantryStepStatus* page);
    InterfaceGantryStepStatus* StepPage(int step) const;
    int CurrentStep() const { return m_nCurrentStep; }
    // Before another tab is activated: FALSE, after message 41024, while the current step runs;
    // else TRUE and the new step is current.
    BOOL OnChangingActiveTab(int newStep);

    // The role combos and the sync switch as the window shows them.
    void PrepareRoleCombos();
    void OnInitSwitch(); // the check box from the switch register (left clear on failure)
    ZeroCombo m_roleCurrent, m_roleCounter, m_modeCurrent;
    bool m_bSwitch = false;

    // --- the buttons ---
    void OnCallMaster();
    void OnCallSlave();
    void OnWrite();
    void OnRead();
    // FALSE (message shown, m_bSwitch unchanged) when the write failed.
    BOOL OnSwitchChanged(bool checked);
    void OnFaultReset();
    void OnSoftReset();
    void OnEmergencyStop();
    void OnCancelEmergencyStop();

    // --- the status worker ---
    void StartStatusThread();
    void StopStatusThread();
    bool IsStatusThreadRunning() const { return m_worker.IsRunning(); }
    // One cycle as the worker runs it: reads, publishes the snapshot and posts 1025.
    void RunStatusCycle();
    void ReadMasterStatus(GantryStatus& s) const;
    void ReadSlaveStatus(GantryStatus& s) const;
    // The last published snapshot.
    GantryStatus TakeStatus() const { return m_published.Get(); }

private:
    void Message(UINT id) const;
    void Warn(const QString& text) const;
    bool ReadRole(const QString& code, bool master, ZeroCombo& combo) const;

    const GantryFamily& m_family;
    const GantryProgram m_program;
    CGantryLock m_lock;
    std::unique_ptr<CGantryAxes> m_axes;
    std::array<InterfaceGantryStepStatus*, kGantrySteps> m_steps{};
    int m_nCurrentStep = 0;

    CCycleWorker m_worker;
    GantryStatus m_work; // the worker's own copy, kept between cycles
    platform::CGuarded<GantryStatus> m_published;
};

} // namespace kovalin
