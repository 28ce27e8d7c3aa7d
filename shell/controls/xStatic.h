#pragma once
// A static text over a plain, gradient or bitmap background, with wrapped, shrinking or 3D text.
// Owners set the fields directly (or through the setters) and the control repaints.
#include "platform/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

class CxStatic : public QWidget
{
    Q_OBJECT
public:
    // Static-control styles that change the text layout.
    static constexpr DWORD SS_CENTER = 0x0001;
    static constexpr DWORD SS_RIGHT = 0x0002;
    static constexpr DWORD SS_NOPREFIX = 0x0080;
    static constexpr DWORD SS_CENTERIMAGE = 0x0200;
    static constexpr DWORD SS_ENDELLIPSIS = 0x4000;
    static constexpr DWORD SS_PATHELLIPSIS = 0x8000;
    static constexpr DWORD SS_WORDELLIPSIS = 0xC000;
    static constexpr DWORD SS_ELLIPSISMASK = 0xC000;
    // Fill modes.
    static constexpr int kFillPlain = 0;
    static constexpr int kFillHorizontal = 1;
    static constexpr int kFillVertical = 2;

    explicit CxStatic(QWidget* parent = nullptr, DWORD style = 0);

    void SetBkColor(const QColor& cr, const QColor& crGradient);
    void SetText(const QString& text);
    QString GetText() const { return m_strText; }
    void SetFont(const QFont& font);
    void SetFont(const QString& face, int height, int weight);
    // False (nothing changes) when the file holds no image.
    bool SetBitmap(const QString& path);
    // Dropped files: exactly one ".bmp" file (any case) is shown; anything else is ignored.
    void OnDropFiles(const QStringList& files);
    // The lines the text is drawn in for a given width (after cutting at line ends and wrapping).
    QStringList LayoutLines(int width) const;

    QString m_strText;
    BOOL m_bTransparent = FALSE;
    BOOL m_bShrinkToFit = FALSE;
    BOOL m_bMultiLine = TRUE;
    QColor m_crText;
    int m_nFillMode = kFillPlain;
    QColor m_crBack;
    QColor m_crGradientEnd;
    QColor m_crGradientStart;
    DWORD m_dwOrigStyle = 0;
    QPixmap m_hBitmap;
    QString m_strBitmapPath;
    QFont m_font;
    BOOL m_bRaised3D = FALSE;
    BOOL m_b3DText = FALSE;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static QStringList DroppedFiles(const class QMimeData* mime);
};
