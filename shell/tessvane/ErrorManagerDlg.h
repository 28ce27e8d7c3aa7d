#pragma once
// Tessvane's fault manager (dialog 6121 "故障&警告"): the current fault of the selected slave with
// its reset, the slave's fault history and the fault dictionary by device, as three tabs with
// fixed Chinese texts; Escape and Enter do not close it.
#include "shell/FactoryLoginDlg.h"
#include "shell/FaultViews.h"

namespace tessvane {

class CSysParam;
using shell::CErrorCurrentDlg;
using shell::CErrorDetailChildDlg;
using shell::CErrorDictionaryDlg;
using shell::CErrorHistoryDlg;

shell::FaultViewTexts FaultTexts();
// The selected slave through the settings' link; its drive work keeps the window responsive.
shell::FaultViewEnv FaultEnv(CSysParam& settings);

class CErrorManagerDlg : public shell::CErrorManagerDlg
{
public:
    CErrorManagerDlg(CSysParam& settings, QWidget* parent = nullptr);
};

// Guards writes that need factory access: the configured factory password (the access code
// register 0x0500 takes).
class CFactoryPasswordLoginDlg : public shell::CFactoryLoginDlg
{
public:
    explicit CFactoryPasswordLoginDlg(CSysParam& settings, QWidget* parent = nullptr);
};

// Guards the parameter view's factory level (its own configured code).
class CFactoryParamLoginDlg : public shell::CFactoryLoginDlg
{
public:
    explicit CFactoryParamLoginDlg(CSysParam& settings, QWidget* parent = nullptr);
};

// Factory access before a privileged write: held already (0x0500 reads 1), or the password
// dialog accepted; then the access code is written to 0x0500 of the selected slave (its result
// is not asked: the writes after it tell). False when the dialog was cancelled.
bool ObtainFactoryAccess(CSysParam& settings, QWidget* parent);

} // namespace tessvane
