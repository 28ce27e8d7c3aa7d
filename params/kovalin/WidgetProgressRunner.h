#pragma once
// Puts the progress dialog (dialog 6173) behind the settings object's progress seam, so that
// SaveMotorParamsAndRestart shows it and learns how it ended.
class QWidget;

namespace kovalin {

// The dialogs are created with `parent` (may be null). Call once on the user-interface thread.
void InstallProgressDialogRunner(QWidget* parent);

} // namespace kovalin
