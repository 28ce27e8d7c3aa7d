#pragma once
// What the in-place editors of the parameter lists make of a typed text: the raw value to store,
// or why it is refused. The two lists differ in how an empty text and a hexadecimal text count.
#include "params/kovalin/DBParameter.h"

#include <QString>

#include <cstdint>

namespace kovalin {

enum class CellList
{
    Param, // the parameter view's list: stores into the parameter map
    Motor  // the motor dialogs' lists: hands the value to the dialog
};

struct CellCommit
{
    enum Outcome
    {
        Close,      // "" or "--" in the parameter list: the editor closes, nothing is said
        BadText,    // no valid number for the parameter's format
        OutOfRange, // outside [m_nMin, m_nMax]; minText and maxText in the display format
        Empty,      // an empty text in a motor list
        Unchanged,  // the text shown when editing began
        Store       // store raw
    };
    Outcome outcome = Close;
    std::int64_t raw = 0;
    QString minText;
    QString maxText;
};

CellCommit CommitCellText(CellList list, const CDBPARAMETER& param, const QString& text,
                          const QString& oldText);

// The selection-list entry whose text equals the text (case-sensitive), first in order; null when
// there is none.
const CSelectVal* FindSelectByText(const CDBPARAMETER& param, const QString& text);

} // namespace kovalin
