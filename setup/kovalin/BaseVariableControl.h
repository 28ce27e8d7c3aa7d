#pragma once
// The value controls of the setting pages: a small child window bound to one parameter code that
// shows the parameter's name and value (the edit form also its unit and range), reads it from and
// writes it to the drive, and shows its factory default. What they show and do is a CParamValue,
// their own or one a page model owns; the windows only show it.
#include "setup/kovalin/ParamValue.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class CAMSEdit;
class QComboBox;
class QLabel;
class QToolButton;

namespace kovalin {

class CBaseVariableControl : public QWidget
{
    Q_OBJECT
public:
    // A control with a value of its own: `codes` is the drive's parameter map (definitions and
    // word order), `link` the drive link.
    CBaseVariableControl(CParamValue::Kind kind, CInterfaceModbusRtu* link, const CCodeResolver* codes,
                         QWidget* parent = nullptr);
    // A control showing a value its page model owns (it outlives the control).
    CBaseVariableControl(CParamValue* value, QWidget* parent = nullptr);
    ~CBaseVariableControl() override;

    // Copies the parameter's record from the parameter map; an unknown code leaves it unbound.
    virtual void BindParameter(const QString& code);
    // Creates the control as a child of parent at pos (parent's client coordinates) and shows it.
    virtual void CreateControl(const QPoint& pos, QWidget* parent) = 0;
    virtual double GetValue() const { return m_value->GetValue(); }
    virtual void SetValue(double value) { m_value->SetValue(value); }
    virtual BOOL WriteToDrive(QString& error) { return m_value->WriteToDrive(error); }
    virtual BOOL ReadFromDrive(QString& error) { return m_value->ReadFromDrive(error); }
    virtual void ShowDefaultValue() { m_value->ShowDefaultValue(); }

    bool IsBound() const { return m_value->IsBound(); }
    const CDBPARAMETER& Record() const { return m_value->Record(); }
    QString BoundCode() const { return m_value->BoundCode(); }
    CParamValue& Value() const { return *m_value; }

    // The size of the control's template.
    static constexpr int kWidth = 196;
    static constexpr int kHeight = 44;

protected:
    // Shows the value's state.
    virtual void Refresh() = 0;
    // The name, the "?" help button and a row for the input, laid out in the template's size.
    void CreateFrame(const QPoint& pos, QWidget* parent, QWidget* input, QLabel* unit);
    void OnHelp();

    QLabel* m_name = nullptr;
    QToolButton* m_help = nullptr;

private:
    std::unique_ptr<CParamValue> m_owned;
    CParamValue* m_value;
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
    explicit CBaseControlEditControl(CParamValue* value, QWidget* parent = nullptr);

    void CreateControl(const QPoint& pos, QWidget* parent) override;
    virtual void EnableControl(BOOL enable);

    QString ValueText() const { return Value().Text(); }
    // True while the shown text differs from the factory default (the edit is grey).
    bool ShowsNonDefault() const { return Value().ShowsNonDefault(); }
    CAMSEdit* Edit() const { return m_edit; }

protected:
    void Refresh() override;

private:
    CAMSEdit* m_edit = nullptr;
    QLabel* m_unit = nullptr;
};

class CBaseControlComboboxControl : public CBaseVariableControl
{
    Q_OBJECT
public:
    static constexpr int IDD = 6819;
    static constexpr int IDC_NAME = 6840;
    static constexpr int IDC_LIST = 6350;
    static constexpr int IDC_HELP = 6849;

    CBaseControlComboboxControl(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                QWidget* parent = nullptr);
    explicit CBaseControlComboboxControl(CParamValue* value, QWidget* parent = nullptr);

    void CreateControl(const QPoint& pos, QWidget* parent) override;
    virtual void EnableControl(BOOL enable);
    QComboBox* List() const { return m_list; }

protected:
    void Refresh() override;

private:
    QComboBox* m_list = nullptr;
};

} // namespace kovalin
