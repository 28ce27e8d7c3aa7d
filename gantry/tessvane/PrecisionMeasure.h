#pragma once
// Tessvane's precision measurement page 6809 "精度测量" and the precision management window 6175:
// Kovalin's linear-axis measurement page over one EtherCAT slave (scaled by P0030 alone, no homing
// mode list and no "Ladder", the run worker watching link, fault and e-stop before each move, a
// worker's alarm stopping the move before the servo goes off) with Tessvane's speed JOG block.
#include "gantry/kovalin/PrecisionManageDlg.h"
#include "gantry/kovalin/PrecisionMeasureDlg.h"
#include "motion/kovalin/SpeedJog.h"

class QLineEdit;
class QPushButton;

namespace tessvane {

// The JOG block: Kovalin's speed jog at 1 to 1000 mm/s, the speed alone written (0x1406).
class CMeasureJog : public kovalin::CSpeedJog
{
public:
    static constexpr int kSpeedMax = 1000;
    explicit CMeasureJog(kovalin::MotionEnv env) : kovalin::CSpeedJog(std::move(env)) {}

    void Open() override;
    void UpdateAccLimit() override {}
    BOOL ValidateJogParams() override;

protected:
    BOOL WriteJogSettings() override;
};

// What Tessvane's measurement page does differently from Kovalin's linear one.
kovalin::MeasureWindowEdition MeasurePageEdition();

class CPrecisionMeasureDlg : public kovalin::CPrecisionMeasurePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6809;
    static constexpr int IDC_JOG_ENABLE = 6805;
    static constexpr int IDC_JOG_SPEED = 6719;

    // Without an environment: the program's link and selected slave.
    explicit CPrecisionMeasureDlg(QWidget* parent = nullptr,
                                  std::optional<kovalin::MotionEnv> env = std::nullopt);
    ~CPrecisionMeasureDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CMeasureJog& Jog() { return *m_jog; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnJogEnable();
    void RefreshJog();
    void StopJog();

    std::unique_ptr<CMeasureJog> m_jog;
    QPushButton* m_jogEnable = nullptr;
    QLineEdit* m_jogSpeed = nullptr;
    QPushButton* m_jogForward = nullptr;
    QPushButton* m_jogReverse = nullptr;
};

// Dialog 6175: "精度测量" and "精度补偿" on two tabs. No menu command opens it.
class CPrecisionManageDlg : public kovalin::CPrecisionManageHost
{
    Q_OBJECT
public:
    static constexpr int IDD = 6175;
    explicit CPrecisionManageDlg(QWidget* parent = nullptr,
                                 std::optional<kovalin::MotionEnv> env = std::nullopt);
};

} // namespace tessvane
