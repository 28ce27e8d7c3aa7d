#pragma once
// A push button that shows a colour and, when clicked, drops down a CColourPopup to choose
// another. It edits its background colour (mode 2) or its text colour (mode 1) and tells its parent
// 3024 once a choice is accepted.
#include "platform/WindowMessage.h"
#include "shell/controls/tessvane/ColourPopup.h"

#include <QPointer>
#include <QPushButton>

namespace tessvane {

class CColourPicker : public QPushButton, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int kSelectText = 1;       // the popup edits the text colour
    static constexpr int kSelectBackground = 2; // the popup edits the background colour

    explicit CColourPicker(QWidget* parent = nullptr);

    void SetBkColour(COLORREF colour);
    COLORREF GetBkColour() const { return m_crColourBk; }
    void SetTextColour(COLORREF colour);
    COLORREF GetTextColour() const { return m_crColourText; }
    void SetSelectionMode(int mode);
    int GetSelectionMode() const { return m_nSelectionMode; }
    // On: the highlighted colour is shown while the popup is open.
    void SetTrackSelection(BOOL track) { m_bTrackSelection = track; }
    BOOL GetTrackSelection() const { return m_bTrackSelection; }

    BOOL IsPopupOpen() const { return m_bActive; }
    CColourPopup* Popup() const { return m_popup; }
    QRect ArrowRect() const { return m_ArrowRect; }
    QSize sizeHint() const override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OpenPopup();
    // The colour the popup edits.
    void SetColour(COLORREF colour);
    COLORREF Colour() const;
    int ArrowSize() const;

    COLORREF m_crColourBk;
    COLORREF m_crColourText;
    int m_nSelectionMode = kSelectBackground;
    BOOL m_bActive = FALSE;
    BOOL m_bTrackSelection = FALSE;
    QRect m_ArrowRect;
    QPointer<CColourPopup> m_popup;
};

} // namespace tessvane
