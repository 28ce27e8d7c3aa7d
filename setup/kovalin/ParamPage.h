#pragma once
// A parameter page without its window: the description of a page (template, texts, pictures,
// title bars, values and where they sit) and the page model that owns the page's values in
// creation order and runs the three passes over them (write and read stop at the first failure,
// reset never touches the drive). Pages that do more override the hooks around the value list.
#include "platform/WinTypes.h"
#include "setup/kovalin/ParamValue.h"

#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace kovalin {

// A coordinate of a page's layout: an offset from a base that the page knows once its pictures
// are loaded and its template laid out.
struct PagePlace
{
    enum Base
    {
        Page,          // the page's client origin
        PictureTop,    // the top of picture `index`
        PictureBottom, // the bottom edge (top + height) of picture `index`
        LineHeight,    // the height of the page's separator line (0 without one)
        LineRight,     // the right edge of the separator line (0 without one)
        GroupLeft,     // the left edge of group box `index` (0 without one)
        GroupTop,      // the top edge of group box `index` (0 without one)
    };
    int offset = 0;
    Base base = Page;
    int index = 0;
};

struct PageControlDesc
{
    const char* code;
    CParamValue::Kind kind;
    PagePlace x;
    PagePlace y;
};

// A PNG drawn on the page with white transparent, or shown by a picture control of the template.
struct PagePictureDesc
{
    UINT png;
    PagePlace x;
    PagePlace y;
    int pictureCtrlId = 0; // the template's static the picture control is bound to; 0: painted
};

// A gradient title bar over a picture: RGB(224, 239, 239), 23 high, as wide as the picture.
struct PageTitleDesc
{
    int id;
    const char* zh;
    const char* en;
    PagePlace y;
    int pictureIndex;
};

// The template's separator line where the page puts it (page pixels) before its values are
// placed; wider than high: a horizontal line.
struct PageLineDesc
{
    int id;
    QRect rect;
};

// A group box of the template, in page pixels.
struct PageGroupDesc
{
    int id;
    const char* zh;
    const char* en;
    QRect rect;
};

struct SettingPageDesc
{
    enum Host
    {
        ButtonPage, // the three page buttons 6559 write, 6663 read, 6706 reset
        WizardTab,  // a tab of a wizard, which calls the passes itself
    };
    UINT templateId;
    const char* className;
    Host host;
    const char* writeOk; // UTF-8 texts shown after a pass succeeded; null: nothing
    const char* readOk;
    std::vector<PagePictureDesc> pictures;
    std::vector<PageTitleDesc> titleBars;
    std::optional<PageLineDesc> line;
    std::vector<PageControlDesc> controls;
    std::vector<PageGroupDesc> groups = {};
};

// The rectangles a page's layout rests on: its pictures (in description order) and its line.
struct PageGeometry
{
    std::vector<QRect> pictures;
    std::optional<QRect> line;
    std::vector<QRect> groups;
};

int ResolvePlace(const PagePlace& place, const PageGeometry& geometry);

class CParamPageModel
{
public:
    CParamPageModel(const SettingPageDesc& desc, CInterfaceModbusRtu* link, const CCodeResolver* codes);
    virtual ~CParamPageModel();
    CParamPageModel(const CParamPageModel&) = delete;
    CParamPageModel& operator=(const CParamPageModel&) = delete;

    const SettingPageDesc& Desc() const { return m_desc; }
    // One per control of the description, in its order.
    const std::vector<std::unique_ptr<CParamValue>>& Values() const { return m_values; }
    // What the passes run over, in creation order: the values, then the items the page added.
    const std::vector<IPageItem*>& Items() const { return m_items; }
    CParamValue* Value(const QString& code) const;

    virtual BOOL ReadFromDrive(QString& error);
    virtual BOOL WriteToDrive(QString& error);
    virtual void ShowDefaultValues();

    // The page buttons: the pass, then the page's success text or the failure's text, once.
    void OnWrite(QWidget* owner);
    void OnRead(QWidget* owner);
    void OnReset() { ShowDefaultValues(); }

protected:
    enum class Gate
    {
        Continue, // go on with the values
        Done,     // the pass succeeded without them
        Failed,   // the pass failed with the text given
    };
    virtual Gate BeforeRead(QString&) { return Gate::Continue; }
    virtual Gate BeforeWrite(QString&) { return Gate::Continue; }
    // The items a write pass sends.
    virtual bool WritesItem(const IPageItem&) const { return true; }
    // Appends an item of the page's own kind to the passes.
    void AddItem(std::unique_ptr<IPageItem> item);

    CInterfaceModbusRtu* Link() const { return m_link; }
    const CCodeResolver* Codes() const { return m_codes; }

private:
    const SettingPageDesc& m_desc;
    CInterfaceModbusRtu* const m_link;
    const CCodeResolver* const m_codes;
    std::vector<std::unique_ptr<CParamValue>> m_values;
    std::vector<std::unique_ptr<IPageItem>> m_extra;
    std::vector<IPageItem*> m_items;
};

// The holding brake: P0512 (1 = on) is the check box that gates P0513-P0516.
class CBrakePageModel : public CParamPageModel
{
public:
    CBrakePageModel(CInterfaceModbusRtu* link, const CCodeResolver* codes);

    bool BrakeOn() const { return m_bBrakeOn; }
    // A click of the check box; the view shows the four values while it is set.
    void SetBrakeOn(bool on);
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }

protected:
    Gate BeforeRead(QString& error) override;
    Gate BeforeWrite(QString& error) override;

private:
    QString SwitchName() const;

    bool m_bBrakeOn = true;
    std::function<void()> m_observer;
};

// The fixed pages.
const SettingPageDesc& AnalogOutputPage();    // 6818
const SettingPageDesc& TemperaturePage();     // 6896
const SettingPageDesc& BrakeResistancePage(); // 6895
const SettingPageDesc& ControlModePage();     // 6876
const SettingPageDesc& BrakePage();           // 6873
const SettingPageDesc& RunDirectionPage();    // 6875
const SettingPageDesc& StopPage();            // 6874
const SettingPageDesc& FilterParamPage();     // 6865
const SettingPageDesc& FrequencyOutputPage(); // 6866
const SettingPageDesc& SpeedSlopPage();       // 6878
const SettingPageDesc& SpeedLimitPage();      // 6879
const SettingPageDesc& TorqueFilterPage();    // 6884

} // namespace kovalin
