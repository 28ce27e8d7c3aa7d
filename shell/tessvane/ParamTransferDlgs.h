#pragma once
// Tessvane's parameter transfer dialogs: reading a list of the selected slave's parameters (139),
// writing their set values (138) and the list about to be written (164), on the shape both
// editions share. The values read are stored into the variables once the worker ended.
#include "link/tessvane/SlaveLink.h"
#include "params/tessvane/ParamTransfer.h"
#include "shell/TransferDlg.h"

#include <memory>
#include <vector>

namespace tessvane {

class CSysParam;

class CSlaveTransferDlg : public shell::CTransferDlgBase
{
    Q_OBJECT
public:
    ~CSlaveTransferDlg() override;
    // Not owned; the caller fills it before DoModal.
    std::vector<CProjectVariable*> m_Params;

protected:
    CSlaveTransferDlg(CSysParam& settings, int id, int progressId, QWidget* parent);
    int StepCount() const override { return static_cast<int>(m_Params.size()); }
    kovalin::CThread* NewThread() const override;

    CSysParam& m_settings;
    CSlaveLink m_link; // the slave selected when the dialog was made
};

class CDlgParamDownload : public CSlaveTransferDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 139;
    explicit CDlgParamDownload(CSysParam& settings, QWidget* parent = nullptr);
    ~CDlgParamDownload() override { StopWorker(); }
    BOOL m_bAllowFactory = FALSE;
    BOOL m_bStoreAsSetValue = TRUE;

protected:
    bool Work() override;
    void WorkerEnded() override;

private:
    std::vector<VariableReadResult> m_results; // the worker's until it ended
};

class CDlgParamUpload : public CSlaveTransferDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 138;
    explicit CDlgParamUpload(CSysParam& settings, QWidget* parent = nullptr);
    ~CDlgParamUpload() override { StopWorker(); }

protected:
    bool Work() override;
};

// Button 1 goes on, 2 goes back.
class CDlgParamUploadList : public shell::CUploadListDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 164;
    CDlgParamUploadList(const std::vector<const CGlobalVariable*>& params, QWidget* parent = nullptr);
};

} // namespace tessvane
