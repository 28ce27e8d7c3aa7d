/*
 * Supplies the shared fault views with this program's texts and with access to its drive.
 * FaultTexts collects the wording, and FaultEnv wraps the settings object and its serial link in
 * callbacks that the views call when they need them. The dialog classes here only pass these two
 * on to their base classes.
 */
#include "shell/kovalin/ErrorManagerDlg.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/FaultHistory.h"
#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/ErrorDictionaryDlg.h"

namespace kovalin {
namespace {

// Loads consecutive string ids: Strings(35434, 3) gives 35434, 35435 and 35436, in that order.
QStringList Strings(UINT first, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << LoadResString(first + static_cast<UINT>(i));
    return out;
}

} // namespace

shell::FaultViewTexts FaultTexts()
{
    shell::FaultViewTexts t;
    t.caption = Tr("故障管理", "Fault Manager");
    t.currentTab = LoadResString(35400);
    t.historyTab = LoadResString(35401);
    t.dictionaryTab = Tr("故障字典", "Fault Dictionary");
    t.detailLabels = {
        Tr("故障码", "Code"), Tr("主故障名称", "Main Fault Name"), Tr("子故障名称", "Sub Fault Name"),
        Tr("原因", "Reason"), Tr("检测方法", "Check method"),      Tr("解决方法", "Solution")};
    t.grades = Strings(35434, 3);
    t.resettable = LoadResString(35437);
    t.notResettable = LoadResString(35438);
    t.refresh = Tr("刷新", "Refresh");
    t.reset = Tr("故障复位", "Reset");
    t.offline = LoadResString(6277);
    t.servoEnabled = LoadResString(35402);
    t.resetFailed = LoadResString(6277);
    t.filters = {Tr("故障&警告", "Fault&Warning"), Tr("故障", "Fault"), Tr("警告", "Warn")};
    t.query = Tr("查询", "Query");
    t.clear = Tr("清除", "Clear");
    t.exportFile = Tr("导出", "Export");
    t.listColumns = Strings(35403, 5);
    t.detailColumns = Strings(35408, 2);
    t.valueRows = Strings(35410, 18);
    t.reasonLabels = {Tr("原因", "Reason"), Tr("检测方法", "Check Method"), Tr("解决方法", "Solution")};
    t.currentRow = LoadResString(35430);
    // Loaded on each call, with the row's index put into the string; the other texts are fixed
    // when FaultTexts runs.
    t.previousRow = [](int index) { return FormatText(LoadResString(35431), {QString::number(index)}); };
    t.noFault = LoadResString(35432);
    t.clearQuestion = LoadResString(35428);
    t.clearDone = LoadResString(35429);
    t.clearReadFailed = LoadResString(6277);
    t.clearWriteFailed = LoadResString(6277);
    t.exportDone = LoadResString(35433);
    // %1 and %2 stay in the text as placeholders, to be filled in when an export fails.
    t.exportFailed = Tr("故障历史导出失败：", "Fault history export failed: ") + QStringLiteral("%1\n%2");
    return t;
}

// The callbacks hold settings by reference and errors points into it, so the settings object must
// outlive the returned environment and each view that uses it.
shell::FaultViewEnv FaultEnv(CSysParam& settings)
{
    shell::FaultViewEnv env;
    env.errors = &settings.m_DeviceErrors;
    env.texts = FaultTexts();
    // Asked anew on every call, so the views follow a connection that comes or goes while they are
    // open.
    env.online = [&settings] { return settings.m_bConnected.load() != FALSE; };
    env.currentFault = [&settings] { return settings.GetCurrentFaultText(); };
    env.clearWithoutFault = true;
    env.read16 = [&settings](QWidget*, UINT reg, UINT* value) {
        return settings.m_ModbusOper.ReadReg16(reg, value, 10);
    };
    env.write16 = [&settings](QWidget*, UINT reg, UINT value) {
        return settings.m_ModbusOper.WriteReg16(reg, value, 10);
    };
    env.readHistory = [&settings](QWidget*) { return ReadFaultHistory(&settings.m_ModbusOper); };
    env.etherCATRows = [&settings] { return settings.IsEtherCATDevice() != FALSE; };
    // The text must be a decimal number that fits a 16-bit register: " 1234 " is trimmed and
    // written to 0x0500 as 1234, while "abc", an empty text or "70000" writes nothing. The result
    // is true in each case, so the clear goes on.
    env.unlockForClear = [&settings](QWidget*) {
        bool ok = false;
        const uint code = settings.m_Access.m_strFactoryPassword.trimmed().toUInt(&ok);
        if (ok && code <= 0xFFFF)
            settings.m_ModbusOper.WriteReg16(0x0500, code, 10); // unchecked: the reads after it tell
        return true;
    };
    env.csv = [&settings](const QList<HistoryEntry>& rows) {
        return HistoryCsv(rows, settings.m_DeviceErrors);
    };
    return env;
}

CErrorManagerDlg::CErrorManagerDlg(CSysParam& settings, QWidget* parent)
    : shell::CErrorManagerDlg(FaultEnv(settings), false, parent)
{
}

CErrorDictionaryDlg::CErrorDictionaryDlg(const CDeviceErrorTable& errors, QWidget* parent)
    : shell::CErrorDictionaryDlg(errors, FaultTexts(), parent)
{
    // Set after the base constructor has run, so this title is the one that stays.
    setWindowTitle(Tr("故障字典", "Fault Dictionary"));
}

} // namespace kovalin
