#pragma once
// A parameter table with in-place editing of its set-value column, shared by both editions' lists:
// a double-click opens an edit box or a drop-down list over the cell, chosen by the row's
// parameter definition; the typed text is checked against the definition's format and limits and
// the derived list stores the raw value or the chosen entry.
#include "platform/WindowMessage.h"
#include "shell/controls/CellCommit.h"

#include <QStringList>
#include <QTableView>

class CMyEdit;
class CMyComboBox;

// Ends an in-place editor without a change.
constexpr UINT WM_EDIT_CANCEL = platform::WM_USER + 102; // 1126

class CEditableCellList : public QTableView, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int kEditId = 2000;
    static constexpr int kComboId = 2001;

    // What the editors need of the parameter of a row.
    struct CellParam
    {
        int rw = 0;    // 2: read-only, no editor
        int input = 0; // 0: edit box; 1: drop-down list of the select texts
        CellDefinition definition;
        QStringList selectTexts;
    };

    CEditableCellList(CellList kind, QWidget* parent);
    ~CEditableCellList() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Opens the editor of a cell as a double-click on it does.
    void EditCell(const QModelIndex& index);
    void OnEditDone();
    void OnComboDone(WPARAM wParam);

    int m_nEditColumn = 3;   // the code stands two columns left of it
    int m_nEditColumn2 = -1; // a second editable column; -1: none
    int m_nRow = -1;
    int m_nCol = -1;
    CMyEdit* m_edit = nullptr;
    CMyComboBox* m_combo = nullptr;
    QRect m_rcCell;
    QString m_strOldText;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // The parameter of the code a double-click found in the row.
    virtual CellParam FindCell(const QString& code) = 0;
    // An accepted typed value, and a chosen entry (its index in the select texts, -1 when the
    // text matched none).
    virtual void StoreValue(std::int64_t raw) = 0;
    virtual void StoreChoice(int selectIndex) = 0;
    // The editors, made on first use (a list may make them at once).
    CMyEdit* Edit();
    CMyComboBox* Combo();
    const CellParam& Cell() const { return m_cell; }

private:
    void ShowEdit();
    void ShowCombo();
    void HideEditors();
    static void HideEditor(QWidget* editor);
    CellList m_kind;
    CellParam m_cell;
};
