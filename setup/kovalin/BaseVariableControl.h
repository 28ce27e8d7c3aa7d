#pragma once
// The value controls of the setting pages: a small child window bound to one parameter code that
// shows the parameter's name, value, unit and range, reads it from and writes it to the drive, and
// shows its factory default. CBaseControlEditControl is the numeric edit form.
#include "params/kovalin/DBParameter.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class CAMSEdit;
class QLabel;
class QToolButton;

namespace kovalin {

// The number typed for a parameter: hexadecimal parameters take an integer with or without a 0x
// prefix (its 32 bits unsigned), the others a decimal number; parsing stops at the first
// character that is no part of it, and no number gives 0.
double ParseParamValueText(const QString& text, const CDBPARAMETER& param);

class CCodeResolver;
class CInterfaceModbusRtu;

class CBaseVariableControl : public QWidget
{
    Q_OBJECT
public:
    // `codes` is the drive's parameter map (definitions and word order), `link` the drive link.
    CBaseVariableControl(CInterfaceModbusRtu* link, const CCodeResolver* codes, QWidget* parent = nullptr);
    ~CBaseVariableControl() override;

    // Copies the parameter's record from the parameter map; an unknown code leaves it unbound.
    virtual void BindParameter(const QString& code);
    // Creates the control as a child of parent at pos (parent's client coordinates) and shows it.
    virtual void CreateControl(const QPoint& pos, QWidget* parent) = 0;
    virtual double GetValue() const = 0;
    virtual void SetValue(double value) = 0;
    virtual BOOL WriteToDrive(QString& error) = 0;
    virtual BOOL ReadFromDrive(QString& error) = 0;
    virtual void ShowDefaultValue() = 0;

    bool IsBound() const { return m_bBound; }
    const CDBPARAMETER& Record() const { return m_record; }
    QString BoundCode() const { return m_strBoundCode; }

protected:
    CInterfaceModbusRtu* m_link;
    const CCodeResolver* m_codes;
    QString m_strBoundCode;
    QString m_strCode;
    CDBPARAMETER m_record;
    bool m_bBound = false;
};

class CBaseControlEditControl : public CBaseVariableControl
{
    Q_OBJECT
public:
    static constexpr int IDD = 6186;
    static constexpr int IDC_NAME = 6840;
    static constexpr int IDC_VALUE = 6841;
    static constexpr int IDC_UNIT = 6759;
    static constexpr int IDC_HELP = 6849;

    CBaseControlEditControl(CInterfaceModbusRtu* link, const CCodeResolver* codes, QWidget* parent = nullptr);

    void CreateControl(const QPoint& pos, QWidget* parent) override;
    double GetValue() const override;
    void SetValue(double value) override;
    BOOL WriteToDrive(QString& error) override;
    BOOL ReadFromDrive(QString& error) override;
    void ShowDefaultValue() override;
    virtual void EnableControl(BOOL enable);

    QString ValueText() const;
    // True while the shown text differs from the factory default (the edit is grey).
    bool ShowsNonDefault() const { return m_bNonDefault; }

private:
    void SetValueText(const QString& text);
    void RefreshDefaultHighlight();
    QString DefaultText() const;

    QLabel* m_name = nullptr;
    CAMSEdit* m_edit = nullptr;
    QLabel* m_unit = nullptr;
    QToolButton* m_help = nullptr;
    QString m_strValue;
    bool m_bNonDefault = false;
};

} // namespace kovalin
