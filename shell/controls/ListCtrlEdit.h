#pragma once
// A table whose cells of column 2 are edited in place; the owner page checks and stores the text
// and the cell shows it only when the owner took it.
#include "platform/WinTypes.h"

#include <QTableWidget>

class QLineEdit;

// The owner side of the curve-point table (the motor overload page).
class ICurvePointOwner
{
public:
    virtual ~ICurvePointOwner() = default;
    // Non-zero when the text was stored for that point.
    virtual BOOL SetCurvePointValue(int row, int column, const QString& text) = 0;
};

class CListCtrlEdit : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int kEditId = 10000;
    static constexpr int kEditColumn = 2;

    explicit CListCtrlEdit(QWidget* parent = nullptr);

    QLineEdit* m_edit = nullptr; // made on first use
    int m_nItem = -1;
    int m_nSubItem = -1;
    ICurvePointOwner* m_pOwner = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnClick(int row, int column);
    void OnEditKillFocus();
};
