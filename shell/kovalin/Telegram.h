#pragma once
// PROFINET telegrams as "Telegram.dat" describes them: per telegram the words the controller
// sends (control words) and receives (status words), each with its described bits.
#include "platform/TemplateList.h"
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QString>

namespace kovalin {

struct CBitElement
{
    int m_nValue = 0; // the bit number shown
    QString m_strDesc;
};

class CControlWord
{
public:
    CControlWord() = default;
    CControlWord(const CControlWord&) = delete;
    CControlWord& operator=(const CControlWord&) = delete;
    ~CControlWord() { m_Bits.RemoveAll(TRUE); }

    CTemplateList<CBitElement*> m_Bits; // file order; owned
    QString m_strCode;                  // parameter code, upper case
    QString m_strDesc;
    int m_nValue = 0; // last value read
};

class CDatagram
{
public:
    CDatagram() = default;
    CDatagram(const CDatagram&) = delete;
    CDatagram& operator=(const CDatagram&) = delete;
    ~CDatagram()
    {
        m_SendWords.RemoveAll(TRUE);
        m_ReceiveWords.RemoveAll(TRUE);
    }

    CTemplateList<CControlWord*> m_SendWords;    // type "SEND"; owned
    CTemplateList<CControlWord*> m_ReceiveWords; // any other type; owned
    QString m_strName;
};

// The telegrams by name (case-sensitive), in file order; owns them.
class CTelegramTable : public CTemplateList<QString, CDatagram*>
{
public:
    CTelegramTable() = default;
    CTelegramTable(const CTelegramTable&) = delete;
    CTelegramTable& operator=(const CTelegramTable&) = delete;
    ~CTelegramTable() override { RemoveAll(TRUE); }

    // Adds the telegrams of the file. A telegram or direction named twice updates its words and
    // bits in order and appends the extra ones. A missing or malformed file, or a root "Num"
    // below 1, adds nothing (FALSE).
    BOOL LoadTelegrams(const QString& path);
    // The same over the file's bytes in memory; LoadTelegrams reads the file and calls it.
    BOOL ParseTelegrams(const QByteArray& bytes);
};

// Texts of a telegram list cell: row 0 is the word itself, row r its bit element r - 1.
QString TelegramCellText(const CControlWord& word, int row, int column);

} // namespace kovalin
