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

    // By meaning of the drive-state read: 1 ready, 2 running, 3 fault, 4 not ready.
    PaneLook& state = panes[PaneState];
    if (!connected) {
        state.text = QStringLiteral("--");
    } else {
        switch (values.state) {
        case 1:
            state = {QStringLiteral("RDY"), ColorFromRef(0xF7F5C1)};
            break;
        case 2:
            state = {QStringLiteral("RUN"), ColorFromRef(0x40FF00)};
            break;
        case 3:
            state = {QStringLiteral("ERR"), ColorFromRef(0x0000FF)};
            break;
        case 4:
            state = {QStringLiteral("NRDY"), ColorFromRef(0x80FFFF)};
            break;
        default:
            break;
        }
    }

    PaneLook& estop = panes[PaneEStop];
    estop.text = LoadResString(35307);
    blink = !blink;
    if (connected && values.estop && blink)
        estop.background = ColorFromRef(0x1B49E9);

    QString faultText = LoadResString(35306);
    QColor faultColor = Qt::white;
    currentFault.clear();
    if (connected && values.fault != 0) {
        QString key;
        CErrorItem item;
        if (faults.LookupFault32(values.fault, key, item)) {
            const QString reset = LoadResString(item.m_bResettable ? 35303 : 35304);
            switch (item.m_nGrade) {
            case 1:
                faultText = FormatText(QStringLiteral("[%s] E%s %s"), {reset, key, item.m_strText1});
                faultColor = ColorFromRef(0x1B49E9);
                break;
            case 2:
                faultText = FormatText(QStringLiteral("[%s] E%s %s"), {reset, key, item.m_strText1});
                faultColor = ColorFromRef(0x5174EE);
                break;
            case 3:
                faultText = FormatText(QStringLiteral("[%s] A%s %s"), {reset, key, item.m_strText1});
                faultColor = ColorFromRef(0x80FFFF);
                break;
            default:
                faultText.clear();
                break;
            }
        } else {
            faultText = key;
            faultColor = ColorFromRef(0x5174EE);
        }
        currentFault = key;
    }
    panes[PaneFault].text = FormatText(LoadResString(35305), {faultText});
    panes[PaneFault].background = faultColor;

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
