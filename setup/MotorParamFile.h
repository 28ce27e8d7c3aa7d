#pragma once
// The motor parameter files of both editions (".motor", ".lmotor"): one line per list row, the
// code followed by its value text right-aligned in 20 characters, CR LF, no header; read back as
// whitespace-separated (code, value) pairs. What a value means is the dialog's business.
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace setup {

constexpr int kMotorFileValueWidth = 20;
constexpr int kMotorFileValueMax = 19;

// (code, value text) per row, in list order.
QByteArray FormatMotorParamFile(const std::vector<std::pair<QString, QString>>& rows);

struct MotorFilePair
{
    QString code;
    QString value;
    int line = 0; // 1-based line of the code token
};
struct MotorFilePairs
{
    std::vector<MotorFilePair> pairs;
    // A token left without its partner at the end.
    bool odd = false;
    QString oddToken;
    int oddLine = 0;
};
// Tokens are split at any white space, line ends included.
MotorFilePairs ReadMotorParamPairs(const QByteArray& bytes);

// A code is "P" and four ASCII letters or digits; a value holds at most 19 characters.
enum class MotorPairFault
{
    None,
    BadCode,
    LongValue,
};
MotorPairFault CheckMotorPair(const MotorFilePair& pair);

} // namespace setup
