#pragma once
// Dialogs 6899 (CDDAbsoluteIdentifyDlg) and 6055 (CDDRIdentifyDlg) "辨识": magnetic-pole
// identification with the offset and Z angle found, and the current-loop page beside it.
#include "identify/kovalin/PoleIdentify.h"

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

namespace kovalin {

class CDDlEleLoopTuneChildDlg;

class CPoleIdentifyDlgBase : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    ~CPoleIdentifyDlgBase() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CPoleIdentify& Identify() { return *m_id; }
    CDDlEleLoopTuneChildDlg* LoopPage() const { return m_loop; }

protected:
    CPoleIdentifyDlgBase(CPoleIdentify::Variant variant, int idd, QWidget* parent,
                         std::optional<MotionEnv> env);
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void ShowFields();
    void OnStart();
    void Destroy();

    std::unique_ptr<CPoleIdentify> m_id;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QProgressBar* m_busy = nullptr;
    QLineEdit* m_offset = nullptr;
    QLineEdit* m_angle = nullptr;
    QCheckBox* m_phase = nullptr;
    QLabel* m_phaseStatus = nullptr;
    QComboBox* m_method = nullptr;
    QGroupBox* m_loopFrame = nullptr;
    CDDlEleLoopTuneChildDlg* m_loop = nullptr;
    bool m_destroyed = false;
};

class CDDAbsoluteIdentifyDlg : public CPoleIdentifyDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 6899;
    explicit CDDAbsoluteIdentifyDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt);
};

class CDDRIdentifyDlg : public CPoleIdentifyDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 6055;
    explicit CDDRIdentifyDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt);
};

} // namespace kovalin
