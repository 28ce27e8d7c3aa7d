/*
 * Keeps four wizard descriptions as constant tables and turns one of them into a FlowDiagram. Each
 * table is built on the first call of its function and handed out by reference after that.
 * Connectors and testOrder name boxes by position, and Tab actions name tabs by position, so the
 * order of entries is part of the data. BuildWizardDiagram adds the boxes in table order, which
 * lets WizardHit pass testOrder straight to the diagram and return an index that is valid in the
 * table too.
 */
#include "setup/kovalin/WizardPictures.h"

#include "platform/kovalin/LangText.h"
#include "shell/kovalin/CommandIds.h"

#include <cstring>

namespace kovalin {

namespace {

using S = WizardBoxStyle;
using A = WizardAction;

// What arg means depends on the action: a tab position, a command id or a tuning page. Boxes
// without an action leave both at their defaults.
WizardBoxDesc Box(const char* name, int x, int y, int w, int h, UINT text, S style, A action = A::None,
                  int arg = 0)
{
    return {name, x, y, w, h, text, style, action, arg};
}

// The bend points come before the arrow flag here, the reverse of WizardConnectorDesc. A straight
// line without an arrow therefore has to spell out the empty list, as in Line(8, L, 9, R, {},
// false). A label can't be given here and has to be set on the finished entry.
WizardConnectorDesc Line(int from, int fromPort, int to, int toPort, std::vector<QPoint> points = {},
                         bool arrow = true)
{
    return {from, fromPort, to, toPort, arrow, std::move(points)};
}

constexpr int C = FlowPortCenter, L = FlowPortLeft, R = FlowPortRight, T = FlowPortTop, B = FlowPortBottom;

} // namespace

// Tab arguments count positions in the tab list, not template ids: Brake (0) opens 6873, Direction
// (1) opens 6875 and Stop (2) opens 6874. Reordering the tabs means changing these arguments as
// well.
const WizardDesc& CommonWizard()
{
    static const WizardDesc desc{
        6872,
        "CCommonSettingWizardChildDlg",
        {{6873, 40006}, {6875, 40007}, {6874, 40008}},
        {Box("Motor", 20, 20, 120, 40, 40000, S::Block, A::MotorParameters),
         Box("Identify", 180, 20, 120, 40, 40001, S::Block, A::Command, ID_IDENTIFY),
         Box("Brake", 340, 20, 120, 40, 40002, S::Block, A::Tab, 0),
         Box("Direction", 500, 20, 120, 40, 40003, S::Block, A::Tab, 1),
         Box("Stop", 660, 20, 120, 40, 40004, S::Block, A::Tab, 2),
         Box("Test", 820, 20, 120, 40, 40005, S::Block, A::Command, ID_JOG)},
        {Line(0, C, 1, L), Line(1, R, 2, L), Line(2, R, 3, L), Line(3, R, 4, L), Line(4, R, 5, L)},
        {0, 1, 5, 2, 3, 4},
        true};
    return desc;
}

const WizardDesc& PulseWizard()
{
    // The table is built in a lambda because one connector gets a label after the list exists, and
    // the static is const once it is initialised.
    static const WizardDesc desc = [] {
        // The numbers beside the boxes are the indexes that connectors and testOrder use, so a new
        // box belongs at the end unless all of them are renumbered. Bend points are worked out
        // from box positions: CN4 is at x 1200 and 40 wide, so its centre is 1220; d/dt is at y
        // 180 and 40 high, so its middle is 200; the line between them bends at (1220, 200).
        // Moving a box means moving the bends of its lines. testOrder holds just the boxes that
        // have an action.
        WizardDesc d{6863,
                     "CPulseSettingWizardChildDlg",
                     {{6823, 42012}, {6197, 42013}, {6865, 42014}, {6866, 42015}},
                     {Box("Input", 20, 40, 120, 40, 42000, S::End),                              // 0
                      Box("PAO/PBO/PZO", 20, 230, 120, 40, 0, S::End),                           // 1
                      Box("Divider", 320, 230, 120, 40, 42001, S::Block, A::Tab, 3),             // 2
                      Box("Encoder Output", 500, 230, 100, 40, 42002, S::Label),                 // 3
                      Box("CN3", 180, 45, 40, 30, 0, S::Pin),                                    // 4
                      Box("IO", 140, 120, 120, 40, 42003, S::Block, A::IOConfig),                // 5
                      Box("Source", 250, 40, 120, 40, 42004, S::Block, A::Tab, 0),               // 6
                      Box("Gear", 400, 40, 120, 40, 42005, S::Block, A::Tab, 1),                 // 7
                      Box("Filter", 560, 40, 120, 40, 42006, S::Block, A::Tab, 2),               // 8
                      Box("Position loop", 720, 40, 120, 40, 42007, S::Block, A::Tune, 2),       // 9
                      Box("Speed loop", 880, 40, 120, 40, 42009, S::Block, A::Tune, 3),          // 10
                      Box("Current loop", 1040, 40, 120, 40, 42008, S::Block, A::Tune, 4),       // 11
                      Box("Homing", 1040, 120, 120, 40, 42010, S::Block, A::Command, ID_HOMING), // 12
                      Box("CN4", 1200, 125, 40, 30, 0, S::Pin),                                  // 13
                      Box("d/dt", 1080, 180, 40, 40, 0, S::Block),                               // 14
                      Box("M", 1200, 40, 40, 40, 0, S::Ellipse),                                 // 15
                      Box("Pulse Synchronization", 340, 120, 100, 40, 42011, S::Label)},         // 16
                     {Line(0, C, 4, L), Line(5, T, 4, B), Line(2, L, 1, R), Line(4, R, 6, L),
                      Line(6, C, 7, L), Line(6, C, 8, L), Line(8, C, 9, L), Line(9, C, 10, L),
                      Line(10, R, 11, L), Line(11, C, 15, L), Line(15, C, 13, T), Line(12, C, 13, L),
                      Line(13, B, 14, R, {{1220, 200}}), Line(14, L, 10, B, {{940, 200}}),
                      Line(13, B, 2, R, {{1220, 250}}), Line(6, R, 2, T, {{380, 60}}),
                      Line(13, B, 9, B, {{1220, 230}, {780, 230}})},
                     {6, 7, 8, 2, 5, 12, 9, 10, 11},
                     false};
        // Connector 5, counted from 0, is the line from Source (6) to Filter (8). A connector
        // inserted before it would shift the label to another line.
        d.connectors[5].label = "ddd";
        d.connectors[5].labelText = QColor(72, 61, 139);
        return d;
    }();
    return desc;
}

const WizardDesc& SpeedWizard()
{
    // The feedback path is two connectors: CN4 to d/dt without an arrow, then d/dt to the bottom
    // of the speed loop with one. Its bend (780, 145) is the loop's centre, 720 + 60, at the
    // middle height of d/dt, 125 + 20.
    static const WizardDesc desc{6877,
                                 "CSpeedSettingWizardChildDlg",
                                 {{6880, 43002}, {6878, 43003}, {6879, 43004}},
                                 {Box("Input", 20, 40, 120, 40, 42000, S::End),                       // 0
                                  Box("CN3", 180, 45, 40, 30, 0, S::Pin),                             // 1
                                  Box("IO", 140, 120, 120, 40, 42003, S::Block, A::IOConfig),         // 2
                                  Box("Source", 250, 40, 120, 40, 42004, S::Block, A::Tab, 0),        // 3
                                  Box("Slope", 400, 40, 120, 40, 43000, S::Block, A::Tab, 1),         // 4
                                  Box("Limit", 560, 40, 120, 40, 43001, S::Block, A::Tab, 2),         // 5
                                  Box("Speed loop", 720, 40, 120, 40, 42009, S::Block, A::Tune, 3),   // 6
                                  Box("Current loop", 880, 40, 120, 40, 42008, S::Block, A::Tune, 4), // 7
                                  Box("CN4", 1040, 125, 40, 40, 0, S::Pin),                           // 8
                                  Box("d/dt", 920, 125, 40, 40, 0, S::Block),                         // 9
                                  Box("M", 1040, 40, 40, 40, 0, S::Ellipse)},                         // 10
                                 {Line(0, C, 1, L), Line(2, T, 1, B), Line(1, R, 3, L), Line(3, R, 4, L),
                                  Line(4, C, 5, L), Line(5, C, 6, L), Line(6, R, 7, L), Line(7, C, 10, L),
                                  Line(10, C, 8, T), Line(8, L, 9, R, {}, false),
                                  Line(9, L, 6, B, {{780, 145}})},
                                 {3, 4, 5, 2, 6, 7},
                                 true};
    return desc;
}

const WizardDesc& TorqueWizard()
{
    // The line from 1/P up to the current loop needs no bend because both centres are at x 780
    // (760 + 20 and 720 + 60). Shifting just one of the two boxes would slant it.
    static const WizardDesc desc{6886,
                                 "CTorqueSettingWizardChildDlg",
                                 {{6885, 43002}, {6884, 42014}, {6883, 43004}},
                                 {Box("Input", 20, 40, 120, 40, 42000, S::End),                       // 0
                                  Box("CN3", 180, 45, 40, 30, 0, S::Pin),                             // 1
                                  Box("IO", 140, 120, 120, 40, 42003, S::Block, A::IOConfig),         // 2
                                  Box("Source", 250, 40, 120, 40, 42004, S::Block, A::Tab, 0),        // 3
                                  Box("Filter", 400, 40, 120, 40, 42006, S::Block, A::Tab, 1),        // 4
                                  Box("Limit", 560, 40, 120, 40, 43001, S::Block, A::Tab, 2),         // 5
                                  Box("Current loop", 720, 40, 120, 40, 42008, S::Block, A::Tune, 4), // 6
                                  Box("CN4", 880, 125, 40, 40, 0, S::Pin),                            // 7
                                  Box("1/P", 760, 125, 40, 40, 0, S::Block),                          // 8
                                  Box("M", 880, 40, 40, 40, 0, S::Ellipse)},                          // 9
                                 {Line(0, C, 1, L), Line(2, T, 1, B), Line(1, R, 3, L), Line(3, R, 4, L),
                                  Line(4, C, 5, L), Line(5, R, 6, L), Line(6, C, 9, L), Line(9, C, 7, T),
                                  Line(7, L, 8, R, {}, false), Line(8, T, 6, B, {}, false)},
                                 {3, 4, 5, 2, 6},
                                 true};
    return desc;
}

// Connectors refer to boxes by index, so the boxes go in first and none may be skipped. Positions
// are passed on in design units; no scaling is done here, the resolution is just given to the
// diagram.
FlowDiagram BuildWizardDiagram(const WizardDesc& desc, int dpiX, int dpiY)
{
    FlowDiagram d;
    d.SetDpi(dpiX, dpiY);
    for (const WizardBoxDesc& b : desc.boxes) {
        // The text is looked up at build time, as the table holds just the string id. A diagram
        // built earlier keeps the texts it was built with.
        const QString text = b.textId ? LoadResString(b.textId) : QString::fromLatin1(b.name);
        int shape = FlowShapeBox;
        switch (b.style) {
        case S::Block:
            break;
        case S::End:
            shape = FlowShapeRoundedEnds;
            break;
        case S::Ellipse:
            shape = FlowShapeEllipse;
            break;
        case S::Label:
        case S::Pin:
            shape = FlowShapeText;
            break;
        }
        FlowBox box = MakeFlowBox(b.x, b.y, b.w, b.h, text, shape);
        // A pin has the same shape as a label; the white outline is what sets it apart.
        if (b.style == S::Pin)
            box.outline = Qt::white;
        d.AddBox(box);
    }
    for (const WizardConnectorDesc& c : desc.connectors) {
        FlowConnector connector = MakeFlowConnector(c.from, c.fromPort, c.to, c.toPort, c.arrow, c.points);
        // Without a label the connector keeps the label settings that MakeFlowConnector gave it.
        if (c.label) {
            connector.label = QString::fromLatin1(c.label);
            connector.labelText = c.labelText;
        }
        d.AddConnector(connector);
    }
    return d;
}

// The diagram has to be the one built from the same description, or the index names a different
// box. Boxes left out of testOrder, such as pins and labels, are not offered for the test.
int WizardHit(const WizardDesc& desc, const FlowDiagram& diagram, QPoint p)
{
    return diagram.HitTest(p, desc.testOrder);
}

// Compares the internal name, exactly and with case, not the displayed text, so the result doesn't
// depend on the language. "Filter" gives 8 in the pulse wizard and -1 in the speed wizard, which
// has no such box. The first match wins.
int WizardBoxIndex(const WizardDesc& desc, const char* name)
{
    for (size_t i = 0; i < desc.boxes.size(); ++i)
        if (std::strcmp(desc.boxes[i].name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace kovalin
