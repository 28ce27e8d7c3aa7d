/*
 * Builds the oscilloscope settings panel: channel choice, trigger setup, sampling mode and four
 * side pages, and converts between what the controls show and what the drive holds. The combos
 * carry pointers to the channels in m_Channels or numeric trigger source codes as item data, and
 * the other methods work from that data. A channel change runs a handler that ends in
 * RefreshTriggerSources, because the trigger source lists are rebuilt from the current channels
 * and the digital check lists. UpdateData moves the four typed numbers between edit boxes and
 * members, and GetTriggerSetting and ReadTriggerFromDrive build on it. OnInitDialog must run after
 * construction, since it creates the side pages and fills the lists.
 */
#include "scope/kovalin/OSCSettingChildDialog.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/SysParam.h"
#include "platform/Colorref.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "scope/kovalin/DISettingChildDlg.h"
#include "scope/kovalin/OperateChildDlg.h"
#include "scope/kovalin/VScope.h"
#include "scope/kovalin/WaveFileParamDetailsChildDlg.h"
#include "shell/controls/xStatic.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kovalin {

namespace {

bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}

// Stores the control id as a decimal object name, so id 6966 becomes "6966", and returns the same
// typed pointer so that it can wrap a new expression.
template <class W> W* Named(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

// The two level registers are read as 32-bit values and the other four as 16-bit values. A source
// register also carries the trigger condition; ReadSourceAndCondition splits the two.
constexpr UINT kRegTrigSourceA = 0x310E;
constexpr UINT kRegTrigLevelA = 0x310F;
constexpr UINT kRegTrigLogic = 0x3112;
constexpr UINT kRegPreTrigger = 0x3113;
constexpr UINT kRegTrigSourceB = 0x3118;
constexpr UINT kRegTrigLevelB = 0x3119;

} // namespace

// Creates and connects the widgets but fills in no channels. The link is the shared one inside
// GetSysParam(), and the scope pointer may be null, which OnInitDialog checks. scopePoints is kept
// for converting the pre-trigger position between a percentage and a sample count.
COSCSettingChildDialog::COSCSettingChildDialog(CVScope* scope, int scopePoints, QWidget* parent)
    : TCard(parent), m_pLink(&GetSysParam().m_ModbusOper), m_pScope(scope), m_nScopePoints(scopePoints)
{
    auto* top = new QHBoxLayout(this);

    // Templates.
    auto* grpTemplates = new QGroupBox(Tr("通道模版", "Temprature"), this);
    m_lstTemplates = Named(new QListWidget(grpTemplates), IDC_OSC_TEMPLATES);
    (new QVBoxLayout(grpTemplates))->addWidget(m_lstTemplates);
    top->addWidget(grpTemplates);

    // Channels.
    auto* grpChannels = new QGroupBox(Tr("通道设置", "Channel Select"), this);
    auto* chGrid = new QGridLayout(grpChannels);
    static const int comboIds[4] = {IDC_OSC_CH1, IDC_OSC_CH2, IDC_OSC_CH3, IDC_OSC_CH4};
    // One grid row per channel: caption, colour swatch, combo. The array index is 0 to 3, while
    // captions, GetChannelInfo and the trigger source codes count from 1.
    for (int ch = 0; ch < 4; ++ch) {
        m_swatch[ch] = Named(new CxStatic(grpChannels), kSwatchIds[ch]);
        m_swatch[ch]->setFixedSize(14, 14);
        m_swatch[ch]->SetText(QString());
        chGrid->addWidget(new QLabel(QStringLiteral("CH%1").arg(ch + 1), grpChannels), ch, 0);
        chGrid->addWidget(m_swatch[ch], ch, 1);
        m_cmbChannel[ch] = Named(new QComboBox(grpChannels), comboIds[ch]);
        chGrid->addWidget(m_cmbChannel[ch], ch, 2);
    }
    m_btnDI = Named(new QPushButton(QStringLiteral("DI"), grpChannels), IDC_OSC_DI_BUTTON);
    m_btnDO = Named(new QPushButton(QStringLiteral("DO"), grpChannels), IDC_OSC_DO_BUTTON);
    // Rows 2 and 3 put DI beside CH3 and DO beside CH4, the only channels whose lists offer those
    // entries.
    chGrid->addWidget(m_btnDI, 2, 3);
    chGrid->addWidget(m_btnDO, 3, 3);
    top->addWidget(grpChannels);

    // Trigger.
    auto* grpTrigger = new QGroupBox(Tr("触发采样设置", "Trigger Sampling Setting"), this);
    auto* trGrid = new QGridLayout(grpTrigger);
    m_cmbSourceA = Named(new QComboBox(grpTrigger), IDC_TRIG_SOURCE_A);
    m_cmbCondA = Named(new QComboBox(grpTrigger), IDC_TRIG_COND_A);
    m_edtLevelA = Named(new QLineEdit(grpTrigger), IDC_TRIG_LEVEL_A);
    m_cmbSourceB = Named(new QComboBox(grpTrigger), IDC_TRIG_SOURCE_B);
    m_cmbCondB = Named(new QComboBox(grpTrigger), IDC_TRIG_COND_B);
    m_edtLevelB = Named(new QLineEdit(grpTrigger), IDC_TRIG_LEVEL_B);
    m_cmbLogic = Named(new QComboBox(grpTrigger), IDC_TRIG_LOGIC);
    m_edtPreTrigger = Named(new QLineEdit(grpTrigger), IDC_TRIG_PRETRIGGER);
    trGrid->addWidget(new QLabel(QStringLiteral("A"), grpTrigger), 0, 0);
    trGrid->addWidget(m_cmbSourceA, 0, 1);
    trGrid->addWidget(m_cmbCondA, 0, 2);
    trGrid->addWidget(m_edtLevelA, 0, 3);
    trGrid->addWidget(new QLabel(QStringLiteral("B"), grpTrigger), 1, 0);
    trGrid->addWidget(m_cmbSourceB, 1, 1);
    trGrid->addWidget(m_cmbCondB, 1, 2);
    trGrid->addWidget(m_edtLevelB, 1, 3);
    trGrid->addWidget(m_cmbLogic, 2, 1);
    trGrid->addWidget(new QLabel(Tr("预触发位置(%)", "Pre-trigger Pos(%)"), grpTrigger), 2, 2);
    trGrid->addWidget(m_edtPreTrigger, 2, 3);
    trGrid->addWidget(new QLabel(QStringLiteral("[0,100]"), grpTrigger), 2, 4);
    static const char* condZh[] = {"上升沿触发", "下降沿触发", "沿变化", "水平之上", "水平之下"};
    static const char* condEn[] = {"Asc edge", " Dec edge", " Edge change", " above", " below"};
    // Both condition combos get the same five entries in the same order. Their index is itself the
    // condition code in TriggerSetting and in the low byte of the source register, so reordering
    // the texts would change the meaning of stored settings.
    for (int i = 0; i < 5; ++i) {
        m_cmbCondA->addItem(Tr(condZh[i], condEn[i]));
        m_cmbCondB->addItem(Tr(condZh[i], condEn[i]));
    }
    // The index is the logic code: 0 uses A alone, 1 needs both A and B, 2 accepts either.
    // OnTriggerLogicChanged and the drive's logic register use the same numbers.
    m_cmbLogic->addItems({QStringLiteral("A"), Tr("A且B", "A&&B"), Tr("A或B", "A||B")});
    top->addWidget(grpTrigger);

    // Mode and interval.
    auto* grpMode = Named(new QGroupBox(Tr("采样方式", "Sampling Mode"), this), 6966);
    auto* mdGrid = new QGridLayout(grpMode);
    // The two radio buttons share grpMode as parent, so Qt makes them mutually exclusive.
    m_rdoTrigger = Named(new QRadioButton(Tr("触发", "Trigger"), grpMode), IDC_MODE_TRIGGER);
    m_rdoContinuous = Named(new QRadioButton(Tr("连续", "Continuous"), grpMode), IDC_MODE_CONTINUOUS);
    mdGrid->addWidget(m_rdoTrigger, 0, 0);
    mdGrid->addWidget(m_rdoContinuous, 0, 1);
    mdGrid->addWidget(new QLabel(Tr("采样间隔", "Interval"), grpMode), 1, 0);
    m_edtInterval = Named(new QLineEdit(grpMode), IDC_OSC_INTERVAL);
    // Starting text for an 8000 Hz base; UpdateSampleBase replaces it once a drive is connected.
    m_lblUnit = Named(new QLabel(QStringLiteral("*125us"), grpMode), IDC_OSC_UNIT);
    m_lblRange = Named(new QLabel(QStringLiteral("[1, 1000]"), grpMode), IDC_OSC_RANGE);
    mdGrid->addWidget(m_edtInterval, 1, 1);
    mdGrid->addWidget(m_lblUnit, 1, 2);
    mdGrid->addWidget(m_lblRange, 2, 1);
    top->addWidget(grpMode);

    // Stays empty until CreateSidePages puts the tab control inside it. The stretch factor given
    // below hands it the spare width of the row.
    m_placeholder = Named(new QWidget(this), IDC_OSC_TAB_PLACE);
    m_placeholder->setMinimumSize(360, 160);
    top->addWidget(m_placeholder, 1);

    const QString help =
        Chinese()
            ? QString::fromUtf8("●Y轴缩放：鼠标悬浮Y轴坐标，滚动滑轮，以光标位置为“中心”缩放；\n"
                                "●X、Y轴同时缩放：鼠标悬浮波形区域，滚动滑轮，以光标位置为“中心”缩放；\n"
                                "●X轴缩放：鼠标悬浮X轴，滚动滑轮进行缩放；\n"
                                "●波形平移：鼠标上下拖动通道对应Y轴坐标轴；波形区域拖动进行X、Y方向移动；")
            : QStringLiteral(
                  "●Y-axis zoom: hover over the Y axis and turn the wheel to zoom around the cursor;");
    auto* lblHelp = Named(new QLabel(help, this), IDC_OSC_HELP);
    lblHelp->setWordWrap(true);
    lblHelp->setMaximumWidth(220);
    top->addWidget(lblHelp);

    // activated fires for a user's choice, not for setCurrentIndex. The code can therefore set
    // combos without re-entering these handlers, but it must call the matching handler itself
    // afterwards. The same goes for clicked and setChecked on the radio buttons.
    connect(m_cmbChannel[0], qOverload<int>(&QComboBox::activated), this, [this] { OnChannel12Changed(); });
    connect(m_cmbChannel[1], qOverload<int>(&QComboBox::activated), this, [this] { OnChannel12Changed(); });
    connect(m_cmbChannel[2], qOverload<int>(&QComboBox::activated), this, [this] { OnChannel3Changed(); });
    connect(m_cmbChannel[3], qOverload<int>(&QComboBox::activated), this, [this] { OnChannel4Changed(); });
    connect(m_cmbLogic, qOverload<int>(&QComboBox::activated), this, [this] { OnTriggerLogicChanged(); });
    connect(m_cmbSourceA, qOverload<int>(&QComboBox::activated), this, [this] { OnTriggerSourceAChanged(); });
    connect(m_cmbSourceB, qOverload<int>(&QComboBox::activated), this, [this] { OnTriggerSourceBChanged(); });
    connect(m_rdoTrigger, &QRadioButton::clicked, this, [this] { OnSampleModeChanged(); });
    connect(m_rdoContinuous, &QRadioButton::clicked, this, [this] { OnSampleModeChanged(); });
    connect(m_btnDI, &QPushButton::clicked, this, [this] { OnDIButton(); });
    connect(m_btnDO, &QPushButton::clicked, this, [this] { OnDOButton(); });
    connect(m_lstTemplates, &QListWidget::itemClicked, this, [this] { ApplyChannelTemplate(); });
}

// Calls DestroyWindow here while the object is still of this class, so virtual calls made from it
// reach this class's overrides. From the base destructor they no longer would.
COSCSettingChildDialog::~COSCSettingChildDialog()
{
    DestroyWindow();
}

// The order matters: the side pages must exist before FillChannelCombos, whose handlers switch
// their controls and read their check lists, and the channels must be filled before a template can
// select among them.
BOOL COSCSettingChildDialog::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    CreateSidePages();
    // Five template names, one for each row that ApplyChannelTemplate accepts, in the same order
    // as kChannelTemplates.
    for (UINT id = 37125; id <= 37129; ++id)
        m_lstTemplates->addItem(LoadResString(id));
    FillChannelCombos();
    for (QLineEdit* edit : {m_edtLevelA, m_edtLevelB})
        edit->setToolTip(QStringLiteral("[--, --]"));
    UpdateSampleBase();
    // The same kChannelColors entry goes to the scope channel and to the swatch, so the panel
    // shows the colour the scope channel is given.
    for (int ch = 0; ch < 4; ++ch) {
        if (m_pScope)
            m_pScope->m_Channels[ch].m_crColor = kChannelColors[ch];
        m_swatch[ch]->SetBkColor(ColorFromColorref(kChannelColors[ch]),
                                 ColorFromColorref(kChannelColors[ch]));
        // Widens the drop-down list beyond the combo itself, so that long channel names stay
        // readable.
        const int grow = ch < 2 ? 50 : 75;
        m_cmbChannel[ch]->view()->setMinimumWidth(m_cmbChannel[ch]->sizeHint().width() + grow);
    }
    if (m_pOperatePage)
        m_pOperatePage->EnableChannelScales(FALSE);
    m_cmbLogic->setCurrentIndex(0);
    m_cmbCondA->setCurrentIndex(0);
    m_cmbCondB->setCurrentIndex(0);
    OnTriggerLogicChanged();
    // setChecked does not emit clicked, so OnSampleModeChanged is called by hand below to set the
    // range label, the interval of 60 and the enabled states.
    m_rdoContinuous->setChecked(true);
    m_nInterval = m_rdoTrigger->isChecked() ? 10 : 60;
    OnSampleModeChanged();
    m_lstTemplates->setCurrentRow(0);
    ApplyChannelTemplate();
    if (m_cmbSourceA->count() > 1)
        m_cmbSourceA->setCurrentIndex(1);
    // Source handlers may have written "0" into the level boxes; this puts the member values back
    // into all four edits.
    UpdateData(FALSE);
    return TRUE;
}

// Builds the four pages and places them in the tab control. Without the placeholder nothing is
// created, which is why the other methods test the page pointers before use.
void COSCSettingChildDialog::CreateSidePages()
{
    if (!m_placeholder)
        return;
    m_wndTab = Named(new QTabWidget(m_placeholder), IDC_OSC_TABS);
    auto* layout = new QVBoxLayout(m_placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndTab);
    m_pDIPage = new CDISettingChildDlg;
    m_pDOPage = new CDOSettingChildDlg;
    m_pOperatePage = new COperateChildDlg(m_pScope);
    m_pWaveParamPage = new CWaveFileParamDetailsChildDlg;
    m_pDIPage->Create(IDD_DI_SETTING, m_wndTab);
    m_pDOPage->Create(IDD_DO_SETTING, m_wndTab);
    m_pOperatePage->Create(IDD_OPERATE, m_wndTab);
    m_pWaveParamPage->Create(IDD_WAVEFILE_PARAMS, m_wndTab);
    // The tab order is relied on elsewhere: OnChannel3Changed opens index 0 for DI and
    // OnChannel4Changed opens index 1 for DO.
    m_wndTab->addTab(m_pDIPage, LoadResString(37131));
    m_wndTab->addTab(m_pDOPage, LoadResString(37132));
    m_wndTab->addTab(m_pOperatePage, LoadResString(37133));
    m_wndTab->addTab(m_pWaveParamPage, LoadResString(37134));
    m_wndTab->setCurrentIndex(0);
}

// Releases things in order of dependence: first the combos and m_arrChannelOrder, which hold raw
// channel pointers, then m_Channels itself, then the pages.
void COSCSettingChildDialog::OnDestroy()
{
    for (QComboBox* combo : m_cmbChannel)
        combo->clear();
    m_arrChannelOrder.clear();
    m_Channels.RemoveAll(TRUE);
    if (m_wndTab) {
        // removeTab detaches a page without deleting it, so the loop below remains responsible for
        // deleting each one.
        while (m_wndTab->count() > 0)
            m_wndTab->removeTab(0);
    }
    // Each page runs its own OnDestroy before it goes.
    TCard* pages[] = {m_pDIPage, m_pDOPage, m_pOperatePage, m_pWaveParamPage};
    for (TCard* page : pages) {
        if (page) {
            page->DestroyWindow();
            delete page;
        }
    }
    // With the pointers cleared, the null tests in the other methods skip the pages, and a second
    // run of OnDestroy does not delete them again.
    m_pDIPage = nullptr;
    m_pDOPage = nullptr;
    m_pOperatePage = nullptr;
    m_pWaveParamPage = nullptr;
}

// With save FALSE, copies the members into the edit boxes, overwriting whatever was typed there.
// With save TRUE, parses the boxes into locals, stopping at the first bad one with a message and
// FALSE.
BOOL COSCSettingChildDialog::UpdateData(BOOL save)
{
    if (!save) {
        m_edtInterval->setText(QString::number(m_nInterval));
        // Fifteen significant digits let ordinary decimals come back as typed: 0.1 shows as "0.1",
        // without binary rounding digits.
        m_edtLevelA->setText(QString::number(m_dTrigLevelA, 'g', 15));
        m_edtLevelB->setText(QString::number(m_dTrigLevelB, 'g', 15));
        m_edtPreTrigger->setText(QString::number(m_nPreTrigger));
        return TRUE;
    }
    bool ok = false;
    // toUInt refuses empty text, a minus sign and fractions, so "-5" and "12.5" both end in the
    // message below.
    const uint interval = m_edtInterval->text().trimmed().toUInt(&ok);
    if (!ok) {
        platform::MessageBox(this, Tr("请输入一个整数。", "Please enter an integer."));
        return FALSE;
    }
    const double levelA = m_edtLevelA->text().trimmed().toDouble(&ok);
    if (!ok) {
        platform::MessageBox(this, Tr("请输入一个数字。", "Please enter a number."));
        return FALSE;
    }
    const double levelB = m_edtLevelB->text().trimmed().toDouble(&ok);
    if (!ok) {
        platform::MessageBox(this, Tr("请输入一个数字。", "Please enter a number."));
        return FALSE;
    }
    const int pre = m_edtPreTrigger->text().trimmed().toInt(&ok);
    // Both ends count as valid: 0 and 100 pass, while -1 and 101 are refused.
    if (!ok || pre < 0 || pre > 100) {
        platform::MessageBox(
            this, Tr("请输入一个在 0 和 100 之间的整数。", "Please enter an integer between 0 and 100."));
        return FALSE;
    }
    // Members are assigned only after all four boxes have parsed, so a refused entry leaves the
    // previous settings whole.
    m_nInterval = interval;
    m_dTrigLevelA = levelA;
    m_dTrigLevelB = levelB;
    m_nPreTrigger = static_cast<UINT>(pre);
    return TRUE;
}

// Rebuilds m_Channels from the system parameters and refills the four combos. Any channel pointer
// obtained earlier should be fetched again afterwards.
void COSCSettingChildDialog::FillChannelCombos()
{
    BuildChannelList(GetSysParam().m_arrOscChanels, m_Channels);
    m_arrChannelOrder.clear();
    for (CChannelInfo* c : m_Channels)
        m_arrChannelOrder.append(c);
    for (int ch = 0; ch < 4; ++ch) {
        QComboBox* combo = m_cmbChannel[ch];
        combo->clear();
        for (CChannelInfo* c : m_arrChannelOrder) {
            const bool isDI = c->strName == QLatin1String("DI");
            const bool isDO = c->strName == QLatin1String("DO");
            // CH1 and CH2 offer neither digital entry, CH3 drops DO and CH4 drops DI. Positions
            // therefore differ between combos, and each item carries its channel pointer instead
            // of relying on its index.
            if ((ch < 2 && (isDI || isDO)) || (ch == 2 && isDO) || (ch == 3 && isDI))
                continue;
            combo->addItem(c->strName, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
        }
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
    // Must follow the loop, because each handler ends in RefreshTriggerSources, which reads the
    // channel pointers of all four combos.
    OnChannel3Changed();
    OnChannel4Changed();
}

// Returns the channel behind the selected item, or null when nothing is selected. The pointer
// belongs to m_Channels and is good only until that list is rebuilt or emptied.
const CChannelInfo* COSCSettingChildDialog::ChannelOfCombo(const QComboBox* combo) const
{
    if (!combo || combo->currentIndex() < 0)
        return nullptr;
    return reinterpret_cast<const CChannelInfo*>(combo->currentData().value<quintptr>());
}

QString COSCSettingChildDialog::GetChannelName(int channel) const
{
    if (channel < 1 || channel > 4)
        return QString();
    return m_cmbChannel[channel - 1]->currentText();
}

// Takes 1 to 4, matching the channel codes in the trigger source lists, so such a code can be
// passed in directly. Other numbers give null.
const CChannelInfo* COSCSettingChildDialog::GetChannelInfo(int channel) const
{
    if (channel < 1 || channel > 4)
        return nullptr;
    return ChannelOfCombo(m_cmbChannel[channel - 1]);
}

// Selects the first item with this address. If the combo does not offer it, the old selection
// stays, as when DI is asked for on CH1. No handler runs, so the caller has to refresh what
// depends on the choice.
void COSCSettingChildDialog::SelectChannelByAddress(QComboBox* combo, int address)
{
    for (int i = 0; i < combo->count(); ++i) {
        const auto* c = reinterpret_cast<const CChannelInfo*>(combo->itemData(i).value<quintptr>());
        if (c && c->nAddress == address) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void COSCSettingChildDialog::SelectChannels(int ch1, int ch2, int ch3, int ch4)
{
    const int addresses[4] = {ch1, ch2, ch3, ch4};
    for (int ch = 0; ch < 4; ++ch)
        SelectChannelByAddress(m_cmbChannel[ch], addresses[ch]);
    RefreshTriggerSources();
}

const CChannelInfo* COSCSettingChildDialog::FindChannelByName(const QString& name) const
{
    for (const CChannelInfo* c : m_arrChannelOrder)
        if (c->strName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// Refills both source lists with item data as the source code: none, 1 to 4 for the channel slots,
// then offsets from kTrigSourceDI and kTrigSourceDO for the check list rows. Run it whenever a
// channel or a digital list changes.
void COSCSettingChildDialog::RefreshTriggerSources()
{
    QComboBox* sources[2] = {m_cmbSourceA, m_cmbSourceB};
    for (QComboBox* combo : sources) {
        combo->clear();
        if (m_Channels.Find(0) != nullptr)
            combo->addItem(LoadResString(37130), kTrigSourceNone);
        for (int ch = 0; ch < 4; ++ch) {
            const CChannelInfo* c = ChannelOfCombo(m_cmbChannel[ch]);
            // Addresses 1 and 2 are the DI and DO entries, whose signals are listed one by one
            // below, so only addresses from 3 up become channel sources.
            if (c && c->nAddress > 2)
                combo->addItem(c->strName, ch + 1);
        }
        if (m_pDIPage)
            for (int i = 0; i < m_pDIPage->m_CheckList->count(); ++i)
                combo->addItem(m_pDIPage->m_CheckList->item(i)->text(), kTrigSourceDI + i);
        if (m_pDOPage)
            for (int i = 0; i < m_pDOPage->m_CheckList->count(); ++i)
                combo->addItem(m_pDOPage->m_CheckList->item(i)->text(), kTrigSourceDO + i);
    }
    // The saved code survives the rebuild and picks the same slot again. If the source is code 2
    // and CH2 now has no usable channel, findData gives -1 and the first entry is taken; the
    // handlers below then save that entry's code.
    const int a = m_cmbSourceA->findData(m_nTrigSourceA);
    m_cmbSourceA->setCurrentIndex(a >= 0 ? a : 0);
    const int b = m_cmbSourceB->findData(m_nTrigSourceB);
    m_cmbSourceB->setCurrentIndex(b >= 0 ? b : 0);
    OnTriggerSourceAChanged();
    OnTriggerSourceBChanged();
}

// Brings one trigger side in line with its selected source and records the code that
// RefreshTriggerSources later restores. The pre-trigger box follows source A alone.
void COSCSettingChildDialog::OnSourceChanged(bool a)
{
    QComboBox* source = a ? m_cmbSourceA : m_cmbSourceB;
    QComboBox* condition = a ? m_cmbCondA : m_cmbCondB;
    QLineEdit* level = a ? m_edtLevelA : m_edtLevelB;
    if (source->currentIndex() == 0) {
        condition->setEnabled(false);
        condition->setCurrentIndex(0);
        if (a)
            m_edtPreTrigger->setEnabled(false);
    } else {
        condition->setEnabled(true);
        if (a)
            m_edtPreTrigger->setEnabled(true);
    }
    const int code = source->currentIndex() >= 0 ? source->currentData().toInt() : 0;
    // Codes 1 to 4 are analogue channels with a typed level and a range tooltip. With none or a
    // digital signal the box is locked at 0; only the text changes here, and the member follows at
    // the next UpdateData(TRUE).
    if (code >= 1 && code <= 4) {
        if (const CChannelInfo* c = GetChannelInfo(code))
            level->setToolTip(FormatChannelRange(*c));
        level->setEnabled(true);
    } else {
        level->setEnabled(false);
        level->setText(QStringLiteral("0"));
    }
    (a ? m_nTrigSourceA : m_nTrigSourceB) = code;
}

void COSCSettingChildDialog::OnTriggerSourceAChanged()
{
    OnSourceChanged(true);
}

void COSCSettingChildDialog::OnTriggerSourceBChanged()
{
    OnSourceChanged(false);
}

// Enables the controls for the chosen logic first, then runs the source handlers, which may
// disable a condition or level again for the selected source. In the reverse order that finer
// choice would be lost.
void COSCSettingChildDialog::OnTriggerLogicChanged()
{
    switch (m_cmbLogic->currentIndex()) {
    case 0:
        m_cmbSourceA->setEnabled(true);
        m_cmbCondA->setEnabled(true);
        // With A alone, B is switched off and its handler is not called, since that would enable
        // the condition box again for a selected source.
        m_cmbSourceB->setEnabled(false);
        m_cmbCondB->setEnabled(false);
        m_edtLevelB->setEnabled(false);
        OnTriggerSourceAChanged();
        break;
    case 1:
    case 2:
        m_cmbSourceA->setEnabled(true);
        m_cmbCondA->setEnabled(true);
        m_cmbSourceB->setEnabled(true);
        m_cmbCondB->setEnabled(true);
        OnTriggerSourceAChanged();
        OnTriggerSourceBChanged();
        break;
    default:
        break;
    }
}

void COSCSettingChildDialog::EnableTriggerControls(BOOL enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_cmbLogic, m_cmbSourceA, m_cmbCondA, m_cmbSourceB,
                                                      m_cmbCondB, m_edtPreTrigger})
        w->setEnabled(enable);
    if (m_rdoTrigger->isChecked()) {
        m_edtLevelA->setEnabled(enable);
        m_edtLevelB->setEnabled(enable);
        // Narrows the blanket enabling above to what the logic and the sources allow.
        OnTriggerLogicChanged();
    } else {
        m_edtLevelA->setEnabled(false);
        m_edtLevelB->setEnabled(false);
    }
}

void COSCSettingChildDialog::EnableSettings(BOOL enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_lstTemplates, m_cmbChannel[0], m_cmbChannel[1],
                                                      m_cmbChannel[2], m_cmbChannel[3], m_btnDI, m_btnDO,
                                                      m_rdoTrigger, m_rdoContinuous, m_edtInterval})
        w->setEnabled(enable);
    // The check lists follow the channels picked on CH3 and CH4, address 1 for DI and 2 for DO,
    // rather than the enable argument. An empty combo gives null and leaves its list disabled.
    const CChannelInfo* ch3 = GetChannelInfo(3);
    const CChannelInfo* ch4 = GetChannelInfo(4);
    if (m_pDIPage)
        m_pDIPage->m_CheckList->setEnabled(ch3 && ch3->nAddress == 1);
    if (m_pDOPage)
        m_pDOPage->m_CheckList->setEnabled(ch4 && ch4->nAddress == 2);
    if (!m_rdoTrigger->isChecked())
        EnableTriggerControls(FALSE);
    else if (enable)
        EnableTriggerControls(TRUE);
}

// Resets the interval to the mode's default, 10 for trigger and 60 for continuous, and rewrites
// all the edits from the members. Typed values that should survive must be saved with
// UpdateData(TRUE) beforehand.
void COSCSettingChildDialog::OnSampleModeChanged()
{
    if (m_rdoTrigger->isChecked()) {
        m_lblRange->setText(QStringLiteral("[1, 1000]"));
        EnableTriggerControls(TRUE);
        m_nInterval = 10;
    } else {
        m_lblRange->setText(QStringLiteral("[60, 1000]"));
        EnableTriggerControls(FALSE);
        m_nInterval = 60;
    }
    UpdateData(FALSE);
}

void COSCSettingChildDialog::OnChannel12Changed()
{
    RefreshTriggerSources();
}

void COSCSettingChildDialog::OnChannel3Changed()
{
    QComboBox* combo = m_cmbChannel[2];
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    const bool isDI = combo->currentText() == QLatin1String("DI");
    if (m_pOperatePage) {
        // Scaling does not apply to the digital entry, so the scale combo and both step buttons of
        // this slot are switched off while DI is selected.
        m_pOperatePage->m_cmbScale[2]->setEnabled(!isDI);
        m_pOperatePage->m_btnDown[2]->setEnabled(!isDI);
        m_pOperatePage->m_btnUp[2]->setEnabled(!isDI);
    }
    if (m_pDIPage)
        m_pDIPage->m_CheckList->setEnabled(isDI);
    if (isDI && m_wndTab)
        m_wndTab->setCurrentIndex(0);
    RefreshTriggerSources();
}

void COSCSettingChildDialog::OnChannel4Changed()
{
    QComboBox* combo = m_cmbChannel[3];
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    const bool isDO = combo->currentText() == QLatin1String("DO");
    if (m_pOperatePage) {
        m_pOperatePage->m_cmbScale[3]->setEnabled(!isDO);
        m_pOperatePage->m_btnDown[3]->setEnabled(!isDO);
        m_pOperatePage->m_btnUp[3]->setEnabled(!isDO);
    }
    if (m_pDOPage)
        m_pDOPage->m_CheckList->setEnabled(isDO);
    if (isDO && m_wndTab)
        m_wndTab->setCurrentIndex(1);
    RefreshTriggerSources();
}

void COSCSettingChildDialog::OnDIButton()
{
    // The list is refreshed first because OnChannel3Changed rebuilds the trigger sources from its
    // rows.
    if (m_pDIPage)
        m_pDIPage->RefreshList();
    // Takes index 1 as the place of DI in CH3's list instead of searching for it, so this depends
    // on the channel order and on the filter in FillChannelCombos.
    if (m_cmbChannel[2]->count() > 1)
        m_cmbChannel[2]->setCurrentIndex(1);
    OnChannel3Changed();
}

void COSCSettingChildDialog::OnDOButton()
{
    if (m_pDOPage)
        m_pDOPage->RefreshList();
    // Likewise relies on DO standing at index 1 in CH4's list, from which DI has been left out.
    if (m_cmbChannel[3]->count() > 1)
        m_cmbChannel[3]->setCurrentIndex(1);
    OnChannel4Changed();
}

void COSCSettingChildDialog::ApplyChannelTemplate()
{
    const int row = m_lstTemplates->currentRow();
    if (row < 0 || row >= 5)
        return;
    for (int ch = 0; ch < 4; ++ch)
        if (kChannelTemplates[row].nAddress[ch] >= 0)
            SelectChannelByAddress(m_cmbChannel[ch], kChannelTemplates[row].nAddress[ch]);
    if (row == kLocateTimeTemplate && !(m_pDOPage && m_pDOPage->CheckDefaultChannel()))
        platform::MessageBox(this, LoadResString(37135));
    // Setting the combos emitted no activated signal, so both handlers run here, and their refresh
    // also picks up CH1 and CH2. If a template selects both DI and DO, the DO tab ends up in front
    // because CH4 is handled last.
    OnChannel3Changed();
    OnChannel4Changed();
}

// Collects the trigger settings in the drive's units. If a typed value is refused, it returns
// FALSE and leaves setting untouched.
BOOL COSCSettingChildDialog::GetTriggerSetting(TriggerSetting& setting)
{
    if (!UpdateData(TRUE))
        return FALSE;
    // Also returns the source code through its reference argument. Codes above 4 are digital and
    // take the typed number cut to an integer, 1 to 4 are converted with the channel's scale, and
    // no source or no channel gives 0.
    auto level = [this](QComboBox* source, double typed, int& code) -> std::int64_t {
        code = source->currentIndex() >= 0 ? source->currentData().toInt() : 0;
        if (code > 4)
            return static_cast<std::int64_t>(typed);
        if (code >= 1) {
            if (const CChannelInfo* c = GetChannelInfo(code))
                return TriggerLevelToRaw(typed, c->dScale);
        }
        return 0;
    };
    setting.nLogic = m_cmbLogic->currentIndex();
    setting.nLevelA = level(m_cmbSourceA, m_dTrigLevelA, setting.nSourceA);
    setting.nConditionA = m_cmbCondA->currentIndex();
    setting.nLevelB = level(m_cmbSourceB, m_dTrigLevelB, setting.nSourceB);
    setting.nConditionB = m_cmbCondB->currentIndex();
    // Both source codes must already be filled in, as IsNoTrigger reads them. Without a trigger
    // the count is 0; otherwise the percentage becomes a number of samples out of m_nScopePoints.
    setting.nPreTrigger = IsNoTrigger(setting.nLogic, setting.nSourceA, setting.nSourceB)
                              ? 0
                              : PreTriggerCount(m_nScopePoints, m_nPreTrigger);
    return TRUE;
}

// The high byte is the source code and the low byte the condition index: 0x0203 selects CH2 with
// condition 3, "above". A source that is not listed, or a condition past the end, leaves that
// combo as it was.
void COSCSettingChildDialog::ReadSourceAndCondition(UINT value, QComboBox* source, QComboBox* condition)
{
    const int i = source->findData(static_cast<int>((value >> 8) & 0xFF));
    if (i >= 0)
        source->setCurrentIndex(i);
    const int cond = static_cast<int>(value & 0xFF);
    if (cond < condition->count())
        condition->setCurrentIndex(cond);
}

// Interprets the raw value by the source now selected, so ReadSourceAndCondition must have run for
// that side first. Without a source, level keeps its value and the read still counts as
// successful.
bool COSCSettingChildDialog::ReadLevel(UINT reg, QComboBox* source, double& level)
{
    UINT raw = 0;
    if (!m_pLink->ReadReg32(reg, &raw, GetSysParam().m_bLowWordFirst.load(), 10))
        return false;
    const int code = source->currentIndex() >= 0 ? source->currentData().toInt() : 0;
    if (code > 4)
        level = static_cast<double>(raw);
    else if (code >= 1)
        if (const CChannelInfo* c = GetChannelInfo(code))
            level = c->RawToValue(raw);
    return true;
}

// Reads side A, side B, logic and pre-trigger in turn, stopping at the first failed read. Values
// read before the failure stay in the combos and members, and the edits are brought up to date
// before the message appears.
void COSCSettingChildDialog::ReadTriggerFromDrive()
{
    auto fail = [this] {
        UpdateData(FALSE);
        platform::MessageBox(this, LoadResString(6277));
    };
    UINT value = 0;
    if (!m_pLink || !m_pLink->ReadReg16(kRegTrigSourceA, &value, 10))
        return fail();
    ReadSourceAndCondition(value, m_cmbSourceA, m_cmbCondA);
    if (!ReadLevel(kRegTrigLevelA, m_cmbSourceA, m_dTrigLevelA))
        return fail();
    if (!m_pLink->ReadReg16(kRegTrigSourceB, &value, 10))
        return fail();
    ReadSourceAndCondition(value, m_cmbSourceB, m_cmbCondB);
    if (!ReadLevel(kRegTrigLevelB, m_cmbSourceB, m_dTrigLevelB))
        return fail();
    if (!m_pLink->ReadReg16(kRegTrigLogic, &value, 10))
        return fail();
    if (static_cast<int>(value) < m_cmbLogic->count())
        m_cmbLogic->setCurrentIndex(static_cast<int>(value));
    if (!m_pLink->ReadReg16(kRegPreTrigger, &value, 10))
        return fail();
    m_nPreTrigger = PreTriggerPercent(m_nScopePoints, value);
    UpdateSampleBase();
    OnTriggerSourceAChanged();
    // With logic 0, OnTriggerLogicChanged does not visit side B, so its source code is recorded
    // here. OnSampleModeChanged comes later and disables B again where the logic does not use it.
    OnTriggerSourceBChanged();
    m_rdoTrigger->setChecked(true);
    m_rdoContinuous->setChecked(false);
    OnSampleModeChanged();
    UpdateData(FALSE);
}

// Without a connection both the label and the base stay as they are. A failed read falls back to
// 8000 Hz, giving 1000 / 8000 = 0.125 ms per step, the 125 us of the initial label.
void COSCSettingChildDialog::UpdateSampleBase()
{
    if (!GetSysParam().m_bConnected.load() || !m_pLink)
        return;
    UINT frequency = 8000;
    if (!m_pLink->ReadReg16(kRegSampleFrequency, &frequency, 10))
        frequency = 8000;
    m_lblUnit->setText(SampleBaseText(frequency));
    // A drive reporting 0 Hz leaves the base as it was rather than dividing by zero.
    if (frequency != 0)
        m_dSampleBase = 1000.0 / frequency;
}

// Empties the list before anything can fail, so a failed read returns no old entries. The list
// receives the page's own item pointers, keyed by m_strCode, not copies of the items.
void COSCSettingChildDialog::CollectWaveFileParams(CTemplateList<QString, TuneResultItem*>& list)
{
    list.RemoveAll(FALSE);
    if (!m_pWaveParamPage || !m_pWaveParamPage->ReadValuesFromDrive())
        return;
    for (TuneResultItem* item : m_pWaveParamPage->m_Items)
        list.Add(item->m_strCode, item, TRUE);
}

} // namespace kovalin
