#pragma once
// Tessvane's word-bit monitor: only the bit fields change, the labels and the caption stay.
#include "shell/WordBitMonitorDlg.h"

namespace tessvane {

class CWordBitMonitorDlg : public shell::CWordBitMonitorDlg
{
public:
    explicit CWordBitMonitorDlg(QWidget* parent = nullptr) : shell::CWordBitMonitorDlg(parent, false) {}
};

} // namespace tessvane
