#include "shell/kovalin/ParamTransferDlg.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/DialogText.h"

namespace kovalin {

namespace {
bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}
} // namespace

CParamTransferDlg::CParamTransferDlg(CSysParam& settings, int id, int progressId, QWidget* parent)
    : shell::CTransferDlgBase(id, progressId, parent), m_settings(settings)
{
}

CParamTransferDlg::~CParamTransferDlg()
{
    StopWorker();
}

TransferLink CParamTransferDlg::Link() const
{
    TransferLink link;
    link.link = &m_settings.m_ModbusOper;
    link.lowWordFirst = m_settings.m_bLowWordFirst;
    link.codes = &m_settings;
    return link;
}

CDlgParamUpload::CDlgParamUpload(CSysParam& settings, QWidget* parent)
    : CParamTransferDlg(settings, IDD, 1141, parent)
{
    setWindowTitle(Chinese() ? QString::fromUtf8("参数写入") : QStringLiteral("Parameter Writing"));
    shell::TranslateDialog(this, IDD);
}

bool CDlgParamUpload::Work()
{
    return RunParamWrite(m_arrParams, m_settings.m_arrDIs, Link(), m_quit, *this);
}

CDlgParamDownload::CDlgParamDownload(CSysParam& settings, QWidget* parent)
    : CParamTransferDlg(settings, IDD, 1140, parent)
{
    setWindowTitle(Chinese() ? QString::fromUtf8("参数读取") : QStringLiteral("Reading Parameter"));
    shell::TranslateDialog(this, IDD);
}

bool CDlgParamDownload::Work()
{
    return RunParamRead(m_arrParams, m_bFactoryAccess, m_bStoreRaw, Link(), m_settings.m_ParamMap, m_quit,
                        *this);
}

namespace {
QStringList UploadListLines(const QList<CDBPARAMETER>& params)
{
    QStringList lines;
    for (qsizetype i = 0; i < params.size(); ++i)
        lines << QString::asprintf("【%03d】【", static_cast<int>(i + 1)) + params[i].m_strName +
                     QString::fromUtf8("】");
    return lines;
}
} // namespace

CDlgParamUploadList::CDlgParamUploadList(const QList<CDBPARAMETER>& params, QWidget* parent)
    : shell::CUploadListDlgBase(
          IDD, Chinese() ? QString::fromUtf8("写入参数列表") : QStringLiteral("Writed Parameter List"),
          UploadListLines(params), LoadResString(6347), parent)
{
}

} // namespace kovalin
