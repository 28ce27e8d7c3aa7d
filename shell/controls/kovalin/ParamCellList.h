#pragma once
// The parameter table with in-place editing of the value column: a double-click opens an edit or
// a drop-down list over the cell, chosen by the row's parameter record; the typed text is checked
// against the record's format and limits and the derived list stores the raw value.
#include "params/kovalin/DBParameter.h"
#include "platform/WindowMessage.h"
#include "shell/controls/kovalin/CellCommit.h"

#include <QTableView>

class CMyEdit;
class CMyComboBox;

namespace kovalin {

class CParamMap;

class CParamCellList : public QTableView, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int kEditId = 2000;
    static constexpr int kComboId = 2001;

    CParamCellList(CellList kind, QWidget* parent);
    ~CParamCellList() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Opens the editor of a cell as a double-click on it does.
    void EditCell(const QModelIndex& index);
    void OnEditDone();
    void OnComboDone(WPARAM wParam);

    int m_nEditColumn = 3; // the code stands two columns left of it
    int m_nRow = -1;
    int m_nCol = -1;
    CMyEdit* m_edit = nullptr;
    CMyComboBox* m_combo = nullptr;
    CDBPARAMETER m_param;
    QRect m_rcCell;
    QString m_strOldText;
    // Where codes are looked up (the settings object's map unless set).
    CParamMap* m_pMap = nullptr;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // An accepted typed value, and a chosen entry (null when the text matched none).
    virtual void StoreValue(std::int64_t raw) = 0;
    virtual void StoreChoice(const CSelectVal* found) = 0;
    CParamMap& Map() const;

private:
    void ShowEdit();
    void ShowCombo();
    static void HideEditor(QWidget* editor);
    CellList m_kind;
};

} // namespace kovalin
