/*
 * Fills a folder tree level by level from the disk. An unread folder holds one empty dummy child,
 * which lets it be expanded; expanding swaps the dummy for the real entries, and collapsing puts
 * it back. Paths are not stored in the items but rebuilt from their texts, so each text must stay
 * the plain entry name. SelectPath relies on the same expansion to create the items it then
 * searches.
 */
#include "shell/controls/DirTreeCtrl.h"

#include "shell/controls/SortStringArray.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

const QString kRoot = QStringLiteral("/");

QString JoinPath(const QString& folder, const QString& name)
{
    // The root already ends in "/", so joining it with "home" gives "/home" and not "//home".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

constexpr QDir::Filters kAllEntries =
    QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

} // namespace

CDirTreeCtrl::CDirTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemExpanded, this, &CDirTreeCtrl::OnExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &CDirTreeCtrl::OnCollapsed);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        m_strSelectedPath = current ? GetItemPath(current) : QString();
    });
}

BOOL CDirTreeCtrl::ShowDrives()
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    clear();
    // Switched off before HasSubEntries runs, so that files do not count when it looks below the
    // root.
    m_bShowFiles = FALSE;
    if (!QFileInfo(kRoot).isReadable()) {
        m_strError = QStringLiteral("Error Getting Logical DriveStrings!");
        return FALSE;
    }
    if (QTreeWidgetItem* root = AddItem(nullptr, kRoot); root && HasSubEntries(kRoot))
        AddDummy(root);
    m_strSelectedPath.clear();
    return TRUE;
}

QTreeWidgetItem* CDirTreeCtrl::AddItem(QTreeWidgetItem* parent, const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone fails it; the second test keeps such
    // a link in the tree.
    if (!info.exists() && !info.isSymLink()) {
        m_strError = QStringLiteral("Error Gettting SystemFileInfo!");
        return nullptr;
    }
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, parent ? info.fileName() : path);
    item->setIcon(0, m_icons.icon(info));
    return item;
}

bool CDirTreeCtrl::HasSubEntries(const QString& path) const
{
    // Stops at the first entry that counts, so a large folder need not be read to its end.
    QDirIterator it(path, kAllEntries);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() || (m_bShowFiles && !info.isHidden()))
            return true;
    }
    return false;
}

void CDirTreeCtrl::AddDummy(QTreeWidgetItem* item)
{
    item->addChild(new QTreeWidgetItem);
}

void CDirTreeCtrl::OnExpanded(QTreeWidgetItem* item)
{
    // Removes the dummy, or whatever the item still holds, so that entries do not appear twice.
    qDeleteAll(item->takeChildren());
    const QString path = GetItemPath(item);
    CSortStringArray folders;
    CSortStringArray files;
    // Left unsorted here because folders and files are sorted apart below, folders being added
    // first.
    for (const QFileInfo& info : QDir(path).entryInfoList(kAllEntries, QDir::NoSort)) {
        if (info.isDir())
            folders << info.fileName();
        else if (m_bShowFiles)
            files << info.fileName();
    }
    folders.Sort();
    files.Sort();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    for (const QString& name : folders) {
        const QString child = JoinPath(path, name);
        if (QTreeWidgetItem* added = AddItem(item, child); added && HasSubEntries(child))
            AddDummy(added);
    }
    for (const QString& name : files)
        AddItem(item, JoinPath(path, name));
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void CDirTreeCtrl::OnCollapsed(QTreeWidgetItem* item)
{
    // Deletes the whole subtree, so pointers to items below this one must not be kept across a
    // collapse.
    qDeleteAll(item->takeChildren());
    AddDummy(item);
}

QString CDirTreeCtrl::GetItemPath(const QTreeWidgetItem* item) const
{
    QStringList texts;
    for (; item; item = item->parent())
        texts.prepend(item->text(0));
    if (texts.isEmpty())
        return QString();
    // The first text is the root's own; "/", "home" and "data" become "/home/data".
    QString path = texts.takeFirst();
    for (const QString& text : texts)
        path = JoinPath(path, text);
    return path;
}

void CDirTreeCtrl::Reopen(QTreeWidgetItem* item)
{
    // Expanding an item that is already open sends no itemExpanded, so it would not be read again.
    if (item->isExpanded())
        collapseItem(item);
    expandItem(item);
}

BOOL CDirTreeCtrl::SelectPath(const QString& path)
{
    QTreeWidgetItem* root = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QString text = topLevelItem(i)->text(0);
        // The prefix is compared with its closing "/", so a root "/a" would not match the path
        // "/ab".
        if (path == text || path.startsWith(text.endsWith(u'/') ? text : text + u'/'))
            root = topLevelItem(i);
    }
    if (!root || !QFileInfo::exists(path))
        return FALSE;
    // With the root "/", the path "/home/data/" leaves "home" and "data"; the empty part after the
    // last "/" is skipped.
    const QStringList names = path.mid(root->text(0).size()).split(u'/', Qt::SkipEmptyParts);
    setUpdatesEnabled(false);
    QTreeWidgetItem* current = root;
    // The children exist only once the item has been expanded, so each level is reopened before
    // the next name is looked up.
    Reopen(current);
    bool found = true;
    for (const QString& name : names) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < current->childCount() && !next; ++i)
            if (current->child(i)->text(0) == name)
                next = current->child(i);
        if (!next) {
            // Leaves the loop instead of returning, so that updates are switched on again below.
            found = false;
            break;
        }
        current = next;
        Reopen(current);
    }
    setUpdatesEnabled(true);
    if (!found)
        return FALSE;
    setCurrentItem(current);
    scrollToItem(current);
    return TRUE;
}
