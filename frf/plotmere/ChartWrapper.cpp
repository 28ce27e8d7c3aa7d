/*
 * Builds the dialog on demand and keeps it in a shared holder, while ShowDlg uses a separate
 * dialog on the stack.
 */
#include "ChartWrapper.h"

#include "MechanicalBodeChart.h"
#include "PlotmereApp.h"

#include <QPointer>

namespace plotmere {

// The dialog may also be deleted by its Qt parent: the guard notices.
struct DialogHolder
{
    QPointer<CMechanicalBodeChart> dlg;
    ~DialogHolder() { delete dlg.data(); }
};

CChartWrapper::CChartWrapper() = default;

CChartWrapper::~CChartWrapper() = default;

CChartWrapper& CChartWrapper::operator=(const CChartWrapper& other)
{
    m_pDlg = other.m_pDlg;
    return *this;
}

QWidget* CChartWrapper::Create(kovalin::CInterfaceModbusRtu* pInterface, QWidget* pParent)
{
    theApp().InitInstance();
    // Closing runs the dialog's final teardown, so a closed one is replaced and not shown again.
    if (m_pDlg && (!m_pDlg->dlg || !m_pDlg->dlg->IsWindowAlive()))
        m_pDlg.reset();
    if (!m_pDlg) {
        auto holder = std::make_shared<DialogHolder>();
        holder->dlg = new CMechanicalBodeChart(pParent);
        // The interface must be set before OnInitDialog, which reads drive registers through it.
        holder->dlg->SetModbusRtu(pInterface);
        holder->dlg->OnInitDialog();
        m_pDlg = std::move(holder);
    }
    return m_pDlg->dlg.data();
}

void CChartWrapper::Destroy()
{
    // Drops this wrapper's share; another copy keeps the dialog.
    m_pDlg.reset();
}

void CChartWrapper::ShowDlg(kovalin::CInterfaceModbusRtu* pInterface)
{
    theApp().InitInstance();
    CMechanicalBodeChart dlg;
    dlg.SetModbusRtu(pInterface);
    dlg.OnInitDialog();
    dlg.exec();
}

} // namespace plotmere
