#include "params/kovalin/WidgetProgressRunner.h"

#include "params/kovalin/SysParam.h"
#include "shell/kovalin/ProgressCustomDlg.h"

#include <QPointer>

namespace kovalin {

namespace {

// Remembers the last end report of the worker (1 done, 0 time-out or read failure, -1 fail value).
class CEndCodeProgressDlg : public CProgressCustomDlg
{
public:
    using CProgressCustomDlg::CProgressCustomDlg;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_PROGRESS_CUSTOM) {
            const auto code = static_cast<LPARAM>(wParam);
            if (code == 1 || code == 0 || code == -1)
                m_nEndCode = static_cast<int>(code);
        }
        return CProgressCustomDlg::OnMessage(msg, wParam, lParam);
    }

    int m_nEndCode = 0;
};

} // namespace

void InstallProgressDialogRunner(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    SetProgressRunner([owner](const ProgressRequest& request) {
        CEndCodeProgressDlg dialog(owner.data());
        dialog.m_strCaption = request.caption;
        dialog.m_nRegister = request.reg;
        dialog.m_nDoneValue = request.doneValue;
        dialog.m_nFailValue = request.failValue;
        dialog.m_nTimeLimit = request.timeLimitMs;
        ProgressResult result;
        result.button = dialog.DoModal();
        result.endCode = result.button == IDOK ? 1 : dialog.m_nEndCode;
        return result;
    });
}

} // namespace kovalin
