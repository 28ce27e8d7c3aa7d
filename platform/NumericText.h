#pragma once
// Whether a text typed into an editable list cell can be taken as a number, before the cell's own
// conversion and range check.
#include "platform/WinTypes.h"

#include <QString>

// Trimmed: empty is valid; digits, '-' anywhere (at most one in all) and, with bAllowPoint, one
// '.'; anything else is invalid.
BOOL IsDecimalString(QString text, BOOL bAllowPoint);
// Trimmed and lower-cased: only what follows the first "0x" (when there is one) is examined; each
// character must be '-', a digit or 'a' to 'f'. Nothing left to examine is valid.
BOOL IsHexString(QString text);
