/*
 * Converts two text tables of the scope between bytes and records: the channel bit masks, which
 * are read and written, and the monitored words with their bit names, which are only read. The
 * compose and parse functions work purely on bytes, and the load and save functions add the file
 * access. An entry that fails its checks is skipped and the rest still load. When a file can't be
 * read, the caller's list stays as it was.
 */
#include "scope/tessvane/ScopeFiles.h"

#include "scope/WaveFile.h"

#include <QFile>
#include <QStringDecoder>

namespace tessvane {

namespace {

constexpr int kWordLimit = 99;

bool ReadFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll returns whatever it got even when reading breaks off, so only the error state
    // reveals a partial read.
    return file.error() == QFileDevice::NoError;
}

QList<QByteArray> Words(const QByteArray& bytes)
{
    // simplified turns tabs and line ends into single spaces, so no empty words arise between
    // fields; blank input still gives one empty word.
    return bytes.simplified().split(' ');
}

// The leading decimal number, as sscanf("%d") reads it; 0 without one.
int LeadingInt(const QByteArray& word)
{
    return scope::WaveAtoi(QString::fromLatin1(word));
}

bool IsDecimal(const QByteArray& word)
{
    if (word.isEmpty())
        return false;
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

QByteArray ComposeChannelBitMasks(const std::vector<BitSetCh>& masks)
{
    QByteArray out("ID\tbitset\r\n");
    for (const BitSetCh& m : masks) {
        QByteArray bits(16, '0');
        // Bit 15 is written first: mask 5 becomes 0000000000000101. Higher bits are dropped.
        for (int b = 0; b < 16; ++b)
            if (m.mask & (1 << b))
                bits[15 - b] = '1';
        out += QByteArray::number(m.id) + '\t' + bits + "\r\n";
    }
    return out;
}

std::vector<BitSetCh> ParseChannelBitMasks(const QByteArray& bytes)
{
    std::vector<BitSetCh> out;
    const QList<QByteArray> words = Words(bytes);
    // Line ends don't matter here: the two heading words are skipped, then words pair up as id and
    // mask, and a last id without a mask is ignored.
    for (qsizetype i = 2; i + 1 < words.size(); i += 2) {
        const QByteArray& id = words[i];
        const QByteArray& mask = words[i + 1];
        if (id.size() > kWordLimit || mask.size() > kWordLimit)
            continue;
        // Characters past the sixteenth are ignored, and a shorter mask counts from bit 0: "101"
        // runs through 1 and 2 to 5.
        const QByteArray used = mask.left(16);
        int value = 0;
        bool ok = !used.isEmpty();
        for (char c : used) {
            if (c != '0' && c != '1') {
                ok = false;
                break;
            }
            value = (value << 1) | (c - '0');
        }
        if (ok)
            out.push_back(BitSetCh{LeadingInt(id), value});
    }
    return out;
}

bool LoadChannelBitMasks(const QString& path, std::vector<BitSetCh>& masks)
{
    QByteArray bytes;
    if (!ReadFile(path, bytes))
        return false;
    masks = ParseChannelBitMasks(bytes);
    return true;
}

bool SaveChannelBitMasks(const QString& path, const std::vector<BitSetCh>& masks, QString* error)
{
    return scope::WriteWaveFileBytes(path, ComposeChannelBitMasks(masks), error);
}

void SetSavedBitMask(std::vector<BitSetCh>& masks, int mask, int id)
{
    for (BitSetCh& m : masks) {
        if (m.id == id) {
            m.mask = mask;
            return;
        }
    }
    masks.push_back(BitSetCh{id, mask});
}

QString MonitoredWordFile(int languageId)
{
    switch (languageId) {
    case 2052:
        return QStringLiteral("config/ChBit.txt");
    case 1028:
        return QStringLiteral("config/ChBit_T.txt");
    case 1033:
        return QStringLiteral("config/ChBit_E.txt");
    default:
        return QString();
    }
}

std::vector<CHBit> ParseMonitoredWords(const QByteArray& bytes)
{
    std::vector<CHBit> out;
    // Splitting before decoding can't cut a character, as GBK trail bytes start at 0x40, above
    // blanks and line ends.
    const QList<QByteArray> lines = bytes.split('\n');
    QStringDecoder gbk("GBK");
    for (qsizetype l = 1; l < lines.size(); ++l) {
        const QList<QByteArray> fields = Words(lines[l]);
        if (fields.size() < 19)
            continue;
        bool fits = fields[0].size() <= 11 && fields[1].size() <= 11;
        for (qsizetype f = 2; f < 19 && fits; ++f)
            fits = fields[f].size() <= kWordLimit;
        // toInt also gives 0 for text that is no number, hence the digit check before it.
        if (!fits || !IsDecimal(fields[0]) || fields[0].toInt() != 0 || !IsDecimal(fields[1]))
            continue;
        const int id = fields[1].toInt();
        // 1 and 2 are the DI and DO words, 128 on the analog channels.
        if (id < 3 || id > 127)
            continue;
        CHBit word;
        word.id = id;
        word.name = gbk.decode(fields[2]);
        for (qsizetype f = 3; f < 19; ++f)
            word.bitNames.append(gbk.decode(fields[f]));
        out.push_back(std::move(word));
    }
    return out;
}

bool LoadMonitoredWords(const QString& path, std::vector<CHBit>& words)
{
    QByteArray bytes;
    if (!ReadFile(path, bytes))
        return false;
    words = ParseMonitoredWords(bytes);
    return true;
}

} // namespace tessvane
