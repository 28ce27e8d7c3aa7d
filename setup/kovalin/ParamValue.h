#pragma once
// One parameter a setting page binds, without its window: the copy of the parameter's record taken
// at binding, what its control shows (the value text of an edit, the chosen entry of a list), and
// its read, write and default passes over the drive link. The value controls show it; the page
// models drive it; tests use it headless.
#include "params/kovalin/DBParameter.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kovalin {

class CCodeResolver;
class CInterfaceModbusRtu;

// The number typed for a parameter: hexadecimal parameters take an integer with or without a 0x
// prefix (its 32 bits unsigned), the others a decimal number; parsing stops at the first
// character that is no part of it, and no number gives 0.
double ParseParamValueText(const QString& text, const CDBPARAMETER& param);

// One entry of a page's passes: a bound value, or a row of the page's own kind.
class IPageItem
{
public:
    virtual ~IPageItem() = default;
    virtual BOOL WriteToDrive(QString& error) = 0;
    virtual BOOL ReadFromDrive(QString& error) = 0;
    virtual void ShowDefaultValue() = 0;
};

class CParamValue : public IPageItem
{
public:
    enum Kind
    {
        Edit,  // a numeric edit box with name, unit and range
        Combo, // a drop-down list of the parameter's choices
    };

    // `codes` gives the drive's parameter definitions, `link` carries the transfers.
    CParamValue(Kind kind, CInterfaceModbusRtu* link, const CCodeResolver* codes);
    CParamValue(const CParamValue&) = delete;
    CParamValue& operator=(const CParamValue&) = delete;

    Kind GetKind() const { return m_kind; }
    // Copies the record of `code`; an unknown code leaves the value unbound (empty texts).
    void BindParameter(const QString& code);
    bool IsBound() const { return m_bBound; }
    const CDBPARAMETER& Record() const { return m_record; }
    QString BoundCode() const { return m_strBoundCode; }
    QString Name() const { return m_record.m_strName; }
    // "code\nunit [min, max]", the tooltip of the edit form.
    QString ToolTip() const;

    // --- the edit form ---
    QString Text() const { return m_strText; }
    void SetText(const QString& text);
    // The shown text differs from the default's (case ignored): the edit is grey.
    bool ShowsNonDefault() const;
    bool IsReadOnly() const { return m_record.m_nRW == 2; }

    // --- the list form: the entries are the record's choices in their order ---
    QStringList Entries() const;
    int Selection() const { return m_nSelection; } // -1: none
    void Select(int index);                        // out of range: none
    // The entry whose value is `value`, or none.
    void SelectValue(std::int64_t value);

    // The shown value as a number: the typed number (a choice's text counts as its value), or
    // the chosen entry's value (-1 without one).
    double GetValue() const;
    void SetValue(double value);

    // The drive passes; a failure gives the parameter's "download/upload failed" text.
    BOOL WriteToDrive(QString& error) override;
    BOOL ReadFromDrive(QString& error) override;
    void ShowDefaultValue() override;

    // Only the input box of the control follows this.
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled);

    // Called after every change of what the control shows.
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }

    QString WriteFailedText() const;
    QString ReadFailedText() const;

private:
    void Changed();

    const Kind m_kind;
    CInterfaceModbusRtu* const m_link;
    const CCodeResolver* const m_codes;
    QString m_strBoundCode;
    CDBPARAMETER m_record;
    bool m_bBound = false;
    QString m_strText;
    int m_nSelection = -1;
    bool m_bEnabled = true;
    std::function<void()> m_observer;
};

} // namespace kovalin
