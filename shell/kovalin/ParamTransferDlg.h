#pragma once
// The transfer dialogs of the parameter view: writing a list into the drive (138), the list about
// to be written (164) and reading a list from the drive (139). The worker posts its progress, its
// failure lines and its end report to the dialog in that order; a clean run closes the dialog by
// itself, a failed one stays open with its lines. Closing stops the worker and joins it.
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamTransfer.h"
#include "shell/TransferDlg.h"

namespace kovalin {

class CSysParam;

using shell::WM_TRANSFER_END;
using shell::WM_TRANSFER_LINE;
using shell::WM_TRANSFER_PROGRESS;

class CParamTransferDlg : public shell::CTransferDlgBase
{
    Q_OBJECT
public:
    ~CParamTransferDlg() override;

    QList<CDBPARAMETER> m_arrParams;

protected:
    CParamTransferDlg(CSysParam& settings, int id, int progressId, QWidget* parent);
    int StepCount() const override { return static_cast<int>(m_arrParams.size()); }
    TransferLink Link() const;

    CSysParam& m_settings;
};

class CDlgParamUpload : public CParamTransferDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 138;
    explicit CDlgParamUpload(CSysParam& settings, QWidget* parent = nullptr);
    ~CDlgParamUpload() override { StopWorker(); }

protected:
    bool Work() override;
};

class CDlgParamDownload : public CParamTransferDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 139;
    explicit CDlgParamDownload(CSysParam& settings, QWidget* parent = nullptr);
    ~CDlgParamDownload() override { StopWorker(); }
    BOOL m_bFactoryAccess = FALSE;
    BOOL m_bStoreRaw = TRUE;

protected:
    bool Work() override;
};

// The list about to be written: button 1 goes on, 2 goes back.
class CDlgParamUploadList : public shell::CUploadListDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 164;
    CDlgParamUploadList(const QList<CDBPARAMETER>& params, QWidget* parent = nullptr);
};

} // namespace kovalin
