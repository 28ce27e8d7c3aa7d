#pragma once
// The cursor dialog of Kovalin's scope: the shared dialog over this edition's trace control, with
// its texts.
#include "scope/ScopeCursorDlg.h"

namespace kovalin {

class CScopeModel;
class CVScope;

using scope::IDC_CURSOR_FIX;
using scope::IDC_CURSOR_GROUP;
using scope::IDC_CURSOR_HORIZONTAL;
using scope::IDC_CURSOR_LIST;
using scope::IDC_CURSOR_VERTICAL;
using scope::IDD_SCOPE_CURSOR;

// The readout rows without widgets: the time row and one row per analog trace with samples
// ("%.5f"; "--" for the time row's statistics); empty when a cursor is off the samples.
QList<QStringList> TimeReadoutRows(const CScopeModel& scope);
QList<QStringList> ValueReadoutRows(const CScopeModel& scope);

class CNewScopeCursorDlg : public scope::CScopeCursorDlg, private scope::ICursorScope
{
    Q_OBJECT
public:
    CNewScopeCursorDlg(CVScope* scope, QWidget* view);

    CVScope* m_pScope;

private:
    void SetCursorKind(int kind) override;
    void SetCursorsLocked(bool locked) override;
    void RepaintScope() override;
    QList<QStringList> TimeRows() const override;
    QList<QStringList> LevelRows() const override;
};

} // namespace kovalin
