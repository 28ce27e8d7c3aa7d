#pragma once
// Kovalin's word-bit monitor: the row labels show each valid word's value as well.
#include "shell/WordBitMonitorDlg.h"

namespace kovalin {

class CWordBitMonitorDlg : public shell::CWordBitMonitorDlg
{
public:
    explicit CWordBitMonitorDlg(QWidget* parent = nullptr) : shell::CWordBitMonitorDlg(parent, true) {}
};

} // namespace kovalin
