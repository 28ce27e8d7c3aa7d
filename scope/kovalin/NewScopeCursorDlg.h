#pragma once
// The cursor dialog of the scope: switches the control's time or value cursors on and lists what
// they measure (values at A and B, their difference, and over a time span RMS, minimum, maximum).
#include "platform/WindowMessage.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QRadioButton;
class QTableWidget;

namespace kovalin {

class CScopeModel;
class CVScope;

constexpr int IDD_SCOPE_CURSOR = 185;
constexpr int IDC_CURSOR_VERTICAL = 1053;
constexpr int IDC_CURSOR_HORIZONTAL = 1054;
constexpr int IDC_CURSOR_LIST = 1055;
constexpr int IDC_CURSOR_FIX = 1056;
constexpr int IDC_CURSOR_GROUP = 1507;

// The readout rows without widgets: the time row and one row per analog trace with samples
// ("%.5f"; "--" for the time row's statistics); empty when a cursor is off the samples.
QList<QStringList> TimeReadoutRows(const CScopeModel& scope);
QList<QStringList> ValueReadoutRows(const CScopeModel& scope);

class CNewScopeCursorDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    CNewScopeCursorDlg(CVScope* scope, QWidget* view);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Makes the window (again after a close): the time readout with the cursors reset.
    void Create();
    bool HasWindow() const { return m_bHasWindow; }
    // The view is going: nothing is reported to it any more.
    void DetachView() { m_hWndView = 0; }

    void OnInitDialog();
    void OnVerticalCursors();
    void OnHorizontalCursors();
    void OnFixDistance();
    void OnCursorRefresh();
    void SetupTimeReadout();
    void SetupValueReadout();
    void FillTimeReadout();
    void FillValueReadout();

    QTableWidget* m_List = nullptr;
    QCheckBox* m_btnFixDistance = nullptr;
    QRadioButton* m_rdoVertical = nullptr;
    QRadioButton* m_rdoHorizontal = nullptr;
    CVScope* m_pScope;
    platform::HWND m_hWndView = 0;

public slots:
    void accept() override {} // OK leaves the dialog open
    void reject() override;   // Cancel, Esc, the close box

private:
    void SetColumns(const QStringList& headers, int firstWidth);
    void FillRows(const QList<QStringList>& rows);
    void OnDestroy();
    bool m_bHasWindow = false;
};

} // namespace kovalin
