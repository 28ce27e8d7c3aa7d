#include "setup/kovalin/MacAddress.h"

#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/RegisterBlocks.h"
#include "platform/kovalin/LangText.h"

#include <QSet>

#include <algorithm>

namespace kovalin {

namespace {

constexpr quint64 kLastMac = 0xFFFFFFFFFFFFull;

} // namespace

QString MacText(quint64 value)
{
    const QString hex = QStringLiteral("%1").arg(value, 12, 16, QLatin1Char('0'));
    QStringList pairs;
    for (int i = 0; i < 12; i += 2)
        pairs.append(hex.mid(i, 2));
    return pairs.join(QLatin1Char(':'));
}

std::optional<MacBytes> ParseMacText(const QString& text)
{
    const QStringList pairs = text.trimmed().split(QLatin1Char(':'));
    if (pairs.size() != 6)
        return std::nullopt;
    MacBytes mac{};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const QString pair = pairs[i].trimmed();
        const uint value = pair.toUInt(&ok, 16);
        if (!ok || pair.size() != 2 || value > 0xFF)
            return std::nullopt;
        mac[static_cast<size_t>(i)] = static_cast<BYTE>(value);
    }
    return mac;
}

std::array<BYTE, 8> MacBlock(const MacBytes& mac)
{
    std::array<BYTE, 8> block{};
    std::copy(mac.begin(), mac.end(), block.begin());
    const WORD crc = CModbusRTU2::Crc16(mac.data(), 6);
    block[6] = static_cast<BYTE>(crc >> 8); // the drive reads it high byte first
    block[7] = static_cast<BYTE>(crc & 0xFF);
    return block;
}

std::optional<QStringList> GenerateMacAddresses(const QString& start, int count, int step, QString* refusal)
{
    QString digits = start.trimmed();
    digits.remove(QLatin1Char(':'));
    bool ok = false;
    const quint64 first = digits.toULongLong(&ok, 16);
    if (!ok || digits.isEmpty() || digits.size() > 12) {
        if (refusal)
            *refusal = Tr("MAC起始地址无效。", "The start address is no MAC address.");
        return std::nullopt;
    }
    if (count > 0 && first + static_cast<quint64>(count - 1) > kLastMac) {
        if (refusal)
            *refusal =
                Tr("生成的MAC地址超出ff:ff:ff:ff:ff:ff。", "The addresses would pass ff:ff:ff:ff:ff:ff.");
        return std::nullopt;
    }
    QStringList out;
    if (step <= 0 || count <= 0)
        return out;
    for (int residue = 0; residue < std::min(step, count); ++residue)
        for (qint64 i = residue; i < count; i += step)
            out.append(MacText(first + static_cast<quint64>(i)));
    return out;
}

bool CMacPageModel::Generate(const QString& start, int count, int step, QString* refusal)
{
    const std::optional<QStringList> addresses = GenerateMacAddresses(start, count, step, refusal);
    if (!addresses)
        return false;
    m_items.clear();
    QSet<QString> seen;
    for (const QString& a : *addresses)
        if (!seen.contains(a)) {
            seen.insert(a);
            m_items.push_back({a, FALSE, {}});
        }
    return true;
}

QString CMacPageModel::ReadAddress() const
{
    BYTE data[8] = {};
    int length = 0;
    if (!m_blocks || !m_blocks->ReadRegisters(kMacRegister, 4, data, &length))
        return {};
    QStringList pairs;
    for (int i = 0; i < length - 2 && i < 8; ++i)
        pairs.append(QStringLiteral("%1").arg(data[i], 2, 16, QLatin1Char('0')));
    return pairs.join(QLatin1Char(':'));
}

bool CMacPageModel::AlreadyWritten() const
{
    BYTE data[8] = {};
    int length = 0;
    if (!m_blocks || !m_blocks->ReadRegisters(kMacRegister, 4, data, &length) || length <= 6)
        return true;
    return !std::all_of(data, data + 6, [](BYTE b) { return b == 0; });
}

bool CMacPageModel::Write(const QString& text, const std::function<bool()>& ask, const QDateTime& now,
                          QString* message)
{
    if (message)
        message->clear();
    if (text.trimmed().isEmpty())
        return false;
    // a text that is no address is refused before the drive is asked anything
    const std::optional<MacBytes> mac = ParseMacText(text);
    if (!mac) {
        if (message)
            *message = Tr("MAC地址须为六组十六进制数，以“:”分隔。",
                          "A MAC address is six hexadecimal pairs separated by \":\".");
        return false;
    }
    if (AlreadyWritten() && !(ask && ask()))
        return false;
    const std::array<BYTE, 8> block = MacBlock(*mac);
    if (!m_blocks || !m_blocks->WriteRegisterBytes(kMacRegister, 8, block.data())) {
        if (message)
            *message = QString::fromUtf8("写入MAC地址失败");
        return false;
    }
    if (message)
        *message = QString::fromUtf8("写入MAC地址成功");
    const QString written = text.trimmed().toLower();
    for (MacItem& item : m_items)
        if (item.address == written) {
            item.used = TRUE;
            item.time = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
    return true;
}

} // namespace kovalin
