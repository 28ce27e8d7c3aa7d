#include "platform/kovalin/LangText.h"
#include "shell/kovalin/StatusPoll.h"

#include "params/kovalin/DeviceErrorTable.h"

namespace kovalin {

std::array<PaneLook, PaneCount> MakeStatusPanes(bool connected, const StatusValues& values,
                                                const CDeviceErrorTable& faults, bool linearMotor,
                                                bool& blink, QString& currentFault)
{
    std::array<PaneLook, PaneCount> panes;

    panes[PaneFirmware].text =
        connected ? FormatText(QStringLiteral("MCU: %s"), {values.firmware}) : QStringLiteral("MCU: --");

    panes[PaneState] = shell::ServoStatePane(connected, values.state);

    PaneLook& estop = panes[PaneEStop];
    estop.text = LoadResString(35307);
    blink = !blink;
    if (connected && values.estop && blink)
        estop.background = ColorFromRef(shell::kEStopActiveColour);

    const shell::FaultTexts texts{LoadResString(35303), LoadResString(35304), LoadResString(35306)};
    PaneLook fault = shell::FaultPane(connected, values.fault, faults, texts, currentFault);
    panes[PaneFault].text = FormatText(LoadResString(35305), {fault.text});
    panes[PaneFault].background = fault.background;

    if (connected) {
        panes[PaneTorque].text = FormatText(LoadResString(35309), {QString::number(values.torque)});
        panes[PaneSpeed].text =
            FormatText(LoadResString(35308), {QString::number(values.speed),
                                              linearMotor ? QStringLiteral("mm/s") : QStringLiteral("rpm")});
        panes[PanePosition].text = FormatText(LoadResString(35310), {QString::number(values.position)});
    } else {
        for (int pane : {PaneTorque, PaneSpeed, PanePosition})
            panes[pane].text = QStringLiteral("--");
    }
    return panes;
}

} // namespace kovalin
