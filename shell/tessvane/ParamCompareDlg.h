#pragma once
// The whole-machine window (dialog 135 "整机参数管理"): copying between slaves, comparing two
// slaves, comparing the machine with a recipe file, and the recipe page with the whole-machine
// recipe (.ras) export and import and the software reset of all slaves, as four tabs.
#include "params/tessvane/SlaveTransferJob.h"

#include <QDialog>

class QCheckBox;
class QTabWidget;

namespace tessvane {

class CSysParam;

// The recipe page (dialog 6182).
class CMachineParamManageDlg : public QDialog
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

public slots:
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CSysParam& m_settings;
    CSlaveTransferJob m_job;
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
