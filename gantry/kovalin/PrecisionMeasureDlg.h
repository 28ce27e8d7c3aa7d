#pragma once
// The precision measurement pages, the first tab of a precision management dialog: dialog 6815 for
// a ball screw, 6820 for a direct-drive rotary table, 6809 for a linear motor. One window for the
// three, mirroring the controller's fields, texts and enabled controls; the kind decides units,
// texts, the ball screw's transmission group and the linear page's run mode.
#include "gantry/kovalin/PrecisionMeasure.h"
#include "platform/WindowMessage.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class CPictureCtrl;

namespace kovalin {

// What another edition's window does differently.
struct MeasureWindowEdition
{
    MeasureEdition controller;
    bool homingModeCombo = true; // 6846 in step 2
    bool stepJogs = true;        // the hold buttons of step 2
    bool runModeCombo = true;    // the linear page's "Line" / "Ladder"
    bool settingsFile = true;    // the plan kept in "RoruZiza/Correct.ini"
    // The homing settings dialog (edit and write only), run modally; null: Kovalin's.
    std::function<void(QWidget* parent, const MotionEnv& env)> homingSetup;
};

class CPrecisionMeasurePage : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    // Without an environment: the program's drive link and settings; without a file: the
    // program's "RoruZiza/Correct.ini".
    CPrecisionMeasurePage(MeasureAxis axis, int templateId, QWidget* parent, std::optional<MotionEnv> env,
                          const QString& settingsFile);
    ~CPrecisionMeasurePage() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CPrecisionMeasure& Page() { return *m_page; }

protected:
    CPrecisionMeasurePage(MeasureAxis axis, int templateId, QWidget* parent, std::optional<MotionEnv> env,
                          const QString& settingsFile, const MeasureWindowEdition& edition);
    // The column of steps 1 and 2, for an edition's own group under them.
    QVBoxLayout* LeftColumn() const { return m_left; }
    const MotionEnv& Env() const { return m_env; }
    // Stops what the window holds (the workers joined, the release written); once.
    void Destroy();
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fields from the controls (false, after a message unless `quiet`, when a number is invalid;
    // the valid ones are taken all the same) or into them.
    bool UpdateData(bool fromControls, bool quiet = false);
    void Refresh();
    void RefreshTexts();
    void RefreshButtons();
    void RunHomingSetup();
    void OnLeadEdited();
    QLineEdit* Edit(int id);
    QPushButton* Button(int id, const QString& text);
    QRadioButton* Radio(int id, const QString& text);
    QLabel* Label(int id, const QString& text = QString());

    MotionEnv m_env;
    MeasureWindowEdition m_edition;
    std::unique_ptr<CPrecisionMeasure> m_page;
    QVBoxLayout* m_left = nullptr;
    std::map<int, QWidget*> m_ctrls;
    QComboBox* m_homingMode = nullptr;
    QComboBox* m_runMode = nullptr;
    CPictureCtrl* m_picture = nullptr;
    bool m_destroyed = false;
    bool m_refreshing = false;
};

class CBallScrewPrecisionMeasureDlg : public CPrecisionMeasurePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6815;
    explicit CBallScrewPrecisionMeasureDlg(QWidget* parent = nullptr,
                                           std::optional<MotionEnv> env = std::nullopt,
                                           const QString& settingsFile = QString())
        : CPrecisionMeasurePage(MeasureAxis::BallScrew, IDD, parent, std::move(env), settingsFile)
    {
    }
};

class CDDRPrecisionMeasureDlg : public CPrecisionMeasurePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6820;
    explicit CDDRPrecisionMeasureDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                                     const QString& settingsFile = QString())
        : CPrecisionMeasurePage(MeasureAxis::Rotary, IDD, parent, std::move(env), settingsFile)
    {
    }
};

class CPrecisionMeasureDlg : public CPrecisionMeasurePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6809;
    explicit CPrecisionMeasureDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                                  const QString& settingsFile = QString())
        : CPrecisionMeasurePage(MeasureAxis::Linear, IDD, parent, std::move(env), settingsFile)
    {
    }
};

} // namespace kovalin
