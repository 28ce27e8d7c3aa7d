/*
 * Shows the homing step of the gantry wizard on top of a CGantryHoming object that holds the
 * values and runs the homing. OnInitDialog builds the controls, initialises that object and copies
 * its values out. Typed values return to it through TakeEdits when the user enables the axis,
 * while combo choices go over at once. Status messages arrive in OnMessage; they and the button
 * clicks end in Refresh, which derives button texts, enabled states and the animation from the
 * object.
 */
#include "gantry/kovalin/GantryZeroSettingChildDlg.h"

#include "platform/UserPrompt.h"
#include "shell/controls/AnimCtrl.h"
#include "shell/controls/ControlTarget.h"
#include "shell/kovalin/FunctionDiagramView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kovalin {

CGantryZeroSettingChildDlg::CGantryZeroSettingChildDlg(QWidget* parent, CGantryWizard& wizard,
                                                       const GantryHomingKind& kind)
    : TCard(parent), platform::MessageReceiver(this), m_bV1(kind.v1)
{
    const platform::HWND self = GetSafeHwnd();
    // The callback captures just the window handle, so a status post from m_homing goes to this
    // window and is handled in OnMessage.
    const auto post = [self](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(self, msg, w, l); };
    m_homing = std::make_unique<CGantryHoming>(
        kind, wizard.Axes(), post,
        [this] {
            // Without a step changer the request is dropped; otherwise the wizard is sent to step
            // 1, the second tab counting from 0.
            if (m_pStepChange)
                m_pStepChange->ChangeStep(kGantryIdentifyStep);
        },
        this);
}

CGantryZeroSettingChildDlg::~CGantryZeroSettingChildDlg()
{
    // Called here because m_homing still exists and virtual calls still reach this class's
    // overrides; in a base destructor neither would hold, and OnDestroy uses m_homing.
    DestroyWindow();
    DetachReceiver();
}

// Finds a control registered by keep in OnInitDialog. An id that was skipped for the family gives
// null, such as IDC_GANTRY_OFFSET on older drives, so callers that use the result untested must
// check m_bV1 first.
QWidget* CGantryZeroSettingChildDlg::Control(int id) const
{
    const auto it = m_ctrls.find(id);
    return it == m_ctrls.end() ? nullptr : it->second;
}

BOOL CGantryZeroSettingChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    using H = CGantryHoming;
    const auto keep = [this](QWidget* w, int id) {
        SetDlgCtrlID(w, id);
        m_ctrls[id] = w;
        return w;
    };
    auto* layout = new QVBoxLayout(this);
    auto* stations = new QHBoxLayout;
    auto* master = new QRadioButton(QStringLiteral("主轴"), this);
    auto* slave = new QRadioButton(QStringLiteral("从轴"), this);
    keep(master, H::IDC_MASTER);
    keep(slave, H::IDC_SLAVE);
    // Checked before the signal is connected, so building the page does not call SelectStation.
    // Afterwards this one signal serves both buttons: choosing the slave unchecks the master and
    // passes false.
    master->setChecked(true);
    connect(master, &QRadioButton::toggled, this, [this](bool on) { m_homing->SelectStation(on); });
    stations->addWidget(master);
    stations->addWidget(slave);
    // V1 homes the master only.
    master->setVisible(!m_bV1);
    slave->setVisible(!m_bV1);
    stations->addStretch(1);
    auto* help = new QToolButton(this);
    help->setText(QStringLiteral("?"));
    keep(help, H::IDC_HELP);
    connect(help, &QToolButton::clicked, this, [this] { OnHelp(); });
    stations->addWidget(help);
    layout->addLayout(stations);

    auto* params = new QGroupBox(QStringLiteral("回零参数"), this);
    auto* g = new QGridLayout(params);
    // A nonzero unit is the id of a label whose text is set from m_homing further down; 0 gets a
    // fixed text in the loop. The range strings are only displayed, and TakeEdits does not test
    // against them.
    const struct
    {
        int id;
        const char *label, *range;
        int unit;
    } edits[] = {{H::IDC_ACC, "回零加减速度", "[0, 65535]", H::IDC_UNIT_ACC},
                 {H::IDC_HIGH, "回零高速度", "[0, 3000]", H::IDC_UNIT_HIGH},
                 {H::IDC_LOW, "回零低速度", "[0, 1000]", H::IDC_UNIT_LOW},
                 {H::IDC_OFFSET, "原点偏置", "[-1073741824, 1073741824]", 0},
                 {H::IDC_SEARCH, "原点查找时间", "[0.00, 655.35]", 0},
                 {H::IDC_GANTRY_OFFSET, "龙门偏置", "", 0}};
    int row = 0;
    for (const auto& e : edits) {
        // Skipped before row advances, so older drives get no empty grid line.
        if (e.id == H::IDC_GANTRY_OFFSET && !m_bV1)
            continue;
        g->addWidget(new QLabel(QString::fromUtf8(e.label), this), row, 0);
        g->addWidget(keep(new QLineEdit(this), e.id), row, 1);
        g->addWidget(new QLabel(QString::fromUtf8(e.range), this), row, 2);
        QLabel* unit = new QLabel(this);
        if (e.unit)
            keep(unit, e.unit);
        else
            unit->setText(e.id == H::IDC_SEARCH ? QStringLiteral("[s]") : QStringLiteral("[指令单位]"));
        g->addWidget(unit, row++, 3);
    }
    for (const auto& [id, label] :
         {std::pair{H::IDC_MODE, m_bV1 ? "主轴模式" : "模式"}, std::pair{H::IDC_SLAVE_MODE, "从轴模式"},
          std::pair{H::IDC_OFFSET_TYPE, "原点偏置类型"}}) {
        if (id == H::IDC_SLAVE_MODE && !m_bV1)
            continue;
        g->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        auto* box = new QComboBox(this);
        keep(box, id);
        g->addWidget(box, row++, 1);
    }
    layout->addWidget(params);

    auto* buttons = new QHBoxLayout;
    m_anim = new CAnimCtrl(this);
    keep(m_anim, H::IDC_ANIMATION);
    m_anim->SetBitmap(6167, 32, QColor(0xFF, 0x00, 0xFF));
    m_anim->hide();
    buttons->addWidget(m_anim);
    buttons->addStretch(1);
    m_enable = new QPushButton(this);
    keep(m_enable, H::IDC_ENABLE);
    m_start = new QPushButton(this);
    keep(m_start, H::IDC_START);
    for (QPushButton* b : {m_enable, m_start}) {
        // Keeps Enter in a surrounding dialog from clicking a button that acts on the drives.
        b->setAutoDefault(false);
        b->setIconSize(QSize(32, 32));
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    layout->addStretch(1);

    // activated fires on a user's choice, not when fill adds items below, so filling the boxes
    // leaves the sel values alone.
    connect(qobject_cast<QComboBox*>(Control(H::IDC_MODE)), qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_homing->m_mode.sel = index; });
    if (m_bV1)
        connect(qobject_cast<QComboBox*>(Control(H::IDC_SLAVE_MODE)), qOverload<int>(&QComboBox::activated),
                this, [this](int index) { m_homing->m_slaveMode.sel = index; });
    connect(qobject_cast<QComboBox*>(Control(H::IDC_OFFSET_TYPE)), qOverload<int>(&QComboBox::activated),
            this, [this](int index) { m_homing->m_offsetType.sel = index; });
    connect(m_enable, &QPushButton::clicked, this, [this] {
        // When the axis is already enabled the click goes straight to OnEnable, whatever the
        // fields contain. Otherwise the fields are read first, and one that does not parse stops
        // the enable.
        if (m_homing->IsEnabled() || TakeEdits())
            m_homing->OnEnable();
        Refresh();
    });
    connect(m_start, &QPushButton::clicked, this, [this] {
        m_homing->OnHoming();
        Refresh();
    });

    // Has to precede the copying below, since the combo texts, units and values are all read from
    // m_homing.
    m_homing->OnInitDialog();
    // Row i of the box is entry i of the model, which lets the activated handlers store the row
    // index directly as sel.
    const auto fill = [this](int id, const ZeroCombo& model) {
        auto* box = qobject_cast<QComboBox*>(Control(id));
        for (int i = 0; i < model.texts.size(); ++i)
            box->addItem(model.texts[i], model.data[i]);
    };
    fill(H::IDC_MODE, m_homing->m_mode);
    fill(H::IDC_OFFSET_TYPE, m_homing->m_offsetType);
    if (m_bV1)
        fill(H::IDC_SLAVE_MODE, m_homing->m_slaveMode);
    qobject_cast<QLabel*>(Control(H::IDC_UNIT_HIGH))->setText(m_homing->m_strSpeedUnit);
    qobject_cast<QLabel*>(Control(H::IDC_UNIT_LOW))->setText(m_homing->m_strSpeedUnit);
    qobject_cast<QLabel*>(Control(H::IDC_UNIT_ACC))->setText(m_homing->m_strAccUnit);
    ShowValues();
    Refresh();
    return TRUE;
}

void CGantryZeroSettingChildDlg::ShowValues()
{
    using H = CGantryHoming;
    const auto set = [this](int id, const QString& text) {
        qobject_cast<QLineEdit*>(Control(id))->setText(text);
    };
    set(H::IDC_ACC, QString::number(m_homing->m_nAccDec));
    set(H::IDC_HIGH, QString::number(m_homing->m_nHighSpeed));
    set(H::IDC_LOW, QString::number(m_homing->m_nLowSpeed));
    set(H::IDC_OFFSET, QString::number(m_homing->m_nOffset));
    set(H::IDC_SEARCH, QString::number(m_homing->m_dSearchTime, 'f', 2));
    if (m_bV1)
        set(H::IDC_GANTRY_OFFSET, QString::number(m_homing->m_nGantryOffset));
}

// Moves the fields into m_homing, returning false after a message for the first one that does not
// parse. The five common values are stored only once all of them have parsed. For example, 12.5 is
// refused as an acceleration but accepted as a search time.
bool CGantryZeroSettingChildDlg::TakeEdits()
{
    using H = CGantryHoming;
    const auto text = [this](int id) { return qobject_cast<QLineEdit*>(Control(id))->text().trimmed(); };
    bool ok[5] = {};
    const int acc = text(H::IDC_ACC).toInt(&ok[0]);
    const int high = text(H::IDC_HIGH).toInt(&ok[1]);
    const int low = text(H::IDC_LOW).toInt(&ok[2]);
    const qint64 offset = text(H::IDC_OFFSET).toLongLong(&ok[3]);
    const double search = text(H::IDC_SEARCH).toDouble(&ok[4]);
    for (int i = 0; i < 5; ++i)
        if (!ok[i]) {
            platform::MessageBox(this, i == 4 ? QStringLiteral("请输入一个数字。")
                                              : QStringLiteral("请输入一个整数。"));
            return false;
        }
    m_homing->m_nAccDec = acc;
    m_homing->m_nHighSpeed = high;
    m_homing->m_nLowSpeed = low;
    m_homing->m_nOffset = offset;
    m_homing->m_dSearchTime = search;
    if (m_bV1) {
        bool okGantry = false;
        const qint64 gantry = text(H::IDC_GANTRY_OFFSET).toLongLong(&okGantry);
        if (!okGantry) {
            platform::MessageBox(this, QStringLiteral("请输入一个整数。"));
            return false;
        }
        m_homing->m_nGantryOffset = gantry;
    }
    return true;
}

void CGantryZeroSettingChildDlg::EnableHomingInputs(BOOL enable)
{
    using H = CGantryHoming;
    for (int id : {H::IDC_ACC, H::IDC_HIGH, H::IDC_LOW, H::IDC_OFFSET, H::IDC_SEARCH, H::IDC_MODE})
        if (QWidget* w = Control(id))
            w->setEnabled(enable != FALSE);
}

void CGantryZeroSettingChildDlg::Refresh()
{
    using H = CGantryHoming;
    const bool enabled = m_homing->IsEnabled();
    SetEnableButtonLook(m_enable, enabled);
    m_enable->setText(m_homing->EnableText());
    m_start->setEnabled(enabled);
    m_start->setText(m_homing->HomingText());
    EnableHomingInputs(m_homing->InputsEnabled() ? TRUE : FALSE);
    // The station is locked while the axis is enabled, so the user cannot switch axes under way.
    // Both buttons exist in either family, merely hidden for V1, so no null test is needed.
    for (int id : {H::IDC_MASTER, H::IDC_SLAVE})
        Control(id)->setEnabled(!enabled);
    // Acts on a change only: repeated status messages during a run find the animation playing and
    // do not restart it.
    if (m_homing->IsRunning() && !m_anim->IsPlaying()) {
        m_anim->Play(500);
        m_anim->show();
    } else if (!m_homing->IsRunning() && m_anim->IsPlaying()) {
        m_anim->Stop();
        m_anim->hide();
    }
}

void CGantryZeroSettingChildDlg::OnHelp()
{
    if (CFunctionDiagramView* view = CFunctionDiagramView::ActiveView(this))
        view->ShowHelp(QStringLiteral("P1345"));
}

LRESULT CGantryZeroSettingChildDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // A message posted earlier may be delivered after the window is destroyed; it is then dropped
    // without touching m_homing.
    if (msg == WM_GANTRY_HOMING_STATUS && !IsDestroyed()) {
        m_homing->OnStatusRefresh(wParam);
        Refresh();
    }
    return 0;
}

void CGantryZeroSettingChildDlg::OnDestroy()
{
    m_homing->OnDestroy();
}

} // namespace kovalin
