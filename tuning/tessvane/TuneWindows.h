#pragma once
// Tessvane's gain tuning window 6120 ("自动增益调整" with self-tuning and easy tuning, "手动增益调整"
// with the loop pages) and its loop pages 6137, 6136 and 6138: Kovalin's windows around
// Tessvane's controllers, in Chinese, over the program's selected slave unless given an
// environment. The loop pages' displays read and write their gains on the program's current slave.
#include "tuning/kovalin/TuneDlg.h"
#include "tuning/kovalin/TuneEdition.h"
#include "tuning/kovalin/TuneGainPages.h"

namespace tessvane {

const kovalin::TuneEdition& TuneEdition();

class CTuneDlg : public kovalin::CTuneDlg
{
public:
    explicit CTuneDlg(QWidget* parent = nullptr, std::optional<kovalin::MotionEnv> env = std::nullopt)
        : kovalin::CTuneDlg(parent, std::move(env), &TuneEdition())
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Kovalin's page with Tessvane's displays and no access code of its own (the manual tuning page
// writes it when it opens).
template <class KovalinPage> class CTuneLoopPage : public KovalinPage
{
public:
    explicit CTuneLoopPage(QWidget* parent = nullptr, std::optional<kovalin::MotionEnv> env = std::nullopt)
        : KovalinPage(parent, std::move(env))
    {
        this->m_bFactoryAccess = FALSE;
    }

protected:
    CFuncodeLedBase* MakeDisplay(QWidget* parent) override;
    void BindDisplay(CFuncodeLedBase* display, const QString& code) override;
};

using CTuneCurrentLoopSettingDlg = CTuneLoopPage<kovalin::CTuneCurrentLoopSettingDlg>;
using CTuneSpeedLoopSettingDlg = CTuneLoopPage<kovalin::CTuneSpeedLoopSettingDlg>;
using CTunePositionLoopSettingDlg = CTuneLoopPage<kovalin::CTunePositionLoopSettingDlg>;

} // namespace tessvane
