/*
 * Carries out the drive commands of the parameter view on the rows in m_ShownParams or on the
 * variables of m_pModule. Each command first filters its list by ticks, access and validity, then
 * passes the guards it needs (rows present, servo not enabled, factory password, confirmation) and
 * only then runs a transfer. Reads meet in RunRead, whose flag decides whether the values read
 * also become set values. The comparison state kept here is read by the view through the mode, the
 * button text and the checked entry.
 */
#include "shell/tessvane/ParamViewCommands.h"
#include "link/tessvane/SlaveLink.h"
#include "params/tessvane/SlaveTransferJob.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "shell/tessvane/ErrorManagerDlg.h"
#include "shell/tessvane/MotorSave.h"
#include "shell/tessvane/ParamTransferDlgs.h"
#include "shell/tessvane/SlaveTransferDlgs.h"

#include <algorithm>
#include <list>

namespace tessvane {

namespace {

constexpr int kAttempts = 10;

// The base test for acting on a row: the null checks come first, so callers may use m_pGlobal
// without checking it again once this returned true.
bool Ticked(const CProjectVariable* v)
{
    return v && v->m_bChecked && v->m_pGlobal;
}

// A set value that may go to a drive: read or set, and the parameter not read-only.
bool Writable(const CProjectVariable* v)
{
    return Ticked(v) && v->m_pGlobal->m_nRW != 2 && v->m_bRawValid;
}

bool NeedsFactory(const CProjectVariable* v)
{
    // A variable without a definition counts as needing no password; unlike Ticked, this
    // dereferences v, so the list must hold no null entries.
    return v->m_pGlobal && v->m_pGlobal->m_bNeedFactoryPassword;
}

// Register 0x2028 bits 12-13 read 2: the servo is enabled. No answer counts as not enabled.
bool ServoEnabled(kovalin::CInterfaceModbusRtu& link)
{
    UINT state = 0;
    // Shifting by 12 and masking with 3 isolates the two bits: 0x2000 gives 2 and counts as
    // enabled, 0x3000 gives 3 and does not. Bits 14 and 15 are masked away, so 0x6000 also gives
    // 2.
    return link.ReadReg16(0x2028, &state, kAttempts) && ((state >> 12) & 3) == 2;
}

} // namespace

CParamViewCommands::CParamViewCommands(CSysParam& settings, QWidget* parent)
    : m_settings(settings), m_parent(parent)
{
}

void CParamViewCommands::Repaint()
{
    if (m_repaint)
        m_repaint();
}

std::vector<CProjectVariable*> CParamViewCommands::LevelVariables(bool tickedOnly) const
{
    std::vector<CProjectVariable*> out;
    if (!m_pModule)
        return out;
    // Entries that are null or have no definition are dropped, so the list can go to NeedsFactory
    // and the transfer dialogs as it is.
    for (CProjectVariable* v : m_pModule->m_Variables)
        if (v && v->m_pGlobal && v->m_pGlobal->m_nShowLevel <= m_nLevel && (!tickedOnly || v->m_bChecked))
            out.push_back(v);
    return out;
}

BOOL CParamViewCommands::ObtainFactoryAccess(const std::vector<CProjectVariable*>& list)
{
    // The password is asked for only when access is not yet granted and at least one variable in
    // the list needs it; an empty list passes at once.
    if (m_settings.m_bFactoryAccess.load() || std::none_of(list.begin(), list.end(), NeedsFactory))
        return TRUE;
    // The qualifier is needed: inside the class the plain name would find this member and not the
    // free function.
    return tessvane::ObtainFactoryAccess(m_settings, m_parent) ? TRUE : FALSE;
}

void CParamViewCommands::RunRead(const std::vector<CProjectVariable*>& list, BOOL storeAsSetValue)
{
    // A refusal does not cancel the read. It only reaches the dialog as m_bAllowFactory, and the
    // worker's read gets the whole list together with that flag.
    const BOOL allowed = ObtainFactoryAccess(list);
    CDlgParamDownload dialog(m_settings, m_parent);
    dialog.m_Params = list;
    dialog.m_bAllowFactory = allowed;
    dialog.m_bStoreAsSetValue = storeAsSetValue;
    dialog.m_onEnd = [this] { Repaint(); };
    dialog.DoModal();
}

void CParamViewCommands::ReadAllCurrentValues()
{
    // FALSE keeps the set values as they are, which the comparison of set against current values
    // depends on.
    RunRead(LevelVariables(false), FALSE);
}

void CParamViewCommands::OnWriteTicked()
{
    if (m_ShownParams.empty()) {
        platform::MessageBox(m_parent, GetLangString(QStringLiteral("IDS_ParaView_37")),
                             GetLangString(QStringLiteral("IDS_ParaView_38")));
        return;
    }
    bool motor = false;
    for (const CProjectVariable* v : m_ShownParams)
        motor = motor || (Ticked(v) && v->m_pGlobal->m_bMotorParam);
    // Builds the write list from the shown rows in row order. It is called again without factory
    // parameters if the login is refused, so both lists follow the same Writable rule.
    auto collect = [this](bool withFactory) {
        std::vector<CProjectVariable*> out;
        for (CProjectVariable* v : m_ShownParams)
            if (Writable(v) && (withFactory || !NeedsFactory(v)))
                out.push_back(v);
        return out;
    };
    std::vector<CProjectVariable*> writes = collect(true);
    CSlaveLink link(m_settings.m_pLink, m_settings.m_nSlaveAddr);
    // One parameter with m_nRW 1 is enough to require a servo that is not enabled. The drive is
    // asked only if such a parameter is present, and before any password or confirmation dialog
    // appears.
    const bool stopState = std::any_of(writes.begin(), writes.end(),
                                       [](const CProjectVariable* v) { return v->m_pGlobal->m_nRW == 1; });
    if (stopState && ServoEnabled(link)) {
        platform::MessageBox(
            m_parent,
            QString::fromUtf8("下载参数中包含停机设定参数，当前设备处于使能状态，请先进行断使能操作！"));
        return;
    }
    // Cancelling the login narrows the write instead of stopping it: with five writable rows, two
    // of them factory parameters, the remaining three go on to the confirmation.
    if (!m_settings.m_bFactoryAccess.load() && std::any_of(writes.begin(), writes.end(), NeedsFactory)) {
        CFactoryPasswordLoginDlg login(m_settings, m_parent);
        if (login.exec() == QDialog::Accepted)
            m_settings.WriteFactoryAccessCode();
        else
            writes = collect(false);
    }
    // Built after the login decision, so the confirmation lists exactly the parameters that will
    // be written.
    std::vector<const CGlobalVariable*> definitions;
    for (const CProjectVariable* v : writes)
        definitions.push_back(v->m_pGlobal);
    CDlgParamUploadList confirm(definitions, m_parent);
    if (confirm.exec() != QDialog::Accepted)
        return;
    {
        // The inner block destroys the dialog, and with it stops its worker, before the EEPROM
        // save below uses the link to the same slave.
        CDlgParamUpload dialog(m_settings, m_parent);
        dialog.m_Params = writes;
        dialog.m_onEnd = [this] { Repaint(); };
        dialog.DoModal();
    }
    if (!m_settings.m_bLinearMotor.load() && motor &&
        platform::MessageBox(
            m_parent, QString::fromUtf8("电机参数需写入EEPROM后生效.\n点击‘是’写入EEPROM，否则点击‘否’"),
            QString(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        SaveMotorParamsAndRestart(&link, m_parent);
}

void CParamViewCommands::OnReadTicked()
{
    if (m_ShownParams.empty()) {
        platform::MessageBox(m_parent, GetLangString(QStringLiteral("IDS_ParaView_51")),
                             GetLangString(QStringLiteral("IDS_ParaView_52")));
        return;
    }
    std::vector<CProjectVariable*> list;
    // Read-only parameters and rows without a valid set value stay in the list, since the Writable
    // rule matters only for writes.
    for (CProjectVariable* v : m_ShownParams)
        if (v && v->m_bChecked)
            list.push_back(v);
    RunRead(list, TRUE);
}

void CParamViewCommands::OnRestoreTicked()
{
    // Changes the set values in memory only; nothing is sent to the drive until a write command is
    // used. Marking the value valid lets a row that was never read or set pass Writable
    // afterwards.
    for (CProjectVariable* v : m_ShownParams)
        if (Ticked(v)) {
            v->m_nRawValue = v->m_pGlobal->m_nDefault;
            v->m_bRawValid = 1;
        }
    // a comparison lists only what still differs
    if (m_bCompareActive && m_refreshFilter)
        m_refreshFilter();
    Repaint();
}

void CParamViewCommands::OnFactoryReset()
{
    CSlaveLink link(m_settings.m_pLink, m_settings.m_nSlaveAddr);
    // The enabled check comes before the question, so the user is not asked to confirm a reset
    // that would then be refused.
    if (ServoEnabled(link)) {
        platform::MessageBox(m_parent, QString::fromUtf8("伺服使能状态，无法进行恢复出厂设置！"));
        return;
    }
    if (platform::MessageBox(m_parent, QString::fromUtf8("确认将驱动器所有参数恢复至出厂？"), QString(),
                             MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!link.WriteReg16(0x0501, 1, kAttempts))
        platform::MessageBox(m_parent, QString::fromUtf8("恢复出厂设置失败：设备通信失败。"), QString(),
                             MB_OK | MB_ICONWARNING);
}

void CParamViewCommands::OnWriteTickedToAllSlaves()
{
    if (m_ShownParams.empty() || !m_settings.m_pProjectModuleAgent)
        return;
    std::list<CProjectVariable*> list;
    // No login is offered here: without factory access already granted, parameters that need it
    // are left out and the others still go.
    for (CProjectVariable* v : m_ShownParams)
        if (Writable(v) && (!NeedsFactory(v) || m_settings.m_bFactoryAccess.load()))
            list.push_back(v);
    // Each slave's link converts the value by that slave's own definition of the code; a slave
    // without the code gets a failure row.
    CSlaveTransferJob job(m_settings, MakeSlaveTransferView(m_parent));
    for (const CProjectModule* module : m_settings.m_pProjectModuleAgent->m_Modules) {
        // The module name serves as the slave address, so "3" becomes slave 3, while a name that
        // is not a whole number adds no slave to the job.
        bool ok = false;
        const int slave = module->m_strName.toInt(&ok);
        if (ok)
            job.AddSlave(slave, list);
    }
    job.Run(CSlaveTransferJob::kDownload);
}

void CParamViewCommands::ReadAndSave(bool tickedOnly)
{
    if (!m_pModule)
        return;
    // The list is taken once and used for both steps, so the recipe save receives the same
    // variables that were read.
    const std::vector<CProjectVariable*> list = LevelVariables(tickedOnly);
    RunRead(list, TRUE);
    // saved whatever the reads gave: the rows that failed keep their old set values
    if (m_saveRecipe)
        m_saveRecipe(list);
}

void CParamViewCommands::OnReadSaveAll()
{
    ReadAndSave(false);
}

void CParamViewCommands::OnReadSaveTicked()
{
    ReadAndSave(true);
}

void CParamViewCommands::OnCompare(UINT entry)
{
    // Both entries that involve current values need the device. Returning here leaves the previous
    // comparison and its checked entry unchanged.
    if ((entry == ID_COMPARE_SET_CURRENT || entry == ID_COMPARE_CURRENT_FACTORY) &&
        !m_settings.m_bDeviceInfoValid.load()) {
        platform::MessageBox(m_parent, QString::fromUtf8("设备离线，无法进行比较"));
        return;
    }
    switch (entry) {
    case ID_COMPARE_SET_CURRENT:
        // The read runs modally first, so the filter refresh at the end compares against the
        // values just read.
        ReadAllCurrentValues();
        m_nCompareMode = 3;
        break;
    case ID_COMPARE_SET_FACTORY:
        m_nCompareMode = 2;
        break;
    case ID_COMPARE_CURRENT_FACTORY:
        ReadAllCurrentValues();
        m_nCompareMode = 4;
        break;
    // Any other entry, including the 0 of a dismissed menu, ends the comparison: the mode returns
    // to 1, no entry stays checked and the filter is refreshed.
    default:
        entry = 0;
        m_nCompareMode = 1;
        break;
    }
    m_checked = entry;
    m_bCompareActive = entry != 0;
    if (m_refreshFilter)
        m_refreshFilter();
}

QString CParamViewCommands::CompareButtonText() const
{
    return m_bCompareActive ? QString::fromUtf8("取消比较") : QString::fromUtf8("比较");
}

bool CParamViewCommands::CompareEntryChecked(UINT entry) const
{
    // The test for 0 is needed because m_checked is 0 while no comparison is active, and entry 0
    // would otherwise match it.
    return entry != 0 && entry == m_checked;
}

} // namespace tessvane
