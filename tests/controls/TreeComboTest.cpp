// The tree combo box: the drop-down's height, ticks passed down the tree, the keys that open and
// close it, the close-up notification to the parent, and the depth-first, case-sensitive search.
#include "shell/controls/ControlTarget.h"
#include "shell/controls/TreeComboBox.h"
#include "tests/support/TestEnv.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {
// A parent that counts the close-up notifications of control 1028.
class Parent : public QWidget, public platform::MessageReceiver
{
public:
    Parent() : platform::MessageReceiver(this) {}
    ~Parent() override { DetachReceiver(); }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM) override
    {
        if (msg == platform::WM_COMMAND && platform::HIWORD(wParam) == CTreeComboBox::CBN_CLOSEUP &&
            platform::LOWORD(wParam) == 1028)
            ++closeUps;
        return 0;
    }
    int closeUps = 0;
};

QTreeWidgetItem* Item(QTreeWidgetItem* parent, const QString& text)
{
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}
} // namespace

class TreeComboTest : public QObject
{
    Q_OBJECT
private slots:
    void dropsDownTicksAndCloses()
    {
        Parent parent;
        auto* layout = new QVBoxLayout(&parent);
        auto* combo = new CTreeComboBox(&parent);
        SetDlgCtrlID(combo, 1028);
        layout->addWidget(combo);
        combo->SetDisplayText("Click here for options");
        combo->SetDisplayText("ignored: the combo has its item");
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentText(), QString("Click here for options"));
        CComboTreeCtrl* tree = combo->Tree();
        auto* root = new QTreeWidgetItem(tree, {QString::fromUtf8("所有参数")});
        root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
        root->setCheckState(0, Qt::Unchecked);
        QTreeWidgetItem* group = Item(root, "1");
        QTreeWidgetItem* sub = Item(group, "1A");
        QTreeWidgetItem* leaf = Item(sub, "1A3");
        Item(root, "2");
        tree->expandAll();
        parent.resize(240, 60);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        QCOMPARE(combo->DropDownRect().height(), CTreeComboBox::kMinDropHeight); // one root
        QCOMPARE(combo->DropDownRect().width(), combo->width());

        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QVERIFY(combo->IsDropped() && tree->isVisible());
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(tree->grab().save(testenv::ShotPath("tessvane-tree-combo.png"), "PNG"));

        group->setCheckState(0, Qt::Checked); // as a click on its box does
        QCOMPARE(sub->checkState(0), Qt::Checked);
        QCOMPARE(leaf->checkState(0), Qt::Checked);
        QCOMPARE(root->checkState(0), Qt::Unchecked);
        group->setCheckState(0, Qt::Unchecked);
        QCOMPARE(leaf->checkState(0), Qt::Unchecked);
        QCOMPARE(tree->SetChildrenCheck(root, Qt::Checked, false), 2);
        QCOMPARE(sub->checkState(0), Qt::Unchecked);

        QTest::keyClick(tree, Qt::Key_Escape);
        QVERIFY(!combo->IsDropped() && !tree->isVisible());
        QCOMPARE(parent.closeUps, 1);
        QCOMPARE(combo->currentIndex(), 0);
        QTest::keyClick(combo, Qt::Key_F4);
        QVERIFY(combo->IsDropped());
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(parent.closeUps, 2);
        combo->showPopup();
        tree->hide(); // the popup went away with a click elsewhere
        QCOMPARE(parent.closeUps, 3);
        QVERIFY(!combo->IsDropped());

        // Several roots: a row each, never below the minimum.
        auto* more = new QTreeWidgetItem(tree, {"more"});
        Q_UNUSED(more);
        QCOMPARE(combo->DropDownRect().height(), CTreeComboBox::kMinDropHeight);
        for (int i = 0; i < 40; ++i)
            new QTreeWidgetItem(tree, {QString::number(i)});
        QVERIFY(combo->DropDownRect().height() > CTreeComboBox::kMinDropHeight);

        QCOMPARE(tree->FindItem("1A3"), leaf);
        QVERIFY(!tree->FindItem("1a3"));
        QCOMPARE(tree->FindItem("1A3", sub), leaf);
        QVERIFY(!tree->FindItem("2", group));
        QString path;
        tree->AppendItemPath(leaf, path);
        QCOMPARE(path, QString::fromUtf8("所有参数\\1\\1A\\1A3\\"));
    }
};

QTEST_MAIN(TreeComboTest)
#include "TreeComboTest.moc"
