#pragma once
// The real prompt handler: QMessageBox and QFileDialog. Programs install it at start.
namespace platform {
void InstallWidgetPromptHandler();
}
