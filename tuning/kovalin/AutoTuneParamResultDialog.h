#pragma once
// Dialog 6898 "自调整结果": the parameters the easy tuning changes, by group of Tune.ini, with
// their raw, tuned and manual values, the help page of the chosen one and a display to change it.
#include "tuning/kovalin/TuneResultTable.h"

#include <QDialog>

class QListWidget;
class QTableWidget;
class CWebWnd;

namespace kovalin {

class CFuncodeLedCtrl;

class CAutoTuneParamResultDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6898;

    explicit CAutoTuneParamResultDialog(CTuneResultTable& table, QWidget* parent = nullptr);
    ~CAutoTuneParamResultDialog() override;

    void FillGroupList();
    void OnGroupChange();
    void OnClickList(int row);
    void ShowEditor(int row);
    // Repaints the rows from the table.
    void Refresh();
    CFuncodeLedCtrl* Editor() const { return m_editor; }
    CWebWnd* HelpPane() const { return m_help; }
    QTableWidget* List() const { return m_list; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowHelp(int row);

    CTuneResultTable& m_table;
    QListWidget* m_groups = nullptr;
    QTableWidget* m_list = nullptr;
    CWebWnd* m_help = nullptr;
    QWidget* m_editorPlace = nullptr;
    CFuncodeLedCtrl* m_editor = nullptr;
};

} // namespace kovalin
