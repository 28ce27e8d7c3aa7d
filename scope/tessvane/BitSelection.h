#pragma once
// The bit choices of the bit-word channels without widgets: the colour tables, the labels of the
// drive's digital inputs and outputs (their functions while connected), and the selection a mask
// stands for. The dialogs (BitSelectionDlgs.h) show the same on check boxes.
#include "scope/tessvane/ScopeState.h"

#include <QStringList>

#include <functional>

namespace tessvane {

class CGlobalVariable;

extern const COLORREF kChBitColors[16];
extern const COLORREF kDIColors[9];
extern const COLORREF kDOColors[5];

constexpr int kDIEntries = 9;
constexpr int kDOEntries = 5;

// What the labels need of the drive.
struct BitLabelInputs
{
    bool connected = false;
    std::function<bool(UINT reg, UINT& value)> read;
    const CGlobalVariable* function = nullptr; // P0314 (inputs) or P0320 (outputs)
};
// The register of entry i's function parameter: 0x0300 + 2i (inputs), 0x0314 + 2i (outputs).
UINT BitEntryRegister(bool outputs, int i);
// "DI%d:%s" / "HDI%d:%s" or "DO%d:%s" with the function texts while connected (the labels stay as
// `previous` when the function parameter is not there), "IDS_DISelecDlg_6" / "IDS_DOSelecDlg_6"
// with the entry number otherwise.
QStringList LoadBitLabels(bool outputs, const BitLabelInputs& in, const QStringList& previous = {});
// The names and colours of the entries whose bit is set in `mask`, in entry order.
ScopeBitSelection SelectionOf(int mask, const QStringList& labels, const COLORREF* colors, int count);
// The DI or DO selection of a mask as the capture preparation takes it, without a dialog.
ScopeBitSelection CollectBitSelection(bool outputs, int mask, const BitLabelInputs& in);
// The drive variant without DI7, DO4 and DO5 (series 1, 2 and 3).
bool IsReducedIoVariant(int series);

} // namespace tessvane
