/*
 * Turns a bit mask into the names and colours shown for a drive's digital inputs or outputs.
 * LoadBitLabels builds one label per entry, reading the registers given by BitEntryRegister while
 * connected, and SelectionOf picks the entries whose bit is set. CollectBitSelection chains the
 * two. The entry index is also the bit number and the colour index throughout.
 */
#include "scope/tessvane/BitSelection.h"

#include "params/tessvane/GlobalVariable.h"
#include "platform/tessvane/LangText.h"

namespace tessvane {

const COLORREF kChBitColors[16] = {0x800080, 0x651E16, 0x400040, 0x808000, 0x0000FF, 0xFFFF80,
                                   0xFF00FF, 0x808040, 0x0080FF, 0xFF2D96, 0x002AA5, 0xF04000,
                                   0x8000FF, 0x8080FF, 0xFF8000, 0x80FF00};
// SelectionOf reads this table up to kDIEntries, so the two sizes must change together; the same
// holds for kDOColors and kDOEntries.
const COLORREF kDIColors[9] = {0x80FF00, 0xFF8000, 0x8080FF, 0x8000FF, 0xF04000,
                               0x002AA5, 0xFF2D96, 0x0080FF, 0x808040};
const COLORREF kDOColors[5] = {0x8080FF, 0xFF8000, 0x8000FF, 0x009300, 0x0000FF};

// Registers are two apart: input entry 8 gives 0x0310, output entry 4 gives 0x031C.
UINT BitEntryRegister(bool outputs, int i)
{
    return (outputs ? 0x0314u : 0x0300u) + 2u * UINT(i);
}

QStringList LoadBitLabels(bool outputs, const BitLabelInputs& in, const QStringList& previous)
{
    const int count = outputs ? kDOEntries : kDIEntries;
    QStringList labels = previous;
    while (labels.size() < count)
        labels << QString();
    if (!in.connected) {
        const QString key = outputs ? QStringLiteral("IDS_DOSelecDlg_6") : QStringLiteral("IDS_DISelecDlg_6");
        for (int i = 0; i < count; ++i)
            labels[i] = FormatText(GetLangString(key), {QString::number(i + 1)});
        return labels;
    }
    if (!in.function)
        return labels;
    // A failed read is not reported: the label takes the value as it stands.
    UINT value = 0;
    // The value outlives each pass: if entry 0 reads 5 and entry 1 fails, both show the text for
    // 5. Until a read succeeds it is 0.
    for (int i = 0; i < count; ++i) {
        UINT v = 0;
        if (in.read && in.read(BitEntryRegister(outputs, i), v))
            value = v;
        // The register is taken as signed 16 bits, so 0xFFFF looks up -1.
        const QString text = in.function->GetValueText(std::int64_t(std::int16_t(value)));
        if (outputs)
            labels[i] = QStringLiteral("DO%1:%2").arg(i + 1).arg(text);
        else if (i < 7)
            labels[i] = QStringLiteral("DI%1:%2").arg(i + 1).arg(text);
        else
            labels[i] = QStringLiteral("HDI%1:%2").arg(i - 6).arg(text);
    }
    return labels;
}

// Names and colours stay parallel: mask 5 yields entries 0 and 2 in both lists. A missing label
// becomes an empty name, so the lists keep equal length.
ScopeBitSelection SelectionOf(int mask, const QStringList& labels, const COLORREF* colors, int count)
{
    ScopeBitSelection s;
    for (int i = 0; i < count; ++i) {
        if (!(mask & (1 << i)))
            continue;
        s.mask |= DWORD(1) << i;
        s.names << labels.value(i);
        s.colors << colors[i];
    }
    return s;
}

ScopeBitSelection CollectBitSelection(bool outputs, int mask, const BitLabelInputs& in)
{
    const QStringList labels = LoadBitLabels(outputs, in);
    return outputs ? SelectionOf(mask, labels, kDOColors, kDOEntries)
                   : SelectionOf(mask, labels, kDIColors, kDIEntries);
}

bool IsReducedIoVariant(int series)
{
    return series >= 1 && series <= 3;
}

} // namespace tessvane
