#pragma once
// The three loop-gain pages of the manual tuning: one function-code display per gain, each step
// written to the drive at once. The current-loop page works behind the factory access code.
#include "motion/kovalin/MotionKit.h"
#include "shell/controls/TCard.h"
#include "shell/controls/kovalin/FuncodeLedCtrl.h"

#include <QString>

#include <optional>
#include <vector>

namespace kovalin {

class CTuneGainPage : public TCard
{
    Q_OBJECT
public:
    struct Display
    {
        int id;
        const char* code;
    };
    struct Group
    {
        const char* title;
        std::vector<Display> displays;
    };

    BOOL OnInitDialog() override;
    CFuncodeLedBase* Led(int id) const;

protected:
    CTuneGainPage(std::vector<Group> groups, BOOL factoryAccess, QWidget* parent,
                  std::optional<MotionEnv> env);
    // One display and its binding to a code (Kovalin's over the settings object's map).
    virtual CFuncodeLedBase* MakeDisplay(QWidget* parent);
    virtual void BindDisplay(CFuncodeLedBase* display, const QString& code);

    // The page writes the factory access code before it reads its gains.
    BOOL m_bFactoryAccess;
    std::optional<MotionEnv> m_envGiven;

private:
    std::vector<Group> m_groups;
    std::vector<CFuncodeLedBase*> m_leds;
};

class CTuneCurrentLoopSettingDlg : public CTuneGainPage
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6137;
    explicit CTuneCurrentLoopSettingDlg(QWidget* parent = nullptr,
                                        std::optional<MotionEnv> env = std::nullopt);
};

class CTuneSpeedLoopSettingDlg : public CTuneGainPage
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6136;
    explicit CTuneSpeedLoopSettingDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt);
};

class CTunePositionLoopSettingDlg : public CTuneGainPage
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6138;
    explicit CTunePositionLoopSettingDlg(QWidget* parent = nullptr,
                                         std::optional<MotionEnv> env = std::nullopt);
};

} // namespace kovalin
