/*
 * Replaces the combo's list with a separate popup tree. showPopup works out a rectangle and shows
 * the tree there; Escape, Enter, a click on the combo or the popup hiding itself all end in
 * CloseDropDown, which restores the display item and tells the parent. m_bDropped is the state
 * both classes rely on: it makes opening and closing happen once, however many events report them.
 * In the tree, m_applying separates a toggled box from the changes that toggle causes below it.
 */
#include "shell/controls/TreeComboBox.h"

#include "shell/controls/ControlTarget.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

namespace {
constexpr int kEdge = 2; // the system's edge width
} // namespace

// ---- the tree ----

CComboTreeCtrl::CComboTreeCtrl(CTreeComboBox* combo) : QTreeWidget(nullptr), m_combo(combo)
{
    // A window of its own, as a drop-down is, closing when the user clicks elsewhere.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFrameShape(QFrame::Box);
    header()->hide();
    setRootIsDecorated(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // itemChanged also fires for changes made in code, so without the m_applying test each child
    // set by SetChildrenCheck would start a pass of its own.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!m_applying && column == 0 && (item->flags() & Qt::ItemIsUserCheckable))
            OnItemChecked(item);
    });
}

int CComboTreeCtrl::SetChildrenCheck(QTreeWidgetItem* item, Qt::CheckState check, bool recursive)
{
    if (!item)
        return 0;
    // Only the outermost call clears the flag; a nested call that cleared it would let the
    // remaining siblings fire OnItemChecked. For an item with two children that have three
    // children each, a recursive call returns 8.
    const bool outer = !m_applying;
    m_applying = true;
    int set = 0;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        child->setCheckState(0, check);
        ++set;
        if (recursive)
            set += SetChildrenCheck(child, check, true);
    }
    if (outer)
        m_applying = false;
    return set;
}

void CComboTreeCtrl::AppendItemPath(QTreeWidgetItem* item, QString& text, bool includeItem) const
{
    QStringList path;
    // For C below B below A this adds "A\B\C\", or "A\B\" without the item itself. A null item
    // adds nothing.
    for (QTreeWidgetItem* at = includeItem ? item : (item ? item->parent() : nullptr); at; at = at->parent())
        path.prepend(at->text(0));
    for (const QString& part : path)
        text += part + QLatin1Char('\\');
}

QTreeWidgetItem* CComboTreeCtrl::FindItem(const QString& text, QTreeWidgetItem* start) const
{
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse. The
    // starting item is tested before its children.
    const auto search = [&text](QTreeWidgetItem* item, const auto& self) -> QTreeWidgetItem* {
        if (item->text(0) == text)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            if (QTreeWidgetItem* found = self(item->child(i), self))
                return found;
        return nullptr;
    };
    if (start)
        return search(start, search);
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = search(topLevelItem(i), search))
            return found;
    return nullptr;
}

void CComboTreeCtrl::ShowDropDown(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
    show();
    raise();
    setFocus();
}

void CComboTreeCtrl::OnItemChecked(QTreeWidgetItem* item)
{
    setCurrentItem(item);
    SetChildrenCheck(item, item->checkState(0), true);
}

void CComboTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->accept(); // not the window's close
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        m_combo->CloseDropDown();
        return;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}

void CComboTreeCtrl::hideEvent(QHideEvent* event)
{
    QTreeWidget::hideEvent(event);
    // A click elsewhere closed the popup: that is the tree losing the focus.
    if (m_combo->IsDropped())
        m_combo->CloseDropDown();
}

// ---- the combo ----

CTreeComboBox::CTreeComboBox(QWidget* parent) : QComboBox(parent), m_tree(new CComboTreeCtrlExt(this)) {}

CTreeComboBox::~CTreeComboBox()
{
    // With the flag down, CloseDropDown does nothing if it is reached during teardown. The tree
    // was built without a parent, so it has to be deleted here.
    m_bDropped = false;
    delete m_tree;
}

void CTreeComboBox::SetDisplayText(const QString& text)
{
    if (count() == 0) {
        clear();
        addItem(text);
    }
    setCurrentIndex(0);
}

QRect CTreeComboBox::DropDownRect() const
{
    int height = kMinDropHeight;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const int roots = m_tree->topLevelItemCount();
    // With no root or one the height stays at 150. On a 1080-pixel screen with 20-pixel rows, 5
    // roots want 105 and get 150, 20 roots get 420, and 100 roots are held to 540.
    if (roots > 1) {
        const int rowHeight =
            m_tree->topLevelItem(0) ? m_tree->visualItemRect(m_tree->topLevelItem(0)).height() : 0;
        // A row that has not been laid out reports no height, so one is estimated from the font.
        const int item = rowHeight > 0 ? rowHeight : m_tree->fontMetrics().height() + 4;
        const int wanted = std::min(roots * (item + kEdge / 2), area.height() / 2);
        height = std::max(height, wanted);
    }
    const QPoint bottomLeft = mapToGlobal(QPoint(0, this->height()));
    const int width = this->width();
    // With a combo 24 pixels high at y 1000 and a drop height of 150, the bottom would be 1174,
    // past 1079; the tree then starts at 848 and is 151 high, ending just above the combo.
    if (bottomLeft.y() + height > area.bottom()) // no room below: above the combo
        return QRect(bottomLeft.x(), mapToGlobal(QPoint(0, 0)).y() - height - kEdge, width, height + 1);
    return QRect(bottomLeft.x(), bottomLeft.y(), width, height);
}

void CTreeComboBox::showPopup()
{
    if (m_bDropped)
        return;
    const QRect r = DropDownRect();
    // Set before the tree appears, so that a hide arriving right after it is treated as a close.
    m_bDropped = true;
    m_tree->ShowDropDown(r.x(), r.y(), r.width(), r.height());
    // No item is selected while the tree is open; CloseDropDown goes back to item 0.
    setCurrentIndex(-1);
}

void CTreeComboBox::hidePopup()
{
    CloseDropDown();
}

void CTreeComboBox::CloseDropDown()
{
    if (!m_bDropped)
        return;
    // Must come before hide(): the tree's hideEvent calls back here while the combo counts as
    // dropped, and the parent would be notified twice.
    m_bDropped = false;
    m_tree->hide();
    QToolTip::hideText();
    if (count() > 0)
        setCurrentIndex(0);
    // Sent once the tree is hidden and item 0 is selected again, so the receiver finds the combo
    // in its closed state; closedUp follows.
    platform::SendMessage(ParentReceiver(this), platform::WM_COMMAND,
                          platform::MAKEWPARAM(WORD(GetDlgCtrlID(this)), CBN_CLOSEUP), 0);
    emit closedUp();
    setFocus();
}

void CTreeComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_F4) {
        event->accept();
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CTreeComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QComboBox::mousePressEvent(event);
        return;
    }
    event->accept();
    if (m_bDropped)
        CloseDropDown();
    else
        showPopup();
}
