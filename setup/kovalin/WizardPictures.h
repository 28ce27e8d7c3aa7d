#pragma once
// The setting wizards as data: the tabs each shows, its flow picture (boxes, connectors) and what a
// press on a box does, in the order the boxes are tested. The common wizard and the pulse, speed
// and torque wiring wizards are four of these over one frame.
#include "platform/WinTypes.h"
#include "shell/controls/FlowDiagram.h"

#include <QColor>
#include <QPoint>

#include <vector>

namespace kovalin {

enum class WizardAction
{
    None,
    Tab,             // activates tab `arg`
    MotorParameters, // asks the main frame for the motor parameter dialog (message 1297)
    Command,         // runs main-frame command `arg`
    Tune,            // the loop tuning window at page `arg`
    IOConfig,        // the function view's IO configuration page
};

enum class WizardBoxStyle
{
    Block,   // shape 0, white, green outline
    End,     // shape 3, rounded ends
    Ellipse, // shape 1
    Label,   // shape 9, only the text
    Pin,     // shape 9 with a white outline (the connector names)
};

struct WizardBoxDesc
{
    const char* name; // what the box is (also its text when it has no string id)
    int x, y, w, h;   // design units
    UINT textId;      // string-table text; 0: `name` itself
    WizardBoxStyle style;
    WizardAction action = WizardAction::None;
    int arg = 0;
};

struct WizardConnectorDesc
{
    int from, fromPort, to, toPort;
    bool arrow = true;
    std::vector<QPoint> points = {};
    const char* label = nullptr;
    QColor labelText = Qt::black;
};

struct WizardTabDesc
{
    UINT templateId;
    UINT captionId;
};

struct WizardDesc
{
    UINT templateId;
    const char* className;
    std::vector<WizardTabDesc> tabs;
    std::vector<WizardBoxDesc> boxes;
    std::vector<WizardConnectorDesc> connectors;
    std::vector<int> testOrder; // boxes tested for a press, in this order
    bool readSuccessMessage;    // Read Current Page tells a success
};

const WizardDesc& CommonWizard(); // 6872
const WizardDesc& PulseWizard();  // 6863
const WizardDesc& SpeedWizard();  // 6877
const WizardDesc& TorqueWizard(); // 6886

// The picture at the display's pixels per inch; box i of the diagram is box i of the description.
FlowDiagram BuildWizardDiagram(const WizardDesc& desc, int dpiX, int dpiY);
// The box a press at `p` (page coordinates, the diagram at the origin) hits, tested in the
// description's order; -1 for none.
int WizardHit(const WizardDesc& desc, const FlowDiagram& diagram, QPoint p);
int WizardBoxIndex(const WizardDesc& desc, const char* name);

} // namespace kovalin
