/*
 * Describes the drive's parameter pages as data and runs read, write and reset over their values.
 * The page functions return static descriptions; CParamPageModel turns one into value objects, and
 * ResolvePlace turns its coordinates into pixels once the geometry is known. Read and write first
 * pass a hook that can continue, finish early or fail. The brake page uses that hook to let one
 * switch parameter decide whether its other values are transferred.
 */
#include "setup/kovalin/ParamPage.h"

#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

namespace {

constexpr auto Edit = CParamValue::Edit;
constexpr auto Combo = CParamValue::Combo;

PagePlace At(int offset)
{
    return {offset, PagePlace::Page, 0};
}

// Works with every base, not just bottom edges: the result is the base's coordinate plus `offset`.
PagePlace Below(PagePlace::Base base, int index, int offset)
{
    return {offset, base, index};
}

// A control at fixed page pixels.
PageControlDesc Fixed(const char* code, CParamValue::Kind kind, int x, int y)
{
    return {code, kind, At(x), At(y)};
}

// Describes a tab with fixed controls only. The two null texts mean that a successful pass shows
// no message.
SettingPageDesc WizardTab(UINT id, const char* name, std::vector<PageControlDesc> controls)
{
    return {id, name,         SettingPageDesc::WizardTab, nullptr, nullptr, {},
            {}, std::nullopt, std::move(controls)};
}

} // namespace

// Turns a place into one pixel coordinate. The rectangles it refers to must already be in
// `geometry`; a missing one counts as 0, so the result is then just the offset.
int ResolvePlace(const PagePlace& place, const PageGeometry& geometry)
{
    // An index out of range gives an empty rectangle with top 0 and height 0, not an error.
    const auto picture = [&](int i) {
        return i >= 0 && i < static_cast<int>(geometry.pictures.size())
                   ? geometry.pictures[static_cast<size_t>(i)]
                   : QRect();
    };
    switch (place.base) {
    case PagePlace::Page:
        return place.offset;
    case PagePlace::PictureTop:
        return picture(place.index).top() + place.offset;
    // Uses top plus height because QRect::bottom() is one less. With a picture at 68 that is 100
    // high, an offset of 43 gives 68 + 100 + 43 = 211.
    case PagePlace::PictureBottom: {
        const QRect r = picture(place.index);
        return r.top() + r.height() + place.offset;
    }
    case PagePlace::LineHeight:
        // Only the height of the line counts here, not its position on the page.
        return (geometry.line ? geometry.line->height() : 0) + place.offset;
    case PagePlace::LineRight:
        return (geometry.line ? geometry.line->left() + geometry.line->width() : 0) + place.offset;
    case PagePlace::GroupLeft:
    case PagePlace::GroupTop: {
        const QRect r = place.index >= 0 && place.index < static_cast<int>(geometry.groups.size())
                            ? geometry.groups[static_cast<size_t>(place.index)]
                            : QRect(0, 0, 0, 0);
        return (place.base == PagePlace::GroupLeft ? r.left() : r.top()) + place.offset;
    }
    }
    // Every enumerator returns above; this covers a base value outside the enumeration.
    return place.offset;
}

// Creates one value per control, in the order of the description. `desc` is kept by reference and
// must outlive the model, which the static page descriptions do.
CParamPageModel::CParamPageModel(const SettingPageDesc& desc, CInterfaceModbusRtu* link,
                                 const CCodeResolver* codes)
    : m_desc(desc), m_link(link), m_codes(codes)
{
    for (const PageControlDesc& c : desc.controls) {
        auto value = std::make_unique<CParamValue>(c.kind, link, codes);
        value->BindParameter(QString::fromLatin1(c.code));
        // The raw pointer has to be taken before the move empties `value`. It stays valid when
        // m_values grows, because only the owning pointers are moved and not the objects.
        m_items.push_back(value.get());
        m_values.push_back(std::move(value));
    }
}

// Takes ownership and appends the item, so the passes reach it after the values and any items
// added earlier.
void CParamPageModel::AddItem(std::unique_ptr<IPageItem> item)
{
    m_items.push_back(item.get());
    m_extra.push_back(std::move(item));
}

CParamPageModel::~CParamPageModel() = default;

// Searches by position: m_values[i] belongs to controls[i], as the constructor made them in step.
// Returns the first match, or null if the page has no such code.
CParamValue* CParamPageModel::Value(const QString& code) const
{
    for (size_t i = 0; i < m_values.size(); ++i)
        if (code == QLatin1String(m_desc.controls[i].code))
            return m_values[i].get();
    return nullptr;
}

// A hook result of Done reports success without touching the items. Otherwise the first item that
// fails ends the pass; items read before it are not restored.
BOOL CParamPageModel::ReadFromDrive(QString& error)
{
    switch (BeforeRead(error)) {
    case Gate::Done:
        return TRUE;
    case Gate::Failed:
        return FALSE;
    case Gate::Continue:
        break;
    }
    for (IPageItem* item : m_items)
        if (!item->ReadFromDrive(error))
            return FALSE;
    return TRUE;
}

// Items are sent one by one, and a failure stops the rest without taking back what was already
// written.
BOOL CParamPageModel::WriteToDrive(QString& error)
{
    switch (BeforeWrite(error)) {
    case Gate::Done:
        return TRUE;
    case Gate::Failed:
        return FALSE;
    case Gate::Continue:
        break;
    }
    for (IPageItem* item : m_items)
        if (WritesItem(*item) && !item->WriteToDrive(error))
            return FALSE;
    return TRUE;
}

void CParamPageModel::ShowDefaultValues()
{
    for (IPageItem* item : m_items)
        item->ShowDefaultValue();
}

// On success the page's text is shown if it has one; on failure the box shows whatever text the
// pass left in `error`.
void CParamPageModel::OnWrite(QWidget* owner)
{
    QString error;
    if (WriteToDrive(error)) {
        if (m_desc.writeOk)
            platform::MessageBox(owner, QString::fromUtf8(m_desc.writeOk));
    } else {
        platform::MessageBox(owner, error);
    }
}

void CParamPageModel::OnRead(QWidget* owner)
{
    QString error;
    if (ReadFromDrive(error)) {
        if (m_desc.readOk)
            platform::MessageBox(owner, QString::fromUtf8(m_desc.readOk));
    } else {
        platform::MessageBox(owner, error);
    }
}

CBrakePageModel::CBrakePageModel(CInterfaceModbusRtu* link, const CCodeResolver* codes)
    : CParamPageModel(BrakePage(), link, codes)
{
}

// Notifies the observer on every call, even when the state stays the same, so a read refreshes the
// view too.
void CBrakePageModel::SetBrakeOn(bool on)
{
    m_bBrakeOn = on;
    if (m_observer)
        m_observer();
}

// Gets the parameter's name for the failure texts. Without a resolver the record stays as
// constructed, and so does its name.
QString CBrakePageModel::SwitchName() const
{
    CDBPARAMETER record;
    if (Codes())
        Codes()->ResolveCode(QStringLiteral("P0512"), record);
    return record.m_strName;
}

// Reads the switch before the four values. If that fails, the former brake state is kept and no
// value is read.
CParamPageModel::Gate CBrakePageModel::BeforeRead(QString& error)
{
    double value = 0;
    if (!ReadParamByCode(Codes(), QStringLiteral("P0512"), Link(), &value, 10)) {
        error = FormatText(QString::fromUtf8("参数[%s]上传失败。"), {SwitchName()});
        return Gate::Failed;
    }
    // Only exactly 1 means on; a 2 would count as off.
    SetBrakeOn(value == 1.0);
    // With the brake off the pass ends in success here, and P0513 to P0516 keep what they held.
    return m_bBrakeOn ? Gate::Continue : Gate::Done;
}

// Sends the switch first, as 1 or 0. With the brake off only that 0 is written; with it on the
// four values follow.
CParamPageModel::Gate CBrakePageModel::BeforeWrite(QString& error)
{
    if (!WriteParamByCode(Codes(), QStringLiteral("P0512"), Link(), m_bBrakeOn ? 1.0 : 0.0)) {
        error = FormatText(QString::fromUtf8("参数[%s]下载失败。"), {SwitchName()});
        return Gate::Failed;
    }
    return m_bBrakeOn ? Gate::Continue : Gate::Done;
}

const SettingPageDesc& AnalogOutputPage()
{
    // Picture 1 is placed from the bottom of picture 0, so the pictures have to be resolved in
    // order. Its title bar starts 20 below picture 0 and is 23 high, ending at 43, where picture 1
    // begins. Controls hang on their picture's top: P0356 lands at 68 + 150 = 218.
    static const SettingPageDesc desc{
        6818,
        "CAnalogOutputSettingChildDlg",
        SettingPageDesc::ButtonPage,
        "下载成功",
        "上传成功",
        // AO1's picture at 68, AO2's below it with its title bar in between
        {{6194, At(0), At(68)}, {6193, At(0), Below(PagePlace::PictureBottom, 0, 43)}},
        {{6845, "模拟量输出AO1", "Analog Ouput AO1", At(40), 0},
         {6846, "模拟量输出AO2", "Analog Ouput AO2", Below(PagePlace::PictureBottom, 0, 20), 0}},
        std::nullopt,
        {{"P0356", Combo, At(16), Below(PagePlace::PictureTop, 0, 150)},
         {"P0357", Edit, At(290), Below(PagePlace::PictureTop, 0, 150)},
         {"P0358", Edit, At(535), Below(PagePlace::PictureTop, 0, 45)},
         {"P0359", Combo, At(16), Below(PagePlace::PictureTop, 1, 150)},
         {"P0360", Edit, At(290), Below(PagePlace::PictureTop, 1, 150)},
         {"P0361", Edit, At(535), Below(PagePlace::PictureTop, 1, 45)}}};
    return desc;
}

const SettingPageDesc& TemperaturePage()
{
    // The line is 2 high, so the offsets 120, 180 and 240 become 122, 182 and 242. Making the line
    // thicker moves these values down; moving it does not.
    static const SettingPageDesc desc{6896,
                                      "CTempratureSettingChildDlg",
                                      SettingPageDesc::ButtonPage,
                                      "下载成功",
                                      "读取成功",
                                      {},
                                      {},
                                      PageLineDesc{6560, QRect(10, 110, 340, 2)},
                                      {Fixed("P0821", Edit, 20, 40),
                                       {"P0831", Combo, At(20), Below(PagePlace::LineHeight, 0, 120)},
                                       {"P0832", Edit, At(220), Below(PagePlace::LineHeight, 0, 120)},
                                       {"P0833", Edit, At(20), Below(PagePlace::LineHeight, 0, 180)},
                                       {"P0834", Edit, At(20), Below(PagePlace::LineHeight, 0, 240)}}};
    return desc;
}

const SettingPageDesc& BrakeResistancePage()
{
    // The list runs down the left column and then the right one, and the passes follow that order.
    static const SettingPageDesc desc{6895,
                                      "CBrakeResistanceSettingChildDlg",
                                      SettingPageDesc::ButtonPage,
                                      "下载成功",
                                      "读取成功",
                                      {},
                                      {},
                                      std::nullopt,
                                      {Fixed("P0234", Combo, 20, 40), Fixed("P0235", Edit, 20, 100),
                                       Fixed("P0236", Edit, 20, 160), Fixed("P0237", Edit, 20, 220),
                                       Fixed("P0238", Edit, 220, 100), Fixed("P0239", Edit, 220, 160),
                                       Fixed("P0240", Edit, 220, 220)}};
    return desc;
}

const SettingPageDesc& ControlModePage()
{
    static const SettingPageDesc desc{6876,
                                      "CControlSettingWizardChildDlg",
                                      SettingPageDesc::ButtonPage,
                                      "写入成功",
                                      "读取成功",
                                      {},
                                      {},
                                      std::nullopt,
                                      {Fixed("P0400", Combo, 20, 50)}};
    return desc;
}

const SettingPageDesc& BrakePage()
{
    // P0512 is not among the controls because CBrakePageModel transfers it itself; a plain
    // CParamPageModel on this description would never touch the switch.
    static const SettingPageDesc desc =
        WizardTab(6873, "CBrakeSettingChildDlg",
                  {Fixed("P0513", Edit, 20, 40), Fixed("P0514", Edit, 220, 40), Fixed("P0515", Edit, 420, 40),
                   Fixed("P0516", Edit, 620, 40)});
    return desc;
}

const SettingPageDesc& RunDirectionPage()
{
    static const SettingPageDesc desc =
        WizardTab(6875, "CRunDirectionSettingChildDlg", {Fixed("P0401", Combo, 20, 20)});
    return desc;
}

const SettingPageDesc& StopPage()
{
    // Listed row by row, left before right, which is also the order of the passes.
    static const SettingPageDesc desc = WizardTab(
        6874, "CStopSettingChildDlg",
        {Fixed("P0410", Combo, 20, 20), Fixed("P0411", Combo, 220, 20), Fixed("P0412", Combo, 20, 80),
         Fixed("P0413", Combo, 220, 80), Fixed("P0414", Combo, 20, 140), Fixed("P0415", Combo, 220, 140)});
    return desc;
}

const SettingPageDesc& FilterParamPage()
{
    // WizardTab takes no pictures, so the lambda adds one to a local copy before the static
    // description becomes const. Its last number binds the picture to control 1134 instead of
    // having it painted.
    static const SettingPageDesc desc = [] {
        SettingPageDesc d = WizardTab(6865, "CFilterParamSettingChildDlg",
                                      {Fixed("P0700", Edit, 20, 20), Fixed("P0701", Edit, 220, 20)});
        d.pictures = {{6208, At(20), At(80), 1134}};
        return d;
    }();
    return desc;
}

const SettingPageDesc& FrequencyOutputPage()
{
    // P1316 comes before P1315 although it sits to its right, so the passes handle it first.
    // Sorting the list by position would change the transfer order.
    static const SettingPageDesc desc = WizardTab(
        6866, "CFrequencyOutputSettingChildDlg",
        {Fixed("P1316", Edit, 220, 20), Fixed("P1315", Combo, 20, 20), Fixed("P0523", Combo, 20, 80)});
    return desc;
}

const SettingPageDesc& SpeedSlopPage()
{
    static const SettingPageDesc desc = WizardTab(
        6878, "CSpeedSlopSettingChildDlg", {Fixed("P1408", Edit, 20, 20), Fixed("P1409", Edit, 220, 20)});
    return desc;
}

const SettingPageDesc& SpeedLimitPage()
{
    // Three edits in one row, 200 apart; the first that fails keeps the ones after it from being
    // transferred.
    static const SettingPageDesc desc = WizardTab(
        6879, "CSpeedLimitSettingChildDlg",
        {Fixed("P1403", Edit, 20, 20), Fixed("P1404", Edit, 220, 20), Fixed("P1405", Edit, 420, 20)});
    return desc;
}

const SettingPageDesc& TorqueFilterPage()
{
    // Same two positions as the controls of FilterParamPage, but without a picture, so no lambda
    // is needed.
    static const SettingPageDesc desc = WizardTab(
        6884, "CTorqueFilterSettingChildDlg", {Fixed("P0702", Edit, 20, 20), Fixed("P0703", Edit, 220, 20)});
    return desc;
}

} // namespace kovalin
