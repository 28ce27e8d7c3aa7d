/*
 * Turns a drive's servo state and fault code into the text and colours of their status panes. Both
 * functions only build a PaneLook; FaultPane also hands back the code text through `currentFault`.
 */
#include "shell/StatusPanes.h"

#include "params/DeviceErrorTable.h"
#include "platform/Colorref.h"

namespace shell {

PaneLook ServoStatePane(bool online, int state)
{
    if (!online)
        return {QStringLiteral("--")};
    switch (state) {
    case 1:
        return {QStringLiteral("RDY"), ColorFromColorref(RGB(193, 245, 247))};
    case 2:
        return {QStringLiteral("RUN"), ColorFromColorref(RGB(0, 255, 64))};
    case 3:
        return {QStringLiteral("ERR"), ColorFromColorref(RGB(255, 0, 0))};
    case 4:
        return {QStringLiteral("NRDY"), ColorFromColorref(RGB(255, 255, 128))};
    default:
        return {};
    }
}

PaneLook FaultPane(bool online, DWORD fault, const params::CDeviceErrorTable& faults, const FaultTexts& texts,
                   QString& currentFault)
{
    // Cleared first so that the early return below cannot leave the text of an earlier fault.
    currentFault.clear();
    if (!online || fault == 0)
        return {texts.none};
    PaneLook look;
    QString key;
    params::CErrorItem item;
    // `key` is used after a failed lookup too: it is then the whole banner text.
    if (faults.LookupFault32(fault, key, item)) {
        const QString reset = item.m_bResettable ? texts.resettable : texts.notResettable;
        const QString letter = item.m_nGrade == 3 ? QStringLiteral("A") : QStringLiteral("E");
        // Grade 3 with key K and resettable gives "[resettable text] AK name" on grades[2]. A
        // grade outside 1 to 3 keeps the default empty text and white background, while
        // `currentFault` still receives the key.
        if (item.m_nGrade >= 1 && item.m_nGrade <= 3)
            look.text = QStringLiteral("[%1] %2%3 %4").arg(reset, letter, key, item.m_strText1);
        static const COLORREF grades[] = {RGB(233, 73, 27), RGB(238, 116, 81), RGB(255, 255, 128)};
        if (item.m_nGrade >= 1 && item.m_nGrade <= 3)
            look.background = ColorFromColorref(grades[item.m_nGrade - 1]);
    } else {
        look.text = key;
        look.background = ColorFromColorref(RGB(238, 116, 81));
    }
    currentFault = key;
    return look;
}

} // namespace shell
