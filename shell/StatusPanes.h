#pragma once
// The status-bar panes both editions' main frames show for the current drive: their ids, the
// servo-state pane, the emergency-stop colour and the fault banner looked up in the fault
// dictionary. Each edition adds its texts and the panes that differ.
#include "platform/WinTypes.h"

#include <QColor>
#include <QString>

#include <array>

namespace params {
class CDeviceErrorTable;
}

namespace shell {

enum StatusPane
{
    PaneDevice, // Kovalin: the firmware; Tessvane: the link state
    PaneState,
    PaneEStop,
    PaneFault,
    PaneTorque,
    PaneSpeed,
    PanePosition,
    PaneCount
};
constexpr std::array<int, PaneCount> kStatusPaneIds{2500, 2506, 2563, 2501, 13107, 13108, 13109};

struct PaneLook
{
    QString text;
    QColor background = Qt::white;
    QColor foreground = Qt::black;
};

// By the state's meaning: 1 ready, 2 running, 3 fault, 4 not ready ("--" offline; any other
// state an empty text on white).
PaneLook ServoStatePane(bool online, int state);

// The emergency-stop pane's colour in the phases a drive's active stop shows it.
constexpr COLORREF kEStopActiveColour = RGB(233, 73, 27);

// What the fault banner says around the dictionary's entry.
struct FaultTexts
{
    QString resettable;    // "可复位"
    QString notResettable; // "不可复位"
    QString none;          // no fault, or offline: "故障信息"
};
// The banner's inner text and colour: "[%s] E%s %s" by grade 1 and 2, "[%s] A%s %s" by grade 3
// (resettable text, code, name), the built key of a code the dictionary lacks; `currentFault`
// receives the code text (empty without a fault).
PaneLook FaultPane(bool online, DWORD fault, const params::CDeviceErrorTable& faults, const FaultTexts& texts,
                   QString& currentFault);

} // namespace shell
