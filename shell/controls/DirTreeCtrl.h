#pragma once
// A tree of the computer's folders with the desktop's icons. Each folder is read when it is
// expanded and forgotten when it is collapsed, so a collapse and expand shows what changed on disk.
// The one root is "/": mounted file systems appear as the folders they are mounted on.
#include "platform/WinTypes.h"

#include <QFileIconProvider>
#include <QTreeWidget>

class CDirTreeCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CDirTreeCtrl(QWidget* parent = nullptr);

    // Resets the tree to its root; FALSE with the reason in GetLastError when "/" cannot be read.
    BOOL ShowDrives();
    // The full path of an item, without a trailing "/" (except the root's own).
    QString GetItemPath(const QTreeWidgetItem* item) const;
    // Expands the tree along an existing path (a trailing "/" is allowed; names compare with case)
    // and selects its deepest item; FALSE when the path or one of its folders is not there.
    BOOL SelectPath(const QString& path);

    // On: the folders list their files too. ShowDrives switches it off.
    void SetShowFiles(BOOL show) { m_bShowFiles = show; }
    BOOL GetShowFiles() const { return m_bShowFiles; }
    QString GetLastError() const { return m_strError; }
    // The path of the selected item, empty when none is selected.
    QString GetSelectedPath() const { return m_strSelectedPath; }

private:
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& path);
    bool HasSubEntries(const QString& path) const;
    static void AddDummy(QTreeWidgetItem* item);
    void OnExpanded(QTreeWidgetItem* item);
    void OnCollapsed(QTreeWidgetItem* item);
    // Collapses an expanded item and expands it again, so its folder is read anew.
    void Reopen(QTreeWidgetItem* item);

    QString m_strError;
    BOOL m_bShowFiles = FALSE;
    QString m_strSelectedPath;
    QFileIconProvider m_icons;
};
