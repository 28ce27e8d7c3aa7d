#pragma once
// What the motor parameter dialogs' list shows of its rows: both editions' row lists give it, so
// one table and one click rule serve both.
#include <QString>

namespace setup {

class IMotorRowCells
{
public:
    enum Column
    {
        kCheck = 0,
        kCode,
        kName,
        kValue,
        kDefault,
        kUnit,
        kRange,
        kColumns
    };

    virtual ~IMotorRowCells() = default;
    virtual int RowCount() const = 0;
    virtual QString CellText(int row, int column) const = 0;
    // Column 3 differs from column 4.
    virtual bool IsGrey(int row) const = 0;
    virtual bool IsTicked(int row) const = 0;
    virtual void Toggle(int row) = 0;
};

} // namespace setup
