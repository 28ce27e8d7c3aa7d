#pragma once
// Two recipe files side by side: every parameter whose shown value differs between them. Nothing
// goes to the drive; the loaded model gives names, units and the display form of the values.
#include "params/kovalin/Recipe.h"
#include "shell/ParamFileCompareDlg.h"

namespace kovalin {

class CSysParam;

class CDlgParamCompare : public shell::CParamFileCompareDlg
{
    Q_OBJECT
public:
    explicit CDlgParamCompare(CSysParam& settings, QWidget* parent = nullptr);

    void OnBrowse(QLineEdit* edit) override;
    void OnCompare() override;

    QList<RecipeDifference> m_rows;

private:
    bool CheckPath(const QString& path);
    bool ReadSide(const QString& path, QList<RecipePair>* pairs);
    CSysParam& m_settings;
};

} // namespace kovalin
