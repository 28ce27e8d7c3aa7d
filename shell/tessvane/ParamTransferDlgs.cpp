/*
 * Runs the parameter read or write of one slave behind a transfer dialog, and builds the numbered
 * list shown before a write. A caller fills m_Params and then runs the dialog, which calls Work. A
 * read gathers its values in m_results there, and WorkerEnded hands them on to the variables; a
 * write has nothing to apply afterwards.
 */
#include "shell/tessvane/ParamTransferDlgs.h"
#include "link/tessvane/Thread.h"
#include "params/tessvane/SysParam.h"
#include "platform/tessvane/LangText.h"
#include "shell/tessvane/DialogLangText.h"

namespace tessvane {

namespace {

QStringList UploadListLines(const std::vector<const CGlobalVariable*>& params)
{
    QStringList lines;
    // Null entries are skipped without using up a number, so {a, null, b} gives two lines numbered
    // 1 and 2.
    int number = 0;
    for (const CGlobalVariable* p : params)
        if (p)
            lines << UploadListLine(++number, *p);
    return lines;
}

} // namespace

CSlaveTransferDlg::CSlaveTransferDlg(CSysParam& settings, int id, int progressId, QWidget* parent)
    : shell::CTransferDlgBase(id, progressId, parent), m_settings(settings),
      m_link(settings.m_pLink, settings.m_nSlaveAddr)
{
}

CSlaveTransferDlg::~CSlaveTransferDlg()
{
    // The derived destructors stop the worker before their own members and overrides go; this call
    // does the same for m_Params and m_link, which Work also uses.
    StopWorker();
}

kovalin::CThread* CSlaveTransferDlg::NewThread() const
{
    return new CThread;
}

CDlgParamDownload::CDlgParamDownload(CSysParam& settings, QWidget* parent)
    : CSlaveTransferDlg(settings, IDD, 1140, parent)
{
    setWindowTitle(QString::fromUtf8("参数读取"));
    ApplyDialogLangText(this, IDD);
}

bool CDlgParamDownload::Work()
{
    // Starts empty so that a second run does not apply the results of the first again.
    m_results.clear();
    return RunVariableRead(m_Params, m_bAllowFactory, m_settings.m_bLowWordFirst.load(), m_link, m_quit,
                           *this, &m_results);
}

void CDlgParamDownload::WorkerEnded()
{
    ApplyReadResults(m_results, m_bStoreAsSetValue);
    m_results.clear();
}

CDlgParamUpload::CDlgParamUpload(CSysParam& settings, QWidget* parent)
    : CSlaveTransferDlg(settings, IDD, 1141, parent)
{
    setWindowTitle(QString::fromUtf8("参数写入"));
    ApplyDialogLangText(this, IDD);
}

bool CDlgParamUpload::Work()
{
    return RunVariableWrite(m_Params, m_settings.m_bLowWordFirst.load(), m_link, m_quit, *this);
}

CDlgParamUploadList::CDlgParamUploadList(const std::vector<const CGlobalVariable*>& params, QWidget* parent)
    : shell::CUploadListDlgBase(IDD, QString::fromUtf8("写入参数列表"), UploadListLines(params),
                                GetLangString(QStringLiteral("IDS_DlgParamUploadList_2")), parent)
{
}

} // namespace tessvane
