#pragma once
// Kovalin's fault dictionary: the faults a device can raise, one shown in full; a modal dialog of
// its own.
#include "shell/kovalin/ErrorManagerDlg.h"

namespace kovalin {

using params::CDeviceErrorTable;

class CErrorDictionaryDlg : public shell::CErrorDictionaryDlg
{
public:
    explicit CErrorDictionaryDlg(const CDeviceErrorTable& errors, QWidget* parent = nullptr);
};

} // namespace kovalin
