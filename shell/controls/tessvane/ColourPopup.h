#pragma once
// The palette that drops down from a colour picker: 40 named colours in 8 x 5 cells under one extra
// box that opens the colour dialog. While open it holds the mouse and the keyboard and tells its
// picker what is highlighted (2025), accepted (2028) or cancelled (2029); it deletes itself after.
#include "platform/WindowMessage.h"

#include <QFont>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>

namespace tessvane {

// wParam of each is a colour (COLORREF).
constexpr UINT WM_COLOUR_HIGHLIGHTED =
    2025; // popup -> picker: highlight changed (the extra box: the initial colour)
constexpr UINT WM_COLOUR_ACCEPTED = 2028;  // popup -> picker: the choice
constexpr UINT WM_COLOUR_CANCELLED = 2029; // popup -> picker: the initial colour
constexpr UINT WM_COLOUR_PICKED = 3024;    // picker -> its parent, wParam 0: a choice was accepted

// Width of a raised or sunken 3-D edge as qDrawWinPanel draws it; the picker and the popup size
// themselves from it.
constexpr int kEdgeWidth = 2;

class CColourPopup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColours = 40;
    static constexpr int kColumns = 8;
    static constexpr int kRows = 5;
    static constexpr int kNone = -1;     // nothing highlighted
    static constexpr int kExtraBox = -2; // the extra box highlighted
    // The palette, row-major.
    static const std::array<COLORREF, kColours> kColourTable;
    // The palette index of a colour, -1 when it is not in the table.
    static int TableIndex(COLORREF colour);

    // The popup's top-left corner on screen: below the picker at `anchor` (its lower-left corner),
    // moved left or right to stay inside `screen`, and above the picker (whose top is `pickerTop`)
    // when it would pass the bottom.
    static QPoint PlaceOnScreen(QPoint anchor, QSize size, const QRect& screen, int pickerTop);

    // Shown at once, at `anchor` and kept on the screen; reports to `picker`. An empty
    // `extraText` leaves the extra box out.
    CColourPopup(QWidget* owner, platform::HWND picker, QPoint anchor, int pickerTop, COLORREF initial,
                 const QString& extraText);

    int HighlightedRow() const { return m_nCurrentRow; }
    int HighlightedColumn() const { return m_nCurrentCol; }
    COLORREF InitialColour() const { return m_crInitial; }
    QString ColourName(int index) const { return m_names.value(index); }
    QRect CellRect(int row, int col) const;
    QRect ExtraBoxRect() const { return m_rcExtra; }
    int BoxSize() const { return m_nBoxSize; }
    int Margin() const { return m_nMargin; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Highlight(int row, int col);
    void MoveWithKey(int key);
    // Row and column under a point; false when it is over neither a cell nor the extra box.
    bool HitTest(QPoint pos, int& row, int& col) const;
    void Accept();
    void Cancel();
    void Finish(UINT msg, COLORREF colour);

    platform::HWND m_picker;
    COLORREF m_crInitial;
    int m_nInitialIndex;
    int m_nCurrentRow = kNone;
    int m_nCurrentCol = kNone;
    int m_nBoxSize = 18;
    int m_nMargin = kEdgeWidth;
    int m_nCellsTop = 0;
    bool m_bHasExtra;
    bool m_bDone = false;
    QString m_strExtra;
    QRect m_rcExtra;
    QRect m_rcSeparator;
    QFont m_font;
    QStringList m_names; // "IDS_ColourPopup_1" ... "IDS_ColourPopup_40"
};

} // namespace tessvane
