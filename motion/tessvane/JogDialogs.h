#pragma once
// Tessvane's jog windows, dialogs 6804 "位置JOG" and 6110 "速度JOG": Kovalin's windows around
// Tessvane's controllers, in Chinese, over the program's selected slave unless given an
// environment. Escape closes them as the close button does, switching the servo off.
#include "motion/kovalin/PositionJogDlg.h"
#include "motion/kovalin/SpeedJogDlg.h"
#include "motion/tessvane/PositionJog.h"
#include "motion/tessvane/SpeedJog.h"

namespace tessvane {

class CPositionJogDlg : public kovalin::CPositionJogDlg
{
public:
    explicit CPositionJogDlg(QWidget* parent = nullptr, std::optional<kovalin::MotionEnv> env = std::nullopt);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static Look TessvaneLook();
};

class CSpeedJogDlg : public kovalin::CSpeedJogDlg
{
public:
    explicit CSpeedJogDlg(QWidget* parent = nullptr, std::optional<kovalin::MotionEnv> env = std::nullopt);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tessvane
