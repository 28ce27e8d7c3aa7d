#include "shell/controls/kovalin/ParamCellList.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/MyComboBox.h"
#include "shell/controls/MyEdit.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace kovalin {

CParamCellList::CParamCellList(CellList kind, QWidget* parent)
    : QTableView(parent), platform::MessageReceiver(this), m_kind(kind)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

CParamCellList::~CParamCellList()
{
    DetachReceiver();
}

CParamMap& CParamCellList::Map() const
{
    return m_pMap ? *m_pMap : GetSysParam().m_ParamMap;
}

LRESULT CParamCellList::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_EDIT_DONE)
        OnEditDone();
    else if (msg == WM_COMBO_DONE)
        OnComboDone(wParam);
    return 0;
}

void CParamCellList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        m_nRow = m_nCol = -1;
        return;
    }
    EditCell(index);
    if (m_param.m_nRW != 2)
        QTableView::mouseDoubleClickEvent(event);
}

void CParamCellList::EditCell(const QModelIndex& index)
{
    if (!index.isValid() || !model()) {
        m_nRow = m_nCol = -1;
        return;
    }
    m_nRow = index.row();
    m_nCol = index.column();
    m_strOldText = index.data(Qt::DisplayRole).toString();
    m_rcCell = visualRect(index);
    const QString code = model()->index(m_nRow, m_nEditColumn - 2).data(Qt::DisplayRole).toString();
    // An unknown code edits a default record and stores nothing: the map is never grown here.
    if (!Map().Lookup(code, m_param)) {
        m_param = CDBPARAMETER();
        m_param.m_strCode = code;
    }
    if (m_param.m_nRW == 2)
        return;
    if (m_param.m_nInput == 0)
        ShowEdit();
    else if (m_param.m_nInput == 1)
        ShowCombo();
}

void CParamCellList::HideEditor(QWidget* editor)
{
    editor->hide();
    editor->setGeometry(0, 0, 0, 0);
}

void CParamCellList::ShowEdit()
{
    if (m_nCol != m_nEditColumn)
        return;
    if (!m_edit) {
        m_edit = new CMyEdit(viewport());
        SetDlgCtrlID(m_edit, kEditId);
        m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_edit->SetReceiver(GetSafeHwnd());
    }
    m_edit->setGeometry(m_rcCell);
    m_edit->show();
    m_edit->setText(m_strOldText);
    m_edit->selectAll();
    m_edit->setFocus();
}

void CParamCellList::ShowCombo()
{
    if (m_nCol != m_nEditColumn)
        return;
    if (!m_combo) {
        m_combo = new CMyComboBox(viewport());
        SetDlgCtrlID(m_combo, kComboId);
        m_combo->SetReceiver(GetSafeHwnd());
    }
    m_combo->clear();
    int selected = -1;
    for (const CSelectVal& select : m_param.m_arrSelects) {
        m_combo->addItem(select.m_strText);
        if (select.m_strText == m_strOldText)
            selected = m_combo->count() - 1;
    }
    m_combo->setCurrentIndex(selected);
    // The list drops below the cell; the box itself keeps its own height.
    m_combo->setGeometry(m_rcCell.left(), m_rcCell.top() - 5, m_rcCell.width(),
                         std::max(m_rcCell.height() + 5, m_combo->sizeHint().height()));
    m_combo->show();
    m_combo->setFocus();
    QPointer<CMyComboBox> combo(m_combo);
    QTimer::singleShot(0, m_combo, [combo] {
        if (combo && combo->isVisible())
            combo->showPopup();
    });
}

void CParamCellList::OnEditDone()
{
    if (!m_edit || !m_edit->isVisible())
        return;
    const QString text = m_edit->text();
    const CellCommit result = CommitCellText(m_kind, m_param, text, m_strOldText);
    HideEditor(m_edit);
    switch (result.outcome) {
    case CellCommit::Close:
        return;
    case CellCommit::BadText:
        platform::MessageBox(this, GetLangString(QStringLiteral("IDS_MyListCtrl_5")),
                             GetLangString(QStringLiteral("IDS_MyListCtrl_6")), MB_ICONERROR);
        return;
    case CellCommit::OutOfRange:
        platform::MessageBox(
            this, FormatText(QString::fromUtf8("超出设定范围[%s, %s]"), {result.minText, result.maxText}),
            GetLangString(QStringLiteral("IDS_MyListCtrl_2")), MB_ICONERROR);
        return;
    case CellCommit::Empty:
        platform::MessageBox(this, GetLangString(QStringLiteral("IDS_MyListCtrl_3")),
                             GetLangString(QStringLiteral("IDS_MyListCtrl_4")), MB_ICONERROR);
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

void CParamCellList::OnComboDone(WPARAM wParam)
{
    if (!m_combo)
        return;
    if (wParam == 0) {
        HideEditor(m_combo);
        viewport()->update();
        return;
    }
    if (wParam != 1)
        return;
    const QString text = m_combo->currentText();
    if (text != m_strOldText) {
        const CSelectVal* found = FindSelectByText(m_param, text);
        if (found) {
            m_param.m_nCurValue = static_cast<std::int64_t>(found->m_nValue);
            m_combo->setCurrentText(found->m_strText);
        }
        StoreChoice(found);
    }
    HideEditor(m_combo);
    viewport()->update();
}

void CParamCellList::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    viewport()->update();
}

} // namespace kovalin
