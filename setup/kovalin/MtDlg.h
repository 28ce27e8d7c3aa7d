#pragma once
// The motor parameter dialogs: CMtDlg (6802) for rotary motors, CMotorLineDlg (6803) for direct
// drives with "Motor Mounting"; both show their rows (MotorParams) in a CMotorListCtrl and run
// modally from the main frame's motor command.
#include "setup/kovalin/MotorParams.h"

#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QPushButton;

namespace setup {
class CMotorRowsTable;
}

namespace kovalin {

class CMotorListCtrl;
struct CMainFrameRegistry;

class CMotorParamDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDC_LIST = 1280;
    static constexpr int IDC_SELECT_ALL = 1279;
    static constexpr int IDC_SAVE = 6661;
    static constexpr int IDC_OPEN = 6662;
    static constexpr int IDC_UPLOAD = 6663;
    static constexpr int IDC_DOWNLOAD = 6559;

    // The list and its table go before the rows they show.
    ~CMotorParamDialog() override;

    CMotorParamList& List() { return m_list; }
    CMotorListCtrl* ListCtrl() const { return m_ctrl; }
    QPushButton* Button(int id) const;

    void OnSelectAll();
    void OnSaveFile();
    void OnOpenFile();
    virtual void OnMotorMounting() {}

protected:
    CMotorParamDialog(CMotorParamList::Kind kind, int templateId, MotionEnv env, QList<CDBPARAMETER> table,
                      QWidget* parent);
    // Builds the rows, the list and the buttons and reads the drive (the dialog's initialisation).
    void OnInitDialog();
    void AddButton(int id, const QString& text, int iconId);

private:
    CMotorParamList m_list;
    setup::CMotorRowsTable* m_model = nullptr;
    CMotorListCtrl* m_ctrl = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

class CMtDlg : public CMotorParamDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6802;
    // `env`: the program's link and settings; `table`: its parameter table.
    CMtDlg(MotionEnv env, QList<CDBPARAMETER> table, QWidget* parent = nullptr);
};

class CMotorLineDlg : public CMotorParamDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6803;
    static constexpr int IDC_MOUNTING = 6606;
    CMotorLineDlg(MotionEnv env, QWidget* parent = nullptr);

    // Button 6606: the motor setup wizard, then its values to the drive and the list, or the list only.
    void OnMotorMounting() override;
};

// The main frame's motor command (32799, also message 1297): CMotorLineDlg for a linear or rotary
// direct drive, else CMtDlg; modal. And the function view's motor overload page 6897.
void RegisterMotorWindows(CMainFrameRegistry& windows);

} // namespace kovalin
