/*
 * Decides what a typed cell text amounts to, without touching any widget. The text is parsed as
 * hexadecimal or decimal into a 64-bit raw value, checked against the limits, and only then
 * compared with the old text. The order of the checks is part of the rule, since the first one
 * that applies sets the outcome. The list kind decides how an empty text counts and when the value
 * is cut to 32 bits.
 */
#include "shell/controls/CellCommit.h"

#include "params/ParamScaling.h"
#include "platform/NumericText.h"

#include <QLocale>

namespace {

// The hexadecimal digits after an optional "0x", as far as they go; saturates at 32 bits as the C
// library's unsigned conversion does.
std::uint32_t HexValue(const QString& lower)
{
    QString text = lower.trimmed();
    if (text.startsWith(QLatin1String("0x")))
        text = text.mid(2);
    std::uint64_t value = 0;
    for (const QChar c : text) {
        int digit;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            digit = c.unicode() - 'a' + 10;
        else
            break;
        // The value is at most 32 bits wide before this step, so the 64-bit product cannot
        // overflow.
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

CellCommit CommitCellText(CellList list, const CellDefinition& definition, const QString& text,
                          const QString& oldText)
{
    CellCommit result;
    // Has to come before parsing, or an empty text would go on as the number 0.
    if (list == CellList::Param &&
        (text.isEmpty() || text.compare(QLatin1String("--"), Qt::CaseInsensitive) == 0)) {
        result.outcome = CellCommit::Close;
        return result;
    }
    const QString trimmed = text.trimmed();
    std::int64_t raw = 0;
    if (definition.showType == 1) {
        // A minus sign has no meaning in a bit pattern.
        if (!IsHexString(text) || trimmed.contains(QLatin1Char('-'))) {
            result.outcome = CellCommit::BadText;
            return result;
        }
        const std::uint32_t bits = HexValue(trimmed.toLower());
        // The sign is taken from bit 31: "FFFFFFFF" gives -1 when signed and 4294967295 otherwise,
        // while "FFFF" is 65535 either way.
        const bool signExtend = list == CellList::Motor || definition.sign != 0;
        raw = signExtend ? static_cast<std::int64_t>(static_cast<std::int32_t>(bits))
                         : static_cast<std::int64_t>(bits);
    } else {
        if (!IsDecimalString(text, definition.decimals > 0 ? TRUE : FALSE)) {
            result.outcome = CellCommit::BadText;
            return result;
        }
        double value = 0;
        if (!trimmed.isEmpty()) {
            // "-", "5-" or "." pass the character check but are no number. The C locale: the
            // user's own would read the point differently.
            bool ok = false;
            value = QLocale::c().toDouble(trimmed, &ok);
            if (!ok) {
                result.outcome = CellCommit::BadText;
                return result;
            }
        }
        raw = params::ScaledToRaw(value, definition.decimals);
        // A motor value is wrapped before the limits are checked, so 4294967295 is compared with
        // them as -1; a gantry value is compared as typed.
        if (list == CellList::Motor)
            raw = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw & 0xFFFFFFFF));
    }
    // An empty motor or gantry text that gets this far has raw 0, so with a minimum of 1 it ends
    // as OutOfRange and not as Empty.
    if (raw > definition.max || raw < definition.min) {
        result.outcome = CellCommit::OutOfRange;
        const bool hex = definition.showType == 1;
        result.minText = params::FormatScaled(params::RawToScaled(definition.min, definition.decimals),
                                              definition.decimals, hex);
        result.maxText = params::FormatScaled(params::RawToScaled(definition.max, definition.decimals),
                                              definition.decimals, hex);
        return result;
    }
    if (list != CellList::Param && text.isEmpty()) {
        result.outcome = CellCommit::Empty;
        return result;
    }
    // Compared after the limits, so a text left as it was is still refused when its value lies
    // outside them.
    if (text == oldText) {
        result.outcome = CellCommit::Unchanged;
        return result;
    }
    // For the gantry a negative minimum also marks the value as signed, even when sign is 0.
    result.outcome = CellCommit::Store;
    // A register holds 32 bits: a signed value keeps its sign, an unsigned one its pattern.
    if (list == CellList::Gantry)
        raw = definition.sign != 0 || definition.min < 0
                  ? static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(raw)))
                  : static_cast<std::int64_t>(static_cast<std::uint32_t>(raw));
    result.raw = raw;
    return result;
}
