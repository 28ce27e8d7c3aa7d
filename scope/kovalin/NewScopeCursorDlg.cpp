/*
 * Feeds the shared cursor dialog with readout rows computed from the scope's traces and passes the
 * user's choices on to the trace control. The dialog hands itself to its base as the ICursorScope:
 * the setters write to m_pScope, and the two row methods read from it through free functions that
 * need only the model.
 */
#include "scope/kovalin/NewScopeCursorDlg.h"

#include "platform/kovalin/LangText.h"
#include "scope/kovalin/VScope.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

namespace kovalin {

QList<QStringList> TimeReadoutRows(const CScopeModel& scope)
{
    int a = -1, b = -1;
    scope.GetCursorSamples(a, b);
    std::vector<scope::CursorTrace> traces;
    if (a >= 0 && b >= 0) {
        // Cursor B may stand left of A. The two readings stay in A, B order, while RMS, minimum
        // and maximum get an ascending range: a = 300 and b = 120 give lo = 120 and hi = 300.
        const int lo = std::min(a, b), hi = std::max(a, b);
        for (const CChannel& trace : scope.m_Channels) {
            if (trace.m_nCount < 1)
                continue;
            traces.push_back({trace.GetName(), trace.m_arrSamples[a], trace.m_arrSamples[b],
                              trace.GetRms(lo, hi), trace.GetMin(lo, hi), trace.GetMax(lo, hi)});
        }
    }
    return scope::CursorTimeRows(LoadResString(37138), a, b, scope.m_dSamplePeriod, traces);
}

QList<QStringList> ValueReadoutRows(const CScopeModel& scope)
{
    std::vector<scope::CursorTrace> traces;
    for (int ch = 0; ch < 4; ++ch) {
        const CChannel& trace = scope.m_Channels[ch];
        if (trace.m_nCount < 1)
            continue;
        scope::CursorTrace t;
        t.name = trace.GetName();
        scope.GetCursorValues(ch, t.a, t.b);
        traces.push_back(t);
    }
    return scope::CursorLevelRows(traces);
}

CNewScopeCursorDlg::CNewScopeCursorDlg(CVScope* scope, QWidget* view)
    : scope::CScopeCursorDlg(this, view), m_pScope(scope)
{
    setWindowTitle(Tr("游标", "Cursor Setting"));
    m_grpType->setTitle(Tr("游标方向", "CursorType"));
    m_rdoVertical->setText(Tr("垂直", "Vertical"));
    m_rdoHorizontal->setText(Tr("水平", "Horizontal"));
    m_btnFixDistance->setText(Tr("固定A到B", "Fix the distance between A to B"));
}

void CNewScopeCursorDlg::SetCursorKind(int kind)
{
    // Set first, so that ResetCursors already runs with the new kind.
    m_pScope->m_nCursorMode = kind;
    m_pScope->ResetCursors();
}

void CNewScopeCursorDlg::SetCursorsLocked(bool locked)
{
    m_pScope->m_bCursorsLocked = locked ? TRUE : FALSE;
}

void CNewScopeCursorDlg::RepaintScope()
{
    m_pScope->InvalidatePlot();
}

QList<QStringList> CNewScopeCursorDlg::TimeRows() const
{
    return TimeReadoutRows(*m_pScope);
}

QList<QStringList> CNewScopeCursorDlg::LevelRows() const
{
    return ValueReadoutRows(*m_pScope);
}

} // namespace kovalin
