#pragma once
// Numbers in files the programs write and read: '.' is the decimal point whatever locale the user
// runs under, so a file moves between machines and reads back as written.
#include <QByteArray>

namespace platform {

// As printf's "%.*f" formats in the C locale.
void AppendFixed(QByteArray& out, double value, int decimals);

// As strtod reads in the C locale from `p` (no leading blanks): an optional sign, then the longest
// decimal number (digits, point, exponent; "inf" and "nan" too). Beyond the range of a double:
// +-HUGE_VAL, below it 0. Returns the end of the number, or `p` when none starts there.
const char* ScanDouble(const char* p, const char* end, double* value);

} // namespace platform
