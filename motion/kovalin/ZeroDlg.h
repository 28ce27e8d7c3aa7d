#pragma once
// Dialog 6152 "回零": the window of homing. Modeless from the main frame; the precision dialogs
// set the settings-only flag and run it modally, to edit and write the parameters only.
#include "motion/kovalin/ZeroHoming.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CAnimCtrl;

namespace kovalin {

class CZeroDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6152;
    static constexpr int IDC_PICTURE = 1620;
    static constexpr int IDC_ANIMATION = 6515;

    // Without an environment: the program's drive link and settings.
    explicit CZeroDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt);
    ~CZeroDlg() override;

    // Before the dialog is shown: edit and write only.
    void SetSettingsOnly(bool on);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CZeroHoming& Homing() { return *m_homing; }
    const QImage& Picture() const { return m_picture; }
    CAnimCtrl* Animation() const { return m_anim; }

protected:
    using HomingFactory = std::function<std::unique_ptr<CZeroHoming>(MotionEnv)>;
    // Another window over the same controls: its own title and write button, the controller's
    // opening and write in place of Kovalin's; edit and write only.
    struct Variant
    {
        int idd = IDD;
        QString title;
        QString writeText;
        std::function<void(CZeroHoming&)> init;
        std::function<void(CZeroHoming&)> write;
        HomingFactory makeHoming;                              // Kovalin's controller without one
        const char* offsetRange = "[-1073741824, 1073741824]"; // the offset edit's range label
    };
    CZeroDlg(QWidget* parent, MotionEnv env, const Variant& variant);
    // Another edition's window: its controller, its language and program environment, and the
    // offset range its edit takes.
    CZeroDlg(QWidget* parent, std::optional<MotionEnv> env, const WindowEdition* edition,
             const HomingFactory& makeHoming, const char* offsetRange);

    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void Build(MotionEnv env, const Variant& variant);
    bool UpdateData(bool fromControls);
    void Refresh();
    void FillCombo(QComboBox* box, const ZeroCombo& model);
    void Destroy();
    QComboBox* Combo(int id);
    QLineEdit* Edit(int id);

    const WindowEdition* m_edition = nullptr;
    std::unique_ptr<CZeroHoming> m_homing;
    std::map<int, QWidget*> m_ctrls;
    QLabel* m_pictureFrame = nullptr;
    QImage m_picture;
    UINT m_nShownPicture = 0;
    CAnimCtrl* m_anim = nullptr;
    QPushButton* m_enable = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_write = nullptr;
    QLabel* m_unitHigh = nullptr;
    QLabel* m_unitLow = nullptr;
    QLabel* m_unitAcc = nullptr;
    QLabel* m_offsetTypeLabel = nullptr;
    bool m_bInitDone = false;
    bool m_bDestroyed = false;
    bool m_bRefreshing = false;
};

} // namespace kovalin
