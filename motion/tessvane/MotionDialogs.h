#pragma once
// Tessvane's homing window, dialog 6152 "回零", and its preset position task window, dialog 6108
// "预设位置任务": Kovalin's windows around Tessvane's controllers, in Chinese, over the program's
// selected slave unless given an environment. Escape closes them as the close button does.
#include "motion/kovalin/MultiMotionTaskSettingDlg.h"
#include "motion/kovalin/ZeroDlg.h"
#include "motion/tessvane/Homing.h"
#include "motion/tessvane/MotionTask.h"

namespace tessvane {

// The language and program environment of Tessvane's motion windows.
const kovalin::WindowEdition& MotionEdition();

class CZeroDlg : public kovalin::CZeroDlg
{
public:
    // Settings-only (SetSettingsOnly before it is shown): the parameters are edited and written,
    // the servo never enabled.
    explicit CZeroDlg(QWidget* parent = nullptr, std::optional<kovalin::MotionEnv> env = std::nullopt);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CMultiMotionTaskSettingDlg : public kovalin::CMultiMotionTaskSettingDlg
{
public:
    explicit CMultiMotionTaskSettingDlg(QWidget* parent = nullptr,
                                        std::optional<kovalin::MotionEnv> env = std::nullopt);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tessvane
