#pragma once
// Moving many parameters of several slaves in one go: a job holds, per slave, the project
// variables to read from the drives or write to them, runs them on one worker while a view shows
// the progress, and lists the parameters that failed. The worker never touches the project model:
// the values to write are taken before it starts, the values read are stored after it ended, on
// the caller's thread.
#include "link/tessvane/Thread.h"
#include "params/tessvane/ProjectModule.h"
#include "platform/TemplateList.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace tessvane {

class CSysParam;

// Posted to the progress dialog: wParam the percentage (negative ones are ignored); wParam the
// slave position, lParam 1 for an upload, 0 for a download.
constexpr UINT WM_SLAVE_PROGRESS = 0x1501;
constexpr UINT WM_SLAVE_PROGRESS_TEXT = 0x1502;

// The work for one slave: the variables in transfer order (not owned).
class CTransferVariable
{
public:
    CTemplateList<CProjectVariable*, CProjectVariable*> m_Variables;
    std::int32_t m_nSlave = -1;
};

// One parameter that could not be moved.
class CRWDataItem
{
public:
    std::int32_t m_nSlave = -1;
    std::int32_t m_nAddress = 0;
    QString m_strCode;
    QString m_strName;
    QString m_strResult = QStringLiteral("Fail");
};

// What shows a job's run. The On… calls come from the worker.
class ISlaveTransferView
{
public:
    virtual ~ISlaveTransferView() = default;
    virtual void OnSlaveStarted(int slave, bool upload) = 0;
    virtual void OnProgress(int percent) = 0;
    // The worker's last call.
    virtual void OnFinished() = 0;
    // On the caller's thread: returns once OnFinished came, also when it came first.
    virtual void WaitForWorker() = 0;
    virtual void ShowFailed(const std::vector<const CRWDataItem*>& items) = 0;
};

class CSlaveTransferJob
{
public:
    // Upload: from the drives into the project model; download: the other way.
    enum Mode
    {
        kDownload = 0,
        kUpload = 1
    };

    // The job's drives are the slaves of the settings' link; `view` null: a run waits without
    // showing anything.
    explicit CSlaveTransferJob(CSysParam& settings, std::unique_ptr<ISlaveTransferView> view = nullptr);
    ~CSlaveTransferJob();
    CSlaveTransferJob(const CSlaveTransferJob&) = delete;
    CSlaveTransferJob& operator=(const CSlaveTransferJob&) = delete;

    // FALSE for slave -1. A second list for one slave is a separate entry.
    BOOL AddSlave(int slave, const std::list<CProjectVariable*>& variables);
    void ClearSlaves();
    int SlaveCount() const { return m_Slaves.GetCount(); }

    // Starts the worker, waits for it through the view, stores what was read, and shows the
    // failures when there are any.
    void Run(int mode);

    // The parts of Run, for a caller that waits otherwise. Start ends a worker still there first.
    void Start(int mode);
    void Finish();
    bool IsStopping() const { return m_bStop.load(); }

    // The failed parameters of the last run, in order.
    std::vector<const CRWDataItem*> Failed() const;
    ISlaveTransferView* View() const { return m_pView.get(); }

private:
    struct Item
    {
        CProjectVariable* variable;
        QString code, name;
        std::int32_t address;
        const CGlobalVariable* definition; // null: nothing to move
        std::int64_t raw;                  // to write, or read
        bool done = false;                 // read
    };
    struct SlaveWork
    {
        int slave;
        std::vector<Item> items;
    };
    static DWORD Worker(void* param);
    void Work(const CThread& thread);
    void TransferSlave(SlaveWork& work, bool upload);
    void Fail(int slave, const Item& item);
    void EndWorker();

    CSysParam& m_settings;
    int m_nMode = kDownload;
    CTemplateList<CRWDataItem*, CRWDataItem*> m_Failed;             // owned
    CTemplateList<CTransferVariable*, CTransferVariable*> m_Slaves; // owned
    std::unique_ptr<CThread> m_pThread;
    std::atomic<bool> m_bStop{false};
    std::unique_ptr<ISlaveTransferView> m_pView;
    std::vector<SlaveWork> m_work; // the worker's alone while it runs
};

// A view that shows nothing: the run waits for the worker on a condition.
class CWaitingTransferView : public ISlaveTransferView
{
public:
    void OnSlaveStarted(int, bool) override {}
    void OnProgress(int) override {}
    void OnFinished() override;
    void WaitForWorker() override;
    void ShowFailed(const std::vector<const CRWDataItem*>&) override {}

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
};

} // namespace tessvane
