/*
 * Puts a page on a CCurrentLoopTune: gauge and edit field for the level, start button, lamp and
 * result line. The buttons and OnStart change the tuning object first, then ShowLevel and
 * ShowState copy its fields to the widgets, so the page keeps no state of its own. The page works
 * inside the host dialog or, through CreateStandalone, as a window of its own. The result arrives
 * as WM_IDENTIFY_RESULT.
 */
#include "identify/kovalin/DDlEleLoopTuneChildDlg.h"

#include "identify/kovalin/IdentifyWidgets.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/Label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kovalin {

CDDlEleLoopTuneChildDlg::CDDlEleLoopTuneChildDlg(QWidget* parent, std::optional<MotionEnv> env,
                                                 const IdentifyEdition* edition)
    : TCard(nullptr), platform::MessageReceiver(this), m_edition(edition)
{
    // Must be ready before Create, as OnInitDialog opens the tuning object and reads its level.
    m_tune = MakeIdentify<CCurrentLoopTune>(edition ? edition->makeLoop : nullptr,
                                            WindowEnv(edition, env, this, GetSafeHwnd()));

    auto* grid = new QGridLayout(this);
    m_gauge = new CLevelGauge(this);
    SetDlgCtrlID(m_gauge, 6608);
    grid->addWidget(m_gauge, 0, 0, 4, 1);
    grid->addWidget(new QLabel(Tr("响应等级设置：", "Response level setting:"), this), 0, 1, 1, 3);
    auto* down = new QPushButton(QStringLiteral("-"), this);
    SetDlgCtrlID(down, 6605);
    m_level = new QLineEdit(this);
    SetDlgCtrlID(m_level, 6556);
    // Limits typing to the level range but still lets the field be empty, a case OnStart has to
    // handle.
    m_level->setValidator(new QIntValidator(0, CCurrentLoopTune::kMaxLevel, m_level));
    m_level->setMaximumWidth(60);
    auto* up = new QPushButton(QStringLiteral("+"), this);
    SetDlgCtrlID(up, 6606);
    grid->addWidget(down, 1, 1);
    grid->addWidget(m_level, 1, 2);
    grid->addWidget(up, 1, 3);
    m_start = new QPushButton(Tr("电流环调谐", "Current-loop tuning"), this);
    SetDlgCtrlID(m_start, 6555);
    // The lamp sits in a host widget so that it can be hidden and shown without touching its own
    // state.
    m_lampHost = new QWidget(this);
    SetDlgCtrlID(m_lampHost, 6516);
    auto* lampLayout = new QHBoxLayout(m_lampHost);
    lampLayout->setContentsMargins(0, 0, 0, 0);
    m_lamp = new CStateLamp(m_lampHost);
    lampLayout->addWidget(m_lamp, 0, Qt::AlignCenter);
    grid->addWidget(m_start, 2, 1, 1, 2);
    grid->addWidget(m_lampHost, 2, 3);
    m_result = new QLabel(this);
    SetDlgCtrlID(m_result, 6750);
    grid->addWidget(m_result, 3, 1, 1, 3);
    m_notice = new CLabel(this);
    SetDlgCtrlID(m_notice, 6627);
    m_notice->setWordWrap(true);
    m_notice->setText(
        QStringLiteral("电流环调谐前，请正确设置电阻电感值或进行电阻电感辨识，以保证调谐顺利完成。"
                       "电阻电感值设置差异过大可能会导致辨识失败"));
    grid->addWidget(m_notice, 4, 0, 1, 4);

    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    // A step at the end of the range returns FALSE and leaves gauge and field alone. Typed text
    // reaches m_nLevel only in OnStart.
    connect(down, &QPushButton::clicked, this, [this] {
        if (m_tune->LevelDown())
            ShowLevel(100);
    });
    connect(up, &QPushButton::clicked, this, [this] {
        if (m_tune->LevelUp())
            ShowLevel(100);
    });
    Create(IDD, parent);
}

CDDlEleLoopTuneChildDlg::~CDDlEleLoopTuneChildDlg()
{
    DestroyWindow();
    DetachReceiver();
}

// Passing window flags to setParent makes the page a top-level window that the frame still owns
// and deletes. Changing the parent also hides a widget, so the caller has to show the page. No
// edition is passed, so the default tuning object is used.
CDDlEleLoopTuneChildDlg* CDDlEleLoopTuneChildDlg::CreateStandalone(QWidget* frame,
                                                                   std::optional<MotionEnv> env)
{
    auto* page = new CDDlEleLoopTuneChildDlg(frame, std::move(env));
    page->setParent(frame, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    page->setWindowTitle(LoadResString(1033));
    return page;
}

BOOL CDDlEleLoopTuneChildDlg::OnInitDialog()
{
    TCard::OnInitDialog();
    m_gauge->SetScale(0, CCurrentLoopTune::kMaxLevel, 165, 150, 1, 25);
    // Reads the level from the drive, so it has to come before ShowLevel; if the read fails, the
    // level the object already had is shown.
    m_tune->Open();
    m_notice->m_crText = QColor(255, 0, 0);
    m_notice->update();
    m_lamp->SetState(CCurrentLoopTune::Lamp::Idle);
    m_lampHost->hide();
    ShowLevel(100);
    return TRUE;
}

// Sets the gauge and the field together so that they cannot differ; animateMs is the time the
// pointer takes, 0 for a jump.
void CDDlEleLoopTuneChildDlg::ShowLevel(int animateMs)
{
    m_gauge->SetValue(m_tune->m_nLevel, animateMs);
    m_level->setText(QString::number(m_tune->m_nLevel));
}

void CDDlEleLoopTuneChildDlg::ShowState()
{
    m_start->setEnabled(m_tune->m_bStartEnabled);
    m_lamp->SetState(m_tune->m_lamp);
    m_lampHost->setVisible(m_tune->m_bLampShown);
    m_result->setVisible(m_tune->m_bResultShown);
    m_result->setText(m_tune->m_strResult);
}

// Takes the typed level, starts, then redraws both parts even if the start was refused. Start may
// clamp the level, and ShowLevel then puts the value really used back into the field.
void CDDlEleLoopTuneChildDlg::OnStart()
{
    bool ok = false;
    const int level = m_level->text().trimmed().toInt(&ok);
    // Empty or unreadable text leaves ok false, and the last level is used: with 50 set and the
    // field cleared, the tuning starts at 50.
    if (ok)
        m_tune->m_nLevel = level;
    m_tune->Start();
    ShowLevel(0);
    ShowState();
}

LRESULT CDDlEleLoopTuneChildDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_IDENTIFY_RESULT) {
        // OnResult changes only the object's fields, so ShowState must follow to enable the button
        // and show lamp and result.
        m_tune->OnResult(static_cast<int>(wParam));
        ShowState();
    }
    return 0;
}

void CDDlEleLoopTuneChildDlg::OnDestroy()
{
    // Destroy stops the worker but does not change m_lamp. A lamp still marked Running is
    // therefore set to Idle here, which ends its blinking, while Success or Failure stays visible.
    m_tune->Destroy();
    m_lamp->SetState(m_tune->m_lamp == CCurrentLoopTune::Lamp::Running ? CCurrentLoopTune::Lamp::Idle
                                                                       : m_tune->m_lamp);
}

} // namespace kovalin
