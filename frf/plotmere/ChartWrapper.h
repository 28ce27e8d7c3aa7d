#pragma once
// Plotmere's exported entry: creates and owns the frequency-response dialog. Copies of a wrapper
// share one dialog, which goes when the last of them does.
#include "PlotmereApi.h"

#include <memory>

class QWidget;

namespace kovalin {
class CInterfaceModbusRtu;
}

namespace plotmere {

class CMechanicalBodeChart;
struct DialogHolder;

class PLOTMERE_API CChartWrapper
{
public:
    CChartWrapper();
    ~CChartWrapper();
    CChartWrapper& operator=(const CChartWrapper& other);

    // The modeless dialog, built on first use (or again after the user closed it) with pInterface;
    // the caller shows it. pInterface must outlive the dialog.
    QWidget* Create(kovalin::CInterfaceModbusRtu* pInterface, QWidget* pParent);
    void Destroy();
    // Runs a dialog of its own modally.
    void ShowDlg(kovalin::CInterfaceModbusRtu* pInterface);

private:
    std::shared_ptr<DialogHolder> m_pDlg;
};

} // namespace plotmere
