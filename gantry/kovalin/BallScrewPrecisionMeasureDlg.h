#pragma once
// Dialog 6815: the ball-screw precision measurement page, the first tab of the ball-screw
// precision management dialog. It mirrors the controller's fields, texts and enabled controls.
#include "gantry/kovalin/PrecisionMeasure.h"
#include "platform/WindowMessage.h"

#include <QDialog>

#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CPictureCtrl;

namespace kovalin {

class CBallScrewPrecisionMeasureDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6815;

    // Without an environment: the program's drive link and settings; without a file: the
    // program's "RoruZiza/Correct.ini".
    explicit CBallScrewPrecisionMeasureDlg(QWidget* parent = nullptr,
                                           std::optional<MotionEnv> env = std::nullopt,
                                           const QString& settingsFile = QString());
    ~CBallScrewPrecisionMeasureDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CPrecisionMeasure& Page() { return *m_page; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fields from the controls (false, after a message unless `quiet`, when a number is invalid;
    // the valid ones are taken all the same) or into them.
    bool UpdateData(bool fromControls, bool quiet = false);
    void Refresh();
    void RefreshTexts();
    void Destroy();
    void RunHomingSetup();
    void OnLeadEdited();
    QLineEdit* Edit(int id);
    QPushButton* Button(int id, const QString& text);
    QRadioButton* Radio(int id, const QString& text);
    QLabel* Label(int id, const QString& text = QString());

    MotionEnv m_env;
    std::unique_ptr<CPrecisionMeasure> m_page;
    std::map<int, QWidget*> m_ctrls;
    QComboBox* m_homingMode = nullptr;
    CPictureCtrl* m_picture = nullptr;
    bool m_destroyed = false;
    bool m_refreshing = false;
};

} // namespace kovalin
