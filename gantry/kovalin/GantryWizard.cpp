/*
 * Contains what the gantry wizard does apart from its window: the two drive families with their
 * texts and registers, the step changes, the role and switch settings, the reset and stop
 * commands, and the status polling. Family differences are data in GantryFamily or branches on its
 * v1 flag. Commands go to the master over its own link and to the slave through CGantryAxes. A
 * worker runs the status cycle, which fills m_work, copies it to m_published and then posts a
 * refresh message. Commands that report a failure do so in a message box.
 */
#include "gantry/kovalin/GantryWizard.h"

#include "motion/kovalin/ServoReady.h"
#include "params/DeviceErrorTable.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <map>

namespace kovalin {

namespace {

// Only the fields set here distinguish the older family; V1 is a default-constructed GantryFamily,
// so the defaults in that struct are the V1 values.
GantryFamily MakeOld()
{
    GantryFamily f;
    f.v1 = false;
    f.templateId = 6233;
    f.linkRegister = 0x2218;
    f.deviationRegister = 0x2231;
    f.switchRegister = 0x223B;
    return f;
}

// The older family's texts: the Chinese of the string table, built in.
const std::map<UINT, QString>& OldTexts()
{
    static const std::map<UINT, QString> texts = {
        {41008, QStringLiteral("电机参数")},
        {41009, QStringLiteral("辨识")},
        {41010, QStringLiteral("运行方向")},
        {41011, QStringLiteral("惯量辨识")},
        {41012, QStringLiteral("回零")},
        {41013, QStringLiteral("龙门配置")},
        {41014, QStringLiteral("龙门调试")},
        {41015, QStringLiteral("主轴无法进行故障复位,可能原因：伺服处于使能状态或者正在进行恢复出厂操作。")},
        {41016, QStringLiteral("从轴无法进行故障复位,可能原因：伺服处于使能状态或者正在进行恢复出厂操作。")},
        {41017,
         QStringLiteral(
             "从轴软件复位已经触发！\n注：如设备存在过热类故障，复位动作会有延时（约10s），请耐心等待。")},
        {41018, QStringLiteral("无")},
        {41019, QStringLiteral("可复位")},
        {41020, QStringLiteral("不可复位")},
        {41021, QStringLiteral("严重故障")},
        {41022, QStringLiteral("一般故障")},
        {41023, QStringLiteral("警告")},
        {41024, QStringLiteral("当前界面伺服正在使能运行，请先停止后再进行其他操作！")},
        {41025, QStringLiteral("写入主从跟随使能参数失败！")},
        {41026, QStringLiteral("离线")},
        {6277, QStringLiteral("设备通信异常")},
        {41000, QStringLiteral("地址")},
        {41001, QStringLiteral("名称")},
        {41002, QStringLiteral("主轴值")},
        {41003, QStringLiteral("从轴值")},
        {41004, QStringLiteral("单位")},
        {38216, QStringLiteral("响应等级更新失败！")},
        {38217, QStringLiteral("响应等级更新成功！")},
        {41028, QStringLiteral("读取龙门同步增益参数失败，请检查通信是否正常")},
        {41029, QStringLiteral("读取龙门同步增益微分失败，请检查通信是否正常")},
    };
    return texts;
}

// The older frame's slave failure after a soft reset differs from its fault-reset text.
const QString kOldSoftResetFailed =
    QStringLiteral("从轴无法进行复位操作,可能原因：伺服处于使能状态或者正在进行恢复出厂操作。");

// Finds the position of a value in the parameter's selection list, which need not equal the value
// itself. Gives -1 for a value the list does not have.
int SelectIndex(const CDBPARAMETER& rec, std::int64_t value)
{
    for (int i = 0; i < rec.m_arrSelects.size(); ++i)
        if (rec.m_arrSelects[i].m_nValue == value)
            return i;
    return -1;
}

} // namespace

// V1 loads from the string resources, the older family from the table above. An id missing there
// gives an empty string, so a text newly used by both families has to be added to the table as
// well.
QString GantryFamily::Text(UINT id) const
{
    if (v1)
        return LoadResString(id);
    const auto it = OldTexts().find(id);
    return it == OldTexts().end() ? QString() : it->second;
}

// The labels occupy consecutive ids, so step 0 is 41008 and step 6 is 41014. The step has to be
// one of the tabs, since 41015 is already a different text.
QString GantryFamily::StepLabel(int step) const
{
    return Text(41008 + static_cast<UINT>(step));
}

// Both families are static objects, so references and lambda captures of them stay valid while the
// program runs.
const GantryFamily& GantryFamilyV1()
{
    static const GantryFamily family;
    return family;
}

const GantryFamily& GantryFamilyOld()
{
    static const GantryFamily family = MakeOld();
    return family;
}

const GantryFamily& GantryFamilyFor(bool hasP2268)
{
    return hasP2268 ? GantryFamilyV1() : GantryFamilyOld();
}

// Every state outside 1 to 4, including 0, is shown as offline on white.
AxisStateLook AxisStateLookOf(const GantryFamily& family, int state)
{
    switch (state) {
    case 1:
        return {QStringLiteral("RDY"), QColor(193, 245, 247)};
    case 2:
        return {QStringLiteral("RUN"), QColor(0, 255, 64)};
    case 3:
        return {QStringLiteral("ERR"), QColor(255, 0, 0)};
    case 4:
        return {QStringLiteral("NRDY"), QColor(255, 255, 128)};
    default:
        return {family.Text(41026), Qt::white};
    }
}

// Fills text and colour together on each path. Code 0 gives the "none" text on white; a code that
// cannot be looked up, or a missing table, gives an empty text with a colour, so the cell still
// stands out.
void DescribeSlaveFault(const GantryFamily& family, const params::CDeviceErrorTable* faults, DWORD code,
                        QString& text, QColor& color)
{
    if (code == 0) {
        text = family.Text(41018);
        color = Qt::white;
        return;
    }
    QString key;
    params::CErrorItem item;
    if (!faults || !faults->LookupFault32(code, key, item)) {
        text.clear();
        color = QColor(238, 116, 81);
        return;
    }
    const QString reset = family.Text(item.m_bResettable ? 41019 : 41020);
    const auto format = [&](QChar kind) {
        // The four parts are inserted in a single pass, so a percent sign with a digit in the
        // error text is not taken for a placeholder. A resettable fault of grade 3 with key K and
        // text T becomes the resettable label in brackets, then "AK T".
        return QStringLiteral("[%1] %2%3 %4").arg(reset, QString(kind), key, item.m_strText1);
    };
    // Grades 1 and 2 share the letter E and differ in colour alone; grade 3 is a warning with the
    // letter A.
    switch (item.m_nGrade) {
    case 1:
        text = format(u'E');
        color = QColor(233, 73, 27);
        break;
    case 2:
        text = format(u'E');
        color = QColor(238, 116, 81);
        break;
    case 3:
        text = format(u'A');
        color = QColor(255, 255, 128);
        break;
    default:
        // A record of no grade: the unknown code's look.
        text.clear();
        color = QColor(238, 116, 81);
        break;
    }
}

// Can be called again on the same diagram, for instance after a change of resolution, because it
// starts by clearing it.
void BuildGantryStepDiagram(FlowDiagram& d, const GantryFamily& family, int dpiX, int dpiY)
{
    d.Clear();
    d.SetDpi(dpiX, dpiY);
    d.background = d.backgroundEnd = QColor(245, 245, 245);
    d.border = QColor(128, 128, 128);
    // Boxes are 120 wide at a spacing of 160, which leaves 40 for each arrow: box 3 runs from 500
    // to 620. Connectors name boxes by their index, so the boxes are added first and in step
    // order.
    for (int step = 0; step < kGantrySteps; ++step)
        d.AddBox(MakeFlowBox(20 + 160 * step, 20, 120, 40, family.StepLabel(step) + QStringLiteral(">>")));
    // The first arrow leaves from the centre of box 0 and so stands outside the loop, whose arrows
    // start at a right edge.
    d.AddConnector(MakeFlowConnector(0, FlowPortCenter, 1, FlowPortLeft));
    for (int step = 1; step + 1 < kGantrySteps; ++step)
        d.AddConnector(MakeFlowConnector(step, FlowPortRight, step + 1, FlowPortLeft));
}

// --- the wizard ------------------------------------------------------------------------------

CGantryWizard::CGantryWizard(const GantryFamily& family, MotionEnv master, GantryProgram program)
    : m_family(family), m_program(std::move(program)), m_worker(master.sleep)
{
    m_axes = std::make_unique<CGantryAxes>(std::move(master), &m_lock);
}

CGantryWizard::~CGantryWizard()
{
    // The status cycle uses members of this object, so the worker is stopped before any of them is
    // destroyed.
    StopStatusThread();
}

// Stores the pointer without owning it, and nullptr removes a page again. A step outside the tabs
// is ignored.
void CGantryWizard::SetStepPage(int step, InterfaceGantryStepStatus* page)
{
    if (step >= 0 && step < kGantrySteps)
        m_steps[static_cast<size_t>(step)] = page;
}

InterfaceGantryStepStatus* CGantryWizard::StepPage(int step) const
{
    return step >= 0 && step < kGantrySteps ? m_steps[static_cast<size_t>(step)] : nullptr;
}

// Asks the page being left, not the one being entered. Choosing the current tab again is not
// questioned, and a step without a registered page does not block.
BOOL CGantryWizard::OnChangingActiveTab(int newStep)
{
    if (newStep != m_nCurrentStep) {
        InterfaceGantryStepStatus* current = StepPage(m_nCurrentStep);
        if (current && current->IsStepRunning()) {
            Message(41024);
            return FALSE;
        }
    }
    // Recorded with the approval, so a caller that gets TRUE has to complete the change; after
    // FALSE the old step stays current.
    m_nCurrentStep = newStep;
    return TRUE;
}

void CGantryWizard::Message(UINT id) const
{
    platform::MessageBox(m_axes->MasterEnv().owner, m_family.Text(id), QString(), MB_OK);
}

void CGantryWizard::Warn(const QString& text) const
{
    platform::MessageBox(m_axes->MasterEnv().owner, text, QString(), MB_OK | MB_ICONWARNING);
}

// --- roles and switch ------------------------------------------------------------------------

void CGantryWizard::PrepareRoleCombos()
{
    // Emptied first, so that preparing the combos again does not double their entries.
    for (ZeroCombo* c : {&m_roleCurrent, &m_roleCounter, &m_modeCurrent})
        c->Clear();
    // V1 takes its entries from the selection lists of the parameter map. A code the map lacks
    // leaves that combo empty.
    if (m_family.v1) {
        const auto fill = [this](ZeroCombo& combo, const char* code) {
            CDBPARAMETER rec;
            if (!LookupParam(m_axes->MasterEnv(), QString::fromLatin1(code), rec))
                return;
            for (const CSelectVal& s : rec.m_arrSelects)
                combo.Add(s.m_strText, s.m_nValue);
            combo.sel = combo.texts.isEmpty() ? -1 : 0;
        };
        fill(m_roleCurrent, "P2221");
        fill(m_roleCounter, "P2221");
        fill(m_modeCurrent, "P2220");
        // Its first entry is the master role: the counter axis waits for a Read, so that a Write
        // never makes the slave a second master.
        m_roleCounter.sel = -1;
        return;
    }
    const QStringList roles = {QStringLiteral("0-主轴"), QStringLiteral("1-从轴转矩指令跟随"),
                               QStringLiteral("2-从轴位置指令跟随"), QStringLiteral("3-从轴接收位置指令")};
    for (int i = 0; i < roles.size(); ++i) {
        m_roleCurrent.Add(roles[i], i);
        m_roleCounter.Add(roles[i], i);
    }
    // The older entries equal their positions, so this start-up choice means role 0 for the master
    // and role 1 for the slave. The mode combo stays empty for this family.
    m_roleCurrent.sel = 0;
    m_roleCounter.sel = 1;
}

// Reads quietly: without a link or an answer m_bSwitch keeps its value and no message appears,
// unlike in OnRead.
void CGantryWizard::OnInitSwitch()
{
    UINT value = 0;
    const MotionEnv& env = m_axes->MasterEnv();
    if (env.link && env.link->ReadReg16(m_family.switchRegister, &value, 10))
        m_bSwitch = value == 1;
}

// Returns whether the drive answered, not whether the value was recognised. An unknown value gives
// selection -1 and still true, and OnWrite then leaves that parameter alone.
bool CGantryWizard::ReadRole(const QString& code, bool master, ZeroCombo& combo) const
{
    double value = 0;
    const MotionEnv& env = m_axes->MasterEnv();
    const BOOL ok = master ? ReadParamByCode(env.codes, code, env.link, &value, 10)
                           : m_axes->SlaveReadParamByCode(code, &value, 10);
    if (!ok) {
        combo.sel = -1;
        return false;
    }
    const auto raw = static_cast<std::int64_t>(value);
    if (m_family.v1) {
        CDBPARAMETER rec;
        combo.sel = LookupParam(env, code, rec) ? SelectIndex(rec, raw) : -1;
    } else {
        // For the older family the value is the position: 2 selects entry 2, while 7 is beyond the
        // four entries and selects none.
        combo.sel = raw >= 0 && raw < combo.texts.size() ? static_cast<int>(raw) : -1;
    }
    return true;
}

void CGantryWizard::OnRead()
{
    const QString roleCode = m_family.v1 ? QStringLiteral("P2221") : QStringLiteral("P2242");
    bool ok = ReadRole(roleCode, true, m_roleCurrent);
    // The call stands left of "&& ok" so that it is made even after an earlier failure; everything
    // readable is refreshed and one warning covers the rest. OnWrite uses the same order.
    ok = ReadRole(roleCode, false, m_roleCounter) && ok;
    if (m_family.v1)
        ok = ReadRole(QStringLiteral("P2220"), true, m_modeCurrent) && ok;
    UINT value = 0;
    const MotionEnv& env = m_axes->MasterEnv();
    if (env.link && env.link->ReadReg16(m_family.switchRegister, &value, 10))
        m_bSwitch = value == 1;
    else
        ok = false;
    if (!ok)
        Warn(m_family.Text(6277));
}

void CGantryWizard::OnWrite()
{
    const MotionEnv& env = m_axes->MasterEnv();
    const QString roleCode = m_family.v1 ? QStringLiteral("P2221") : QStringLiteral("P2242");
    // V1 writes the entries' values, the older family their positions.
    const auto value = [this](const ZeroCombo& c) {
        return m_family.v1 ? static_cast<double>(c.data[c.sel]) : static_cast<double>(c.sel);
    };
    bool ok = true;
    if (m_roleCurrent.sel >= 0)
        ok = WriteParamByCode(env.codes, roleCode, env.link, value(m_roleCurrent)) && ok;
    if (m_roleCounter.sel >= 0)
        ok = m_axes->SlaveWriteParamByCode(roleCode, value(m_roleCounter)) && ok;
    // There is one mode selection for both axes, read from the master and written to master and
    // slave alike.
    if (m_family.v1 && m_modeCurrent.sel >= 0) {
        const QString mode = QStringLiteral("P2220");
        ok = WriteParamByCode(env.codes, mode, env.link, value(m_modeCurrent)) && ok;
        ok = m_axes->SlaveWriteParamByCode(mode, value(m_modeCurrent)) && ok;
    }
    if (!ok)
        Warn(m_family.Text(6277));
}

BOOL CGantryWizard::OnSwitchChanged(bool checked)
{
    const MotionEnv& env = m_axes->MasterEnv();
    // The stored state follows a successful write only; on failure m_bSwitch still holds the
    // previous setting.
    if (!env.link || !env.link->WriteReg16(m_family.switchRegister, checked ? 1 : 0, 10)) {
        Message(41025);
        return FALSE;
    }
    m_bSwitch = checked;
    return TRUE;
}

// --- commands --------------------------------------------------------------------------------

void CGantryWizard::OnCallMaster()
{
    const MotionEnv& env = m_axes->MasterEnv();
    if (env.link)
        env.link->WriteReg16(0x2026, 1, 3);
}

void CGantryWizard::OnCallSlave()
{
    m_axes->SlaveWriteReg(0x2026, 1, 3);
}

// Writes the reset to the master, then the slave, then the master once more. The first refusal
// ends the sequence with the message of the axis concerned, so a refusing master leaves the slave
// untouched.
void CGantryWizard::OnFaultReset()
{
    CInterfaceModbusRtu* master = m_axes->MasterEnv().link;
    if (!master || !master->WriteReg16(0x2003, 1, 10)) {
        Message(41015);
        return;
    }
    if (!m_axes->SlaveWriteReg(0x2003, 1, 10)) {
        Message(41016);
        return;
    }
    if (!master->WriteReg16(0x2003, 1, 10))
        Message(41015);
}

// Goes to the slave alone. The branches differ only in the text shown, because the older family
// has its own wording for this failure.
void CGantryWizard::OnSoftReset()
{
    if (m_axes->SlaveWriteReg(0x2004, 1, 10))
        Message(41017);
    else if (m_family.v1)
        Message(41016);
    else
        platform::MessageBox(m_axes->MasterEnv().owner, kOldSoftResetFailed, QString(), MB_OK);
}

// Written to the master only; the slave is not addressed from here.
void CGantryWizard::OnEmergencyStop()
{
    CInterfaceModbusRtu* master = m_axes->MasterEnv().link;
    if (!master || !master->WriteReg16(0x2002, 1, 10))
        Warn(m_family.Text(6277));
}

void CGantryWizard::OnCancelEmergencyStop()
{
    CInterfaceModbusRtu* master = m_axes->MasterEnv().link;
    // Clears the stop on the master first and then resets faults on the slave, using the register
    // OnFaultReset writes. The slave's part is skipped if the master did not take the first write.
    if (!master || !master->WriteReg16(0x2002, 0, 10) || !m_axes->SlaveWriteReg(0x2003, 1, 10))
        Warn(m_family.Text(6277));
}

// --- status ----------------------------------------------------------------------------------

void CGantryWizard::StartStatusThread()
{
    // A second start while the worker runs does nothing, so there is one cycle at a time filling
    // m_work.
    if (m_worker.IsRunning())
        return;
    m_worker.Start([this] {
        RunStatusCycle();
        return kStatusPauses * 10;
    });
}

void CGantryWizard::StopStatusThread()
{
    m_worker.Stop();
}

// The link register decides whether the rest is read, and it counts as up only at value 1. The
// result is published in every case, so a lost link reaches the display too, along with the last
// texts read.
void CGantryWizard::RunStatusCycle()
{
    const MotionEnv& env = m_axes->MasterEnv();
    UINT link = 0;
    m_work.linkUp = env.link && env.link->ReadReg16(m_family.linkRegister, &link, 3) && link == 1;
    // A stop asked meanwhile ends the cycle between the two halves.
    if (m_work.linkUp && !m_worker.Quitting())
        ReadMasterStatus(m_work);
    if (m_work.linkUp && !m_worker.Quitting())
        ReadSlaveStatus(m_work);
    // Copied before the message is posted, so that whoever handles the refresh finds this cycle's
    // values.
    m_published = m_work;
    if (env.post)
        env.post(WM_GANTRY_STATUS_REFRESH, 0, 0);
}

// Runs only after RunStatusCycle has read through env.link in the same cycle, which is why the
// link is used here without a null test.
void CGantryWizard::ReadMasterStatus(GantryStatus& s) const
{
    const MotionEnv& env = m_axes->MasterEnv();
    // Assigns only after a successful read. A single missed answer leaves the previous cycle's
    // text standing instead of blanking it.
    const auto text = [&env](const char* code, QString& out) {
        QString t;
        if (ReadParamTextByCode(env.codes, QString::fromLatin1(code), env.link, &t, 1, TRUE))
            out = t;
    };
    text("P0902", s.masterCurrent);
    text("P0904", s.masterSpeed);
    text("P0934", s.masterPosition);
    text("P2233", s.syncDeviation);
    if (m_family.v1) {
        text("P2235", s.masterAbsolute);
        QString t;
        if (m_axes->SlaveReadParamTextByCode(QStringLiteral("P2235"), &t))
            s.slaveAbsolute = t;
    }
    double sync = 0;
    // A failed read keeps the former syncReached, whereas deviationCleared below falls back to
    // false when its register cannot be read.
    if (ReadParamByCode(env.codes, QStringLiteral("P2231"), env.link, &sync, 1))
        s.syncReached = sync == 1;
    UINT cleared = 0;
    s.deviationCleared = env.link->ReadReg16(m_family.deviationRegister, &cleared, 10) && cleared == 2;
    s.masterState = ReadServoState(env.link, 10);
}

void CGantryWizard::ReadSlaveStatus(GantryStatus& s) const
{
    const auto text = [this](const char* code, QString& out) {
        QString t;
        if (m_axes->SlaveReadParamTextByCode(QString::fromLatin1(code), &t))
            out = t;
    };
    text("P0902", s.slaveCurrent);
    text("P0904", s.slaveSpeed);
    text("P0934", s.slavePosition);
    UINT fault = 0;
    // The fault cell is the exception to keeping old values: when the read fails it shows "--" in
    // the colour it had before, so a stale fault is not mistaken for a current one.
    if (m_axes->SlaveReadReg(0x303F, &fault, 1))
        DescribeSlaveFault(m_family, m_program.faults, fault, s.slaveFault, s.slaveFaultColor);
    else
        s.slaveFault = QStringLiteral("--");
    s.slaveState = m_axes->GetAxisServoState(false);
}

} // namespace kovalin
