/*
 * Builds the identification page and connects it to the CGantryIdentify it owns. Clicks start a
 * procedure there, and its result comes back as a posted WM_IDENTIFY_RESULT, which OnMessage
 * passes on. Refresh follows each start and each result, locking the axis and start buttons during
 * a run and switching the animation. Once OnDestroy has run, late results are ignored.
 */
#include "gantry/kovalin/GantryIdentifySettingChildDlg.h"

#include "identify/kovalin/IdentifyKit.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/AnimCtrl.h"
#include "shell/controls/ControlTarget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalin {

CGantryIdentifySettingChildDlg::CGantryIdentifySettingChildDlg(QWidget* parent, CGantryWizard& wizard)
    : TCard(parent), platform::MessageReceiver(this)
{
    // The sink captures the window handle and not the page, so a procedure that reports only posts
    // a message and does not touch the widgets.
    const platform::HWND self = GetSafeHwnd();
    m_id = std::make_unique<CGantryIdentify>(
        wizard, [self](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(self, msg, w, l); });
}

CGantryIdentifySettingChildDlg::~CGantryIdentifySettingChildDlg()
{
    // The window goes first, while m_id and the receiver are still there for OnDestroy and for
    // pending messages.
    DestroyWindow();
    DetachReceiver();
}

QWidget* CGantryIdentifySettingChildDlg::Control(int id) const
{
    const auto it = m_ctrls.find(id);
    return it == m_ctrls.end() ? nullptr : it->second;
}

BOOL CGantryIdentifySettingChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    using G = CGantryIdentify;
    const auto keep = [this](QWidget* w, int id) {
        SetDlgCtrlID(w, id);
        m_ctrls[id] = w;
        return w;
    };
    auto* layout = new QVBoxLayout(this);
    auto* axes = new QHBoxLayout;
    auto* master = new QRadioButton(Tr("主轴", "Master"), this);
    auto* slave = new QRadioButton(Tr("从轴", "Slave"), this);
    keep(master, G::IDC_MASTER);
    keep(slave, G::IDC_SLAVE);
    // Matches the master preset in CGantryIdentify, and comes before the connect, so this first
    // check does not reach SelectAxis.
    master->setChecked(true);
    // One connection serves both buttons: radio buttons under one parent exclude each other, so
    // choosing the slave toggles the master off and calls SelectAxis(false).
    connect(master, &QRadioButton::toggled, this, [this](bool on) { m_id->SelectAxis(on); });
    axes->addWidget(master);
    axes->addWidget(slave);
    axes->addStretch(1);
    layout->addLayout(axes);

    auto* phaseBox = new QGroupBox(Tr("UVW相序辨识", "UVW phase sequence"), this);
    auto* phase = new QVBoxLayout(phaseBox);
    phase->addWidget(new QLabel(
        Tr("初次安装，请务必先进行相序辨识！", "On first installation, identify the phase sequence first!"),
        phaseBox));
    auto* phaseButton = new QPushButton(Tr("UVW相序辨识", "UVW phase sequence"), phaseBox);
    keep(phaseButton, G::IDC_PHASE);
    connect(phaseButton, &QPushButton::clicked, this, [this] {
        m_id->StartPhase();
        // Needed after a refused start too: IsRunning is then false and the buttons stay usable.
        Refresh();
    });
    phase->addWidget(phaseButton);
    layout->addWidget(phaseBox);

    auto* poleBox = new QGroupBox(Tr("磁极辨识", "Magnetic pole identification"), this);
    auto* pole = new QGridLayout(poleBox);
    pole->addWidget(new QLabel(Tr("磁极辨识方式", "Identification method"), poleBox), 0, 0);
    m_method = new QComboBox(poleBox);
    keep(m_method, G::IDC_METHOD);
    pole->addWidget(m_method, 0, 1);
    auto* poleButton = new QPushButton(Tr("开始辨识", "Start"), poleBox);
    keep(poleButton, G::IDC_POLE);
    connect(poleButton, &QPushButton::clicked, this, [this] {
        // The combo has no change handler, so its index is taken here, before StartPole copies it
        // into the procedure.
        m_id->m_nMethod = m_method->currentIndex();
        m_id->StartPole();
        Refresh();
    });
    pole->addWidget(poleButton, 1, 0);
    m_anim = new CAnimCtrl(poleBox);
    keep(m_anim, G::IDC_ANIMATION);
    m_anim->setFixedSize(32, 32);
    m_anim->SetBitmap(240, 32, QColor(255, 0, 255));
    pole->addWidget(m_anim, 1, 1);
    pole->addWidget(new QLabel(Tr("重新上电后，请务必进行磁极辨识！",
                                  "After a power cycle, identify the magnetic poles!"),
                               poleBox),
                    2, 0, 1, 2);
    layout->addWidget(poleBox);
    layout->addStretch(1);

    // Has to come before the loop, as it fills the list. Items are added in list order, so a combo
    // index is also an index into m_methods, and -1 shows no choice.
    m_id->Open();
    for (const MethodChoice& choice : m_id->m_methods)
        m_method->addItem(choice.text, choice.value);
    m_method->setCurrentIndex(m_id->m_nMethod);
    Refresh();
    return TRUE;
}

void CGantryIdentifySettingChildDlg::Refresh()
{
    using G = CGantryIdentify;
    const bool running = m_id->IsRunning();
    // Control's result is used without a null check, so these four ids must have been registered
    // by OnInitDialog. The method combo is not among them; its index is read only at a click on
    // start.
    for (int id : {G::IDC_MASTER, G::IDC_SLAVE, G::IDC_PHASE, G::IDC_POLE})
        Control(id)->setEnabled(!running);
    // Refresh may come several times during a run, and the IsPlaying test keeps it from restarting
    // the animation. Only the pole procedure animates.
    if (m_id->Animating() && !m_anim->IsPlaying())
        m_anim->Play(200);
    else if (!m_id->Animating())
        m_anim->Stop();
}

LRESULT CGantryIdentifySettingChildDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // A result posted before the page was destroyed can still be delivered afterwards.
    if (m_destroyed || msg != WM_IDENTIFY_RESULT)
        return 0;
    m_id->OnResult(static_cast<int>(wParam));
    Refresh();
    return 0;
}

void CGantryIdentifySettingChildDlg::OnDestroy()
{
    // Set before the procedures are ended, so that a result delivered meanwhile is already
    // ignored.
    m_destroyed = true;
    m_id->Destroy();
}

} // namespace kovalin
