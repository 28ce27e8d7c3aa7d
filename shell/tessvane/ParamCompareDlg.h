#pragma once
// The whole-machine window (dialog 135 "整机参数管理"): copying between slaves, comparing two
// slaves, comparing the machine with a recipe file, and the recipe page with the whole-machine
// recipe (.ras) export and import and the software reset of all slaves, as four tabs.
#include "params/tessvane/ParamCompare.h"
#include "params/tessvane/SlaveTransferJob.h"

#include <QDialog>

class CTreeComboBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessvane {

class CSysParam;

// A page of the window: a dialog shown inside a tab, which Enter and Escape never close.
class CMachinePage : public QDialog
{
    Q_OBJECT
public:
    CMachinePage(int idd, QWidget* parent);

public slots:
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The recipe page (dialog 6182).
class CMachineParamManageDlg : public CMachinePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6182;
    enum : int
    {
        IDC_EXPORT = 1024,
        IDC_UPDATE_BEFORE_EXPORT = 6811,
        IDC_IMPORT = 6812,
        IDC_DOWNLOAD = 6813,
        IDC_RESTART = 6272,
        IDC_SOFT_RESET = 6706
    };
    explicit CMachineParamManageDlg(CSysParam& settings, QWidget* parent = nullptr);

    void OnExport();
    void OnImport();
    void OnSoftReset();
    QCheckBox* Box(int id) const;
    CSlaveTransferJob& Job() { return m_job; }

private:
    CSysParam& m_settings;
    CSlaveTransferJob m_job;
};

// Comparing two slaves (dialog 1022).
class CParamCompareCurrentChildDlg : public CMachinePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 1022;
    explicit CParamCompareCurrentChildDlg(CSysParam& settings, QWidget* parent = nullptr);

    void OnCompare();
    QComboBox* First() const { return m_first; }   // 1049
    QComboBox* Second() const { return m_second; } // 1050
    QTreeWidget* List() const { return m_list; }   // 1048
    const std::vector<CCompareItem>& Rows() const { return m_rows; }

private:
    CSysParam& m_settings;
    CSlaveTransferJob m_job;
    QComboBox* m_first = nullptr;
    QComboBox* m_second = nullptr;
    QTreeWidget* m_list = nullptr;
    std::vector<CCompareItem> m_rows;
};

// Comparing every slave with a whole-machine recipe (dialog 1023).
class CParamCompareAllSlaveChildDlg : public CMachinePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 1023;
    explicit CParamCompareAllSlaveChildDlg(CSysParam& settings, QWidget* parent = nullptr);

    void OnCompare();
    void OnBrowse();
    QLineEdit* Path() const { return m_path; }   // 1052
    QTreeWidget* List() const { return m_list; } // 1048
    const std::vector<CCompareRecipeItem>& Rows() const { return m_rows; }

private:
    CSysParam& m_settings;
    CSlaveTransferJob m_job;
    QLineEdit* m_path = nullptr;
    QTreeWidget* m_list = nullptr;
    std::vector<CCompareRecipeItem> m_rows;
};

// Reading one CoE object of the first slave (dialog 6812).
class CSDOParamTestDlg : public CMachinePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6812;
    explicit CSDOParamTestDlg(CSysParam& settings, QWidget* parent = nullptr);

    void OnRead();
    QLineEdit* Index() const { return m_index; }      // 6814
    QSpinBox* Subindex() const { return m_subindex; } // 6815
    QLineEdit* Result() const { return m_result; }    // 6817

private:
    CSysParam& m_settings;
    QLineEdit* m_index = nullptr;
    QSpinBox* m_subindex = nullptr;
    QLineEdit* m_result = nullptr;
};

// Copying parameter groups from one slave to others (dialog 6810).
class CSalveParamCopyDlg : public CMachinePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6810;
    enum : int
    {
        IDC_SOURCE = 1027,
        IDC_TARGETS = 1088,
        IDC_GROUPS = 1028,
        IDC_SELECT_ALL = 6270,
        IDC_WRITE_TARGETS = 6813,
        IDC_RESTART_TARGETS = 6272,
        IDC_EXECUTE = 1025
    };
    // The tree's item data: the group's GroupNO (empty for the root), and its image.
    static constexpr int kGroupRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;

    explicit CSalveParamCopyDlg(CSysParam& settings, QWidget* parent = nullptr);

    void OnSourceChanged();
    void OnSelectAll();
    void OnExecute();
    QComboBox* Source() const { return m_source; }
    QListWidget* Targets() const { return m_targets; }
    CTreeComboBox* Groups() const { return m_groups; }
    QCheckBox* Box(int id) const;
    // The groups the last execute copied, by GroupNO.
    const std::set<QString>& SelectedGroups() const { return m_selected; }

private:
    void AddSubGroups(QTreeWidgetItem* parent, const QString& groupNo);
    void CollectGroups(QTreeWidgetItem* item);

    CSysParam& m_settings;
    QComboBox* m_source = nullptr;
    QListWidget* m_targets = nullptr;
    CTreeComboBox* m_groups = nullptr;
    QPushButton* m_execute = nullptr;
    std::set<QString> m_selected;
};

class CParamCompareDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 135;
    // Modeless; deleted when closed, so the next command makes it anew.
    explicit CParamCompareDlg(CSysParam& settings, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    CMachineParamManageDlg* RecipePage() const { return m_pRecipe; }
    // The pages by dialog id (6810, 1022, 1023, 6182, 6812); the SDO test page has no tab.
    QWidget* Page(int idd) const;

private:
    QTabWidget* m_tabs = nullptr; // over 6737
    CMachineParamManageDlg* m_pRecipe = nullptr;
    QList<QWidget*> m_pages;
};

} // namespace tessvane
