#pragma once
// The Parameter Monitoring page of the function view: the status-parameter groups as a tree and
// the parameters of the chosen group with their live values. A worker reads only the rows on
// screen, which the page publishes to it as a snapshot; the list repaints every 200 ms while the
// drive is connected.
#include "platform/WindowMessage.h"
#include "shell/controls/TCard.h"

#include <QStringList>

#include <atomic>
#include <mutex>

class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QTimer;

namespace kovalin {

class CThread;
class MonitorListModel;

class CMonitorChildDialog : public TCard
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6871;
    explicit CMonitorChildDialog(QWidget* parent = nullptr);
    ~CMonitorChildDialog() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;

    // Shows the parameters of the group number as rows.
    void ShowGroup(const QString& groupNo);
    QString CellText(int row, int column) const;
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const QStringList& Rows() const { return m_rows; }
    // The codes the next read pass reads.
    QStringList VisibleCodes() const;
    bool IsWorkerRunning() const;
    // Times the timer redrew the list.
    int RepaintCount() const { return m_nRepaints; }
    QTreeWidget* Tree() const { return m_tree; }
    QTableView* List() const { return m_list; }

    // Worker threads of monitor pages that run now (all pages together).
    static int RunningWorkers();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildGroupTree();
    void InsertChildGroups(QTreeWidgetItem* parent, const QString& groupNo);
    void OnGroupSelected();
    void OnTimer();
    void PublishVisibleCodes();
    void StopWorker();
    static DWORD Worker(void* param);
    void ReadPass(CThread* thread);

    QTreeWidget* m_tree = nullptr;
    QTableView* m_list = nullptr;
    MonitorListModel* m_model = nullptr;
    QTimer* m_timer = nullptr;
    QTreeWidgetItem* m_boldItem = nullptr;
    QTreeWidgetItem* m_rootItem = nullptr;
    QStringList m_rows;
    mutable std::mutex m_lock; // guards m_visible
    QStringList m_visible;
    CThread* m_pThread = nullptr;
    int m_nRepaints = 0;
};

} // namespace kovalin
