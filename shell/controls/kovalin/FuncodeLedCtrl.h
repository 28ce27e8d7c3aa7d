#pragma once
// A function-code display: one 16-bit parameter as a row of seven-segment digits with a "+" and a
// "-" button each; every step is written to the drive at once. A value the drive did not give
// (no reply at binding, or a negative one) shows dashes and takes no steps until a later bind
// reads it.
#include "params/kovalin/DBParameter.h"
#include "platform/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <vector>

class Clcd7;
class CxStatic;
class QLabel;
class QPushButton;

namespace kovalin {

class CInterfaceModbusRtu;

// The loop tuning dialogs' callback: the display wrote the raw value for code (UI thread).
class INotifyValueChange
{
public:
    virtual ~INotifyValueChange() = default;
    virtual BOOL OnValueChange(const QString& code, int value) = 0;
};

class CFuncodeLedCtrl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFirstButtonId = 3584; // up 3584 + 2i, down 3585 + 2i
    static constexpr int kHandledDigits = 5;
    static constexpr int kCaptionId = 65523;
    static constexpr int kPointId = 3;
    static constexpr UINT kRegTuneMode = 0x1A00;
    static constexpr UINT kRegAccess = 0x0500;

    struct Digit
    {
        int nValue = 0;
        int nMax = 9;
        int nMin = 0;
        Clcd7* pLcd = nullptr;
        QPushButton* pUp = nullptr;
        QPushButton* pDown = nullptr;
    };

    explicit CFuncodeLedCtrl(QWidget* parent = nullptr);
    ~CFuncodeLedCtrl() override;

    // Binds the display to a parameter of the settings object's map and reads its value.
    void BindFuncodeLed(const QString& code, BOOL bFactoryAccess);
    // A click on button id (3584 to 3593).
    void OnButton(int id);
    // The number the digits show.
    int DigitsValue() const;
    bool IsValueKnown() const { return m_bValueKnown; }
    // The link the display talks through (the settings object's unless set).
    void SetLink(CInterfaceModbusRtu* link) { m_pLink = link; }

    INotifyValueChange* m_pNotify = nullptr;
    QFont m_font;
    BOOL m_bLaidOut = FALSE;
    CxStatic* m_stPoint = nullptr;
    QColor m_crBack{0xC0, 0xC0, 0xC0};
    QColor m_crSegment{0x0B, 0x99, 0x8F}; // COLORREF 0x8F990B
    QLabel* m_stCaption = nullptr;
    std::vector<Digit> m_digits;
    int m_nDecimals = 0;
    int m_nValue = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    QString m_strCaption;
    QString m_strCode;
    int m_nAddress = 0;
    BOOL m_bFactoryAccess = FALSE;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CInterfaceModbusRtu& Link() const;
    void WriteAccessCode();
    void Layout();
    void ClearDigits();
    void ShowDigits();
    CInterfaceModbusRtu* m_pLink = nullptr;
    bool m_bValueKnown = false;
};

} // namespace kovalin
