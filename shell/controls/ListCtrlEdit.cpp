#include "shell/controls/ListCtrlEdit.h"
#include "shell/controls/ControlTarget.h"

#include <QEvent>
#include <QLineEdit>

CListCtrlEdit::CListCtrlEdit(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTableWidget::cellClicked, this, &CListCtrlEdit::OnClick);
}

void CListCtrlEdit::OnClick(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    m_nItem = row;
    m_nSubItem = column;
    if (column != kEditColumn)
        return;
    if (!m_edit) {
        m_edit = new QLineEdit(viewport());
        SetDlgCtrlID(m_edit, kEditId);
        m_edit->setAlignment(Qt::AlignCenter);
        m_edit->setFont(font());
        m_edit->installEventFilter(this);
    }
    const QTableWidgetItem* cell = item(row, column);
    m_edit->setText(cell ? cell->text() : QString());
    m_edit->setGeometry(visualRect(model()->index(row, column)));
    m_edit->show();
    m_edit->selectAll();
    m_edit->setFocus();
}

bool CListCtrlEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        OnEditKillFocus();
    return QTableWidget::eventFilter(watched, event);
}

void CListCtrlEdit::OnEditKillFocus()
{
    if (!m_edit->isVisible())
        return;
    m_edit->hide();
    if (m_nItem < 0 || m_nSubItem < 0 || !m_pOwner)
        return;
    const QString text = m_edit->text();
    if (!m_pOwner->SetCurvePointValue(m_nItem, m_nSubItem, text))
        return;
    QTableWidgetItem* cell = item(m_nItem, m_nSubItem);
    if (!cell)
        setItem(m_nItem, m_nSubItem, cell = new QTableWidgetItem);
    cell->setText(text);
}
