#include "gantry/kovalin/GantryMotorSetting.h"

#include "identify/kovalin/IdentifyKit.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

namespace {

CellContext UnitContext(const CGantryWizard& wizard)
{
    CellContext c;
    c.map = wizard.Program().map;
    c.linearMotor = wizard.Axes().MasterEnv().linearMotor != FALSE;
    return c;
}

CGantryParamListModel::Options MotorListOptions()
{
    CGantryParamListModel::Options o;
    o.greyDiffering = true;
    return o;
}

} // namespace

CGantryMotorSetting::CGantryMotorSetting(CGantryWizard& wizard)
    : m_wizard(wizard),
      m_model(m_rows, wizard.Axes().MasterEnv().codes, UnitContext(wizard), MotorListOptions())
{
}

void CGantryMotorSetting::BuildRows()
{
    m_rows.Clear();
    const MotionEnv& env = m_wizard.Axes().MasterEnv();
    for (const QString& code : m_wizard.Program().motorCodes) {
        CDBPARAMETER rec;
        if (LookupParam(env, code, rec))
            m_rows.Add(code, rec.m_nDefault, rec.m_nDefault, 1);
    }
    m_model.Refresh();
}

BOOL CGantryMotorSetting::Upload()
{
    const CGantryAxes& axes = m_wizard.Axes();
    const MotionEnv& env = axes.MasterEnv();
    WriteAccessCode(env);
    WriteAccessCode(axes.SlaveEnv());
    for (int i = 0; i < m_rows.Count(); ++i) {
        GantryMotorParam* row = m_rows.At(i);
        CDBPARAMETER rec;
        LookupParam(env, row->strCode, rec);
        double value = 0;
        if (!ReadParamByCode(env.codes, row->strCode, env.link, &value, 10)) {
            platform::MessageBox(env.owner, LoadResString(41005));
            return FALSE;
        }
        row->nMaster = rec.ValueToRaw(value);
        if (!axes.SlaveReadParamByCode(row->strCode, &value, 10)) {
            platform::MessageBox(env.owner, LoadResString(41006));
            return FALSE;
        }
        row->nSlave = rec.ValueToRaw(value);
    }
    m_bUploaded = true;
    m_model.Refresh();
    return TRUE;
}

BOOL CGantryMotorSetting::Copy()
{
    if (!m_bUploaded)
        return FALSE;
    const CGantryAxes& axes = m_wizard.Axes();
    const MotionEnv& env = axes.MasterEnv();
    WriteAccessCode(axes.SlaveEnv());
    for (int i = 0; i < m_rows.Count(); ++i) {
        const GantryMotorParam* row = m_rows.At(i);
        CDBPARAMETER rec;
        LookupParam(env, row->strCode, rec);
        if (!axes.SlaveWriteParamByCode(row->strCode, rec.RawToValue(row->nMaster))) {
            platform::MessageBox(env.owner, LoadResString(41006));
            return FALSE;
        }
    }
    static const std::atomic<bool> never{false};
    const auto sleep = [&env](int ms) {
        if (env.sleep)
            env.sleep(ms, never);
    };
    sleep(500);
    // A failed read ends the wait as well: the slave may be restarting already, so the question follows.
    if (WaitParamsTaken(axes.SlaveLink(), sleep, nullptr, true) == 0) {
        platform::MessageBox(
            env.owner,
            Tr("从轴未在10秒内确认电机参数，未重新上电。",
               "The slave did not confirm the motor parameters within 10 s; it was not restarted."),
            QString(), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    if (platform::MessageBox(env.owner, LoadResString(41007), QString(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        axes.SlaveWriteReg(0x2004, 1, 10);
    return TRUE;
}

void CGantryMotorSetting::SelectAll(bool marked)
{
    for (int i = 0; i < m_rows.Count(); ++i)
        m_rows.At(i)->nFlag = marked ? 1 : 0;
    m_model.Refresh();
}

void CGantryMotorSetting::ShowMotorParams()
{
    if (m_wizard.Program().showMotorParams)
        m_wizard.Program().showMotorParams();
}

} // namespace kovalin
