#pragma once
// Tessvane's gain tuning controllers: Kovalin's with what Tessvane's pages do differently.
// - Easy tuning: no result table, the run speed 1000 (400 for a linear motor) whatever the limit,
//   the acc-dec time 0..65535 written as it is, "设备报警" while the drive reports a fault, no pause
//   after the finish.
// - Manual tuning: a run needs no saved mode values (what was read is put back), the test command
//   0x0532 is checked ("通信失败" and the page stays idle), its own offline and download texts.
// - Limits page: the jog time 1..5000 written as it is, and a close that only switches off.
#include "tuning/kovalin/ETune.h"
#include "tuning/kovalin/ManualTune.h"
#include "tuning/kovalin/TuneLimitSetting.h"

namespace tessvane {

class CETune : public kovalin::CETune
{
public:
    explicit CETune(kovalin::MotionEnv env);

    void OnInitDialog() override;
    void UpdateAccLimit() override;
    QString AccRangeText() const override { return QStringLiteral("ms[0, 65535]"); }

protected:
    BOOL WriteRunSettings() override;
    QString FaultRefusalText() const override { return QStringLiteral("设备报警"); }
};

class CManualTune : public kovalin::CManualTune
{
public:
    explicit CManualTune(kovalin::MotionEnv env);

protected:
    BOOL StartTestCommand() override;
    QString OfflineText() const override { return QStringLiteral("设备离线"); }
    QString DownloadFailedText() const override { return QStringLiteral("下载指令参数失败"); }
};

class CTuneLimitSetting : public kovalin::CTuneLimitSetting
{
public:
    explicit CTuneLimitSetting(kovalin::MotionEnv env) : kovalin::CTuneLimitSetting(std::move(env)) {}
    ~CTuneLimitSetting() override;

    void OnInitDialog() override;
    void UpdateJogAccLimit() override { m_nAccLimit = 5000; }
    BOOL ValidateJogParams() override;
    QString AccRangeText() const override { return QStringLiteral("ms  [1-5000]"); }

protected:
    BOOL WriteJogSettings() override;
    void ReleaseDrive() override;
};

} // namespace tessvane
