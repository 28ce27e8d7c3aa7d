#pragma once
// What the in-place editors of the parameter lists make of a typed text: the raw value to store,
// or why it is refused. Both editions' lists use it; the parameter lists and the motor lists
// differ in how an empty text and a hexadecimal text count.
#include <QString>

#include <cstdint>

// What the rule needs of a parameter definition.
struct CellDefinition
{
    int showType = 0; // 1: hexadecimal
    int sign = 0;     // non-zero: signed
    int decimals = 0;
    std::int64_t min = 0; // raw limits
    std::int64_t max = 0;
};

enum class CellList
{
    Param, // a parameter view's list: stores the set value
    Motor, // the motor dialogs' lists: hands the value to the dialog
    Gantry // the gantry's lists: as Motor, but checked whole before the value is cut to 32 bits
};

struct CellCommit
{
    enum Outcome
    {
        Close,      // "" or "--" in a parameter list: the editor closes, nothing is said
        BadText,    // no valid number for the parameter's format
        OutOfRange, // outside [min, max]; minText and maxText in the display format
        Empty,      // an empty text in a motor or gantry list
        Unchanged,  // the text shown when editing began
        Store       // store raw
    };
    Outcome outcome = Close;
    std::int64_t raw = 0;
    QString minText;
    QString maxText;
};

CellCommit CommitCellText(CellList list, const CellDefinition& definition, const QString& text,
                          const QString& oldText);
