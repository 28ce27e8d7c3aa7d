#include "tuning/kovalin/TuneGainPages.h"

#include "motion/kovalin/MotionKit.h"
#include "shell/controls/ControlTarget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace kovalin {

CTuneGainPage::CTuneGainPage(std::vector<Group> groups, BOOL factoryAccess, QWidget* parent,
                             std::optional<MotionEnv> env)
    : TCard(parent), m_bFactoryAccess(factoryAccess), m_envGiven(std::move(env)), m_groups(std::move(groups))
{
}

CFuncodeLedBase* CTuneGainPage::MakeDisplay(QWidget* parent)
{
    return new CFuncodeLedCtrl(parent);
}

void CTuneGainPage::BindDisplay(CFuncodeLedBase* display, const QString& code)
{
    static_cast<CFuncodeLedCtrl*>(display)->BindFuncodeLed(code, m_bFactoryAccess);
}

BOOL CTuneGainPage::OnInitDialog()
{
    TCard::OnInitDialog();
    if (m_bFactoryAccess) {
        MotionEnv env = m_envGiven ? *m_envGiven : MotionEnv::ForProgram(this, 0);
        WriteFactoryAccess(env);
    }
    auto* column = new QVBoxLayout(this);
    for (const Group& g : m_groups) {
        auto* box = new QGroupBox(QString::fromUtf8(g.title), this);
        auto* grid = new QGridLayout(box);
        int i = 0;
        for (const Display& d : g.displays) {
            CFuncodeLedBase* led = MakeDisplay(box);
            SetDlgCtrlID(led, d.id);
            led->setMinimumSize(210, 76);
            grid->addWidget(led, i / 4, i % 4);
            m_leds.push_back(led);
            ++i;
        }
        column->addWidget(box);
    }
    column->addStretch(1);
    // in the order of the table: a code missing from the map leaves its display empty
    size_t n = 0;
    for (const Group& g : m_groups)
        for (const Display& d : g.displays)
            BindDisplay(m_leds[n++], QString::fromLatin1(d.code));
    return TRUE;
}

CFuncodeLedBase* CTuneGainPage::Led(int id) const
{
    for (CFuncodeLedBase* led : m_leds)
        if (GetDlgCtrlID(led) == id)
            return led;
    return nullptr;
}

CTuneCurrentLoopSettingDlg::CTuneCurrentLoopSettingDlg(QWidget* parent, std::optional<MotionEnv> env)
    : CTuneGainPage(
          {{"电流环-第一组增益", {{6747, "P0034"}, {6748, "P0035"}, {6749, "P0036"}, {6750, "P0037"}}},
           {"电流环-第二组增益", {{6755, "P0038"}, {6756, "P0039"}, {6757, "P0040"}, {6758, "P0041"}}}},
          TRUE, parent, std::move(env))
{
}

CTuneSpeedLoopSettingDlg::CTuneSpeedLoopSettingDlg(QWidget* parent, std::optional<MotionEnv> env)
    : CTuneGainPage({{"速度环",
                      {{6747, "P0600"},
                       {6748, "P0601"},
                       {6749, "P0702"},
                       {6750, "P0610"},
                       {6751, "P0608"},
                       {6752, "P0609"},
                       {6753, "P0612"}}}},
                    FALSE, parent, std::move(env))
{
}

CTunePositionLoopSettingDlg::CTunePositionLoopSettingDlg(QWidget* parent, std::optional<MotionEnv> env)
    : CTuneGainPage({{"位置环", {{6747, "P0602"}, {6751, "P0606"}, {6752, "P0607"}}}}, FALSE, parent,
                    std::move(env))
{
}

} // namespace kovalin
