#pragma once
// The scrolling page host the function view embeds: a white child dialog with both scroll bars,
// ten steps of 10 pixels across and of 3 pixels down.
#include "shell/controls/TStackedDialog.h"

class QScrollBar;

class CCardContainerDlg : public TStackedDialog
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6822;
    // Scroll requests (the Win32 SB_ codes; left/up and right/down share theirs).
    enum : UINT
    {
        SB_LINEUP = 0,
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8
    };
    static constexpr int kMin = 0;
    static constexpr int kMax = 100;
    static constexpr int kPage = 10;
    static constexpr int kHStep = 10;
    static constexpr int kVStep = 3;

    explicit CCardContainerDlg(QWidget* parent = nullptr);
    ~CCardContainerDlg() override;

    void OnHScroll(UINT request, int thumb = 0);
    void OnVScroll(UINT request, int thumb = 0);
    int GetHPos() const { return m_nHPos; }
    int GetVPos() const { return m_nVPos; }
    // How far the pages are moved from their place (negative: scrolled left or up).
    QPoint ContentOffset() const { return m_offset; }
    virtual void OnSize(UINT type, int cx, int cy);
    QScrollBar* HorizontalBar() const { return m_hBar; }
    QScrollBar* VerticalBar() const { return m_vBar; }

protected:
    QWidget* PageParent() override { return m_client; }
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ScrollContent(int dx, int dy);
    void SyncBars();
    QWidget* m_client = nullptr;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    int m_nHPos = 0;
    int m_nVPos = 0;
    QPoint m_offset;
};
