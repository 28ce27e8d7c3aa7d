#pragma once
// A function-code display: one 16-bit drive parameter as a row of seven-segment digits with a "+"
// and a "-" button each, like the drive's keypad; every step is written to the drive at once. A
// value the drive did not give (no reply at binding, or a negative one) shows dashes and takes no
// steps until a later bind reads it. Each edition supplies where a code's definition comes from
// and how the drive is reached.
#include "platform/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class Clcd7;
class CxStatic;
class QLabel;
class QPushButton;

class CFuncodeLedBase : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFirstButtonId = 3584; // up 3584 + 2i, down 3585 + 2i
    static constexpr int kHandledDigits = 5;
    static constexpr int kCaptionId = 65523;
    static constexpr int kPointId = 3;
    static constexpr UINT kRegTuneMode = 0x1A00;

    struct Digit
    {
        int nValue = 0;
        int nMax = 9;
        int nMin = 0;
        Clcd7* pLcd = nullptr;
        QPushButton* pUp = nullptr;
        QPushButton* pDown = nullptr;
    };

    // What the display needs of a parameter definition.
    struct Definition
    {
        QString name;
        QString plainUnit;
        int address = 0;
        int sign = 0;
        int decimals = 0;
        std::int64_t min = 0;
        std::int64_t max = 0;
    };

    explicit CFuncodeLedBase(QWidget* parent = nullptr);
    ~CFuncodeLedBase() override;

    // A click on button id (3584 to 3593).
    void OnButton(int id);
    // The number the digits show.
    int DigitsValue() const;
    bool IsValueKnown() const { return m_bValueKnown; }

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

protected:
    // Binds the display to a code and reads its value; false (nothing changes) when the code has
    // no definition.
    bool Bind(const QString& code);
    virtual bool FindDefinition(const QString& code, Definition& out) const = 0;
    // One 16-bit register of the drive, 10 attempts.
    virtual BOOL ReadRegister(UINT reg, UINT* value) = 0;
    virtual BOOL WriteRegister(UINT reg, UINT value) = 0;
    // Before the value is read at binding.
    virtual void BeforeBindRead() {}
    // Whether a step may change the value; a refusal is the edition's to explain.
    virtual bool MayWrite() { return true; }
    // After a successful write of a step.
    virtual void OnWritten(int) {}
    // A step past a limit writes the unchanged value all the same.
    bool m_bWriteRefusedStep = false;

    void paintEvent(QPaintEvent* event) override;

private:
    void Layout();
    void ClearDigits();
    void ShowDigits();
    bool m_bValueKnown = false;
};
