#pragma once
// The guards of the parameter work: the user login, which sets CSysParam::m_bUserLogin, and the two
// factory access dialogs, each accepting one configured code. Nothing typed is logged or kept.
#include "platform/WinTypes.h"
#include "shell/FactoryLoginDlg.h"

#include <QDialog>

class QLineEdit;

namespace kovalin {

class CSysParam;

class CDlgParamUserLogin : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 177;
    explicit CDlgParamUserLogin(CSysParam& settings, QWidget* parent = nullptr);
    // Button 1177: the name exactly, the password against the configured salted hash. No
    // configured user: nobody gets in.
    void OnLogin();

    QLineEdit* m_editName = nullptr;     // 1110
    QLineEdit* m_editPassword = nullptr; // 1111

private:
    CSysParam& m_settings;
};

using shell::CFactoryLoginDlg;

// Guards the factory parameters of the parameter view (the factory-parameter code).
class CFactoryParamLoginDlg : public CFactoryLoginDlg
{
    Q_OBJECT
public:
    explicit CFactoryParamLoginDlg(CSysParam& settings, QWidget* parent = nullptr);
};

// Guards writing factory parameters (the factory password the drive's register 0x0500 takes).
class CFactoryPasswordLoginDlg : public CFactoryLoginDlg
{
    Q_OBJECT
public:
    explicit CFactoryPasswordLoginDlg(CSysParam& settings, QWidget* parent = nullptr);
};

} // namespace kovalin
