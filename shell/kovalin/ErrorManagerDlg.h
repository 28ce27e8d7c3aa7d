#pragma once
// The fault manager: the current fault with its reset, and the drive's fault history with query,
// filter, clear and export, as two tabs.
#include "params/kovalin/FaultHistory.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace kovalin {

class CErrorDetailChildDlg;
class CSysParam;
class HistoryListModel;

class CErrorCurrentDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6130;
    CErrorCurrentDlg(CSysParam& settings, QWidget* parent);
    void ShowCurrentFault();
    void OnReset();
    CErrorDetailChildDlg* Detail() const { return m_pDetail; }

public slots:
    void accept() override {}
    void reject() override {}

private:
    CSysParam& m_settings;
    CErrorDetailChildDlg* m_pDetail = nullptr;
};

class CErrorHistoryDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6131;
    CErrorHistoryDlg(CSysParam& settings, QWidget* parent);

    void OnQuery();
    void OnClear();
    void OnExport();
    void ApplyHistoryFilter();
    void OnRowSelected(int filteredRow);
    // Texts of the history list: filtered row n, columns 0 to 4.
    QString RowText(int row, int column) const;
    int RowImage(int row) const;
    int FilteredCount() const { return static_cast<int>(m_filtered.size()); }
    const QList<HistoryEntry>& Rows() const { return m_rows; }
    QTableView* HistoryList() const { return m_list; }
    QTableWidget* DetailList() const { return m_detail; }
    QComboBox* Filter() const { return m_filter; }

public slots:
    void accept() override {}
    void reject() override {}

private:
    CSysParam& m_settings;
    QList<HistoryEntry> m_rows;
    QList<int> m_filtered;        // indices into m_rows
    QTableView* m_list = nullptr; // 6736
    HistoryListModel* m_model = nullptr;
    QTableWidget* m_detail = nullptr; // 6737
    QComboBox* m_filter = nullptr;    // 6359
    QList<QPlainTextEdit*> m_texts;   // 1009, 1010, 1011
};

class CErrorManagerDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6121;
    CErrorManagerDlg(CSysParam& settings, QWidget* parent = nullptr);
    QTabWidget* Tabs() const { return m_tabs; }
    CErrorCurrentDlg* CurrentPage() const { return m_pCurrent; }
    CErrorHistoryDlg* HistoryPage() const { return m_pHistory; }

private:
    QTabWidget* m_tabs = nullptr;
    CErrorCurrentDlg* m_pCurrent = nullptr;
    CErrorHistoryDlg* m_pHistory = nullptr;
};

} // namespace kovalin
