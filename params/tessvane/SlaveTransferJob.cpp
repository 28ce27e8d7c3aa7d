/*
 * Moves parameter values between the drives and the project variables in three phases. Start
 * copies the slave lists into m_work and launches the worker; Work goes through them slave by
 * slave over the link and collects the failures; Finish joins the worker and, after an upload,
 * stores the values read in the variables. The variables and their definitions must outlive the
 * run, because m_work holds bare pointers to them.
 */
#include "params/tessvane/SlaveTransferJob.h"

#include "params/tessvane/SysParam.h"

namespace tessvane {

namespace {
constexpr int kAttempts = 10;
} // namespace

CSlaveTransferJob::CSlaveTransferJob(CSysParam& settings, std::unique_ptr<ISlaveTransferView> view)
    : m_settings(settings), m_pView(view ? std::move(view) : std::make_unique<CWaitingTransferView>())
{
}

CSlaveTransferJob::~CSlaveTransferJob()
{
    // The flag ends the parameter loop after the transfer in progress, while the thread's quit
    // state is looked at only between slaves. The worker uses m_work, m_Failed and the view, so it
    // has to be gone before they are.
    m_bStop = true;
    EndWorker();
    m_Failed.RemoveAll(TRUE);
    ClearSlaves();
}

BOOL CSlaveTransferJob::AddSlave(int slave, const std::list<CProjectVariable*>& variables)
{
    if (slave == -1)
        return FALSE;
    auto* work = new CTransferVariable;
    work->m_nSlave = slave;
    for (CProjectVariable* v : variables)
        work->m_Variables.Add(v, v, FALSE);
    m_Slaves.Add(work, work, FALSE);
    return TRUE;
}

void CSlaveTransferJob::ClearSlaves()
{
    m_Slaves.RemoveAll(TRUE);
}

void CSlaveTransferJob::EndWorker()
{
    if (!m_pThread)
        return;
    m_pThread->SetQuit(TRUE);
    m_pThread.reset(); // waits for the routine
}

void CSlaveTransferJob::Run(int mode)
{
    Start(mode);
    m_pView->WaitForWorker();
    Finish();
}

void CSlaveTransferJob::Start(int mode)
{
    // A running worker reads m_work and m_bStop, so it must have ended before they are reset.
    EndWorker();
    m_nMode = mode;
    m_bStop = false;
    // What the worker moves, taken from the model here.
    m_work.clear();
    for (const CTransferVariable* slave : m_Slaves) {
        SlaveWork work{slave->m_nSlave, {}};
        for (CProjectVariable* v : slave->m_Variables) {
            const CGlobalVariable* def = v->m_pGlobal;
            work.items.push_back(Item{v, v->m_strCode, def ? def->m_strName : QString(),
                                      def ? def->m_nAddress : 0, def, v->m_nRawValue});
        }
        m_work.push_back(std::move(work));
    }
    m_pThread = std::make_unique<CThread>();
    m_pThread->SetExitTimeOut(INFINITE);
    m_pThread->SetCustomData(this);
    m_pThread->StartThread(&CSlaveTransferJob::Worker, 0, m_pThread.get());
}

void CSlaveTransferJob::Finish()
{
    // Joining first hands m_work back to this thread. Only items marked done are stored below, so
    // a failed or unreached parameter keeps its raw value.
    EndWorker();
    if (m_nMode != kDownload)
        for (const SlaveWork& work : m_work)
            for (const Item& item : work.items)
                if (item.done)
                    item.variable->m_nRawValue = item.raw;
    m_work.clear();
    if (m_Failed.GetCount() > 0)
        m_pView->ShowFailed(Failed());
}

std::vector<const CRWDataItem*> CSlaveTransferJob::Failed() const
{
    std::vector<const CRWDataItem*> out;
    for (const CRWDataItem* item : m_Failed)
        out.push_back(item);
    return out;
}

DWORD CSlaveTransferJob::Worker(void* param)
{
    auto* thread = static_cast<CThread*>(param);
    static_cast<CSlaveTransferJob*>(thread->GetCustomData())->Work(*thread);
    return 0;
}

void CSlaveTransferJob::Work(const CThread& thread)
{
    // The list is reset and filled on the worker without a lock, so Failed() is for use once the
    // worker has ended.
    m_Failed.RemoveAll(TRUE);
    const bool upload = m_nMode != kDownload;
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    for (SlaveWork& work : m_work) {
        if (m_bStop || thread.IsQuit() || !link || !link->IsLinkOpen())
            break;
        TransferSlave(work, upload);
    }
    // Also reached after a stop or with a null or closed link; otherwise WaitForWorker would keep
    // waiting.
    m_pView->OnFinished();
}

void CSlaveTransferJob::TransferSlave(SlaveWork& work, bool upload)
{
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    const BYTE slave = BYTE(work.slave);
    m_pView->OnSlaveStarted(work.slave, upload);
    const int count = int(work.items.size());
    for (int i = 0; i < count && !m_bStop; ++i) {
        Item& item = work.items[size_t(i)];
        if (item.definition) {
            // The link finds the code in this slave's own definitions; the raw value follows the
            // variable's.
            bool ok = false;
            if (upload) {
                double value = 0;
                ok = link->ReadParamByCode(slave, item.code, &value, kAttempts);
                if (ok) {
                    item.raw = item.definition->ValueToRaw(value);
                    item.done = true;
                }
            } else {
                ok = link->WriteParamByCode(slave, item.code, item.definition->RawToValue(item.raw),
                                            kAttempts);
            }
            if (!ok) {
                Fail(work.slave, item);
                // A closed link ends this slave's list here and the remaining slaves in Work.
                // Parameters not yet tried are not listed as failed.
                if (!link->IsLinkOpen())
                    break;
            }
        }
        // Four items report 0, 25, 50 and 75, so 100 is not sent. Items without a definition count
        // as well.
        m_pView->OnProgress(i * 100 / count);
    }
}

void CSlaveTransferJob::Fail(int slave, const Item& item)
{
    auto* failed = new CRWDataItem;
    failed->m_nSlave = slave;
    failed->m_nAddress = item.address;
    failed->m_strCode = item.code;
    failed->m_strName = item.name;
    m_Failed.Add(failed, failed, FALSE);
}

void CWaitingTransferView::OnFinished()
{
    const std::lock_guard lock(m_lock);
    m_finished = true;
    m_done.notify_all();
}

void CWaitingTransferView::WaitForWorker()
{
    std::unique_lock lock(m_lock);
    // The predicate covers an OnFinished that came before the wait as well as spurious wakeups;
    // the flag is then cleared for the next run.
    m_done.wait(lock, [this] { return m_finished; });
    m_finished = false;
}

} // namespace tessvane
