#pragma once
// The cell rule over Kovalin's parameter records.
#include "params/kovalin/DBParameter.h"
#include "shell/controls/CellCommit.h"

#include <QString>

namespace kovalin {

CellDefinition CellDefinitionOf(const CDBPARAMETER& param);

inline CellCommit CommitCellText(CellList list, const CDBPARAMETER& param, const QString& text,
                                 const QString& oldText)
{
    return ::CommitCellText(list, CellDefinitionOf(param), text, oldText);
}

// The selection-list entry whose text equals the text (case-sensitive), first in order; null when
// there is none.
const CSelectVal* FindSelectByText(const CDBPARAMETER& param, const QString& text);

} // namespace kovalin
