#pragma once
// The .frf result file of both frequency-response libraries: 8-bit text with CR LF line ends,
// four header lines (sampling rate, amplitude, analysis mode, point count N), then N lines
// "frequency<TAB>phase<TAB>gain" with six decimals.
#include <QByteArray>
#include <QString>

namespace frf {

// The whole file; '.' decimals whatever the locale.
QByteArray FormatScopeData(int rate, int amplitude, int mode, const double* freq, const double* phase,
                           const double* gain, int usefulPnts);
// false when the file cannot be written.
bool WriteDataToFile(const QString& path, int rate, int amplitude, int mode, const double* freq,
                     const double* phase, const double* gain, int usefulPnts);

enum class FrfReadResult
{
    Ok,
    NoPath,
    CannotOpen,
    BadHeader,    // a header number missing or malformed, or N negative: nothing is taken
    TooManyPoints // N above the capacity of the curve arrays: nothing is taken
};

// Reads the header into the four ints and the points into freq, phase and gain (capacity entries
// each). The points are not checked: a missing or malformed value ends the reading and leaves what
// follows as it was (the callers clear the arrays first); a file written with LF only reads the
// same. N = 0 is an empty curve.
FrfReadResult ParseScopeData(const QByteArray& data, int* retRate, int* amplitude, int* offset,
                             int* usefulPnts, double* freq, double* phase, double* gain, int capacity);
// ParseScopeData of the file's bytes.
FrfReadResult ReadScopeDataFile(const QString& path, int* retRate, int* amplitude, int* offset,
                                int* usefulPnts, double* freq, double* phase, double* gain, int capacity);

} // namespace frf
