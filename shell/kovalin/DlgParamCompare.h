#pragma once
// Two recipe files side by side: every parameter whose shown value differs between them. Nothing
// goes to the drive; the loaded model gives names, units and the display form of the values.
#include "params/kovalin/Recipe.h"

#include <QDialog>

class QLineEdit;
class QTreeWidget;

namespace kovalin {

class CSysParam;

class CDlgParamCompare : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 140;
    explicit CDlgParamCompare(CSysParam& settings, QWidget* parent = nullptr);

    void OnBrowse(QLineEdit* edit);
    void OnCompare();

    QTreeWidget* m_list = nullptr;    // 6070
    QLineEdit* m_editFile1 = nullptr; // 6075
    QLineEdit* m_editFile2 = nullptr; // 6078
    QList<RecipeDifference> m_rows;

private:
    bool CheckPath(const QString& path);
    bool ReadSide(const QString& path, QList<RecipePair>* pairs);
    CSysParam& m_settings;
};

} // namespace kovalin
