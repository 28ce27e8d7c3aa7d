// The folder tree on real temporary folders, and the case-insensitive name sort it uses.
#include "shell/controls/DirTreeCtrl.h"
#include "shell/controls/SortStringArray.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Reads column 0 of the direct children in tree order, so comparing the result checks the names
// and their sort together. A placeholder child would appear as an empty string.
QStringList ChildTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// The match is exact, including case, and null means no such child. The callers here first compare
// the whole child list, and a failed QCOMPARE leaves the test, so the result can be used without a
// null check.
QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& text)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == text)
            return item->child(i);
    return nullptr;
}

} // namespace

class DirTreeTest : public QObject
{
    Q_OBJECT

    QString m_base;

private slots:
    // Qt Test runs this before each test function and each data row, so the tree is in place even
    // for tests that never touch the disk.
    void init()
    {
        m_base = testenv::ScratchDir("dirtree");
        QDir dir(m_base);
        // mkpath creates missing parents too, so "tree/A/sub" also makes "tree" and "A".
        for (const char* sub : {"tree/b", "tree/A/sub", "tree/c", "tree/empty"})
            QVERIFY(dir.mkpath(sub));
        QFile file(m_base + "/tree/c/notes.txt");
        // Opening for writing creates the empty file, and the destructor closes it. It makes "c" a
        // folder that holds a file but no subfolder.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void sortIgnoresCase_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("mixed case") << QStringList{"b", "A", "c"} << QStringList{"A", "b", "c"};
        // The sort must be stable: "a" and "A" compare equal, so they come out in input order, "a"
        // then "A", both ahead of "B".
        QTest::newRow("equal but for case keep their order")
            << QStringList{"a", "B", "A"} << QStringList{"a", "A", "B"};
        QTest::newRow("reversed") << QStringList{"z", "Y", "x", "W"} << QStringList{"W", "x", "Y", "z"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void sortIgnoresCase()
    {
        QFETCH(QStringList, names);
        CSortStringArray array;
        array << names;
        array.Sort();
        // The cast gives QTEST the exact type of the "sorted" column, which it needs to fetch and
        // compare the value.
        QTEST(static_cast<QStringList>(array), "sorted");
    }

    void theRootIsTheWholeFileSystem()
    {
        CDirTreeCtrl tree;
        tree.SetShowFiles(TRUE);
        QVERIFY(tree.ShowDrives());
        // ShowDrives switches files off again, so SetShowFiles(TRUE) has an effect only when it is
        // called after ShowDrives.
        QVERIFY(!tree.GetShowFiles());
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->text(0), QString("/"));
        QCOMPARE(tree.GetItemPath(tree.topLevelItem(0)), QString("/"));
        QCOMPARE(tree.topLevelItem(0)->childCount(), 1); // the placeholder until expanded
        QVERIFY(tree.GetSelectedPath().isEmpty());
    }

    void selectsAPathWithOrWithoutTheTrailingSlash()
    {
        CDirTreeCtrl tree;
        QVERIFY(tree.ShowDrives());
        QVERIFY(tree.SelectPath(m_base + "/tree"));
        QTreeWidgetItem* selected = tree.currentItem();
        QCOMPARE(tree.GetItemPath(selected), m_base + "/tree");
        QCOMPARE(tree.GetSelectedPath(), m_base + "/tree");
        QVERIFY(tree.SelectPath(m_base + "/tree/"));
        QCOMPARE(tree.GetItemPath(tree.currentItem()), m_base + "/tree");
        QVERIFY(tree.currentItem()->isExpanded());
        // Folders sorted without case; an empty folder and one with only files have no expand
        // button while files are not shown.
        QCOMPARE(ChildTexts(tree.currentItem()), (QStringList{"A", "b", "c", "empty"}));
        // One child under "A" stands for its subfolder "sub"; zero means that no expand button is
        // drawn.
        QCOMPARE(Child(tree.currentItem(), "A")->childCount(), 1);
        QCOMPARE(Child(tree.currentItem(), "b")->childCount(), 0);
        QCOMPARE(Child(tree.currentItem(), "c")->childCount(), 0);
        QCOMPARE(Child(tree.currentItem(), "empty")->childCount(), 0);
    }

    void missingPathsAndOtherCaseAreRefused()
    {
        CDirTreeCtrl tree;
        QVERIFY(tree.ShowDrives());
        QVERIFY(!tree.SelectPath(m_base + "/tree/missing"));
        // Sorting ignores case, but path lookup does not. The other refusals are a missing last
        // folder, a relative path and a null string.
        QVERIFY(!tree.SelectPath(m_base + "/tree/a/sub")); // "A" on disk
        QVERIFY(!tree.SelectPath("tree"));
        QVERIFY(!tree.SelectPath(QString()));
        // The refusals above must leave the tree usable, so the same object now has to find the
        // correctly spelled path.
        QVERIFY(tree.SelectPath(m_base + "/tree/A/sub"));
        QCOMPARE(tree.GetItemPath(tree.currentItem()), m_base + "/tree/A/sub");
    }

    void collapseAndExpandShowsNewFolders()
    {
        CDirTreeCtrl tree;
        QVERIFY(tree.ShowDrives());
        QVERIFY(tree.SelectPath(m_base + "/tree"));
        QTreeWidgetItem* folder = tree.currentItem();
        // SelectPath has already filled this folder, so folders made from here on show up only
        // once it is read again.
        QVERIFY(QDir(m_base).mkpath("tree/b/new"));
        QVERIFY(QDir(m_base).mkpath("tree/B2"));
        // Collapsing drops the children and leaves one placeholder with empty text; expanding then
        // reads the disk afresh.
        tree.collapseItem(folder);
        QCOMPARE(folder->childCount(), 1);
        QVERIFY(folder->child(0)->text(0).isEmpty());
        tree.expandItem(folder);
        // Without case "b" is a prefix of "b2", so "b" comes first, and both precede "c".
        QCOMPARE(ChildTexts(folder), (QStringList{"A", "b", "B2", "c", "empty"}));
        // This item is looked up after the expand because the collapse replaced the earlier child
        // items.
        QTreeWidgetItem* b = Child(folder, "b");
        tree.expandItem(b);
        QCOMPARE(ChildTexts(b), QStringList{"new"});
    }

    void filesWhenShown()
    {
        CDirTreeCtrl tree;
        QVERIFY(tree.ShowDrives());
        // The order matters, since ShowDrives would reset this flag.
        tree.SetShowFiles(TRUE);
        QVERIFY(tree.SelectPath(m_base + "/tree/c"));
        QCOMPARE(ChildTexts(tree.currentItem()), QStringList{"notes.txt"});
        QVERIFY(tree.SelectPath(m_base + "/tree/c/notes.txt"));
        QCOMPARE(tree.GetSelectedPath(), m_base + "/tree/c/notes.txt");
    }

    // Only the exposure of the window and the saving of the file are checked; the picture itself
    // is compared with nothing.
    void screenshot()
    {
        CDirTreeCtrl tree;
        tree.resize(360, 420);
        QVERIFY(tree.ShowDrives());
        QVERIFY(tree.SelectPath(m_base + "/tree/A"));
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.scrollToItem(tree.currentItem(), QAbstractItemView::PositionAtCenter);
        QVERIFY(tree.grab().save(testenv::BinDir() + "/../tessvane-dir-tree.png", "PNG"));
    }
};

// Supplies main() with an application object. The .moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(DirTreeTest)
#include "DirTreeTest.moc"
