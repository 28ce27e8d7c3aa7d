/*
 * Both controls measure the text under the mouse and show it as a tooltip when it does not fit.
 * While a tip is up, a timer checks the cursor position and takes the tip away once the cursor has
 * left, since no mouse move reports that. m_tip records whether the control has a tip showing.
 */
#include "shell/controls/XTipComboBox.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolTip>

CXTipListBox::CXTipListBox(QWidget* parent) : QListView(parent)
{
    setMouseTracking(true);
}

int CXTipListBox::AddString(const QString& text)
{
    // The model is made at the first AddString, so a list that serves a combo keeps the model the
    // combo gives it.
    if (!m_own) {
        m_own = new QStandardItemModel(this);
        setModel(m_own);
    }
    m_own->appendRow(new QStandardItem(text));
    return m_own->rowCount() - 1;
}

QString CXTipListBox::GetText(int row) const
{
    return model() ? model()->index(row, modelColumn()).data().toString() : QString();
}

int CXTipListBox::GetCount() const
{
    return model() ? model()->rowCount() : 0;
}

void CXTipListBox::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        const QRect item = visualRect(index);
        const QString text = index.data().toString();
        // In an item 100 pixels wide, a text of 97 gets no tip and one of 98 does.
        if (fontMetrics().horizontalAdvance(text) > item.width() - 3) {
            m_tip = text;
            QToolTip::showText(viewport()->mapToGlobal(item.topLeft()), text, this);
            m_timer.start(kTimerMs, this);
            return;
        }
    }
    HideTip();
}

void CXTipListBox::timerEvent(QTimerEvent* event)
{
    // The base view runs timers of its own, which must still reach it.
    if (event->timerId() != m_timer.timerId())
        return QListView::timerEvent(event);
    if (isVisible() && viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos())))
        return;
    m_timer.stop();
    HideTip();
}

void CXTipListBox::HideTip()
{
    // hideText acts on the application's one tooltip, so it is called only when this control has
    // shown a tip.
    if (!m_tip.isEmpty())
        QToolTip::hideText();
    m_tip.clear();
}

CXTipComboBox::CXTipComboBox(QWidget* parent) : QComboBox(parent)
{
    m_listbox = new CXTipListBox;
    // The combo takes ownership of the view, so m_listbox is not deleted here.
    setView(m_listbox);
    setMouseTracking(true);
}

QRect CXTipComboBox::TextArea() const
{
    QRect area = rect();
    // Leaves out the arrow button: a width of 120 and an extent of 16 give an area 102 wide, so
    // texts over 96 get a tip.
    area.setRight(area.right() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2);
    return area;
}

void CXTipComboBox::mouseMoveEvent(QMouseEvent* event)
{
    const QRect area = TextArea();
    const QString text = currentText();
    if (area.contains(event->position().toPoint()) &&
        fontMetrics().horizontalAdvance(text) > area.width() - 6) {
        m_tip = text;
        QToolTip::showText(mapToGlobal(QPoint(area.left() + 1, area.top() + 3)), text, this);
        m_timer.start(kTimerMs, this);
    } else {
        HideTip();
    }
    QComboBox::mouseMoveEvent(event);
}

void CXTipComboBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId())
        return QComboBox::timerEvent(event);
    if (TextArea().contains(mapFromGlobal(QCursor::pos())))
        return;
    m_timer.stop();
    HideTip();
}

void CXTipComboBox::HideTip()
{
    if (!m_tip.isEmpty())
        QToolTip::hideText();
    m_tip.clear();
}
