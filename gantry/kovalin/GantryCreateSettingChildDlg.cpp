/*
 * Builds the page over a CGantryCreateSetting that it owns and carries values both ways between
 * the controls and that model. A combo choice goes into the model as soon as it changes, while the
 * deviation text is taken only at a click on the write button. After a write or a read, Refresh
 * redraws the controls from the model, and m_bRefreshing keeps that redraw from being taken for
 * input. OnInitDialog must run before Refresh, because it creates the controls and registers them
 * by id.
 */
#include "gantry/kovalin/GantryCreateSettingChildDlg.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalin {

CGantryCreateSettingChildDlg::CGantryCreateSettingChildDlg(QWidget* parent, CGantryWizard& wizard)
    : TCard(parent), m_setting(std::make_unique<CGantryCreateSetting>(wizard))
{
}

CGantryCreateSettingChildDlg::~CGantryCreateSettingChildDlg()
{
    // Done here because m_setting and m_ctrls still exist in this body; by the time the base
    // destructor runs they are gone.
    DestroyWindow();
}

QWidget* CGantryCreateSettingChildDlg::Control(int id) const
{
    const auto it = m_ctrls.find(id);
    return it == m_ctrls.end() ? nullptr : it->second;
}

BOOL CGantryCreateSettingChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    using S = CGantryCreateSetting;
    // The model is set up first: DiHidden is asked while the groups are built, and the closing
    // Refresh shows its values.
    m_setting->OnInitDialog();
    const auto keep = [this](QWidget* w, int id) {
        SetDlgCtrlID(w, id);
        m_ctrls[id] = w;
        return w;
    };
    // The member pointer lets one helper tie a combo to its own field of the model.
    const auto combo = [&](int id, ZeroCombo S::*model) {
        auto* box = new QComboBox(this);
        keep(box, id);
        // Qt also sends this signal for changes made by code, so without the flag a redraw would
        // write its passing indexes into the model.
        connect(box, &QComboBox::currentIndexChanged, this, [this, model](int index) {
            if (!m_bRefreshing)
                (m_setting.get()->*model).sel = index;
        });
        return box;
    };

    auto* layout = new QVBoxLayout(this);
    auto* common = new QGridLayout;
    common->addWidget(new QLabel(QStringLiteral("龙门对齐方式"), this), 0, 0);
    common->addWidget(combo(S::IDC_ALIGNMENT, &S::m_alignment), 0, 1);
    common->addWidget(new QLabel(QStringLiteral("龙门同步最大偏差"), this), 1, 0);
    m_deviation = new QLineEdit(this);
    keep(m_deviation, S::IDC_DEVIATION);
    common->addWidget(m_deviation, 1, 1);
    common->addWidget(new QLabel(QStringLiteral("编码器单位[0,65535]"), this), 1, 2);
    layout->addLayout(common);

    const struct
    {
        int group, syncLabel, clearLabel, sync, clear;
        const char* title;
        ZeroCombo S::*syncModel;
        ZeroCombo S::*clearModel;
    } axes[] = {
        {6917, 6632, 6919, S::IDC_SYNC_MASTER, S::IDC_CLEAR_MASTER, "主轴", &S::m_syncMaster,
         &S::m_clearMaster},
        {6918, 6920, 6921, S::IDC_SYNC_SLAVE, S::IDC_CLEAR_SLAVE, "从轴", &S::m_syncSlave, &S::m_clearSlave}};
    auto* inputs = new QHBoxLayout;
    for (const auto& a : axes) {
        auto* group = new QGroupBox(QString::fromUtf8(a.title), this);
        keep(group, a.group);
        // Adding the labels and combos to this layout makes them children of the group, although
        // they were created on the dialog; hiding the group therefore hides them too.
        auto* g = new QGridLayout(group);
        g->addWidget(keep(new QLabel(QStringLiteral("龙门同步使能分配至DI"), this), a.syncLabel), 0, 0);
        g->addWidget(combo(a.sync, a.syncModel), 0, 1);
        g->addWidget(keep(new QLabel(QStringLiteral("龙门偏差清除分配至DI"), this), a.clearLabel), 1, 0);
        g->addWidget(combo(a.clear, a.clearModel), 1, 1);
        inputs->addWidget(group);
        // EtherCAT drives take these inputs from the master controller.
        group->setVisible(!m_setting->DiHidden());
    }
    layout->addLayout(inputs);

    auto* buttons = new QHBoxLayout;
    auto* write = new QPushButton(QStringLiteral("写入(主从轴)"), this);
    keep(write, S::IDC_WRITE);
    connect(write, &QPushButton::clicked, this, [this] {
        // Nothing is written when the text is refused. Refresh runs either way, so the field then
        // shows the model's number again.
        if (TakeIntegerText(this, m_deviation->text(), m_setting->m_nDeviation))
            m_setting->OnWrite();
        Refresh();
    });
    auto* read = new QPushButton(QStringLiteral("读取"), this);
    keep(read, S::IDC_READ);
    connect(read, &QPushButton::clicked, this, [this] {
        m_setting->OnRead();
        Refresh();
    });
    buttons->addStretch(1);
    buttons->addWidget(write);
    buttons->addWidget(read);
    layout->addLayout(buttons);
    layout->addStretch(1);
    Refresh();
    return TRUE;
}

void CGantryCreateSettingChildDlg::Refresh()
{
    using S = CGantryCreateSetting;
    // Must be set before the first clear(). Take a filled box with model.sel 2: clear() reports -1
    // and the first added item reports 0, so an unguarded handler would leave 0 in the model and
    // setCurrentIndex would select the wrong entry.
    m_bRefreshing = true;
    const auto show = [this](int id, const ZeroCombo& model) {
        // The cast gives null for an unregistered id as well as for a control that is no combo
        // box; both are skipped.
        auto* box = qobject_cast<QComboBox*>(Control(id));
        if (!box)
            return;
        box->clear();
        box->addItems(model.texts);
        box->setCurrentIndex(model.sel);
    };
    show(S::IDC_ALIGNMENT, m_setting->m_alignment);
    show(S::IDC_SYNC_MASTER, m_setting->m_syncMaster);
    show(S::IDC_CLEAR_MASTER, m_setting->m_clearMaster);
    show(S::IDC_SYNC_SLAVE, m_setting->m_syncSlave);
    show(S::IDC_CLEAR_SLAVE, m_setting->m_clearSlave);
    m_deviation->setText(QString::number(m_setting->m_nDeviation));
    m_bRefreshing = false;
}

} // namespace kovalin
