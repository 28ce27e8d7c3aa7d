/*
 * Declares windows that each own one object doing the drive work, held in a unique_ptr, and
 * receive its messages through platform::MessageReceiver. The step pages are TCard children inside
 * the host dialog, while the Hall dialog is opened on its own from the pole page. Widget pointers
 * are plain because the Qt parent deletes them. The edition pointer is passed from the host to the
 * pages and is not owned, so the edition must outlive the windows that hold it.
 */
#pragma once
// The linear direct-drive identification windows: host dialog 6151 with its three step pages
// (6077 UVW order, 6161 magnetic poles, the current-loop page 6075) and the Hall dialog 6800.
#include "identify/kovalin/IdentifyEdition.h"
#include "identify/kovalin/LinearIdentify.h"
#include "shell/controls/TCard.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class CLabel;

namespace kovalin {

class CDDlEleLoopTuneChildDlg;
class CLevelGauge;

// The first step page. The start button and the status text mirror m_id, which is created in the
// constructor and never replaced.
class CUVWIdentifyDlg : public TCard, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6077;
    explicit CUVWIdentifyDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                             const IdentifyEdition* edition = nullptr);
    ~CUVWIdentifyDlg() override;
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CUVWIdentify& Identify() { return *m_id; }
    // Filled in by the host after construction; 0 while the page stands alone.
    platform::HWND m_hHost = 0;

private:
    // Picks the text through the edition, so m_edition has to be set before the first widget is
    // built; the constructor does this in its initializer list.
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    void ShowState();
    const IdentifyEdition* m_edition = nullptr;
    std::unique_ptr<CUVWIdentify> m_id;
    QPushButton* m_start = nullptr;
    QLabel* m_status = nullptr;
};

// Shows the three Hall signals and a pointer for the angle. It starts monitoring when shown and
// stops it in the destructor.
class CDDLHallIdentifyDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6800;
    explicit CDDLHallIdentifyDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt);
    ~CDDLHallIdentifyDlg() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CHallIdentify& Identify() { return *m_id; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowState();
    void Destroy();
    std::unique_ptr<CHallIdentify> m_id;
    CLevelGauge* m_gauge = nullptr;
    QLineEdit* m_u = nullptr;
    QLineEdit* m_v = nullptr;
    QLineEdit* m_w = nullptr;
    QPushButton* m_start = nullptr;
    QCheckBox* m_reverse = nullptr;
    CLabel* m_warning = nullptr;
    // Set by the first Destroy, so the shutdown is not repeated.
    bool m_destroyed = false;
};

// The second step page. Choice of method and the Hall tick are handed to m_id, the method only
// when start is pressed, the tick at once.
class CDDLIdentifyDlg : public TCard, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6161;
    explicit CDDLIdentifyDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                             const IdentifyEdition* edition = nullptr);
    ~CDDLIdentifyDlg() override;
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CDDLIdentify& Identify() { return *m_id; }
    platform::HWND m_hHost = 0;
    // Runs dialog 6800 modally (button 6499); tests replace the runner.
    std::function<void(CDDLHallIdentifyDlg&)> m_runHall;

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    void ShowState();
    // Kept as given, empty included, for the Hall dialog created on a later click.
    std::optional<MotionEnv> m_envGiven;
    const IdentifyEdition* m_edition = nullptr;
    std::unique_ptr<CDDLIdentify> m_id;
    QComboBox* m_method = nullptr;
    QPushButton* m_start = nullptr;
    QProgressBar* m_busy = nullptr;
    QCheckBox* m_hall = nullptr;
    QPushButton* m_hallButton = nullptr;
};

// Holds the pages and the monitor together. Closing it stops the monitor and all three pages,
// whether or not an identification is running.
class CDDLAllIndentifyDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6151;
    explicit CDDLAllIndentifyDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                                 const IdentifyEdition* edition = nullptr);
    ~CDDLAllIndentifyDlg() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The page accessors hand out pointers owned by the Qt widget tree; they are valid only while
    // the host exists.
    CUVWIdentifyDlg* UvwPage() const { return m_uvw; }
    CDDLIdentifyDlg* PolePage() const { return m_pole; }
    CDDlEleLoopTuneChildDlg* LoopPage() const { return m_loop; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    void Destroy();
    const IdentifyEdition* m_edition = nullptr;
    std::unique_ptr<CDDLAllMonitor> m_monitor;
    CUVWIdentifyDlg* m_uvw = nullptr;
    CDDLIdentifyDlg* m_pole = nullptr;
    CDDlEleLoopTuneChildDlg* m_loop = nullptr;
    QLineEdit* m_angle = nullptr;
    QLineEdit* m_pulses = nullptr;
    // Shared by closeEvent and the destructor, which both call Destroy.
    bool m_destroyed = false;
};

} // namespace kovalin
