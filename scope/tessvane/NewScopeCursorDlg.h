#pragma once
// The cursor dialog of Tessvane's scope: the shared dialog over this edition's drawing control,
// its texts from the language file (dialog 185).
#include "scope/ScopeCursorDlg.h"

namespace tessvane {

class CVScope;

class CNewScopeCursorDlg : public scope::CScopeCursorDlg, private scope::ICursorScope
{
    Q_OBJECT
public:
    CNewScopeCursorDlg(QWidget* view, CVScope* scope);
    void OnInitDialog() override;

    CVScope* m_pScope;

private:
    void SetCursorKind(int kind) override;
    void SetCursorsLocked(bool locked) override;
    void RepaintScope() override;
    QList<QStringList> TimeRows() const override;
    QList<QStringList> LevelRows() const override;
};

} // namespace tessvane
