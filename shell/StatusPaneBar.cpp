/*
 * Lays out the status panes as labels in a QStatusBar and repaints them from PaneLook values. The
 * constructor makes one label per entry of kStatusPaneIds, and Apply later rewrites text and
 * colours by the same index, so both arrays must follow the StatusPane order. The bar owns the
 * labels; CStatusPaneBar keeps bare pointers and must not be used after the bar is gone.
 */
#include "shell/StatusPaneBar.h"

#include <QStatusBar>

namespace shell {

namespace {
class PaneLabel : public QLabel
{
public:
    PaneLabel(QWidget* parent, int id, int width, std::function<void(int)> doubleClicked)
        : QLabel(parent), m_id(id), m_width(width), m_doubleClicked(std::move(doubleClicked))
    {
        setObjectName(QString::number(id));
        // Without this the label would not paint its palette's Window colour, which carries the
        // pane's background.
        setAutoFillBackground(true);
    }
    // A pane keeps its width, but a narrow frame clips the panes rather than growing for them.
    QSize sizeHint() const override { return QSize(m_width, QLabel::sizeHint().height()); }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        // An empty callback is allowed; double clicks then do nothing.
        if (m_doubleClicked)
            m_doubleClicked(m_id);
    }

private:
    int m_id;
    int m_width;
    std::function<void(int)> m_doubleClicked;
};
} // namespace

CStatusPaneBar::CStatusPaneBar(QStatusBar* bar, const std::array<int, PaneCount>& widths,
                               std::function<void(int paneId)> doubleClicked)
{
    for (size_t i = 0; i < m_panes.size(); ++i) {
        auto* pane = new PaneLabel(bar, kStatusPaneIds[i], widths[i], doubleClicked);
        QPalette palette = pane->palette();
        palette.setColor(QPalette::Window, Qt::white);
        pane->setPalette(palette);
        // Stretch 1 goes to the fault pane alone, so spare width lands there while the others stay
        // at their size hint.
        bar->addWidget(pane, int(i) == PaneFault ? 1 : 0);
        m_panes[i] = pane;
    }
}

void CStatusPaneBar::Apply(const std::array<PaneLook, PaneCount>& panes)
{
    for (size_t i = 0; i < panes.size(); ++i) {
        QLabel* pane = m_panes[i];
        pane->setText(panes[i].text);
        // Starts from the label's own palette so that roles other than the two set here are kept.
        QPalette palette = pane->palette();
        palette.setColor(QPalette::Window, panes[i].background);
        palette.setColor(QPalette::WindowText, panes[i].foreground);
        pane->setPalette(palette);
    }
}

} // namespace shell
