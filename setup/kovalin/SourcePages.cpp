/*
 * Models the source, limit and analog-input pages of the drive's setup without any window. Each
 * model keeps its source choices apart from the page's ordinary values: BeforeRead fetches them
 * from the drive and BeforeWrite sends them. Enable rules turn a choice into the enabled state of
 * the values that depend on it, and have to run after each change of a choice, whether it came
 * from the user, a read or a reset. The page descriptions are function-local statics, built on
 * first use, so references to them stay valid.
 */
#include "setup/kovalin/SourcePages.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

namespace {

constexpr auto Edit = CParamValue::Edit;
constexpr auto Combo = CParamValue::Combo;

// A place measured from the page itself; From measures from another element, picked by its index
// in the description's own list of groups, pictures or lines.
PagePlace At(int offset)
{
    return {offset, PagePlace::Page, 0};
}

PagePlace From(PagePlace::Base base, int index, int offset)
{
    return {offset, base, index};
}

int ChosenValue(const CParamValue& list)
{
    // Returns the value of the chosen entry, not its position. Without a choice the result is -1,
    // which no case of the rules matches, so they take their default branch.
    return list.Selection() < 0 ? -1 : static_cast<int>(list.GetValue());
}

// Reads a selection register and chooses the entry of its value.
bool ReadSelection(CInterfaceModbusRtu* link, UINT reg, CParamValue& list)
{
    UINT raw = 0;
    // A missing link counts as a failed read, and the list then keeps its choice.
    if (!link || !link->ReadReg16(reg, &raw, 10))
        return false;
    list.SelectValue(raw);
    return true;
}

// Writes the chosen entry's value by code; a list without a choice writes nothing and fails.
bool WriteSelection(const CCodeResolver* codes, CInterfaceModbusRtu* link, CParamValue& list)
{
    // The selection is tested first, so GetValue is not asked for a value when nothing is chosen.
    return list.Selection() >= 0 && WriteParamByCode(codes, list.Record().m_strCode, link, list.GetValue());
}

SettingPageDesc Tab(UINT id, const char* name, std::vector<PageControlDesc> controls,
                    std::vector<PageGroupDesc> groups = {}, std::optional<PageLineDesc> line = std::nullopt)
{
    // Wizard tabs carry no success texts and no pictures or title bars, so those fields stay empty
    // here; the groups are filled in separately below.
    SettingPageDesc d{id, name, SettingPageDesc::WizardTab, nullptr, nullptr, {},
                      {}, line, std::move(controls)};
    d.groups = std::move(groups);
    return d;
}

} // namespace

// Keeps a reference to tables, so they must outlive the model; the two table functions below
// return statics for that reason. The three lists are members of their own, which is why
// BeforeRead and BeforeWrite handle them explicitly.
CSourcePageModel::CSourcePageModel(const SettingPageDesc& desc, const Tables& tables,
                                   CInterfaceModbusRtu* link, const CCodeResolver* codes)
    : CParamPageModel(desc, link, codes), m_tables(tables), m_mode(CParamValue::Combo, link, codes),
      m_a(CParamValue::Combo, link, codes), m_b(CParamValue::Combo, link, codes)
{
    // an unknown code leaves its list empty
    m_mode.BindParameter(QString::fromLatin1(tables.mode));
    m_a.BindParameter(QString::fromLatin1(tables.sourceA));
    m_b.BindParameter(QString::fromLatin1(tables.sourceB));
    // Brings the enabled states in line with the initial choices. No observer is set yet, so
    // nobody is notified and a page has to fetch the state itself once it is built.
    OnSourceModeChanged();
}

// Notifies on every call, even when neither flag changed, so an observer must not call the rules
// again from its handler.
void CSourcePageModel::SetButtons(bool preset, bool analog)
{
    m_bPreset = preset;
    m_bAnalog = analog;
    if (m_observer)
        m_observer();
}

void CSourcePageModel::OnSourceModeChanged()
{
    // Value may find nothing for a code that is not on the page, hence the null tests before each
    // use.
    CParamValue* communication = Value(QString::fromLatin1(m_tables.communication));
    const auto set = [&](bool a, bool b, bool comm) {
        m_a.SetEnabled(a);
        m_b.SetEnabled(b);
        if (communication)
            communication->SetEnabled(comm);
    };
    // Decides which inputs the mode leaves usable: 0 takes A, 1 takes B, 2 and 3 take both, and 4
    // takes neither but the communication value instead.
    switch (ChosenValue(m_mode)) {
    case 0:
        set(true, false, false);
        break;
    case 1:
        set(false, true, false);
        break;
    case 2:
    case 3:
        set(true, true, false);
        break;
    case 4:
        set(false, false, true);
        // With A and B both disabled, the A/B rule below adds up no uses and arrives at the same
        // states.
        for (const char* code : {m_tables.digital, m_tables.analog})
            if (CParamValue* v = Value(QString::fromLatin1(code)))
                v->SetEnabled(false);
        SetButtons(false, false);
        break;
    default:
        break; // no mode chosen: the lists stay as they are
    }
    // Must come last: the A/B rule looks at the enabled state of both lists, which the switch has
    // just set.
    OnSourceABChanged();
}

// Adds up what the enabled lists need and enables exactly that. With the speed tables, A at 0 and
// B at 1 give 1 | 2 = 3: the digital value and the preset button are on, the analog value and its
// button off.
void CSourcePageModel::OnSourceABChanged()
{
    CParamValue* digital = Value(QString::fromLatin1(m_tables.digital));
    CParamValue* analog = Value(QString::fromLatin1(m_tables.analog));
    int uses = UsesNothing;
    for (const CParamValue* list : {&m_a, &m_b}) {
        const int v = ChosenValue(*list);
        // A disabled list adds nothing even if it still shows a choice. The range test also keeps
        // -1 and values above 3 from indexing the table.
        if (list->IsEnabled() && v >= 0 && v < static_cast<int>(m_tables.uses.size()))
            uses |= m_tables.uses[static_cast<size_t>(v)];
    }
    if (digital)
        digital->SetEnabled(uses & UsesDigital);
    if (analog)
        analog->SetEnabled(uses & UsesAnalog);
    SetButtons(uses & UsesPreset, uses & UsesAnalog);
}

CParamPageModel::Gate CSourcePageModel::BeforeRead(QString& error)
{
    CParamValue* lists[] = {&m_mode, &m_a, &m_b};
    // The mode, A and B registers are adjacent: for the speed page they are 0x1400, 0x1401 and
    // 0x1402. The order of lists must match.
    for (UINT i = 0; i < 3; ++i)
        if (!ReadSelection(Link(), m_tables.modeRegister + i, *lists[i])) {
            error = QString::fromUtf8("通信异常");
            return Gate::Failed;
        }
    // Runs once all three choices are in, because the rules combine them.
    OnSourceModeChanged();
    return Gate::Continue;
}

CParamPageModel::Gate CSourcePageModel::BeforeWrite(QString& error)
{
    for (CParamValue* list : {&m_mode, &m_a, &m_b}) {
        // A or B that the mode does not use is neither written nor required to have a choice; the
        // mode itself is always written.
        if (list != &m_mode && !list->IsEnabled())
            continue;
        // Tested apart from the write so that a missing choice gets the list's own text and not
        // the communication error.
        if (list->Selection() < 0) {
            error = list->WriteFailedText();
            return Gate::Failed;
        }
        // Lists are sent one at a time, so when a later one fails the earlier ones are already in
        // the drive.
        if (!WriteSelection(Codes(), Link(), *list)) {
            error = QString::fromUtf8("通信异常");
            return Gate::Failed;
        }
    }
    return Gate::Continue;
}

void CSourcePageModel::ShowDefaultValues()
{
    m_mode.Select(0);
    m_a.Select(0);
    // Select takes a position, not a value. List B starts at position 1 on the speed page and at 0
    // on the torque page.
    m_b.Select(m_tables.resetB);
    OnSourceModeChanged();
    CParamPageModel::ShowDefaultValues();
}

const CSourcePageModel::Tables& SpeedSourceTables()
{
    // The codes must match those on SpeedSourcePage, since the rules find the controls by them. In
    // the uses array the index is the source's value, so 2 and 3 both need the analog input.
    static const CSourcePageModel::Tables tables{0x1400,
                                                 "P1400",
                                                 "P1401",
                                                 "P1402",
                                                 "P1407",
                                                 "P2052",
                                                 "P0362",
                                                 {CSourcePageModel::UsesDigital, CSourcePageModel::UsesPreset,
                                                  CSourcePageModel::UsesAnalog, CSourcePageModel::UsesAnalog},
                                                 1};
    return tables;
}

const CSourcePageModel::Tables& TorqueSourceTables()
{
    // No entry here uses the preset button, so the rules always leave it disabled for torque.
    // Value 1 already means analog, unlike in the speed table, and value 3 enables nothing.
    static const CSourcePageModel::Tables tables{0x1500,
                                                 "P1500",
                                                 "P1501",
                                                 "P1502",
                                                 "P1513",
                                                 "P2054",
                                                 "P0363",
                                                 {CSourcePageModel::UsesDigital, CSourcePageModel::UsesAnalog,
                                                  CSourcePageModel::UsesAnalog,
                                                  CSourcePageModel::UsesNothing},
                                                 0};
    return tables;
}

namespace {

// The two source pages share their layout: list 6880 top left, the A/B box with the digital
// value, the communication box 6885 and the AI box 6886 with the analog-input value.
SettingPageDesc SourcePage(UINT id, const char* name, const char* digital, const char* comm,
                           const char* analog)
{
    // Indexes 1 and 2 in the places refer to the order of the groups at the end: the communication
    // box and the AI box. Reordering the groups would move the controls with them.
    return Tab(id, name,
               {{digital, Edit, At(40), At(110)},
                {comm, Edit, From(PagePlace::GroupLeft, 1, 10), At(75)},
                {analog, Edit, From(PagePlace::GroupLeft, 2, 15), From(PagePlace::GroupTop, 2, 15)}},
               {{0, "来源AB", "Source AB", QRect(20, 40, 330, 130)},
                {6885, "通信给定", "Communication given", QRect(370, 40, 220, 130)},
                {6886, "AI", "AI", QRect(20, 180, 330, 110)}});
}

} // namespace

const SettingPageDesc& SpeedSourcePage()
{
    static const SettingPageDesc desc =
        SourcePage(6880, "CSpeedSourceSettingChildDlg", "P1407", "P2052", "P0362");
    return desc;
}

const SettingPageDesc& TorqueSourcePage()
{
    static const SettingPageDesc desc =
        SourcePage(6885, "CTorqueSourceSettingChildDlg", "P1513", "P2054", "P0363");
    return desc;
}

CPulseSourcePageModel::CPulseSourcePageModel(CInterfaceModbusRtu* link, const CCodeResolver* codes)
    : CParamPageModel(PulseSourcePage(), link, codes)
{
    OnPulseSourceChanged();
}

// Stores the position and notifies, but does not apply the enable rule; callers run
// OnPulseSourceChanged afterwards.
void CPulseSourcePageModel::SetSource(int position)
{
    m_nSource = position;
    if (m_observer)
        m_observer();
}

void CPulseSourcePageModel::OnPulseSourceChanged()
{
    // Any other position, such as the -1 of a combo box without a choice, leaves all states as
    // they were.
    if (m_nSource != 0 && m_nSource != 1)
        return;
    const bool pulses = m_nSource == 0;
    // The page's values belong to the pulse source as a whole, so they are switched together, and
    // the preset button always takes the opposite state.
    for (const auto& value : Values())
        value->SetEnabled(pulses);
    m_bPreset = !pulses;
    if (m_observer)
        m_observer();
}

CParamPageModel::Gate CPulseSourcePageModel::BeforeRead(QString& error)
{
    UINT raw = 0;
    if (!Link() || !Link()->ReadReg16(kSourceRegister, &raw, 10)) {
        error = LoadResString(6277);
        return Gate::Failed;
    }
    // The list has just two positions, so every nonzero register value shows as preset: 1 and 5
    // both become 1.
    SetSource(raw != 0 ? 1 : 0);
    OnPulseSourceChanged();
    return Gate::Continue;
}

CParamPageModel::Gate CPulseSourcePageModel::BeforeWrite(QString& error)
{
    // the position itself is the register's value; the values after it are written enabled or not
    if (!Link() || !Link()->WriteReg16(kSourceRegister, static_cast<UINT>(m_nSource), 10)) {
        error = LoadResString(6277);
        return Gate::Failed;
    }
    return Gate::Continue;
}

void CPulseSourcePageModel::ShowDefaultValues()
{
    CParamPageModel::ShowDefaultValues();
    SetSource(0);
    OnPulseSourceChanged();
}

const SettingPageDesc& PulseSourcePage()
{
    static const SettingPageDesc desc = Tab(6823, "CPulseSourceSettingChildDlg",
                                            {{"P1313", Combo, At(20), At(40)},
                                             {"P1314", Combo, At(20), At(160)},
                                             {"P0774", Edit, At(20), At(100)},
                                             {"P0775", Edit, At(220), At(100)}});
    return desc;
}

CTorqueLimitPageModel::CTorqueLimitPageModel(CInterfaceModbusRtu* link, const CCodeResolver* codes)
    : CParamPageModel(TorqueLimitPage(), link, codes), m_torque(CParamValue::Combo, link, codes),
      m_speed(CParamValue::Combo, link, codes)
{
    m_torque.BindParameter(QStringLiteral("P1503"));
    m_speed.BindParameter(QStringLiteral("P1509"));
    OnTorqueLimitSourceChanged();
    OnSpeedLimitSourceChanged();
}

// Enables only the limits that the chosen torque source uses.
void CTorqueLimitPageModel::OnTorqueLimitSourceChanged()
{
    const auto enable = [this](std::initializer_list<const char*> codes, bool on) {
        for (const char* code : codes)
            if (CParamValue* v = Value(QString::fromLatin1(code)))
                v->SetEnabled(on);
    };
    // Everything goes off first, so each case lists only what it turns on. Changing from source 2
    // to 1 disables P1505 to P1508 and leaves P1504 alone enabled. Without a choice all five stay
    // off.
    enable({"P1505", "P1506", "P1507", "P1508", "P1504"}, false);
    switch (ChosenValue(m_torque)) {
    case 0:
        enable({"P1505", "P1506"}, true);
        break;
    case 1:
        enable({"P1504"}, true);
        break;
    case 2:
        enable({"P1505", "P1506", "P1507", "P1508"}, true);
        break;
    case 3:
    case 4:
        enable({"P1505", "P1506", "P1504"}, true);
        break;
    default:
        break;
    }
}

void CTorqueLimitPageModel::OnSpeedLimitSourceChanged()
{
    const int source = ChosenValue(m_speed);
    // The fixed limits P1511 and P1512 and the source P1510 exclude each other. No choice gives
    // -1, which counts as not internal, so P1510 is then the enabled one.
    const bool internal = source == 0 || source == 1;
    for (const char* code : {"P1511", "P1512"})
        if (CParamValue* v = Value(QString::fromLatin1(code)))
            v->SetEnabled(internal);
    if (CParamValue* v = Value(QStringLiteral("P1510")))
        v->SetEnabled(!internal);
}

CParamPageModel::Gate CTorqueLimitPageModel::BeforeRead(QString& error)
{
    // Neither rule runs unless both reads succeed; the second register is not read after a failure
    // of the first.
    if (!ReadSelection(Link(), 0x1503, m_torque) || !ReadSelection(Link(), 0x1509, m_speed)) {
        error = LoadResString(6277);
        return Gate::Failed;
    }
    OnTorqueLimitSourceChanged();
    OnSpeedLimitSourceChanged();
    return Gate::Continue;
}

CParamPageModel::Gate CTorqueLimitPageModel::BeforeWrite(QString& error)
{
    // Neither list is ever skipped, so a missing choice in either one fails the download.
    for (CParamValue* list : {&m_torque, &m_speed}) {
        if (list->Selection() < 0) {
            error = list->WriteFailedText();
            return Gate::Failed;
        }
        if (!WriteSelection(Codes(), Link(), *list)) {
            error = LoadResString(6277);
            return Gate::Failed;
        }
    }
    return Gate::Continue;
}

void CTorqueLimitPageModel::ShowDefaultValues()
{
    // Both choices are reset before the rules run, and the base puts the values to their defaults
    // last.
    m_torque.Select(0);
    m_speed.Select(0);
    OnTorqueLimitSourceChanged();
    OnSpeedLimitSourceChanged();
    CParamPageModel::ShowDefaultValues();
}

const SettingPageDesc& TorqueLimitPage()
{
    // the speed half starts at the right edge of the dividing line
    static const PagePlace r20 = From(PagePlace::LineRight, 0, 20);
    // Places based on LineRight refer to the single line given at the end, so moving that line
    // shifts the speed half along with it.
    static const SettingPageDesc desc = Tab(6883, "CTorqueLimitSettingChildDlg",
                                            {{"P1505", Edit, At(20), At(40)},
                                             {"P1506", Edit, At(220), At(40)},
                                             {"P1507", Edit, At(20), At(100)},
                                             {"P1508", Edit, At(220), At(100)},
                                             {"P1504", Combo, At(20), At(160)},
                                             {"P1510", Combo, r20, At(100)},
                                             {"P1511", Edit, r20, At(40)},
                                             {"P1512", Edit, From(PagePlace::LineRight, 0, 220), At(40)}},
                                            {}, PageLineDesc{6560, QRect(420, 4, 2, 230)});
    return desc;
}

CAnalogInputPageModel::CAnalogInputPageModel(CInterfaceModbusRtu* link, const CCodeResolver* codes)
    : CParamPageModel(AnalogInputPage(), link, codes)
{
}

// input goes into the register as it stands, so callers pass 1 for AI1 and 2 for AI2, not a
// zero-based index.
void CAnalogInputPageModel::ZeroDrift(int input, QWidget* owner)
{
    if (!Link() || !Link()->WriteReg16(kZeroDriftRegister, static_cast<UINT>(input), 10))
        return; // the drive corrects by itself; a failure shows nothing
    // Shown once the write has gone through; no result is read back from the drive.
    platform::MessageBox(owner, QString::fromUtf8(input == 1 ? "AI1零点校正成功" : "AI2零点校正成功"));
}

const SettingPageDesc& AnalogInputPage()
{
    static const SettingPageDesc desc = [] {
        std::vector<PageControlDesc> controls;
        // One row per input, in the same order as the two pictures below, so g serves both as row
        // and as picture index. P0922 appears in both rows and therefore gets two controls.
        const char* codes[2][4] = {{"P0364", "P0346", "P0344", "P0922"},
                                   {"P0365", "P0350", "P0348", "P0922"}};
        for (int g = 0; g < 2; ++g) {
            controls.push_back({codes[g][0], Edit, At(130), From(PagePlace::PictureTop, g, 25)});
            controls.push_back({codes[g][1], Edit, At(350), From(PagePlace::PictureTop, g, 150)});
            controls.push_back({codes[g][2], Edit, At(620), From(PagePlace::PictureTop, g, 150)});
            controls.push_back({codes[g][3], Edit, At(900), From(PagePlace::PictureTop, g, 150)});
        }
        // AI1's picture at 68, its title bar at 40; AI2's title bar 88 below the first picture's
        // height, its picture 28 below that
        return SettingPageDesc{
            6183,
            "CAnalogInputSettingChildDlg",
            SettingPageDesc::ButtonPage,
            "下载成功",
            "读取成功",
            {{6190, At(0), At(68)}, {6190, At(0), From(PagePlace::PictureBottom, 0, 48)}},
            {{6844, "模拟量输入-AI1", "Analog Input-AI1", At(40), 0},
             {6845, "模拟量输入-AI2", "Analog Input-AI2", From(PagePlace::PictureBottom, 0, 20), 0}},
            std::nullopt,
            controls};
    }();
    return desc;
}

} // namespace kovalin
