#pragma once
// The status bar's panes as both editions' frames lay them out: one label per pane, named by its
// id, of its width, on its own background; a double click on a pane reports the pane's id.
#include "shell/StatusPanes.h"

#include <QLabel>

#include <array>
#include <functional>

class QStatusBar;

namespace shell {

class CStatusPaneBar
{
public:
    // Adds the panes to `bar`; the fault pane takes what room is left.
    CStatusPaneBar(QStatusBar* bar, const std::array<int, PaneCount>& widths,
                   std::function<void(int paneId)> doubleClicked);

    void Apply(const std::array<PaneLook, PaneCount>& panes);
    QLabel* Pane(int index) const { return m_panes[static_cast<size_t>(index)]; }

private:
    std::array<QLabel*, PaneCount> m_panes{};
};

} // namespace shell
