/*
 * Writes parameter rows as fixed-width text and reads such text back as code and value pairs.
 * Reading goes by white space and ignores columns, so hand-edited spacing does no harm. It does
 * not judge the pairs; CheckMotorPair is a separate step for the caller.
 */
#include "setup/MotorParamFile.h"

namespace setup {

QByteArray FormatMotorParamFile(const std::vector<std::pair<QString, QString>>& rows)
{
    QByteArray out;
    for (const auto& [code, value] : rows) {
        out += code.toLatin1();
        // A 19-character value still gets one leading space, which parts it from the code when
        // read back.
        out += value.toLatin1().rightJustified(kMotorFileValueWidth, ' ');
        out += "\r\n";
    }
    return out;
}

MotorFilePairs ReadMotorParamPairs(const QByteArray& bytes)
{
    struct Token
    {
        QString text;
        int line;
    };
    std::vector<Token> tokens;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const char c = bytes[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        // CR is skipped as a blank, so CR LF counts as one line.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && !QByteArrayView(" \t\r\n\v\f").contains(bytes[i]))
            ++i;
        tokens.push_back(Token{QString::fromLatin1(bytes.mid(start, i - start)), line});
    }
    MotorFilePairs result;
    size_t k = 0;
    // Five tokens give two pairs and stop at k = 4, the odd one.
    for (; k + 1 < tokens.size(); k += 2)
        result.pairs.push_back(MotorFilePair{tokens[k].text, tokens[k + 1].text, tokens[k].line});
    if (k < tokens.size()) {
        result.odd = true;
        result.oddToken = tokens[k].text;
        result.oddLine = tokens[k].line;
    }
    return result;
}

MotorPairFault CheckMotorPair(const MotorFilePair& pair)
{
    const QString& c = pair.code;
    // The size test comes first, so an empty code is never indexed.
    bool codeOk = c.size() == 5 && (c[0] == u'P' || c[0] == u'p');
    for (qsizetype i = 1; codeOk && i < c.size(); ++i)
        codeOk = c[i].unicode() < 128 && c[i].isLetterOrNumber();
    if (!codeOk)
        return MotorPairFault::BadCode;
    if (pair.value.size() > kMotorFileValueMax)
        return MotorPairFault::LongValue;
    return MotorPairFault::None;
}

} // namespace setup
