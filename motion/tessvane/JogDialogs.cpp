#include "motion/tessvane/JogDialogs.h"

#include "motion/tessvane/MotionKit.h"
#include "motion/tessvane/SingleWaveChart.h"

#include <QKeyEvent>

namespace tessvane {

kovalin::CPositionJogDlg::Look CPositionJogDlg::TessvaneLook()
{
    kovalin::CPositionJogDlg::Look look;
    look.chineseOnly = true;
    look.step1 = QStringLiteral("Step1 使能");
    look.step2 = QStringLiteral("Step2 极限位置设定");
    look.step3 = QStringLiteral("Step3 运行曲线规划");
    look.filterRow = false;
    look.makeChart = [](QWidget* parent) { return new CSingleWaveChart(parent); };
    return look;
}

CPositionJogDlg::CPositionJogDlg(QWidget* parent, std::optional<kovalin::MotionEnv> env)
    : kovalin::CPositionJogDlg(
          parent, std::move(env), &ProgramMotionEnv,
          [](kovalin::MotionEnv e) { return std::make_unique<CPositionJog>(std::move(e)); }, TessvaneLook())
{
}

CSpeedJogDlg::CSpeedJogDlg(QWidget* parent, std::optional<kovalin::MotionEnv> env)
    : kovalin::CSpeedJogDlg(
          parent, std::move(env), &ProgramMotionEnv,
          [](kovalin::MotionEnv e) { return std::make_unique<CSpeedJog>(std::move(e)); }, true)
{
}

void CPositionJogDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ClosedByEscape(this, event))
        kovalin::CPositionJogDlg::keyPressEvent(event);
}

void CSpeedJogDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ClosedByEscape(this, event))
        kovalin::CSpeedJogDlg::keyPressEvent(event);
}

} // namespace tessvane
