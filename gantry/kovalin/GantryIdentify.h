#pragma once
// The gantry's identification step without its window: the UVW phase-sequence and the magnetic
// pole identification of the master or of the slave (through the master's relay), the single
// drive's procedures run on the chosen axis with the gantry's checks, and the factory access code
// given to the master before either starts.
#include "gantry/kovalin/GantryWizard.h"
#include "identify/kovalin/LinearIdentify.h"

#include <memory>

namespace kovalin {

class CGantryUVWIdentify : public CUVWIdentify
{
public:
    CGantryUVWIdentify(const CGantryAxes& axes, bool master, MotionEnv axisEnv);
    void RefreshStatus() override {}

protected:
    BOOL StartChecks() override;
    BOOL WriteStartAccess() override;
    bool KeepsSequence() override { return false; }
    QString TimedOutText() const override;

private:
    const CGantryAxes& m_axes;
    bool m_bMaster;
};

class CGantryPoleIdentify : public CDDLIdentify
{
public:
    CGantryPoleIdentify(const CGantryAxes& axes, bool master, MotionEnv axisEnv);

protected:
    bool LeavesOutUpperMethods() override { return false; }
    BOOL StartChecks() override;
    BOOL WriteStartAccess() override;

private:
    const CGantryAxes& m_axes;
    bool m_bMaster;
};

// Both procedures of the page for the chosen axis; one of them runs at a time.
class CGantryIdentify
{
public:
    enum Ctrl
    {
        IDC_MASTER = 6895,
        IDC_SLAVE = 6896,
        IDC_PHASE = 6600,
        IDC_POLE = 6498,
        IDC_METHOD = 6357,
        IDC_ANIMATION = 6515,
    };

    // `post`: the page's message sink (WM_IDENTIFY_RESULT of the running procedure).
    CGantryIdentify(CGantryWizard& wizard, MotionPost post);
    ~CGantryIdentify();

    // The method choices of P1E00 read from the master.
    void Open();
    // Ignored while a procedure runs.
    void SelectAxis(bool master);
    BOOL StartPhase();
    BOOL StartPole();
    void OnResult(int code);
    void Destroy();

    bool IsMaster() const { return m_bMaster; }
    bool IsRunning() const;
    bool PhaseRunning() const { return m_phase && m_phase->IsRunning(); }
    bool PoleRunning() const { return m_pole && m_pole->IsRunning(); }
    bool Animating() const { return m_bPoleStarted; }

    QList<MethodChoice> m_methods;
    int m_nMethod = -1;

private:
    MotionEnv AxisEnv(bool master) const;

    CGantryWizard& m_wizard;
    MotionPost m_post;
    bool m_bMaster = true;
    std::unique_ptr<CGantryUVWIdentify> m_phase;
    std::unique_ptr<CGantryPoleIdentify> m_pole;
    bool m_bPhaseStarted = false;
    bool m_bPoleStarted = false;
};

} // namespace kovalin
