/*
 * Holds the data and the drive traffic of the tuning step, without any window. Groups read from
 * the ini file own the parameter items; ShowGroup lends a selection of them to the shown rows, and
 * the list model displays those rows. Cell edits and ReadChecked fill in values and mark the side
 * they belong to, and WriteChecked sends only values so marked. The response level and the two
 * sync gains take a separate path: they are checked against their range, stored in the members and
 * then written to master and slave. Failures are reported here in message boxes, so callers need
 * only the returned BOOL.
 */
#include "gantry/kovalin/GantryTune.h"

#include "params/kovalin/DBParameter.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <cmath>

namespace kovalin {

namespace {

constexpr UINT kLevelRegister = 0x1A01;
constexpr double kGainMax = 655.35;

// What the list needs to choose units. The motor type comes from the master alone, so the slave's
// column is shown in the units of the master's motor type too.
CellContext UnitContext(const CGantryWizard& wizard)
{
    CellContext c;
    c.map = wizard.Program().map;
    c.linearMotor = wizard.Axes().MasterEnv().linearMotor != FALSE;
    return c;
}

// The title callback keeps a reference to the family, which therefore has to live as long as the
// model built from these options.
CGantryParamListModel::Options TuneListOptions(const GantryFamily& family)
{
    CGantryParamListModel::Options o;
    o.titles = [&family](UINT id) { return family.Text(id); };
    return o;
}

} // namespace

// Ownership passes to the list step by step: an item belongs to its group once Add accepts it, and
// a group to the list likewise. Whatever Add refuses is deleted on the spot, and deleting a group
// takes the items already in it along.
void LoadGantryIni(CGroupGantryList& groups, const QString& path)
{
    for (const ParamGroup& g : ReadParamGroups(path)) {
        auto* group = new CGroupGantry(g.name);
        for (const QString& code : g.codes) {
            auto* item = new GantrySettingParam(code);
            if (!group->Add(code, item, TRUE))
                delete item;
        }
        if (!groups.Add(group, group, TRUE))
            delete group;
    }
}

void LoadGantryIni(CGroupGantryList& groups)
{
    LoadGantryIni(groups, GetExeDirectory() + QStringLiteral("RoruZiza/Gantry.ini"));
}

void FreeGroupGantryList(CGroupGantryList& groups)
{
    for (int i = 0; i < groups.GetCount(); ++i)
        delete groups.GetAt(i);
    // FALSE because the groups were just deleted in the loop; the list only has to forget the
    // pointers.
    groups.RemoveAll(FALSE);
}

// Loads the groups but shows none of them; the rows stay empty until ShowGroup is called.
CGantryTune::CGantryTune(CGantryWizard& wizard)
    : m_wizard(wizard),
      m_model(m_shown, wizard.Axes().MasterEnv().codes, UnitContext(wizard), TuneListOptions(wizard.Family()))
{
    LoadGantryIni(m_groups);
}

CGantryTune::~CGantryTune()
{
    // The shown rows only borrow items that the groups own, so they are emptied before the groups
    // delete them.
    m_shown.Clear();
    FreeGroupGantryList(m_groups);
}

// Entry 0 is "ALL", which shifts the groups by one: group i stands at entry i + 1. ShowGroup
// undoes that shift.
QStringList CGantryTune::ChooserEntries() const
{
    QStringList entries{QStringLiteral("ALL")};
    for (int i = 0; i < m_groups.GetCount(); ++i)
        entries.append(m_groups.GetAt(i)->GetName());
    return entries;
}

void CGantryTune::ShowGroup(int entry)
{
    m_shown.Clear();
    // The upper bound includes GetCount() because of the "ALL" entry. With three groups, entries 0
    // to 3 are valid: entry 0 walks groups 0 to 2, and entry 2 gives first = 1 and last = 2, so
    // group 1 alone. Other numbers leave the list empty.
    if (entry >= 0 && entry <= m_groups.GetCount()) {
        const MotionEnv& env = m_wizard.Axes().MasterEnv();
        const int first = entry == 0 ? 0 : entry - 1;
        const int last = entry == 0 ? m_groups.GetCount() : entry;
        for (int g = first; g < last; ++g) {
            const CGroupGantry* group = m_groups.GetAt(g);
            for (int i = 0; i < group->GetCount(); ++i) {
                GantrySettingParam* item = group->GetAt(i);
                CDBPARAMETER rec;
                // Codes the master's map does not know are passed over. A code present in several
                // groups is shown once under "ALL", through the item of the first group that has
                // it.
                if (!LookupParam(env, item->strCode, rec) || m_shown.Find(item->strCode))
                    continue;
                // The defaults are placeholders for display. Clearing both marks with them keeps
                // WriteChecked from sending them; nFlag is left alone, so a check mark survives a
                // change of group.
                item->nMaster = item->nSlave = rec.m_nDefault;
                item->masterSet = item->slaveSet = false;
                m_shown.Insert(item);
            }
        }
    }
    m_model.Refresh();
}

GantrySettingParam* CGantryTune::Row(int row) const
{
    // The cast holds because ShowGroup inserts nothing but GantrySettingParam items. Code that
    // adds rows through Shown() has to keep to that type.
    return static_cast<GantrySettingParam*>(m_shown.At(row));
}

void CGantryTune::OnListValueUpdate(int row, int column, std::int64_t value)
{
    GantrySettingParam* item = row >= 0 && row < m_shown.Count() ? Row(row) : nullptr;
    if (!item)
        return;
    // With coupling on, either column sets both values and both marks. With it off, an edit in the
    // master column leaves nSlave and slaveSet as they were, and the other way round.
    const bool master = column == CGantryParamListModel::ColMaster;
    if (master || m_bCoupled) {
        item->nMaster = value;
        item->masterSet = true;
    }
    if (!master || m_bCoupled) {
        item->nSlave = value;
        item->slaveSet = true;
    }
    m_model.Refresh();
}

void CGantryTune::SelectAll(bool checked)
{
    for (int i = 0; i < m_shown.Count(); ++i)
        m_shown.At(i)->nFlag = checked ? 1 : 0;
    m_model.Refresh();
}

void CGantryTune::ToggleChecked(int row)
{
    if (GantryMotorParam* item = m_shown.At(row)) {
        item->nFlag = item->nFlag ? 0 : 1;
        m_model.Refresh();
    }
}

// Gives one message for the whole run, with the count before the codes: two failed codes A and B
// appear as "what (2): A, B".
void CGantryTune::ReportFailed(const QString& what, const QStringList& codes) const
{
    platform::MessageBox(m_wizard.Axes().MasterEnv().owner,
                         QStringLiteral("%1 (%2): %3").arg(what).arg(codes.size()).arg(codes.join(u", ")),
                         QString(), MB_OK | MB_ICONWARNING);
}

// Each checked row is tried on both axes, and a failure on one side does not stop the other side
// or the rows after it. A side that failed keeps its former value and mark.
BOOL CGantryTune::ReadChecked()
{
    const CGantryAxes& axes = m_wizard.Axes();
    const MotionEnv& env = axes.MasterEnv();
    WriteAccessCode(env);
    WriteAccessCode(axes.SlaveEnv());
    QStringList failedMaster, failedSlave;
    for (int i = 0; i < m_shown.Count(); ++i) {
        GantrySettingParam* item = Row(i);
        if (!item->nFlag)
            continue;
        CDBPARAMETER rec;
        LookupParam(env, item->strCode, rec);
        double value = 0;
        if (ReadParamByCode(env.codes, item->strCode, env.link, &value, 10)) {
            // Rows hold raw integers while the parameter calls work with converted values, so
            // reading goes through ValueToRaw and writing through RawToValue of the same record.
            item->nMaster = rec.ValueToRaw(value);
            item->masterSet = true;
        } else {
            failedMaster.append(item->strCode);
        }
        if (axes.SlaveReadParamByCode(item->strCode, &value, 10)) {
            item->nSlave = rec.ValueToRaw(value);
            item->slaveSet = true;
        } else {
            failedSlave.append(item->strCode);
        }
    }
    m_model.Refresh();
    if (!failedMaster.isEmpty())
        ReportFailed(Tr("主轴参数读取失败", "Reading from the master failed"), failedMaster);
    if (!failedSlave.isEmpty())
        ReportFailed(Tr("从轴参数读取失败", "Reading from the slave failed"), failedSlave);
    return failedMaster.isEmpty() && failedSlave.isEmpty();
}

BOOL CGantryTune::WriteChecked(bool master)
{
    const CGantryAxes& axes = m_wizard.Axes();
    const MotionEnv& env = axes.MasterEnv();
    WriteAccessCode(master ? env : axes.SlaveEnv());
    QStringList failed;
    for (int i = 0; i < m_shown.Count(); ++i) {
        const GantrySettingParam* item = Row(i);
        // A checked row without a mark for this side is skipped silently. If coupling is off and
        // only the slave cell was edited, WriteChecked(true) sends nothing for that row and still
        // returns TRUE when nothing else fails.
        if (!item->nFlag || !(master ? item->masterSet : item->slaveSet))
            continue;
        CDBPARAMETER rec;
        LookupParam(env, item->strCode, rec);
        const BOOL ok =
            master ? WriteParamByCode(env.codes, item->strCode, env.link, rec.RawToValue(item->nMaster))
                   : axes.SlaveWriteParamByCode(item->strCode, rec.RawToValue(item->nSlave));
        if (!ok)
            failed.append(item->strCode);
    }
    if (failed.isEmpty())
        return TRUE;
    ReportFailed(master ? Tr("主轴参数写入失败", "Writing to the master failed")
                        : Tr("从轴参数写入失败", "Writing to the slave failed"),
                 failed);
    return FALSE;
}

// Changes only the stored number, stopping at 40 as LevelDown stops at 0; the drives see nothing
// before SetLevel.
int CGantryTune::LevelUp()
{
    if (m_nLevel < kMaxLevel)
        ++m_nLevel;
    return m_nLevel;
}

int CGantryTune::LevelDown()
{
    if (m_nLevel > 0)
        --m_nLevel;
    return m_nLevel;
}

BOOL CGantryTune::SetLevel(int level)
{
    const CGantryAxes& axes = m_wizard.Axes();
    QWidget* owner = axes.MasterEnv().owner;
    const GantryFamily& family = m_wizard.Family();
    if (level < 0 || level > kMaxLevel) {
        platform::MessageBox(owner,
                             Tr("响应等级超出设定范围[0, 40]", "The response level is outside [0, 40]"),
                             QString(), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // Stored before the writes, so the member holds the requested level even when a write fails. A
    // level out of range has returned above and leaves the old one.
    m_nLevel = level;
    // The slave is written only after the master has accepted the level.
    if (!axes.MasterEnv().link->WriteReg16(kLevelRegister, static_cast<UINT>(level), 10) ||
        !axes.SlaveWriteReg(kLevelRegister, static_cast<UINT>(level), 10)) {
        platform::MessageBox(owner, family.Text(38216), QString(), MB_OK);
        return FALSE;
    }
    platform::MessageBox(owner, family.Text(38217), QString(), MB_OK);
    return TRUE;
}

BOOL CGantryTune::ReadGains()
{
    const MotionEnv& env = m_wizard.Axes().MasterEnv();
    const GantryFamily& family = m_wizard.Family();
    double value = 0;
    if (!ReadParamByCode(env.codes, QStringLiteral("P2234"), env.link, &value, 10)) {
        platform::MessageBox(env.owner, family.Text(41028), QString(), MB_OK);
        return FALSE;
    }
    // The gain is stored as soon as it is read. If the second read fails, the method returns FALSE
    // with the new gain and the old differentiation in the members.
    m_dGain = value;
    if (!ReadParamByCode(env.codes, QStringLiteral("P2235"), env.link, &value, 10)) {
        platform::MessageBox(env.owner, family.Text(41029), QString(), MB_OK);
        return FALSE;
    }
    m_dDifferentiation = value;
    return TRUE;
}

BOOL CGantryTune::WriteGains(double gain, double differentiation)
{
    const CGantryAxes& axes = m_wizard.Axes();
    QWidget* owner = axes.MasterEnv().owner;
    // The small allowance admits a value that rounding has put just above 655.35. The isfinite
    // test states outright that NaN and infinities are refused.
    const auto inRange = [](double v) { return std::isfinite(v) && v >= 0.0 && v <= kGainMax + 1e-9; };
    if (!inRange(gain) || !inRange(differentiation)) {
        platform::MessageBox(
            owner, Tr("同步增益超出设定范围[0.00, 655.35]", "A sync gain is outside [0.00, 655.35]"),
            QString(), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // As with the level, the members take the requested gains before the writes and keep them if a
    // write fails.
    m_dGain = gain;
    m_dDifferentiation = differentiation;
    QString error;
    // The two gains go out one after the other: P2235 is attempted only when P2234 went through,
    // and the error text shown is that of the failing call.
    if (!axes.WriteParamByCodeToBoth(QStringLiteral("P2234"), gain, &error) ||
        !axes.WriteParamByCodeToBoth(QStringLiteral("P2235"), differentiation, &error)) {
        platform::MessageBox(owner, error, QString(), MB_OK);
        return FALSE;
    }
    return TRUE;
}

} // namespace kovalin
