/*
 * Saves the motor parameters by writing 1 to 0x2006, waits in a progress dialog for that register
 * to return to 0, and offers the restart through 0x2004 only once the save has ended.
 */
#include "shell/tessvane/MotorSave.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/UserPrompt.h"
#include "shell/kovalin/ProgressCustomDlg.h"

namespace tessvane {

BOOL SaveMotorParamsAndRestart(kovalin::CInterfaceModbusRtu* link, QWidget* parent)
{
    if (!link || !link->WriteReg16(0x2006, 1, 10)) {
        platform::MessageBox(parent, QStringLiteral("操作失败，可能原因：需停机状态设定；设备通信失败。"));
        return FALSE;
    }
    kovalin::CProgressCustomDlg progress(parent, link);
    progress.m_strCaption = QStringLiteral("电机参数下载中...");
    progress.m_nRegister = 0x2006;
    progress.m_nDoneValue = 0;
    progress.m_nTimeLimit = 10000;
    if (progress.DoModal() != IDOK) {
        // a save that never ended must not look like one that did
        platform::MessageBox(parent, QStringLiteral("电机参数保存未完成（超时或通信失败），驱动器未重启。"),
                             QString(), MB_OK | MB_ICONWARNING);
        // TRUE means that the save was started, not that it finished; FALSE is left for a missing
        // link or a failed first write.
        return TRUE;
    }
    if (platform::MessageBox(
            parent, QStringLiteral("电机参数写入成功，重新上电后生效，点击“是”重新上电，否则点击“否”"),
            QString(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        link->WriteReg16(0x2004, 1, 10);
    return TRUE;
}

} // namespace tessvane
