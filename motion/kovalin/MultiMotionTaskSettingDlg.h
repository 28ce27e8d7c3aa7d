#pragma once
// Dialog 6108 "预设位置任务": edit, load, save, download and run the 16 preset position segments
// from the PC, with the running segment marked and the segment's profile drawn.
#include "motion/kovalin/MultiTask.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kovalin {

class CMultiTaskWidgets;
class CSingleWaveChart;

class CMultiMotionTaskSettingDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6108;

    // Without an environment: the program's drive link and settings.
    explicit CMultiMotionTaskSettingDlg(QWidget* parent = nullptr,
                                        std::optional<MotionEnv> env = std::nullopt);
    ~CMultiMotionTaskSettingDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CMultiMotionTask& Task() { return *m_task; }
    CSingleWaveChart* Chart() const { return m_chart; }

protected:
    using TaskFactory = std::function<std::unique_ptr<CMultiMotionTask>(MotionEnv)>;
    using ChartFactory = std::function<CSingleWaveChart*(QWidget*)>;
    // Another edition's window: its controller, chart, language and program environment.
    CMultiMotionTaskSettingDlg(QWidget* parent, std::optional<MotionEnv> env, const WindowEdition* edition,
                               const TaskFactory& makeTask, const ChartFactory& makeChart);

    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    void Refresh();
    void Destroy();

    const WindowEdition* m_edition = nullptr;
    std::unique_ptr<CMultiMotionTask> m_task;
    CMultiTaskWidgets* m_widgets = nullptr;
    CSingleWaveChart* m_chart = nullptr;
    QPushButton* m_run = nullptr;
    QLineEdit* m_running = nullptr;
    QLineEdit* m_userDistance = nullptr;
    QLabel* m_distanceUnit = nullptr;
    QCheckBox* m_offline = nullptr;
    QLabel* m_offlineNote = nullptr;
    bool m_bDestroyed = false;
};

} // namespace kovalin
