#pragma once
// PlotmereOld's exported entry, for older drives: creates and owns the frequency-response dialog
// in its older form. Copies of a wrapper share one dialog, which goes when the last of them does.
#include "PlotmereOldApi.h"

#include <QString>

#include <memory>

class QWidget;

namespace kovalin {
class CInterfaceModbusRtu;
}

namespace plotmereold {

struct DialogHolder;

class PLOTMEREOLD_API CChartWrapperOld
{
public:
    CChartWrapperOld();
    ~CChartWrapperOld();
    CChartWrapperOld& operator=(const CChartWrapperOld& other);

    QWidget* Create(kovalin::CInterfaceModbusRtu* pInterface, QWidget* pParent);
    void Destroy();
    void ShowDlg(kovalin::CInterfaceModbusRtu* pInterface);

private:
    std::shared_ptr<DialogHolder> m_pDlg;
};

// The library's string table (no module path here).
class PLOTMEREOLD_API CPlotmereOldApp
{
public:
    static QString LoadString(unsigned id);
};

} // namespace plotmereold
