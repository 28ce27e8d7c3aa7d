#pragma once
// Tessvane's identification windows: the inertia identification 6076 and the linear motors' host
// 6151 with its three steps are Kovalin's windows around Tessvane's controllers, in Chinese; the
// rotary direct drives' pole identification 6055 is Tessvane's own. Without an environment they
// work on the program's selected slave. Escape closes them as the close button does.
#include "identify/kovalin/DDLIdentifyDlgs.h"
#include "identify/kovalin/IdentifyEdition.h"
#include "identify/kovalin/InertiaIdentifyDlg.h"
#include "identify/tessvane/Identification.h"

#include <QDialog>

#include <memory>
#include <optional>

class CAnimCtrl;
class QLineEdit;
class QPushButton;

namespace tessvane {

const kovalin::IdentifyEdition& IdentifyEdition();

class CInertiaIdentifyDlg : public kovalin::CInertiaIdentifyDlg
{
public:
    explicit CInertiaIdentifyDlg(QWidget* parent = nullptr,
                                 std::optional<kovalin::MotionEnv> env = std::nullopt)
        : kovalin::CInertiaIdentifyDlg(parent, std::move(env), &IdentifyEdition())
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CDDLAllIndentifyDlg : public kovalin::CDDLAllIndentifyDlg
{
public:
    explicit CDDLAllIndentifyDlg(QWidget* parent = nullptr,
                                 std::optional<kovalin::MotionEnv> env = std::nullopt)
        : kovalin::CDDLAllIndentifyDlg(parent, std::move(env), &IdentifyEdition())
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Dialog 6055 "磁极辨识".
class CDDRIdentifyDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6055;
    static constexpr UINT kAnimation = 240;

    explicit CDDRIdentifyDlg(QWidget* parent = nullptr, std::optional<kovalin::MotionEnv> env = std::nullopt);
    ~CDDRIdentifyDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CDDRIdentify& Identify() { return *m_id; }
    CAnimCtrl* Animation() const { return m_anim; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFields();
    void Destroy();

    std::unique_ptr<CDDRIdentify> m_id;
    QPushButton* m_start = nullptr;
    CAnimCtrl* m_anim = nullptr;
    QLineEdit* m_offset = nullptr;
    QLineEdit* m_angle = nullptr;
    bool m_destroyed = false;
};

// The dialog of the main frame's identification command: 6151 for a linear motor or a rotary
// direct drive of series 1, otherwise 6055.
QDialog* CreatePoleIdentifyDialog(QWidget* frame);

} // namespace tessvane
