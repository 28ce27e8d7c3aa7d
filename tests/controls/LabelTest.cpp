/*
 * Grabs labels into images and checks the pixels: where the text ink falls for each alignment
 * style, and whether the background colour is painted. Each test calls App() first, because
 * widgets need a running QApplication. The colours are pure red and blue, so that text and
 * background can be told apart by exact comparison.
 */
#include "shell/controls/Label.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// QApplication keeps a reference to argc and uses argv for its whole life, so both are static. The
// application is built on the first call and shared afterwards.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "label_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The columns that hold a pixel of the given colour.
std::pair<int, int> InkColumns(const QImage& img, QColor ink)
{
    // With no matching pixel the result stays at {width, -1}, so a negative right edge means that
    // no ink was found.
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == ink) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

} // namespace

TEST(CLabel, PaintsItsColoursAndAlignment)
{
    App();
    struct Case
    {
        UINT style;
        int mode;
    };
    for (Case c : {Case{CLabel::SS_LEFT, CLabel::kOpaque}, Case{CLabel::SS_CENTER, CLabel::kOpaque},
                   Case{CLabel::SS_RIGHT | CLabel::SS_CENTERIMAGE, CLabel::kOpaque}}) {
        SCOPED_TRACE(c.style);
        CLabel label;
        label.resize(300, 30);
        label.setText(QStringLiteral("下载成功"));
        label.m_crText = QColor(255, 0, 0);
        label.m_crBack = QColor(0, 0, 255);
        label.m_nBkMode = c.mode;
        label.m_nStyle = c.style;
        QFont font = label.m_font;
        // Antialiasing would blend edge pixels with the background, and the exact colour match
        // would miss them.
        font.setStyleStrategy(QFont::NoAntialias);
        label.m_font = font;
        const QImage img = label.grab().toImage();
        EXPECT_EQ(img.pixelColor(0, 0), QColor(0, 0, 255));
        auto [left, right] = InkColumns(img, QColor(255, 0, 0));
        // Stops before the position checks, since without ink left would be 300 and the
        // right-aligned case would pass.
        ASSERT_GE(right, 0);
        if (c.style & CLabel::SS_RIGHT)
            EXPECT_GT(left, 150);
        else if (c.style & CLabel::SS_CENTER)
            EXPECT_NEAR((left + right) / 2, 150, 10);
        else
            EXPECT_LT(left, 10);
    }
}

TEST(CLabel, TransparentModeLeavesTheBackgroundAlone)
{
    App();
    CLabel label;
    label.resize(100, 20);
    label.m_crBack = QColor(0, 0, 255);
    label.m_nBkMode = CLabel::kTransparent;
    const QImage img = label.grab().toImage();
    // The label has no text, so the centre pixel could turn blue only through the background fill.
    EXPECT_NE(img.pixelColor(50, 10), QColor(0, 0, 255));
}
