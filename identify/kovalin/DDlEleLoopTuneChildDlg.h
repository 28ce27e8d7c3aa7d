#pragma once
// Page 6075: the current-loop tuning, embedded in the identification dialogs or a window of its own
// (command 32925, caption 1033).
#include "identify/kovalin/CurrentLoopTune.h"
#include "identify/kovalin/IdentifyEdition.h"
#include "shell/controls/TCard.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class CLabel;

namespace kovalin {

class CLevelGauge;
class CStateLamp;

class CDDlEleLoopTuneChildDlg : public TCard, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6075;

    explicit CDDlEleLoopTuneChildDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                                     const IdentifyEdition* edition = nullptr);
    ~CDDlEleLoopTuneChildDlg() override;
    // The page as a window of its own, as the main frame's command shows it.
    static CDDlEleLoopTuneChildDlg* CreateStandalone(QWidget* frame,
                                                     std::optional<MotionEnv> env = std::nullopt);

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CCurrentLoopTune& Tune() { return *m_tune; }
    // The host dialog that embeds the page (0 standalone).
    platform::HWND m_hHost = 0;

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    void OnStart();
    void ShowState();
    void ShowLevel(int animateMs);

    const IdentifyEdition* m_edition = nullptr;
    std::unique_ptr<CCurrentLoopTune> m_tune;
    QPushButton* m_start = nullptr;
    QWidget* m_lampHost = nullptr;
    CStateLamp* m_lamp = nullptr;
    CLevelGauge* m_gauge = nullptr;
    QLineEdit* m_level = nullptr;
    QLabel* m_result = nullptr;
    CLabel* m_notice = nullptr;
};

} // namespace kovalin
