#include "motion/tessvane/MotionDialogs.h"

#include "motion/tessvane/MotionKit.h"
#include "motion/tessvane/SingleWaveChart.h"

#include <QKeyEvent>

namespace tessvane {

const kovalin::WindowEdition& MotionEdition()
{
    static const kovalin::WindowEdition edition = [] {
        kovalin::WindowEdition e;
        e.chineseOnly = true;
        e.programEnv = &ProgramMotionEnv;
        return e;
    }();
    return edition;
}

CZeroDlg::CZeroDlg(QWidget* parent, std::optional<kovalin::MotionEnv> env)
    : kovalin::CZeroDlg(
          parent, std::move(env), &MotionEdition(),
          [](kovalin::MotionEnv e) { return std::make_unique<CZeroHoming>(std::move(e)); },
          "[-2147483648, 2147483647]")
{
}

void CZeroDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ClosedByEscape(this, event))
        kovalin::CZeroDlg::keyPressEvent(event);
}

CMultiMotionTaskSettingDlg::CMultiMotionTaskSettingDlg(QWidget* parent, std::optional<kovalin::MotionEnv> env)
    : kovalin::CMultiMotionTaskSettingDlg(
          parent, std::move(env), &MotionEdition(),
          [](kovalin::MotionEnv e) { return std::make_unique<CMultiMotionTask>(std::move(e)); },
          [](QWidget* frame) { return new CSingleWaveChart(frame); })
{
}

void CMultiMotionTaskSettingDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ClosedByEscape(this, event))
        kovalin::CMultiMotionTaskSettingDlg::keyPressEvent(event);
}

} // namespace tessvane
