#pragma once
// Dialog 6120 "增益调整": the gain-tuning window with its auto-tuning tab (single-parameter and
// easy tuning, CAutoTuneDlg 6134) and its manual tab (CManualTuneDlg 6135).
#include "motion/kovalin/MotionKit.h"
#include "shell/FrameRegistry.h"
#include "shell/controls/TCard.h"
#include "tuning/kovalin/TuneEdition.h"

#include <QDialog>

#include <optional>

class QTabWidget;

namespace kovalin {

class CETuneDlg;
class CManualTuneDlg;
class CSTuneDlg;

class CAutoTuneDlg : public TCard
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6134;

    explicit CAutoTuneDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                          const TuneEdition* edition = nullptr);
    ~CAutoTuneDlg() override;
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    void CreateTabs();
    QTabWidget* Tabs() const { return m_tabs; }
    CSTuneDlg* SinglePage() const { return m_first; }
    CETuneDlg* EasyPage() const { return m_second; }

private:
    std::optional<MotionEnv> m_envGiven;
    const TuneEdition* m_edition = nullptr;
    QTabWidget* m_tabs = nullptr;
    CSTuneDlg* m_first = nullptr;
    CETuneDlg* m_second = nullptr;
};

class CTuneDlg : public QDialog, public shell::IPageSelector
{
    Q_OBJECT
public:
    static constexpr int IDD = 6120;

    // Without `env` the pages take the program's link and settings; `edition`: another edition's
    // controllers and texts.
    explicit CTuneDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                      const TuneEdition* edition = nullptr);
    ~CTuneDlg() override;

    // 0, 1: the auto tab and its inner tab; any other page: the manual tab and its loop page.
    void SelectPage(int page) override;
    void CreateTabs();
    QTabWidget* Tabs() const { return m_tabs; }
    CAutoTuneDlg* AutoPage() const { return m_first; }
    CManualTuneDlg* ManualPage() const { return m_second; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void DestroyPages();

    std::optional<MotionEnv> m_envGiven;
    const TuneEdition* m_edition = nullptr;

    QTabWidget* m_tabs = nullptr;
    CAutoTuneDlg* m_first = nullptr;
    CManualTuneDlg* m_second = nullptr;
};

} // namespace kovalin
