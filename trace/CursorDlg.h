#pragma once
// The cursor information dialog: a modeless window of the trace window that lists the readings of
// the vertical or the horizontal cursor pair and tells the window what the user chose.
#include "platform/WindowMessage.h"
#include "trace/GraphModel.h"

#include <QDialog>
#include <QFont>

class QCheckBox;
class QRadioButton;
class QTableWidget;

namespace wavrel {

constexpr UINT IDD_CURSOR_DLG = 131;
constexpr int IDC_RADIO_VERTICAL = 1012;
constexpr int IDC_RADIO_HORIZONTAL = 1013;
constexpr int IDC_LIST_HORIZONTAL = 1014;
constexpr int IDC_CHECK_LOCK = 1015;
constexpr int IDC_LIST_VERTICAL = 1016;

// Codes the dialog posts to the window (lParam of WM_CURSOR_DLG_NOTIFY).
enum CursorDlgCode
{
    kCursorDlgClosed = 1,
    kCursorDlgVertical = 2,
    kCursorDlgHorizontal = 3,
    kCursorDlgLockOn = 4,
    kCursorDlgLockOff = 5
};

class CCursorDlg : public QDialog
{
public:
    CCursorDlg();
    // Creates the dialog (hidden) as a window of `parent`.
    BOOL Create(UINT templateId, QWidget* parent);
    void SetNotify(platform::HWND window, UINT msg)
    {
        m_hNotify = window;
        m_nNotifyMsg = msg;
    }

    // Shows the table of the orientation (2 vertical, 3 horizontal) and checks its radio button.
    void ShowPage(int orientation);
    void SetLock(BOOL lock);
    BOOL IsLocked() const { return m_bLock; }
    void FillVertical(const std::vector<X_CURSORINFO>& rows);
    void FillHorizontal(const std::vector<Y_CURSORINFO>& rows);

    QTableWidget* VerticalTable() const { return m_pListV; }
    QTableWidget* HorizontalTable() const { return m_pListH; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Notify(int code);
    void CloseToWindow();

    BOOL m_bLock = 0;
    QTableWidget* m_pListV = nullptr;
    QTableWidget* m_pListH = nullptr;
    QRadioButton* m_pRadioV = nullptr;
    QRadioButton* m_pRadioH = nullptr;
    QCheckBox* m_pCheckLock = nullptr;
    platform::HWND m_hNotify = 0;
    UINT m_nNotifyMsg = 0;
    QFont m_font;
};

} // namespace wavrel
