#pragma once
// The MAC address page without its window: candidate addresses generated from a start address,
// the drive's MAC block (four registers from 0xFFD0: the six bytes and their CRC-16/MODBUS, high
// byte first), reading it, the "already written" test and writing one address.
#include "platform/WinTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kovalin {

class CRegisterBlocks;

struct MacItem
{
    QString address; // six lower-case hexadecimal pairs joined by ":"
    BOOL used = FALSE;
    QString time; // when it was written, local time
};

constexpr UINT kMacRegister = 0xFFD0;
using MacBytes = std::array<BYTE, 6>;

// "%012x" of the value as six pairs joined by ":".
QString MacText(quint64 value);
// Exactly six ":"-separated hexadecimal pairs; nullopt for anything else.
std::optional<MacBytes> ParseMacText(const QString& text);
// The eight bytes written to the drive: the address, then its CRC high byte first.
std::array<BYTE, 8> MacBlock(const MacBytes& mac);

// start + 0 … count − 1, grouped by residue modulo the step (residues below min(step, count)).
// Empty for a step of 0 or less; nullopt with the reason when the start is no address or the last
// address would pass ff:ff:ff:ff:ff:ff.
std::optional<QStringList> GenerateMacAddresses(const QString& start, int count, int step, QString* refusal);

class CMacPageModel
{
public:
    explicit CMacPageModel(CRegisterBlocks* blocks) : m_blocks(blocks) {}

    const std::vector<MacItem>& Items() const { return m_items; }
    // Generate: the rows anew; false (rows kept) with the reason when the start or count is refused.
    bool Generate(const QString& start, int count, int step, QString* refusal);
    // The drive's address as "aa:bb:…"; empty when the read fails.
    QString ReadAddress() const;
    // Not yet written only when the block reads, holds more than six bytes and the address is zero.
    bool AlreadyWritten() const;
    // Write: nothing for an empty text; the question when the drive holds an address (`ask` answers
    // it); a text that is no address refused; the block written; a listed address marked used at
    // `now`. The message to show goes to `message` (empty when nothing was tried).
    bool Write(const QString& text, const std::function<bool()>& ask, const QDateTime& now, QString* message);

private:
    CRegisterBlocks* m_blocks;
    std::vector<MacItem> m_items;
};

} // namespace kovalin
