#include "gantry/kovalin/GantryCreateSetting.h"

#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"

namespace kovalin {

namespace {

const QString kMasterFailed = QStringLiteral("与主站通信失败");
const QString kSlaveFailed = QStringLiteral("与从站通信失败");
const QString kDeviationCode = QStringLiteral("P2228");

QString SelectText(const CDBPARAMETER& rec, std::int64_t value, bool* found = nullptr)
{
    for (const CSelectVal& s : rec.m_arrSelects)
        if (s.m_nValue == value) {
            if (found)
                *found = true;
            return s.m_strText;
        }
    if (found)
        *found = false;
    return {};
}

} // namespace

CGantryCreateSetting::CGantryCreateSetting(CGantryWizard& wizard) : m_wizard(wizard) {}

QString CGantryCreateSetting::AlignmentCode() const
{
    return m_wizard.Family().v1 ? QStringLiteral("P2226") : QStringLiteral("P2248");
}

void CGantryCreateSetting::FillFromMap(ZeroCombo& combo, int function) const
{
    combo.Clear();
    const MotionEnv& env = m_wizard.Axes().MasterEnv();
    const IOConfigArray& dis = m_wizard.Program().dis;
    for (size_t i = 0; i < dis.size(); ++i) {
        CDBPARAMETER rec;
        if (!LookupParam(env, dis[i].m_strFuncName, rec))
            continue;
        combo.Add(QStringLiteral("%1:%2").arg(dis[i].m_strPin, SelectText(rec, rec.m_nCurValue)),
                  static_cast<int>(i));
        if (rec.m_nCurValue == function)
            combo.sel = combo.texts.size() - 1;
    }
}

void CGantryCreateSetting::OnInitDialog()
{
    const MotionEnv& env = m_wizard.Axes().MasterEnv();
    m_alignment.Clear();
    CDBPARAMETER rec;
    if (LookupParam(env, AlignmentCode(), rec)) {
        for (const CSelectVal& s : rec.m_arrSelects)
            m_alignment.Add(s.m_strText, s.m_nValue);
        m_alignment.sel = m_alignment.texts.isEmpty() ? -1 : 0;
    }
    FillFromMap(m_syncMaster, kSyncEnable);
    FillFromMap(m_clearMaster, kDeviationClear);
    FillFromMap(m_syncSlave, kSyncEnable);
    FillFromMap(m_clearSlave, kDeviationClear);
    if (LookupParam(env, kDeviationCode, rec))
        m_nDeviation = static_cast<std::int32_t>(static_cast<std::uint32_t>(rec.m_nDefault & 0xFFFFFFFF));
}

void CGantryCreateSetting::ReadDIAssignment(int function, ZeroCombo& combo, bool master) const
{
    combo.Clear();
    const CGantryAxes& axes = m_wizard.Axes();
    const MotionEnv& env = axes.MasterEnv();
    const IOConfigArray& dis = m_wizard.Program().dis;
    for (size_t i = 0; i < dis.size(); ++i) {
        CDBPARAMETER rec;
        double value = 0;
        if (!LookupParam(env, dis[i].m_strFuncName, rec))
            continue;
        const BOOL read = master ? ReadParamByCode(env.codes, dis[i].m_strFuncName, env.link, &value, 10)
                                 : axes.SlaveReadParamByCode(dis[i].m_strFuncName, &value, 10);
        if (!read)
            continue;
        const auto number = static_cast<std::int64_t>(value);
        bool found = false;
        const QString text = SelectText(rec, number, &found);
        if (!found)
            continue;
        combo.Add(QStringLiteral("%1:%2").arg(dis[i].m_strPin, text), static_cast<int>(i));
        if (number == function)
            combo.sel = combo.texts.size() - 1;
    }
}

void CGantryCreateSetting::OnRead()
{
    const MotionEnv& env = m_wizard.Axes().MasterEnv();
    double value = 0;
    if (ReadParamByCode(env.codes, kDeviationCode, env.link, &value, 10))
        m_nDeviation = static_cast<std::int32_t>(value);
    if (ReadParamByCode(env.codes, AlignmentCode(), env.link, &value, 10)) {
        const auto position = static_cast<int>(value);
        m_alignment.sel = position >= 0 && position < m_alignment.texts.size() ? position : -1;
    }
    if (DiHidden())
        return;
    ReadDIAssignment(kSyncEnable, m_syncMaster, true);
    ReadDIAssignment(kDeviationClear, m_clearMaster, true);
    ReadDIAssignment(kSyncEnable, m_syncSlave, false);
    ReadDIAssignment(kDeviationClear, m_clearSlave, false);
}

void CGantryCreateSetting::Fail(const QString& text) const
{
    platform::MessageBox(m_wizard.Axes().MasterEnv().owner, text, QString(), MB_OK);
}

bool CGantryCreateSetting::WriteDI(const ZeroCombo& combo, int function, bool master) const
{
    if (combo.sel < 0)
        return true;
    const IOConfigArray& dis = m_wizard.Program().dis;
    const int index = combo.data[combo.sel];
    if (index < 0 || static_cast<size_t>(index) >= dis.size())
        return true;
    const QString& code = dis[static_cast<size_t>(index)].m_strFuncName;
    const CGantryAxes& axes = m_wizard.Axes();
    const MotionEnv& env = axes.MasterEnv();
    const BOOL ok = master ? WriteParamByCode(env.codes, code, env.link, function)
                           : axes.SlaveWriteParamByCode(code, function);
    if (!ok)
        Fail(master ? kMasterFailed : kSlaveFailed);
    return ok;
}

BOOL CGantryCreateSetting::OnWrite()
{
    const CGantryAxes& axes = m_wizard.Axes();
    const MotionEnv& env = axes.MasterEnv();
    if (!WriteParamByCode(env.codes, kDeviationCode, env.link, m_nDeviation)) {
        Fail(kMasterFailed);
        return FALSE;
    }
    if (!axes.SlaveWriteParamByCode(kDeviationCode, m_nDeviation)) {
        Fail(kSlaveFailed);
        return FALSE;
    }
    if (m_alignment.sel >= 0) {
        QString error;
        if (!axes.WriteParamByCodeToBoth(AlignmentCode(), m_alignment.sel, &error)) {
            Fail(error);
            return FALSE;
        }
    }
    if (DiHidden())
        return TRUE;
    return WriteDI(m_syncMaster, kSyncEnable, true) && WriteDI(m_clearMaster, kDeviationClear, true) &&
                   WriteDI(m_syncSlave, kSyncEnable, false) && WriteDI(m_clearSlave, kDeviationClear, false)
               ? TRUE
               : FALSE;
}

} // namespace kovalin
