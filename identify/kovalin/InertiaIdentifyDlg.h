/*
 * Declares a dialog that pairs one set of input widgets with one CInertiaIdentify, which it owns
 * through m_id for its whole life. It is a QDialog and a platform::MessageReceiver at once, so
 * window events arrive through closeEvent and posted messages through OnMessage. Texts are picked
 * by Tr, which hands m_edition on as it is, null included.
 */
#pragma once
// Dialog 6076 "惯量推定": the window of the offline inertia identification.
#include "identify/kovalin/IdentifyEdition.h"
#include "identify/kovalin/InertiaIdentify.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class CJOGButton;

namespace kovalin {

class CInertiaIdentifyDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6076;

    // Both optional arguments may be left out: env is then empty and edition null, so the
    // definition has to cope with either.
    explicit CInertiaIdentifyDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                                 const IdentifyEdition* edition = nullptr);
    ~CInertiaIdentifyDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Dereferences m_id unchecked, so it is valid only once the constructor has filled it.
    CInertiaIdentify& Identify() { return *m_id; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    void OnInitDialog();
    bool UpdateData(bool fromControls);
    void OnBnClickedEnable();
    void OnBnClickedDownload();
    void ShowEnabled(bool enabled);
    void Destroy();

    const IdentifyEdition* m_edition = nullptr;
    std::unique_ptr<CInertiaIdentify> m_id;
    QGroupBox* m_speedGroup = nullptr;
    QLineEdit* m_speed = nullptr;
    QSlider* m_speedSlider = nullptr;
    QLabel* m_unit = nullptr;
    QLineEdit* m_acc = nullptr;
    QSlider* m_accSlider = nullptr;
    QComboBox* m_mode = nullptr;
    QPushButton* m_enable = nullptr;
    CJOGButton* m_forward = nullptr;
    CJOGButton* m_reverse = nullptr;
    QLineEdit* m_ratio = nullptr;
    QPushButton* m_download = nullptr;
    bool m_destroyed = false;
};

} // namespace kovalin
