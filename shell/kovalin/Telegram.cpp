/*
 * Turns the telegram XML into a CTelegramTable and formats its words for a list. Data runs from
 * file bytes through ParseTelegrams to ReadWords and ReadBits, which fill one direction of one
 * telegram at a time. Entries are matched by position, so reading a telegram again overwrites what
 * is there and appends the rest. TelegramCellText only reads a word; its caller must keep the
 * value from changing meanwhile.
 */
#include "shell/kovalin/Telegram.h"

#include "params/kovalin/XmlFile.h"

#include <QFile>

#include <pugixml.hpp>

namespace kovalin {
namespace {

// With two bits stored and three BitElement nodes, positions 0 and 1 are overwritten in place and
// the third is appended. Pointers to existing bits stay valid.
void ReadBits(const pugi::xml_node& funcode, CControlWord& word)
{
    int n = 0;
    for (pugi::xml_node e = funcode.child("BitElement"); e; e = e.next_sibling("BitElement")) {
        const int value = DecimalAttribute(e, "Value");
        const QString desc = TextAttribute(e, "Desc");
        if (CBitElement* existing = word.m_Bits.GetAt(n)) {
            existing->m_nValue = value;
            existing->m_strDesc = desc;
            ++n;
            continue;
        }
        auto* bit = new CBitElement{value, desc};
        // The list owns the bit only once Add succeeds; a refused one is freed here and n stays on
        // the same slot.
        if (word.m_Bits.Add(bit, bit))
            ++n;
        else
            delete bit;
    }
}

void ReadWords(const pugi::xml_node& datagram, CTemplateList<CControlWord*>& words)
{
    int n = 0;
    for (pugi::xml_node f = datagram.child("Funcode"); f; f = f.next_sibling("Funcode")) {
        // The upper-case form is also the key the monitor page looks up in the parameter map.
        const QString code = TextAttribute(f, "NumAddress").toUpper();
        const QString desc = TextAttribute(f, "Desc");
        if (CControlWord* existing = words.GetAt(n)) {
            existing->m_strCode = code;
            existing->m_strDesc = desc;
            ReadBits(f, *existing);
            ++n;
            continue;
        }
        auto* word = new CControlWord;
        word->m_strCode = code;
        word->m_strDesc = desc;
        ReadBits(f, *word);
        if (words.Add(word, word))
            ++n;
        else
            delete word;
    }
}

} // namespace

BOOL CTelegramTable::LoadTelegrams(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    return ParseTelegrams(file.readAll());
}

BOOL CTelegramTable::ParseTelegrams(const QByteArray& bytes)
{
    pugi::xml_document doc;
    const pugi::xml_node root = ParseVersionElement(bytes, doc);
    // Rejected before the loop, so the table is untouched.
    if (!root || DecimalAttribute(root, "Num") < 1)
        return FALSE;
    for (pugi::xml_node d = root.child("Datagram"); d; d = d.next_sibling("Datagram")) {
        const QString name = TextAttribute(d, "Name");
        const bool send = TextAttribute(d, "Type").compare(QLatin1String("SEND"), Qt::CaseInsensitive) == 0;
        CDatagram* telegram = Find(name);
        const bool created = telegram == nullptr;
        if (created) {
            telegram = new CDatagram;
            telegram->m_strName = name;
        }
        // The words are read before a new telegram joins the table; if Add refuses it, deleting it
        // frees them too.
        ReadWords(d, send ? telegram->m_SendWords : telegram->m_ReceiveWords);
        if (created && !Add(name, telegram, TRUE))
            delete telegram;
    }
    return TRUE;
}

QString TelegramCellText(const CControlWord& word, int row, int column)
{
    if (row == 0) {
        switch (column) {
        case 0:
            return word.m_strCode;
        case 1:
            return word.m_strDesc;
        case 2:
            // The cast prints negatives as two's complement: 1151 gives 47FH, -1 gives FFFFFFFFH.
            return QString::number(static_cast<unsigned>(word.m_nValue), 16).toUpper() + QLatin1Char('H');
        default:
            return {};
        }
    }
    const CBitElement* bit = word.m_Bits.GetAt(row - 1);
    if (!bit)
        return {};
    switch (column) {
    case 0:
        return QStringLiteral("bit%1").arg(bit->m_nValue);
    case 1:
        return bit->m_strDesc;
    // Value 5 in row 3 gives (5 >> 2) & 1 = 1. Shifting a 32-bit value by 32 or more is undefined,
    // hence the limit.
    case 2:
        // The bit of the row's position: the file lists the bits from bit 0 in order.
        return row - 1 < 32 ? QString::number((static_cast<unsigned>(word.m_nValue) >> (row - 1)) & 1u)
                            : QStringLiteral("0");
    default:
        return {};
    }
}

} // namespace kovalin
