#pragma once
// A combo box whose drop-down is a tree with check boxes instead of a list. The combo holds at
// most one display item; the owner fills the tree and reads its ticks when the drop-down closes
// (the parent gets WM_COMMAND with CBN_CLOSEUP and the combo's id, and closedUp() is emitted).
// Ticking an item ticks every item below it.
#include "platform/WindowMessage.h"

#include <QComboBox>
#include <QTreeWidget>

class CTreeComboBox;

class CComboTreeCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr UINT WM_TREE_ITEM_CHECKED = 1088; // lParam: the item whose box was toggled
    static constexpr UINT WM_TREE_CLOSE = 1089;        // to the combo: close the drop-down

    explicit CComboTreeCtrl(CTreeComboBox* combo);

    // Sets the check box of every item below `item` (every level when `recursive`); the number set.
    int SetChildrenCheck(QTreeWidgetItem* item, Qt::CheckState check, bool recursive);
    // Appends the texts from the root down to `item`, each followed by "\", to `text`.
    void AppendItemPath(QTreeWidgetItem* item, QString& text, bool includeItem = true) const;
    // The first item below `start` (the whole tree when null), depth first, whose text equals
    // `text` exactly; null when none.
    QTreeWidgetItem* FindItem(const QString& text, QTreeWidgetItem* start = nullptr) const;
    virtual void ShowDropDown(int x, int y, int width, int height);
    CTreeComboBox* Combo() const { return m_combo; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // A box toggled by the user.
    virtual void OnItemChecked(QTreeWidgetItem* item);

private:
    CTreeComboBox* m_combo;
    bool m_applying = false;
};

// The tree the copy page uses: a selection change asks nothing of the combo.
class CComboTreeCtrlExt : public CComboTreeCtrl
{
    Q_OBJECT
public:
    using CComboTreeCtrl::CComboTreeCtrl;
};

class CTreeComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kMinDropHeight = 150;
    static constexpr WORD CBN_CLOSEUP = 8;

    explicit CTreeComboBox(QWidget* parent = nullptr);
    ~CTreeComboBox() override;

    CComboTreeCtrl* Tree() const { return m_tree; }
    // With no item yet: the text as the only item; then item 0 is selected.
    void SetDisplayText(const QString& text);
    bool IsDropped() const { return m_bDropped; }
    // The drop-down's rectangle (screen coordinates) for the tree as it is now.
    QRect DropDownRect() const;

    void showPopup() override;
    void hidePopup() override;
    // The tree's end: the parent is told, the tree hidden, the combo focused.
    void CloseDropDown();

signals:
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CComboTreeCtrl* m_tree = nullptr;
    bool m_bDropped = false;
};
