#include "tuning/tessvane/TuneWindows.h"

#include "motion/tessvane/MotionKit.h"
#include "shell/controls/tessvane/FuncodeLedCtrl.h"
#include "tuning/tessvane/GainTuning.h"

#include <QKeyEvent>

namespace tessvane {

template <class KovalinPage> CFuncodeLedBase* CTuneLoopPage<KovalinPage>::MakeDisplay(QWidget* parent)
{
    return new CFuncodeLedCtrl(parent);
}

template <class KovalinPage>
void CTuneLoopPage<KovalinPage>::BindDisplay(CFuncodeLedBase* display, const QString& code)
{
    static_cast<CFuncodeLedCtrl*>(display)->BindParameter(code);
}

template class CTuneLoopPage<kovalin::CTuneCurrentLoopSettingDlg>;
template class CTuneLoopPage<kovalin::CTuneSpeedLoopSettingDlg>;
template class CTuneLoopPage<kovalin::CTunePositionLoopSettingDlg>;

const kovalin::TuneEdition& TuneEdition()
{
    static const kovalin::TuneEdition edition = [] {
        kovalin::TuneEdition e;
        e.chineseOnly = true;
        e.resultTable = false;
        e.programEnv = &ProgramMotionEnv;
        e.makeEasy = [](kovalin::MotionEnv env) { return std::make_unique<CETune>(std::move(env)); };
        e.makeManual = [](kovalin::MotionEnv env) { return std::make_unique<CManualTune>(std::move(env)); };
        e.makeLimits = [](kovalin::MotionEnv env) {
            return std::make_unique<CTuneLimitSetting>(std::move(env));
        };
        e.makeLoopPage = [](UINT id, std::optional<kovalin::MotionEnv> env) -> TCard* {
            switch (id) {
            case CTuneCurrentLoopSettingDlg::IDD:
                return new CTuneCurrentLoopSettingDlg(nullptr, std::move(env));
            case CTuneSpeedLoopSettingDlg::IDD:
                return new CTuneSpeedLoopSettingDlg(nullptr, std::move(env));
            default:
                return new CTunePositionLoopSettingDlg(nullptr, std::move(env));
            }
        };
        return e;
    }();
    return edition;
}

void CTuneDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ClosedByEscape(this, event))
        kovalin::CTuneDlg::keyPressEvent(event);
}

} // namespace tessvane
