/*
 * Opens the older form of the dialog either as a lasting window held through a shared holder, or
 * as a modal one that lives for a single call. Both paths set the interface before OnInitDialog,
 * which reads the drive's suppression frequencies.
 */
#include "ChartWrapperOld.h"

#include "frf/plotmere/MechanicalBodeChart.h"
#include "frf/plotmere/PlotmereApp.h"

#include <QPointer>

namespace plotmereold {

struct DialogHolder
{
    QPointer<plotmere::CMechanicalBodeChart> dlg;
    // The QPointer turns null if the Qt parent deletes the dialog first, so it is not deleted
    // twice.
    ~DialogHolder() { delete dlg.data(); }
};

CChartWrapperOld::CChartWrapperOld() = default;

CChartWrapperOld::~CChartWrapperOld() = default;

CChartWrapperOld& CChartWrapperOld::operator=(const CChartWrapperOld& other)
{
    m_pDlg = other.m_pDlg;
    return *this;
}

QWidget* CChartWrapperOld::Create(kovalin::CInterfaceModbusRtu* pInterface, QWidget* pParent)
{
    plotmere::theApp().InitInstance();
    // A dialog that was closed or deleted is replaced; one still open is returned as it is, and
    // the new arguments are then ignored.
    if (m_pDlg && (!m_pDlg->dlg || !m_pDlg->dlg->IsWindowAlive()))
        m_pDlg.reset();
    if (!m_pDlg) {
        auto holder = std::make_shared<DialogHolder>();
        holder->dlg = new plotmere::CMechanicalBodeChart(pParent, true);
        holder->dlg->SetModbusRtu(pInterface);
        holder->dlg->OnInitDialog();
        m_pDlg = std::move(holder);
    }
    return m_pDlg->dlg.data();
}

void CChartWrapperOld::Destroy()
{
    m_pDlg.reset();
}

void CChartWrapperOld::ShowDlg(kovalin::CInterfaceModbusRtu* pInterface)
{
    plotmere::theApp().InitInstance();
    plotmere::CMechanicalBodeChart dlg(nullptr, true);
    dlg.SetModbusRtu(pInterface);
    dlg.OnInitDialog();
    dlg.exec();
}

QString CPlotmereOldApp::LoadString(unsigned id)
{
    return plotmere::CPlotmereApp::LoadOldString(id);
}

} // namespace plotmereold
