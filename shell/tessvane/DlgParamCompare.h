#pragma once
// Two parameter recipe files side by side (dialog 140 "参数文件比较"), codes and values read with
// the selected slave's database, so 0x1A and 26 are one value. No drive is involved.
#include "params/kovalin/RecipeLines.h"
#include "shell/ParamFileCompareDlg.h"

namespace tessvane {

class CSysParam;

class CDlgParamCompare : public shell::CParamFileCompareDlg
{
    Q_OBJECT
public:
    explicit CDlgParamCompare(CSysParam& settings, QWidget* parent = nullptr);

    void OnBrowse(QLineEdit* edit) override;
    void OnCompare() override;
    // The file's pairs of codes the selected slave defines, values as that slave shows them. False
    // with a message naming the file when it cannot be opened or read, or holds an over-long line.
    bool ParseRecipeFile(const QString& path, QList<kovalin::RecipePair>* out, QString* error) const;

    QList<kovalin::RecipeDifference> m_Results;

private:
    bool CheckPath(const QString& path);
    kovalin::RecipeCodeLookup Codes() const;
    CSysParam& m_settings;
};

} // namespace tessvane
