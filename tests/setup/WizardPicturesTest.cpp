// The wizards' pictures as data: the scaling to the display, the counts, and what a press on each
// box does.
#include "setup/kovalin/WizardPictures.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/CommandIds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace kovalin;

namespace {

// Integer midpoint of a box on the display, the point CheckDispatch presses: {15, 15, 107, 45}
// gives (61, 30).
QPoint Centre(const FlowRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// What a press on a box should give. The meaning of arg depends on the action: a tab index, a
// command id or the number of a control loop; MotorParameters and IOConfig carry 0.
struct Expected
{
    WizardAction action;
    int arg;
};

// Every box pressed at its centre: the clickable ones give their action, all others nothing.
void CheckDispatch(const WizardDesc& desc, const std::map<std::string, Expected>& clickable)
{
    // Built at 96 dpi, below the design's 125, so the hits are tested on scaled boxes. A box has
    // the same index in the description and in the diagram.
    const FlowDiagram d = BuildWizardDiagram(desc, 96, 96);
    for (int i = 0; i < d.BoxCount(); ++i) {
        const std::string name = desc.boxes[static_cast<size_t>(i)].name;
        const int hit = WizardHit(desc, d, Centre(d.BoxRect(i)));
        auto it = clickable.find(name);
        if (it == clickable.end()) {
            EXPECT_EQ(hit, -1) << desc.className << " " << name;
            continue;
        }
        ASSERT_EQ(hit, i) << desc.className << " " << name;
        EXPECT_EQ(desc.boxes[static_cast<size_t>(i)].action, it->second.action) << name;
        EXPECT_EQ(desc.boxes[static_cast<size_t>(i)].arg, it->second.arg) << name;
    }
    // A name in the map that no box carries is never reached by the loop above; comparing the
    // counts brings it out.
    EXPECT_EQ(desc.testOrder.size(), clickable.size()) << desc.className;
    EXPECT_EQ(WizardHit(desc, d, QPoint(2, 2)), -1);
}

} // namespace

TEST(WizardPictures, ScaleEachTermOnItsOwn)
{
    SetUILanguage(LANG_ENGLISH_US);
    const FlowDiagram common = BuildWizardDiagram(CommonWizard(), 96, 96);
    // The factor is 96/125 = 0.768, with fractions cut off. Position and size are scaled
    // separately and then added: a top of 20 and a height of 40 give 15 + 30 = 45, where scaling
    // the sum 60 would give 46.
    EXPECT_EQ(common.BoxRect(0), (FlowRect{15, 15, 107, 45}));
    EXPECT_EQ(common.BoxRect(1).left, 138);
    EXPECT_EQ(common.BoxRect(1).right, 230);
    EXPECT_EQ(common.Box(0).label, "Motor Parameter >>");
    const FlowDiagram pulse = BuildWizardDiagram(PulseWizard(), 96, 96);
    EXPECT_EQ(pulse.BoxRect(WizardBoxIndex(PulseWizard(), "CN3")), (FlowRect{138, 34, 168, 57}));
    // CN4 (15) to d/dt (11) through (1220, 200)
    const auto path = pulse.ConnectorPath(12);
    ASSERT_EQ(path.size(), 3u);
    // The middle one of the three points is the bend: 1220 * 0.768 = 936.96 gives 936 and 200 *
    // 0.768 = 153.6 gives 153, where rounding would give 937 and 154.
    EXPECT_EQ(path[1], QPoint(936, 153));
    EXPECT_EQ(pulse.Connector(5).label, "ddd");
    EXPECT_EQ(pulse.Connector(5).labelText, QColor(72, 61, 139));
    // at the design resolution every value stands
    const FlowDiagram design = BuildWizardDiagram(PulseWizard(), 125, 125);
    for (size_t i = 0; i < PulseWizard().boxes.size(); ++i) {
        const WizardBoxDesc& b = PulseWizard().boxes[i];
        EXPECT_EQ(design.BoxRect(int(i)), (FlowRect{b.x, b.y, b.x + b.w, b.y + b.h})) << b.name;
    }
    EXPECT_EQ(design.ConnectorPath(16)[1], QPoint(1220, 230));
}

TEST(WizardPictures, BoxesConnectorsAndTabs)
{
    // The tab counts tie in with the click tests below, whose Tab arguments run from 0 to the
    // count less one.
    const struct
    {
        const WizardDesc* desc;
        int boxes, connectors, tabs;
    } cases[] = {{&CommonWizard(), 6, 5, 3},
                 {&PulseWizard(), 17, 17, 4},
                 {&SpeedWizard(), 11, 11, 3},
                 {&TorqueWizard(), 10, 10, 3}};
    for (const auto& c : cases) {
        const FlowDiagram d = BuildWizardDiagram(*c.desc, 125, 125);
        EXPECT_EQ(d.BoxCount(), c.boxes) << c.desc->className;
        EXPECT_EQ(d.ConnectorCount(), c.connectors) << c.desc->className;
        EXPECT_EQ(int(c.desc->tabs.size()), c.tabs) << c.desc->className;
    }
    // the connectors without an arrow, and the pins drawn as text with a white outline
    EXPECT_FALSE(SpeedWizard().connectors[9].arrow);
    EXPECT_TRUE(SpeedWizard().connectors[10].arrow);
    EXPECT_FALSE(TorqueWizard().connectors[8].arrow);
    EXPECT_FALSE(TorqueWizard().connectors[9].arrow);
    const FlowDiagram pulse = BuildWizardDiagram(PulseWizard(), 125, 125);
    const FlowBox& cn4 = pulse.Box(WizardBoxIndex(PulseWizard(), "CN4"));
    EXPECT_EQ(cn4.shape, FlowShapeText);
    EXPECT_EQ(cn4.outline, QColor(Qt::white));
    EXPECT_EQ(pulse.Box(WizardBoxIndex(PulseWizard(), "M")).shape, FlowShapeEllipse);
    EXPECT_EQ(pulse.Box(WizardBoxIndex(PulseWizard(), "Input")).shape, FlowShapeRoundedEnds);
}

// All six boxes are clickable, so only the press at (2, 2) has to find nothing here.
TEST(WizardPictures, CommonClicks)
{
    CheckDispatch(CommonWizard(), {{"Motor", {WizardAction::MotorParameters, 0}},
                                   {"Identify", {WizardAction::Command, ID_IDENTIFY}},
                                   {"Brake", {WizardAction::Tab, 0}},
                                   {"Direction", {WizardAction::Tab, 1}},
                                   {"Stop", {WizardAction::Tab, 2}},
                                   {"Test", {WizardAction::Command, ID_JOG}}});
}

// Nine of the 17 boxes react; the other eight, such as CN3 and CN4, must give -1. Tune numbers 2,
// 3 and 4 stand for the position, speed and current loop.
TEST(WizardPictures, PulseClicks)
{
    CheckDispatch(PulseWizard(), {{"Source", {WizardAction::Tab, 0}},
                                  {"Gear", {WizardAction::Tab, 1}},
                                  {"Filter", {WizardAction::Tab, 2}},
                                  {"Divider", {WizardAction::Tab, 3}},
                                  {"IO", {WizardAction::IOConfig, 0}},
                                  {"Homing", {WizardAction::Command, ID_HOMING}},
                                  {"Position loop", {WizardAction::Tune, 2}},
                                  {"Speed loop", {WizardAction::Tune, 3}},
                                  {"Current loop", {WizardAction::Tune, 4}}});
}

TEST(WizardPictures, SpeedClicks)
{
    // Asking for a name the picture lacks gives -1. The Tune numbers do not move up to fill the
    // gap: the speed loop is still 3, as in the pulse picture.
    EXPECT_EQ(WizardBoxIndex(SpeedWizard(), "Position loop"), -1);
    CheckDispatch(SpeedWizard(), {{"Source", {WizardAction::Tab, 0}},
                                  {"Slope", {WizardAction::Tab, 1}},
                                  {"Limit", {WizardAction::Tab, 2}},
                                  {"IO", {WizardAction::IOConfig, 0}},
                                  {"Speed loop", {WizardAction::Tune, 3}},
                                  {"Current loop", {WizardAction::Tune, 4}}});
}

// Five of the ten boxes react, and the current loop keeps number 4 although it is the only loop to
// tune here.
TEST(WizardPictures, TorqueClicks)
{
    CheckDispatch(TorqueWizard(), {{"Source", {WizardAction::Tab, 0}},
                                   {"Filter", {WizardAction::Tab, 1}},
                                   {"Limit", {WizardAction::Tab, 2}},
                                   {"IO", {WizardAction::IOConfig, 0}},
                                   {"Current loop", {WizardAction::Tune, 4}}});
}
