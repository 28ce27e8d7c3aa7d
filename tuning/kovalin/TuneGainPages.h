#pragma once
// The three loop-gain pages of the manual tuning: one function-code display per gain, each step
// written to the drive at once. The current-loop page works behind the factory access code.
#include "shell/controls/TCard.h"
#include "shell/controls/kovalin/FuncodeLedCtrl.h"

#include <QString>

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
    CFuncodeLedCtrl* Led(int id) const;

protected:
    CTuneGainPage(std::vector<Group> groups, BOOL factoryAccess, QWidget* parent);

private:
    std::vector<Group> m_groups;
    BOOL m_bFactoryAccess;
    std::vector<CFuncodeLedCtrl*> m_leds;
};

class CTuneCurrentLoopSettingDlg : public CTuneGainPage
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6137;
    explicit CTuneCurrentLoopSettingDlg(QWidget* parent = nullptr);
};

class CTuneSpeedLoopSettingDlg : public CTuneGainPage
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6136;
    explicit CTuneSpeedLoopSettingDlg(QWidget* parent = nullptr);
};

class CTunePositionLoopSettingDlg : public CTuneGainPage
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6138;
    explicit CTunePositionLoopSettingDlg(QWidget* parent = nullptr);
};

} // namespace kovalin
