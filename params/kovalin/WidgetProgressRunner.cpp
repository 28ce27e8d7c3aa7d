#include "params/kovalin/WidgetProgressRunner.h"

#include "params/kovalin/SysParam.h"
#include "shell/kovalin/ProgressCustomDlg.h"

#include <QPointer>

namespace kovalin {

void InstallProgressDialogRunner(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    SetProgressRunner(
        [owner](const ProgressRequest& request) { return RunProgressDialog(owner.data(), request); });
}

} // namespace kovalin
