#pragma once
// Kovalin's fault manager: the current fault with its reset, and the drive's fault history with
// query, filter, clear and export, as two tabs; texts of the string table in the interface's language.
#include "shell/FaultViews.h"

namespace kovalin {

class CSysParam;
using shell::CErrorCurrentDlg;
using shell::CErrorDetailChildDlg;
using shell::CErrorHistoryDlg;

// Kovalin's texts, and its drive through the serial link.
shell::FaultViewTexts FaultTexts();
shell::FaultViewEnv FaultEnv(CSysParam& settings);

class CErrorManagerDlg : public shell::CErrorManagerDlg
{
public:
    CErrorManagerDlg(CSysParam& settings, QWidget* parent = nullptr);
};

} // namespace kovalin
