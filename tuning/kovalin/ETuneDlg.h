/*
 * Declares the widget side of one-key tuning, with CETune as the model behind it. The page owns
 * its CETune and the result window, and the model exists from OnInitDialog on. User actions change
 * the model and ShowState redraws from it, so widget state should be changed through the model.
 */
#pragma once
// Page 6806 "自调整": one-key tuning between travel limits set by jogging, with the progress the
// drive reports, the response coefficient and the result table.
#include "shell/controls/TCard.h"
#include "tuning/kovalin/ETune.h"
#include "tuning/kovalin/TuneEdition.h"

#include <map>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace kovalin {

class CAutoTuneParamResultDialog;

class CETuneDlg : public TCard, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6806;

    explicit CETuneDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                       const TuneEdition* edition = nullptr);
    ~CETuneDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Must not be called before OnInitDialog, as it dereferences m_tune.
    CETune& Tune() { return *m_tune; }
    CAutoTuneParamResultDialog* ResultDialog() const { return m_resultDlg; }
    // Runs the limit position setting modally (1183).
    void OnBnClickedLimitSetting();
    void OnBnClickedShowResult();

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    bool UpdateData(bool fromControls);
    void ShowState();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Empty when the caller gave none; the limit dialog is then opened without one too.
    std::optional<MotionEnv> m_envGiven;
    const TuneEdition* m_edition = nullptr;

    MotionEnv m_env;
    std::unique_ptr<CETune> m_tune;
    // Owned by hand and deleted in OnDestroy; null without a result table.
    CAutoTuneParamResultDialog* m_resultDlg = nullptr;
    std::map<int, QWidget*> m_ctrls;
    QLineEdit* m_speed = nullptr;
    QLineEdit* m_acc = nullptr;
    QLineEdit* m_coefficient = nullptr;
    QSlider* m_slider = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_start = nullptr;
    QProgressBar* m_animation = nullptr;
    // True while ShowState fills the widgets, so the slider's handler can ignore that change.
    bool m_showing = false;
};

} // namespace kovalin
