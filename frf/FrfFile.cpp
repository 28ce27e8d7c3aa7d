/*
 * Turns a measured frequency response into text and back. Writing formats the complete text in
 * memory and then stores it in one go; reading loads the bytes and hands them to the parser, which
 * pulls numbers off a scanner one after the other. Formatting and parsing work on byte arrays
 * alone, so they also run without a file. Both sides must keep the same order of header numbers
 * and columns, since the text carries no names.
 */
#include "FrfFile.h"

#include "platform/CNumber.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>

namespace frf {

namespace {

// Whitespace-separated numbers, as scanf reads them.
class Scanner
{
public:
    // Keeps pointers into the caller's bytes, so the array must outlive the scanner.
    explicit Scanner(const QByteArray& data) : m_p(data.constData()), m_end(data.constData() + data.size()) {}
    bool Int(int* out)
    {
        const QByteArray token = Next();
        if (token.isEmpty())
            return false;
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it, so an old ERANGE would pass for a
        // new one.
        errno = 0;
        const long v = std::strtol(token.constData(), &end, 10);
        if (end == token.constData())
            return false;
        *out = errno == ERANGE || v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
        // Goes on right behind the last character used, not behind the token: "12.5" gives 12 and
        // leaves ".5" for the next call.
        m_p = m_tokenStart + (end - token.constData());
        return true;
    }
    bool Double(double* out)
    {
        const QByteArray token = Next();
        if (token.isEmpty())
            return false;
        // '.' whatever the locale: strtod would read "5.000000" as 5 only under a point locale.
        const char* end = platform::ScanDouble(token.constData(), token.constData() + token.size(), out);
        if (end == token.constData())
            return false;
        m_p = m_tokenStart + (end - token.constData());
        return true;
    }

private:
    QByteArray Next()
    {
        while (m_p < m_end &&
               (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n' || *m_p == '\v' || *m_p == '\f'))
            ++m_p;
        m_tokenStart = m_p;
        const char* q = m_p;
        while (q < m_end &&
               !(*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n' || *q == '\v' || *q == '\f'))
            ++q;
        return QByteArray(m_p, static_cast<qsizetype>(q - m_p)); // a copy ends in NUL for strtod
    }

    const char* m_p;
    const char* m_end;
    const char* m_tokenStart = nullptr;
};

} // namespace

QByteArray FormatScopeData(int rate, int amplitude, int mode, const double* freq, const double* phase,
                           const double* gain, int usefulPnts)
{
    QByteArray text;
    // The third number, mode, is the one ParseScopeData hands back as offset.
    for (int v : {rate, amplitude, mode, usefulPnts})
        text += QByteArray::number(v) + "\r\n";
    for (int i = 0; i < usefulPnts; ++i) {
        platform::AppendFixed(text, freq[i], 6);
        text += '\t';
        platform::AppendFixed(text, phase[i], 6);
        text += '\t';
        platform::AppendFixed(text, gain[i], 6);
        text += "\r\n";
    }
    return text;
}

bool WriteDataToFile(const QString& path, int rate, int amplitude, int mode, const double* freq,
                     const double* phase, const double* gain, int usefulPnts)
{
    QFile file(path);
    // Opened without QIODevice::Text, which on Windows would turn the CR LF into CR CR LF.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = FormatScopeData(rate, amplitude, mode, freq, phase, gain, usefulPnts);
    return file.write(text) == text.size();
}

FrfReadResult ParseScopeData(const QByteArray& data, int* retRate, int* amplitude, int* offset,
                             int* usefulPnts, double* freq, double* phase, double* gain, int capacity)
{
    Scanner in(data);
    int header[4] = {0, 0, 0, 0};
    for (int& h : header)
        if (!in.Int(&h))
            return FrfReadResult::BadHeader;
    // The count is checked before the outputs are set, so a refused header leaves the caller's
    // values alone.
    const int n = header[3];
    if (n < 0)
        return FrfReadResult::BadHeader;
    if (n > capacity)
        return FrfReadResult::TooManyPoints;
    *retRate = header[0];
    *amplitude = header[1];
    *offset = header[2];
    *usefulPnts = n;
    // The result is still Ok when the points end early: with N = 100 and 40 full lines, usefulPnts
    // is 100 and 40 entries are filled.
    for (int i = 0; i < n; ++i) {
        if (!in.Double(&freq[i]) || !in.Double(&phase[i]) || !in.Double(&gain[i]))
            break;
    }
    return FrfReadResult::Ok;
}

FrfReadResult ReadScopeDataFile(const QString& path, int* retRate, int* amplitude, int* offset,
                                int* usefulPnts, double* freq, double* phase, double* gain, int capacity)
{
    if (path.isEmpty())
        return FrfReadResult::NoPath;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FrfReadResult::CannotOpen;
    // A result file is a few hundred kilobytes; anything far larger is not one.
    return ParseScopeData(file.read(64LL * 1024 * 1024), retRate, amplitude, offset, usefulPnts, freq, phase,
                          gain, capacity);
}

} // namespace frf
