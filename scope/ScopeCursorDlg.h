#pragma once
// The cursor dialog both editions' scopes show: it switches the trace control's time or level
// cursors on and lists what they measure (the values at A and B and their difference, over a time
// span also RMS, minimum and maximum), refreshed when the view says a cursor moved. Each edition
// gives the control behind ICursorScope and its own texts.
#include "platform/WindowMessage.h"
#include "scope/CursorReadout.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <vector>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QTableWidget;

namespace scope {

constexpr int IDD_SCOPE_CURSOR = 185;
constexpr int IDC_CURSOR_VERTICAL = 1053;
constexpr int IDC_CURSOR_HORIZONTAL = 1054;
constexpr int IDC_CURSOR_LIST = 1055;
constexpr int IDC_CURSOR_FIX = 1056;
constexpr int IDC_CURSOR_GROUP = 1507;
// The view to the dialog: a cursor moved; the dialog to the view: it went.
constexpr UINT WM_SCOPE_CURSOR_REFRESH = 6144;
constexpr UINT WM_SCOPE_CURSOR_CLOSED = 6145;

// What the dialog asks of the trace control.
class ICursorScope
{
public:
    virtual ~ICursorScope() = default;
    // 0 no cursors, 1 time cursors, 2 level cursors; the cursors are placed anew.
    virtual void SetCursorKind(int kind) = 0;
    virtual void SetCursorsLocked(bool locked) = 0;
    virtual void RepaintScope() = 0;
    virtual QList<QStringList> TimeRows() const = 0;
    virtual QList<QStringList> LevelRows() const = 0;
};

class CScopeCursorDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    CScopeCursorDlg(ICursorScope* scope, QWidget* view);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Makes the window (again after a close): the time read-out with the cursors reset.
    void Create();
    bool HasWindow() const { return m_bHasWindow; }
    // The view is going: nothing is reported to it any more.
    void DetachView() { m_hWndView = 0; }

    virtual void OnInitDialog();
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
    QGroupBox* m_grpType = nullptr;
    platform::HWND m_hWndView = 0;

public slots:
    void accept() override {} // OK leaves the dialog open
    void reject() override;   // Cancel, Esc, the close box

private:
    void SetColumns(const QStringList& headers, int firstWidth);
    void FillRows(const QList<QStringList>& rows);
    void OnDestroy();
    ICursorScope* m_pCursorScope;
    bool m_bHasWindow = false;
};

} // namespace scope
