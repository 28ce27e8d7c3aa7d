#pragma once
// The fault views both editions show: one dictionary entry in full, the current fault with its
// reset, the drive's fault history with query, filter, clear and export, the dictionary by device,
// and the manager that holds them as tabs. What an edition says and how it reaches its drive come
// in a FaultViewEnv.
#include "params/DeviceErrorTable.h"
#include "params/FaultHistory.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace shell {

using params::CDeviceErrorTable;
using params::CErrorItem;
using params::HistoryEntry;

struct FaultViewTexts
{
    // The manager's caption and tab labels.
    QString caption, currentTab, historyTab, dictionaryTab;
    // Detail page: labels of 6738, 6739, 6740, 1009, 1010, 1011; grades 1, 2 and any other; resettable.
    QStringList detailLabels, grades;
    QString resettable, notResettable;
    // Current page: buttons 6740 and 6706; the reset refused offline, refused while enabled, failed.
    QString refresh, reset, offline, servoEnabled, resetFailed;
    // History page: filter entries, buttons 1022-1024, list and detail columns, the 18 value-row
    // labels (in HistoryValueTexts order), the labels over 1009-1011.
    QStringList filters;
    QString query, clear, exportFile;
    QStringList listColumns, detailColumns, valueRows, reasonLabels;
    // Column 0 of index 0 and of the others, column 2 of a record without fault.
    QString currentRow;
    std::function<QString(int index)> previousRow;
    QString noFault;
    QString clearQuestion, clearDone, clearReadFailed, clearWriteFailed;
    QString exportDone, exportFailed; // exportFailed: "%1" the path, "%2" the reason
};

struct FaultViewEnv
{
    const CDeviceErrorTable* errors = nullptr;
    FaultViewTexts texts;
    // Whether the drive is reachable now; the current fault's dictionary key (empty: none).
    std::function<bool()> online;
    std::function<QString()> currentFault;
    // An empty current fault clears the detail page (else it keeps what it showed).
    bool clearWithoutFault = false;
    // 16-bit register access of the drive, 10 attempts; `owner` is the page asking.
    std::function<BOOL(QWidget* owner, UINT reg, UINT* value)> read16;
    std::function<BOOL(QWidget* owner, UINT reg, UINT value)> write16;
    std::function<QList<HistoryEntry>(QWidget* owner)> readHistory;
    // 18 detail rows (EtherCAT device) rather than 12.
    std::function<bool()> etherCATRows;
    // The detail texts of a record come from word 0 in the swapped form (else from word 1).
    bool detailFromSwappedWord = false;
    // Run after the clear question was answered Yes, before 0x052A is read: unlocks the drive;
    // false ends the clear.
    std::function<bool(QWidget* owner)> unlockForClear;
    // The export file's bytes.
    std::function<QByteArray(const QList<HistoryEntry>& rows)> csv;
    // The manager swallows Escape and Enter (it closes by its close box only).
    bool swallowKeys = false;
};

class CErrorDetailChildDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6132;
    CErrorDetailChildDlg(const FaultViewTexts& texts, QWidget* parent = nullptr);
    void ShowFault(const CErrorItem& item);
    void ClearFault();
    QString FieldText(int id) const;

public slots:
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FaultViewTexts m_texts;
};

class CErrorCurrentDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6130;
    CErrorCurrentDlg(FaultViewEnv env, QWidget* parent);
    void ShowCurrentFault();
    void OnReset();
    CErrorDetailChildDlg* Detail() const { return m_pDetail; }

public slots:
    void accept() override {}
    void reject() override {}

private:
    FaultViewEnv m_env;
    CErrorDetailChildDlg* m_pDetail = nullptr;
};

class HistoryListModel;

class CErrorHistoryDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6131;
    CErrorHistoryDlg(FaultViewEnv env, QWidget* parent);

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
    QString ReasonText(int id) const; // 1009, 1010, 1011

public slots:
    void accept() override {}
    void reject() override {}

private:
    FaultViewEnv m_env;
    QList<HistoryEntry> m_rows;
    QList<int> m_filtered;        // indices into m_rows
    QTableView* m_list = nullptr; // 6736
    HistoryListModel* m_model = nullptr;
    QTableWidget* m_detail = nullptr; // 6737
    QComboBox* m_filter = nullptr;    // 6359
    QList<QPlainTextEdit*> m_texts;   // 1009, 1010, 1011
};

class CErrorDictionaryDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6133;
    CErrorDictionaryDlg(const CDeviceErrorTable& errors, const FaultViewTexts& texts,
                        QWidget* parent = nullptr);
    void OnDeviceSelected();
    void OnFaultSelected();
    QComboBox* DeviceBox() const { return m_devices; }
    QComboBox* FaultBox() const { return m_faults; }
    CErrorDetailChildDlg* Detail() const { return m_pDetail; }

public slots:
    // A tab of the manager keeps Escape and Enter; a dialog of its own closes on them.
    void accept() override;
    void reject() override;

private:
    const CDeviceErrorTable& m_errors;
    CErrorDetailChildDlg* m_pDetail = nullptr;
    QComboBox* m_devices = nullptr; // 6350
    QComboBox* m_faults = nullptr;  // 6360; item data: index into m_entries
    std::vector<CErrorItem> m_entries;
};

class CErrorManagerDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6121;
    // The dictionary as a third tab when `withDictionary`.
    CErrorManagerDlg(const FaultViewEnv& env, bool withDictionary, QWidget* parent = nullptr);
    QTabWidget* Tabs() const { return m_tabs; }
    CErrorCurrentDlg* CurrentPage() const { return m_pCurrent; }
    CErrorHistoryDlg* HistoryPage() const { return m_pHistory; }
    CErrorDictionaryDlg* DictionaryPage() const { return m_pDictionary; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_swallowKeys = false;
    QTabWidget* m_tabs = nullptr;
    CErrorCurrentDlg* m_pCurrent = nullptr;
    CErrorHistoryDlg* m_pHistory = nullptr;
    CErrorDictionaryDlg* m_pDictionary = nullptr;
};

} // namespace shell
