#pragma once
// Page 6805 "单参数": the scenario switches the drive's self-adjust mode on, the response level is
// set, and the level the drive uses is shown live.
#include "shell/controls/TCard.h"
#include "tuning/kovalin/STune.h"
#include "tuning/kovalin/TuneEdition.h"

#include <map>
#include <memory>
#include <optional>

class QLineEdit;
class QRadioButton;
class QSlider;

namespace kovalin {

class CSTuneDlg : public TCard, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6805;

    explicit CSTuneDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                       const TuneEdition* edition = nullptr);
    ~CSTuneDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CSTune& Tune() { return *m_tune; }

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    bool UpdateData(bool fromControls);
    void ShowState();

    std::optional<MotionEnv> m_envGiven;
    const TuneEdition* m_edition = nullptr;

    std::unique_ptr<CSTune> m_tune;
    std::map<int, QWidget*> m_ctrls;
    QSlider* m_slider = nullptr;
    QLineEdit* m_level = nullptr;
    QLineEdit* m_realtime = nullptr;
    bool m_showing = false;
};

} // namespace kovalin
