/*
 * Puts the shared cursor dialog on top of a CVScope: the dialog calls the ICursorScope methods,
 * and each one passes straight to m_pScope. The scope pointer is borrowed and must stay valid
 * while the dialog can still call them.
 */
#include "scope/tessvane/NewScopeCursorDlg.h"

#include "scope/tessvane/VScope.h"
#include "shell/tessvane/DialogLangText.h"

namespace tessvane {

CNewScopeCursorDlg::CNewScopeCursorDlg(QWidget* view, CVScope* scope)
    : scope::CScopeCursorDlg(this, view), m_pScope(scope)
{
}

void CNewScopeCursorDlg::OnInitDialog()
{
    ApplyDialogLangText(this, scope::IDD_SCOPE_CURSOR);
    scope::CScopeCursorDlg::OnInitDialog();
}

void CNewScopeCursorDlg::SetCursorKind(int kind)
{
    // The kind is stored before ResetCursors runs, so the reset already sees the new kind.
    m_pScope->m_nCursorKind = kind;
    m_pScope->ResetCursors();
}

void CNewScopeCursorDlg::SetCursorsLocked(bool locked)
{
    m_pScope->m_bCursorsLocked = locked ? TRUE : FALSE;
}

void CNewScopeCursorDlg::RepaintScope()
{
    m_pScope->update();
}

QList<QStringList> CNewScopeCursorDlg::TimeRows() const
{
    return m_pScope->CursorTimeRows();
}

QList<QStringList> CNewScopeCursorDlg::LevelRows() const
{
    return m_pScope->CursorLevelRows();
}

} // namespace tessvane
