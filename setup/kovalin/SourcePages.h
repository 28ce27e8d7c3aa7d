#pragma once
// The command source and limit pages without windows: source lists read and written through
// their registers, the enable rules that leave only the values of the chosen sources usable, and
// the analog input page's zero-drift correction. A list entry stands for its choice's value: the
// register value selects the entry of that value and the entry's value is written, whatever order
// the texts would sort in.
#include "setup/kovalin/ParamPage.h"

#include <array>
#include <functional>

namespace kovalin {

// The speed and torque source pages (twins).
class CSourcePageModel : public CParamPageModel
{
public:
    // What a chosen A or B source enables beside itself.
    enum Uses
    {
        UsesNothing = 0,
        UsesDigital = 1, // the digital value
        UsesPreset = 2,  // the preset-speed button
        UsesAnalog = 4,  // the AI button and the analog-input value
    };
    struct Tables
    {
        UINT modeRegister; // then A and B at the next two
        const char* mode;
        const char* sourceA;
        const char* sourceB;
        const char* digital;
        const char* communication;
        const char* analog;
        std::array<int, 4> uses; // by the A or B source's value 0-3
        int resetB;              // the position list B shows after a reset
    };

    CSourcePageModel(const SettingPageDesc& desc, const Tables& tables, CInterfaceModbusRtu* link,
                     const CCodeResolver* codes);

    CParamValue& Mode() { return m_mode; }
    CParamValue& SourceA() { return m_a; }
    CParamValue& SourceB() { return m_b; }
    bool PresetEnabled() const { return m_bPreset; }
    bool AnalogButtonEnabled() const { return m_bAnalog; }
    // Called after the button states changed.
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }

    // The rules; the mode rule runs the A/B rule after it.
    void OnSourceModeChanged();
    void OnSourceABChanged();

    void ShowDefaultValues() override;

protected:
    Gate BeforeRead(QString& error) override;
    Gate BeforeWrite(QString& error) override;
    // only what the chosen sources use
    bool WritesItem(const IPageItem& item) const override
    {
        const auto* value = dynamic_cast<const CParamValue*>(&item);
        return !value || value->IsEnabled();
    }

private:
    void SetButtons(bool preset, bool analog);

    const Tables& m_tables;
    CParamValue m_mode;
    CParamValue m_a;
    CParamValue m_b;
    bool m_bPreset = true;
    bool m_bAnalog = true;
    std::function<void()> m_observer;
};

const SettingPageDesc& SpeedSourcePage();  // 6880
const SettingPageDesc& TorqueSourcePage(); // 6885
const CSourcePageModel::Tables& SpeedSourceTables();
const CSourcePageModel::Tables& TorqueSourceTables();

// The position command source: pulses or preset positions, held raw in register 0x1300.
class CPulseSourcePageModel : public CParamPageModel
{
public:
    static constexpr UINT kSourceRegister = 0x1300;
    CPulseSourcePageModel(CInterfaceModbusRtu* link, const CCodeResolver* codes);

    // The position in list 6883: 0 pulse command, 1 preset positions.
    int Source() const { return m_nSource; }
    void SetSource(int position);
    bool PresetEnabled() const { return m_bPreset; }
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }
    void OnPulseSourceChanged();

    void ShowDefaultValues() override;

protected:
    Gate BeforeRead(QString& error) override;
    Gate BeforeWrite(QString& error) override;

private:
    int m_nSource = 0;
    bool m_bPreset = false;
    std::function<void()> m_observer;
};

const SettingPageDesc& PulseSourcePage(); // 6823

// The torque and speed limit sources (P1503, P1509) and the limits they use.
class CTorqueLimitPageModel : public CParamPageModel
{
public:
    CTorqueLimitPageModel(CInterfaceModbusRtu* link, const CCodeResolver* codes);

    CParamValue& TorqueSource() { return m_torque; }
    CParamValue& SpeedSource() { return m_speed; }
    void OnTorqueLimitSourceChanged();
    void OnSpeedLimitSourceChanged();

    void ShowDefaultValues() override;

protected:
    Gate BeforeRead(QString& error) override;
    Gate BeforeWrite(QString& error) override;

private:
    CParamValue m_torque;
    CParamValue m_speed;
};

const SettingPageDesc& TorqueLimitPage(); // 6883

// The analog input page: its values, and the zero-drift correction of AI1 or AI2.
class CAnalogInputPageModel : public CParamPageModel
{
public:
    static constexpr UINT kZeroDriftRegister = 0x200F;
    CAnalogInputPageModel(CInterfaceModbusRtu* link, const CCodeResolver* codes);
    // Writes 1 (AI1) or 2 (AI2) to 0x200F; tells the success, says nothing on a failure.
    void ZeroDrift(int input, QWidget* owner);
};

const SettingPageDesc& AnalogInputPage(); // 6183

} // namespace kovalin
