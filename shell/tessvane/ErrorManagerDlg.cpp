#include "shell/tessvane/ErrorManagerDlg.h"

#include "params/tessvane/FaultHistory.h"
#include "params/tessvane/SysParam.h"
#include "platform/tessvane/LangText.h"
#include "shell/BusyWork.h"

#include <QWidget>

namespace tessvane {
namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList U(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Drive work of a page: the page's window stays responsive, its input swallowed.
void Busy(QWidget* owner, const std::function<void()>& work)
{
    shell::RunWhileResponsive(owner ? owner->window() : nullptr, work);
}

} // namespace

shell::FaultViewTexts FaultTexts()
{
    shell::FaultViewTexts t;
    t.caption = U("故障&警告");
    t.currentTab = U("当前故障");
    t.historyTab = U("故障历史");
    t.dictionaryTab = U("故障字典");
    t.detailLabels = U({"故障码", "主故障名称", "子故障名称", "原因", "检测方法", "解决方法"});
    t.grades = U({"等级：一类故障", "等级：二类故障", "等级：警告"});
    t.resettable = U("可复位");
    t.notResettable = U("不可复位");
    t.refresh = U("刷新");
    t.reset = U("故障复位");
    t.offline = U("设备通信已断开");
    t.servoEnabled = U("伺服使能状态，无法进行故障复位！");
    t.resetFailed = U("伺服使能时，无法进行故障复位！");
    t.filters = U({"故障&警告", "故障", "警告"});
    t.query = U("查询");
    t.clear = U("清除");
    t.exportFile = U("导出");
    t.listColumns = U({"索引", "时间戳(s)", "故障码", "故障名称", "子故障名称"});
    t.detailColumns = U({"功能码", "值"});
    t.valueRows = U({"总上电时间(s)", "单次上电时间(s)", "FPGA系统状态", "FPGA系统故障", "U相电流(A)",
                     "V相电流(A)", "母线电压(V)", "电机转速(rpm)", "DI状态", "DO状态", "编码器状态", "控制字",
                     "状态字", "Port0帧无效计数", "Port1帧无效计数", "Port0或1帧发送错误计数",
                     "Port0或1帧丢失错误计数", "FPGA超时故障信息"});
    t.reasonLabels = U({"原因", "检测方法", "解决方法"});
    t.currentRow = U("当前故障");
    t.previousRow = [](int index) { return U("上%1次").arg(index); };
    t.noFault = U("无故障");
    t.clearQuestion = U("确认清除所有故障历史？，点击“是”进行清除，否则点击“否”");
    t.clearDone = U("故障历史清除完成");
    t.clearReadFailed = U("通信失败，请检查连接是否正常");
    t.clearWriteFailed = t.clearReadFailed;
    t.exportDone = U("故障历史导出完成！");
    t.exportFailed = U("故障历史导出失败：%1\n%2");
    return t;
}

shell::FaultViewEnv FaultEnv(CSysParam& settings)
{
    shell::FaultViewEnv env;
    env.errors = &settings.m_DeviceErrors;
    env.texts = FaultTexts();
    env.online = [&settings] { return settings.m_bDeviceInfoValid.load() != 0 && settings.m_pLink; };
    env.currentFault = [&settings] { return settings.m_strCurFault; };
    // Each access on the selected slave; nothing without a link.
    const auto onSlave = [&settings](QWidget* owner,
                                     const std::function<void(CInterfaceModbusRtu*, BYTE)>& work) {
        CInterfaceModbusRtu* link = settings.m_pLink;
        const BYTE slave = settings.m_nSlaveAddr;
        if (link)
            Busy(owner, [&] { work(link, slave); });
    };
    env.read16 = [onSlave](QWidget* owner, UINT reg, UINT* value) {
        BOOL ok = FALSE;
        onSlave(owner,
                [&](CInterfaceModbusRtu* link, BYTE slave) { ok = link->ReadReg16(slave, reg, value, 10); });
        return ok;
    };
    env.write16 = [onSlave](QWidget* owner, UINT reg, UINT value) {
        BOOL ok = FALSE;
        onSlave(owner,
                [&](CInterfaceModbusRtu* link, BYTE slave) { ok = link->WriteReg16(slave, reg, value, 10); });
        return ok;
    };
    env.readHistory = [onSlave](QWidget* owner) {
        QList<HistoryEntry> rows;
        onSlave(owner, [&](CInterfaceModbusRtu* link, BYTE slave) { rows = ReadFaultHistory(link, slave); });
        return rows;
    };
    env.etherCATRows = [&settings] { return settings.IsEtherCATSeries() != FALSE; };
    env.detailFromSwappedWord = true;
    env.unlockForClear = [&settings](QWidget* owner) { return ObtainFactoryAccess(settings, owner); };
    env.csv = [&settings](const QList<HistoryEntry>& rows) {
        return HistoryCsv(rows, settings.m_DeviceErrors);
    };
    env.swallowKeys = true;
    return env;
}

CErrorManagerDlg::CErrorManagerDlg(CSysParam& settings, QWidget* parent)
    : shell::CErrorManagerDlg(FaultEnv(settings), true, parent)
{
}

CFactoryPasswordLoginDlg::CFactoryPasswordLoginDlg(CSysParam& settings, QWidget* parent)
    : shell::CFactoryLoginDlg(settings.FactoryAccessCode(), GetLanguageId() != LANG_ID_ENGLISH_US, parent)
{
}

CFactoryParamLoginDlg::CFactoryParamLoginDlg(CSysParam& settings, QWidget* parent)
    : shell::CFactoryLoginDlg(settings.FactoryParamCode(), GetLanguageId() != LANG_ID_ENGLISH_US, parent)
{
}

bool ObtainFactoryAccess(CSysParam& settings, QWidget* parent)
{
    if (!settings.m_bFactoryAccess.load()) {
        CFactoryPasswordLoginDlg login(settings, parent);
        if (login.exec() != QDialog::Accepted)
            return false;
    }
    Busy(parent, [&settings] { settings.WriteFactoryAccessCode(); });
    return true;
}

} // namespace tessvane
