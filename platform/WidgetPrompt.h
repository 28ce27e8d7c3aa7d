#pragma once
// The real prompt handler: QMessageBox, QFileDialog and QColorDialog. Programs install it at start, on the
// user-interface thread, which then shows the questions of every thread.
namespace platform {
void InstallWidgetPromptHandler();
}
