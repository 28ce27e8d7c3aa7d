/*
 * Bind looks up a code's definition, reads its register, splits the value into decimal digits and
 * has Layout build a widget group for each digit. A button click then goes to OnButton, which
 * rebuilds the number from the digits, steps it, checks it against the limits, shows it and writes
 * it through the edition's register methods. Digit widgets live from one bind to the next, so
 * pointers to them must not be kept across a bind.
 */
#include "shell/controls/FuncodeLed.h"

#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/Lcd7.h"
#include "shell/controls/xStatic.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <atomic>

namespace {
// Every new display asks once more, at its first click, whether self-tuning is to be turned off.
std::atomic<bool> s_askTuneMode{true};
} // namespace

CFuncodeLedBase::CFuncodeLedBase(QWidget* parent) : QWidget(parent)
{
    m_font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The flag is shared by all displays: creating any display re-arms the question, and the first
    // click on any of them uses it up.
    s_askTuneMode = true;
}

CFuncodeLedBase::~CFuncodeLedBase() = default;

bool CFuncodeLedBase::Bind(const QString& code)
{
    Definition definition;
    // Leaving before anything is assigned keeps the earlier binding intact.
    if (!FindDefinition(code, definition))
        return false;
    m_strCaption = platform::FormatText(QStringLiteral("%s[%s]"), {definition.name, definition.plainUnit});
    m_strCode = code;
    m_nAddress = definition.address;
    BeforeBindRead();
    UINT value = 0;
    const bool read = ReadRegister(static_cast<UINT>(m_nAddress), &value);
    // A register holds 16 bits; a signed parameter reads back negative.
    int number = static_cast<int>(value);
    // Narrowing to 16 bits restores the sign: 0xFFFF becomes -1. The digits have no place for a
    // sign, so a negative number then counts as unknown.
    if (read && definition.sign)
        number = static_cast<std::int16_t>(value);
    m_bValueKnown = read && number >= 0;
    m_nValue = m_bValueKnown ? number : 0;
    m_nMax = static_cast<std::int32_t>(definition.max & 0xFFFFFFFF);
    m_nMin = static_cast<std::int32_t>(definition.min & 0xFFFFFFFF);
    m_nDecimals = definition.decimals;

    ClearDigits();
    // At least five digits result, with leading zeros: a maximum of 3000 gives "03000".
    const QString maxText = QString::asprintf("%05d", m_nMax);
    const QString valueText = QString::asprintf("%05d", m_nValue);
    bool leading = true;
    for (qsizetype i = 0; i < maxText.size(); ++i) {
        Digit digit;
        // Align the value's digits to the maximum's from the right.
        const qsizetype at = valueText.size() - maxText.size() + i;
        const QChar c = at >= 0 && at < valueText.size() ? valueText.at(at) : QLatin1Char('0');
        digit.nValue = c.isDigit() ? c.digitValue() : 0;
        const QChar m = maxText.at(i);
        const int maxDigit = m.isDigit() ? m.digitValue() : 9;
        // Up to and including the maximum's first non-zero digit, each place is limited to the
        // maximum's own digit; the places after it may run to 9. For 03000 the limits are 0, 3, 9,
        // 9, 9. They would still admit 3999, so OnButton checks the whole number as well.
        if (leading) {
            digit.nMax = maxDigit;
            if (maxDigit != 0)
                leading = false;
        } else {
            digit.nMax = 9;
        }
        m_digits.push_back(digit);
    }
    Layout();
    return true;
}

// Deletes the widgets themselves, not just the list, because Layout creates new ones at each bind.
// The caption label is kept and reused.
void CFuncodeLedBase::ClearDigits()
{
    for (Digit& digit : m_digits) {
        delete digit.pDown;
        delete digit.pLcd;
        delete digit.pUp;
    }
    m_digits.clear();
    delete m_stPoint;
    m_stPoint = nullptr;
    m_bLaidOut = FALSE;
}

// Laid out when bound: the owners bind before the display is first painted.
void CFuncodeLedBase::Layout()
{
    if (!m_stCaption) {
        m_stCaption = new QLabel(this);
        SetDlgCtrlID(m_stCaption, kCaptionId);
    }
    m_stCaption->setFont(m_font);
    m_stCaption->setGeometry(8, 0, 192, 20);
    m_stCaption->setText(m_strCaption);
    m_stCaption->show();
    for (size_t i = 0; i < m_digits.size(); ++i) {
        Digit& digit = m_digits[i];
        const int x = 8 + 25 * static_cast<int>(i), y = 20;
        const int upId = kFirstButtonId + 2 * static_cast<int>(i);
        digit.pUp = new QPushButton(QStringLiteral("+"), this);
        SetDlgCtrlID(digit.pUp, upId);
        digit.pUp->setGeometry(x, y, 17, 12);
        digit.pLcd = new Clcd7(this);
        SetDlgCtrlID(digit.pLcd, static_cast<int>(i) + 1);
        digit.pLcd->setGeometry(x, y + 13, 17, 24);
        digit.pLcd->m_crOff = m_crBack;
        digit.pLcd->m_crOn = m_crSegment;
        digit.pLcd->SetRange(0, digit.nMax);
        // A digit above its limit is cut to it, so that the segment display doesn't wrap it when
        // painting.
        digit.nValue = std::clamp(digit.nValue, digit.nMin, digit.nMax);
        digit.pLcd->SetValue(digit.nValue);
        digit.pLcd->SetDash(!m_bValueKnown);
        digit.pDown = new QPushButton(QStringLiteral("-"), this);
        SetDlgCtrlID(digit.pDown, upId + 1);
        digit.pDown->setGeometry(x, y + 38, 17, 12);
        for (QPushButton* button : {digit.pUp, digit.pDown}) {
            button->setFont(m_font);
            const int id = GetDlgCtrlID(button);
            // The handler captures the id and not the digit, since the digits live in a vector
            // that is refilled at each bind.
            connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
            button->show();
        }
        digit.pLcd->show();
    }
    const int n = static_cast<int>(m_digits.size());
    // The point sits in the gap before the first decimal digit. With five digits and two decimals,
    // x is 8 + 25 * 3 = 83 and the point starts at 77, between the third digit, which ends at 75,
    // and the fourth. No point is made when there are no decimals or no digit would stand before
    // it.
    if (m_nDecimals > 0 && m_nDecimals < n) {
        const int x = 8 + 25 * (n - m_nDecimals);
        m_stPoint = new CxStatic(this);
        SetDlgCtrlID(m_stPoint, kPointId);
        m_stPoint->SetBkColor(m_crSegment, m_crSegment);
        m_stPoint->setGeometry(x - 6, 20 + 37 - 3, 3, 3);
        m_stPoint->show();
    }
    m_bLaidOut = TRUE;
    update();
}

int CFuncodeLedBase::DigitsValue() const
{
    // The first digit is the most significant: 0, 3, 0, 0, 5 gives 3005.
    int sum = 0;
    for (const Digit& digit : m_digits)
        sum = sum * 10 + digit.nValue;
    return sum;
}

void CFuncodeLedBase::ShowDigits()
{
    for (const Digit& digit : m_digits) {
        digit.pLcd->SetDash(!m_bValueKnown);
        digit.pLcd->SetValue(digit.nValue);
    }
}

void CFuncodeLedBase::OnButton(int id)
{
    // The exchange clears the flag before the message box opens, so a further click can't ask
    // again. Whatever the answer, the click goes on as a normal step.
    if (s_askTuneMode.exchange(false)) {
        UINT mode = 0;
        if (ReadRegister(kRegTuneMode, &mode) && mode != 0 &&
            platform::MessageBox(this,
                                 QString::fromUtf8("设备调整模式为自调整模式，手动设置增益参数将无法生效！\n "
                                                   "点击‘是’将关闭自调整！"),
                                 QString(), MB_YESNO) == IDYES)
            WriteRegister(kRegTuneMode, 0);
    }
    const int index = (id - kFirstButtonId) / 2;
    // The id is tested as well as the index because integer division rounds toward zero: 3583
    // would give index 0.
    if (id < kFirstButtonId || index >= kHandledDigits || index >= static_cast<int>(m_digits.size()))
        return;
    // Without a value from the drive a step would write a guess.
    if (!m_bValueKnown)
        return;
    // One step of a digit is one unit of its place; the digits then show the whole number again,
    // so a 9 raised carries into the digit before it.
    int place = 1;
    // One factor of ten for each digit to the right: in a row of five, index 1 has three digits
    // after it and a place of 1000.
    for (size_t i = static_cast<size_t>(index) + 1; i < m_digits.size(); ++i)
        place *= 10;
    // Even offsets are the "+" buttons and odd ones the "-" buttons: 3587 is offset 3, so it
    // lowers digit 1.
    const int step = (id - kFirstButtonId) % 2 == 0 ? place : -place;
    int number = DigitsValue() + step;
    // Below zero is refused even where the minimum is negative, as the digits can't show a sign.
    if (number < m_nMin || number > m_nMax || number < 0) {
        // The digit stays as it was.
        ShowDigits();
        if (!m_bWriteRefusedStep)
            return;
        number = m_nValue;
    } else {
        if (!MayWrite())
            return;
        int rest = number;
        // Refilled from the right, so carries and borrows spread by themselves: 2995 plus 10
        // becomes 0, 3, 0, 0, 5. Because the number is within the maximum, each leading digit
        // stays within its own limit.
        for (size_t i = m_digits.size(); i-- > 0;) {
            m_digits[i].nValue = rest % 10;
            rest /= 10;
        }
        ShowDigits();
        m_nValue = number;
    }
    // With address 0 there is no register to write, and the step is just shown.
    if (m_nAddress == 0)
        return;
    if (!WriteRegister(static_cast<UINT>(m_nAddress), static_cast<UINT>(number))) {
        platform::MessageBox(this, QString::fromUtf8("更新参数失败，请检查通信。"));
        return;
    }
    OnWritten(number);
}

void CFuncodeLedBase::paintEvent(QPaintEvent*)
{
    // Only the band behind the digits: the rest shows the parent.
    if (m_digits.size() < static_cast<size_t>(kHandledDigits))
        return;
    QPainter p(this);
    // Spans the five digits from x = 8 for 25 * 4 + 17 = 117 pixels, and from y = 34 for 22, just
    // inside the height of the segment displays.
    const QRect band(8, 20 + 12 + 2, 25 * (kHandledDigits - 1) + 17, 50 - 12 - 12 - 4);
    p.fillRect(band, m_crBack);
}
