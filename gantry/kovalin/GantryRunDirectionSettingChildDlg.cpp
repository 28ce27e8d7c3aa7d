/*
 * Connects the widgets of one wizard step to a CGantryRunDirection object, m_dir, which holds the
 * values and talks to the drive. The constructor makes m_dir, and OnInitDialog then builds the
 * controls from its state. Combo and radio changes are written straight into m_dir, while buttons
 * call it and then run Refresh, which copies its state back to the widgets. Jog presses and the
 * end of a test arrive as messages in OnMessage. While the axis is enabled, IsStepRunning reports
 * the step as running.
 */
#include "gantry/kovalin/GantryRunDirectionSettingChildDlg.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/JOGButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalin {

CGantryRunDirectionSettingChildDlg::CGantryRunDirectionSettingChildDlg(QWidget* parent, CGantryWizard& wizard)
    : TCard(parent), platform::MessageReceiver(this), m_wizard(wizard)
{
    // The post function captures the window handle by value and not the dialog, so calling it
    // reads no member of this object.
    const platform::HWND self = GetSafeHwnd();
    const auto post = [self](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(self, msg, w, l); };
    // m_pStepChange is looked up when the callback runs, because the frame sets it only after the
    // page has been created.
    m_dir = std::make_unique<CGantryRunDirection>(wizard, post, [this] {
        if (m_pStepChange)
            m_pStepChange->ChangeStep(kGantryIdentifyStep);
    });
}

CGantryRunDirectionSettingChildDlg::~CGantryRunDirectionSettingChildDlg()
{
    // Done here and not left to the base destructor, where a virtual call would no longer reach
    // this class's OnDestroy. m_dir is still alive at this point.
    DestroyWindow();
    DetachReceiver();
}

QWidget* CGantryRunDirectionSettingChildDlg::Control(int id) const
{
    // Gives null for an id that was not built, such as the encoder combos outside V1. Refresh
    // relies on this.
    const auto it = m_ctrls.find(id);
    return it == m_ctrls.end() ? nullptr : it->second;
}

BOOL CGantryRunDirectionSettingChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    const bool v1 = m_wizard.Family().v1;
    const auto tr = [v1](const char* zh, const char* en) { return v1 ? Tr(zh, en) : QString::fromUtf8(zh); };
    const auto keep = [this](QWidget* w, int id) {
        SetDlgCtrlID(w, id);
        m_ctrls[id] = w;
        return w;
    };
    using D = CGantryRunDirection;
    // Has to run before the controls are built, since the combos take their texts and the speed
    // field its number from m_dir.
    m_dir->OnInitDialog();

    auto* layout = new QVBoxLayout(this);
    QString hint = QStringLiteral(
        "运行前，请保证主、从轴运行方向相同，用户可通过推动龙门查看主从轴当前速度值，保证同正同负！");
    if (v1)
        hint += QStringLiteral("\n运行方向一致后，请通过调整对轴编码器反馈方向，确保龙门对轴绝对位置变化正方"
                               "向与实际正方向相同.");
    auto* note = new QLabel(hint, this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* settings = new QGroupBox(tr("方向设置", "Directions"), this);
    auto* g = new QGridLayout(settings);
    g->addWidget(new QLabel(tr("主轴", "Master"), this), 0, 1);
    g->addWidget(new QLabel(tr("从轴", "Slave"), this), 0, 2);
    // Builds one combo bound to a ZeroCombo member of m_dir. The signal is connected after
    // addItems, because filling an empty box selects item 0 and would otherwise overwrite the
    // model's sel.
    const auto combo = [&](int id, ZeroCombo D::*model, int row, int column) {
        auto* box = new QComboBox(this);
        keep(box, id);
        box->addItems((m_dir.get()->*model).texts);
        connect(box, &QComboBox::currentIndexChanged, this, [this, model](int index) {
            if (!m_bRefreshing)
                (m_dir.get()->*model).sel = index;
        });
        g->addWidget(box, row, column);
    };
    g->addWidget(new QLabel(tr("运行方向", "Run direction"), this), 1, 0);
    combo(D::IDC_DIR_MASTER, &D::m_dirMaster, 1, 1);
    combo(D::IDC_DIR_SLAVE, &D::m_dirSlave, 1, 2);
    // Next free grid row. With V1 the encoder combos take row 2, Write row 3 and Read row 4;
    // otherwise Write is in row 2.
    int row = 2;
    if (v1) {
        g->addWidget(new QLabel(tr("对轴编码器反馈方向", "Counter-axis encoder direction"), this), row, 0);
        combo(D::IDC_ENC_MASTER, &D::m_encMaster, row, 1);
        combo(D::IDC_ENC_SLAVE, &D::m_encSlave, row++, 2);
    }
    const auto button = [&](int id, const QString& text, std::function<void()> action) {
        auto* b = new QPushButton(text, this);
        keep(b, id);
        // Refresh follows every action, including one that returned early, so the widgets show
        // whatever state m_dir ended up in.
        connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] {
            action();
            Refresh();
        });
        return b;
    };
    g->addWidget(button(D::IDC_WRITE_MASTER, tr("写入", "Write"), [this] { m_dir->OnWrite(true); }), row, 1);
    g->addWidget(button(D::IDC_WRITE_SLAVE, tr("写入", "Write"), [this] { m_dir->OnWrite(false); }), row++,
                 2);
    if (v1) {
        g->addWidget(button(D::IDC_READ_MASTER, tr("读取", "Read"), [this] { m_dir->OnRead(true); }), row, 1);
        g->addWidget(button(D::IDC_READ_SLAVE, tr("读取", "Read"), [this] { m_dir->OnRead(false); }), row, 2);
    }
    layout->addWidget(settings);

    auto* test = new QGroupBox(tr("运行测试", "Test"), this);
    auto* t = new QGridLayout(test);
    auto* master = new QRadioButton(tr("主轴", "Master"), this);
    auto* slave = new QRadioButton(tr("从轴", "Slave"), this);
    keep(master, D::IDC_AXIS_MASTER);
    keep(slave, D::IDC_AXIS_SLAVE);
    master->setChecked(true);
    // Connected after the initial check, so m_bMasterAxis keeps its own starting value. One
    // connection is enough: the two radio buttons exclude each other, so choosing the slave
    // unchecks the master and delivers false.
    connect(master, &QRadioButton::toggled, this, [this](bool on) { m_dir->m_bMasterAxis = on; });
    t->addWidget(master, 0, 0);
    t->addWidget(slave, 0, 1);
    t->addWidget(new QLabel(tr("速度", "Speed"), this), 1, 0);
    m_speed = new QLineEdit(QString::number(m_dir->m_nSpeed), this);
    keep(m_speed, D::IDC_SPEED);
    t->addWidget(m_speed, 1, 1);
    auto* range = new QLabel(QStringLiteral("mm/s [1, 3000]"), this);
    SetDlgCtrlID(range, 6755);
    t->addWidget(range, 1, 2);
    m_enable = button(D::IDC_ENABLE, QString(), [this] {
        // The speed text is taken over only when switching on, and a refused text leaves the axis
        // off. Switching off skips the check, so a bad text cannot block it.
        if (!m_dir->IsEnabled() && !TakeIntegerText(this, m_speed->text(), m_dir->m_nSpeed))
            return;
        m_dir->OnEnable();
    });
    t->addWidget(m_enable, 2, 0);
    // The jog buttons have no signal connected here; their presses and releases come in through
    // OnMessage as WM_COMMAND.
    auto* reverse = new CJOGButton(this);
    reverse->setText(tr("长按反向", "Hold: reverse"));
    keep(reverse, D::IDC_JOG_REVERSE);
    auto* forward = new CJOGButton(this);
    forward->setText(tr("长按正向", "Hold: forward"));
    keep(forward, D::IDC_JOG_FORWARD);
    t->addWidget(reverse, 2, 1);
    t->addWidget(forward, 2, 2);
    layout->addWidget(test);
    layout->addStretch(1);
    Refresh();
    return TRUE;
}

// Copies the state of m_dir to the widgets. m_bRefreshing stays set meanwhile, so that
// setCurrentIndex is not taken for a user's choice and written back.
void CGantryRunDirectionSettingChildDlg::Refresh()
{
    m_bRefreshing = true;
    using D = CGantryRunDirection;
    const auto show = [this](int id, const ZeroCombo& model) {
        if (auto* box = qobject_cast<QComboBox*>(Control(id)))
            box->setCurrentIndex(model.sel);
    };
    show(D::IDC_DIR_MASTER, m_dir->m_dirMaster);
    show(D::IDC_DIR_SLAVE, m_dir->m_dirSlave);
    show(D::IDC_ENC_MASTER, m_dir->m_encMaster);
    show(D::IDC_ENC_SLAVE, m_dir->m_encSlave);
    const bool enabled = m_dir->IsEnabled();
    SetEnableButtonLook(m_enable, enabled);
    m_enable->setText(m_dir->EnableCaption());
    // Jogging is possible only while enabled, whereas speed and axis can be changed only while not
    // enabled, so they stay fixed during a test.
    for (int id : {D::IDC_JOG_FORWARD, D::IDC_JOG_REVERSE})
        Control(id)->setEnabled(enabled);
    for (int id : {D::IDC_SPEED, D::IDC_AXIS_MASTER, D::IDC_AXIS_SLAVE})
        Control(id)->setEnabled(!enabled);
    m_bRefreshing = false;
}

LRESULT CGantryRunDirectionSettingChildDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    using D = CGantryRunDirection;
    if (msg == WM_GANTRY_TEST_END) {
        m_dir->OnTestEnd(wParam);
        Refresh();
    } else if (msg == platform::WM_COMMAND) {
        // The low word holds the control id and the high word the notification. For the reverse
        // button with kPressed this calls OnJog(false, true); any other notification from a jog
        // button counts as not pressed.
        const int id = platform::LOWORD(wParam);
        if (id == D::IDC_JOG_FORWARD || id == D::IDC_JOG_REVERSE)
            m_dir->OnJog(id == D::IDC_JOG_FORWARD, platform::HIWORD(wParam) == CJOGButton::kPressed);
    }
    return 0;
}

void CGantryRunDirectionSettingChildDlg::OnDestroy()
{
    m_dir->OnDestroy();
}

} // namespace kovalin
