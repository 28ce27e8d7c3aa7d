#pragma once
// The fault dictionary: the faults a device can raise, one shown in full.
#include "params/kovalin/DeviceErrorTable.h"

#include <QDialog>

#include <vector>

class QComboBox;

namespace kovalin {

class CErrorDetailChildDlg;

class CErrorDictionaryDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6133;
    CErrorDictionaryDlg(const CDeviceErrorTable& errors, QWidget* parent = nullptr);
    void OnDeviceSelected();
    void OnFaultSelected();
    QComboBox* DeviceBox() const { return m_devices; }
    QComboBox* FaultBox() const { return m_faults; }
    CErrorDetailChildDlg* Detail() const { return m_pDetail; }

private:
    const CDeviceErrorTable& m_errors;
    CErrorDetailChildDlg* m_pDetail = nullptr;
    QComboBox* m_devices = nullptr; // 6350
    QComboBox* m_faults = nullptr;  // 6360; item data: index into m_entries
    std::vector<CErrorItem> m_entries;
};

} // namespace kovalin
