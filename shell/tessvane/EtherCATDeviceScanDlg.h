#pragma once
// The slave scan (dialog 6180): the adapters on which slaves answer (each probed once when the
// dialog starts), the scan of the chosen one, and every slave with its database or the reason
// it has none. Its slave list and adapter are what the main frame builds the link and the slave
// modules from after OK.
#include "params/tessvane/SlaveInfo.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;

namespace tessvane {

class CSysParam;

class CEtherCATDeviceScanDlg : public QDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 6180,
        IDC_ADAPTERS = 6350,
        IDC_SCAN = 6753,
        IDC_SLAVES = 1088
    };

    // Probes the adapters (the temporary links close the shared master context).
    explicit CEtherCATDeviceScanDlg(CSysParam& settings, QWidget* parent = nullptr);

    // Button 6753: closes the application's open link, then scans the chosen adapter.
    void OnScan();
    // The adapter scanned last; empty before a scan.
    QString GetAdapterName() const { return m_strAdapter; }
    const std::vector<CSlaveInfo>& Slaves() const { return m_slaves; }

    QComboBox* Adapters() const { return m_adapters; }
    QTableWidget* SlaveList() const { return m_list; }

private:
    void FillList();

    CSysParam& m_settings;
    QComboBox* m_adapters = nullptr;
    QTableWidget* m_list = nullptr;
    QLabel* m_hint = nullptr;
    std::vector<CSlaveInfo> m_slaves;
    QString m_strAdapter;
};

} // namespace tessvane
