/*
 * Lets table cells be edited in place with one line edit and one combo box, each made on first use
 * and then reused. A double click records the cell, its old text and its definition, and opens the
 * editor that the definition asks for. The editors report back through window messages, which
 * OnMessage passes to the handlers. These judge the entry against the recorded cell and hand
 * accepted values to StoreValue or StoreChoice, so the recorded state must stay unchanged while an
 * editor is open.
 */
#include "shell/controls/EditableCellList.h"

#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/MyComboBox.h"
#include "shell/controls/MyEdit.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

CEditableCellList::CEditableCellList(CellList kind, QWidget* parent)
    : QTableView(parent), platform::MessageReceiver(this), m_kind(kind)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

CEditableCellList::~CEditableCellList()
{
    DetachReceiver();
}

LRESULT CEditableCellList::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_EDIT_DONE)
        OnEditDone();
    else if (msg == WM_COMBO_DONE)
        OnComboDone(wParam);
    else if (msg == WM_EDIT_CANCEL)
        HideEditors();
    return 0;
}

void CEditableCellList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        m_nRow = m_nCol = -1;
        return;
    }
    EditCell(index);
    // For a cell with rw 2 the base class does not get the double click.
    if (m_cell.rw != 2)
        QTableView::mouseDoubleClickEvent(event);
}

void CEditableCellList::EditCell(const QModelIndex& index)
{
    if (!index.isValid() || !model()) {
        m_nRow = m_nCol = -1;
        return;
    }
    m_nRow = index.row();
    m_nCol = index.column();
    // Kept to preset the editor and, when editing ends, to tell whether anything changed.
    m_strOldText = index.data(Qt::DisplayRole).toString();
    m_rcCell = visualRect(index);
    // The code is read two columns left of the first edit column, whichever column was clicked.
    const QString code = model()->index(m_nRow, m_nEditColumn - 2).data(Qt::DisplayRole).toString();
    m_cell = FindCell(code);
    if (m_cell.rw == 2)
        return;
    // Any other input value opens no editor.
    if (m_cell.input == 0)
        ShowEdit();
    else if (m_cell.input == 1)
        ShowCombo();
}

void CEditableCellList::HideEditor(QWidget* editor)
{
    editor->hide();
    editor->setGeometry(0, 0, 0, 0);
}

void CEditableCellList::HideEditors()
{
    if (m_edit)
        HideEditor(m_edit);
    if (m_combo)
        HideEditor(m_combo);
    viewport()->update();
}

CMyEdit* CEditableCellList::Edit()
{
    if (!m_edit) {
        // A child of the viewport, so the rectangle from visualRect can be used as its geometry
        // directly.
        m_edit = new CMyEdit(viewport());
        SetDlgCtrlID(m_edit, kEditId);
        m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_edit->SetReceiver(GetSafeHwnd());
        HideEditor(m_edit);
    }
    return m_edit;
}

CMyComboBox* CEditableCellList::Combo()
{
    if (!m_combo) {
        m_combo = new CMyComboBox(viewport());
        SetDlgCtrlID(m_combo, kComboId);
        m_combo->SetReceiver(GetSafeHwnd());
        HideEditor(m_combo);
    }
    return m_combo;
}

void CEditableCellList::ShowEdit()
{
    // Only the two edit columns open an editor; for other columns the row and column stay recorded
    // all the same.
    if (m_nCol != m_nEditColumn && m_nCol != m_nEditColumn2)
        return;
    CMyEdit* edit = Edit();
    edit->setGeometry(m_rcCell);
    edit->show();
    edit->setText(m_strOldText);
    edit->selectAll();
    edit->setFocus();
}

void CEditableCellList::ShowCombo()
{
    if (m_nCol != m_nEditColumn && m_nCol != m_nEditColumn2)
        return;
    CMyComboBox* combo = Combo();
    combo->clear();
    combo->addItems(m_cell.selectTexts);
    // An old text that is not among the choices gives -1, which leaves the box with nothing
    // selected.
    combo->setCurrentIndex(static_cast<int>(m_cell.selectTexts.lastIndexOf(m_strOldText)));
    // The list drops below the cell; the box itself keeps its own height.
    combo->setGeometry(m_rcCell.left(), m_rcCell.top() - 5, m_rcCell.width(),
                       std::max(m_rcCell.height() + 5, combo->sizeHint().height()));
    combo->show();
    combo->setFocus();
    QPointer<CMyComboBox> held(combo);
    // The popup waits until control is back in the event loop, and is dropped if the box has been
    // hidden by then.
    QTimer::singleShot(0, combo, [held] {
        if (held && held->isVisible())
            held->showPopup();
    });
}

void CEditableCellList::OnEditDone()
{
    // Once the edit is hidden, a further done message is ignored, so one entry is not committed
    // twice.
    if (!m_edit || !m_edit->isVisible())
        return;
    const QString text = m_edit->text();
    const CellCommit result = CommitCellText(m_kind, m_cell.definition, text, m_strOldText);
    // Hidden before the outcome is handled, so no editor is still open while a message box is up.
    // A refused text is therefore dropped, and the cell keeps its old value.
    HideEditor(m_edit);
    switch (result.outcome) {
    case CellCommit::Close:
        return;
    case CellCommit::BadText:
        platform::MessageBox(this, platform::GetLangString(QStringLiteral("IDS_MyListCtrl_5")),
                             platform::GetLangString(QStringLiteral("IDS_MyListCtrl_6")), MB_ICONERROR);
        return;
    case CellCommit::OutOfRange:
        platform::MessageBox(
            this,
            platform::FormatText(QString::fromUtf8("超出设定范围[%s, %s]"), {result.minText, result.maxText}),
            platform::GetLangString(QStringLiteral("IDS_MyListCtrl_2")), MB_ICONERROR);
        return;
    case CellCommit::Empty:
        platform::MessageBox(this, platform::GetLangString(QStringLiteral("IDS_MyListCtrl_3")),
                             platform::GetLangString(QStringLiteral("IDS_MyListCtrl_4")), MB_ICONERROR);
        return;
    case CellCommit::Unchanged:
        viewport()->update();
        return;
    case CellCommit::Store:
        StoreValue(result.raw);
        viewport()->update();
        return;
    }
}

void CEditableCellList::OnComboDone(WPARAM wParam)
{
    if (!m_combo)
        return;
    // 0 gives up the choice and 1 accepts it; any other value leaves the box open.
    if (wParam == 0) {
        HideEditor(m_combo);
        viewport()->update();
        return;
    }
    if (wParam != 1)
        return;
    const QString text = m_combo->currentText();
    if (text != m_strOldText) {
        // The choice is stored by its position in the list: picking "B" from "A", "B", "C" passes
        // 1. If a text occurs twice, the first position counts.
        const int found = static_cast<int>(m_cell.selectTexts.indexOf(text));
        if (found >= 0)
            m_combo->setCurrentIndex(found);
        StoreChoice(found);
    }
    HideEditor(m_combo);
    viewport()->update();
}

void CEditableCellList::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Repaints the whole viewport after a scroll, not just the strip that came into view.
    viewport()->update();
}
