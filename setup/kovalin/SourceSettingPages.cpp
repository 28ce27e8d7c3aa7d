/*
 * Puts the source, limit and analog-input models on screen as Qt pages. Each page creates the
 * lists and buttons that the shared page description does not cover, and sends the user's choices
 * to its model, whose rules then run. On the pages with lists, the way back goes through observers
 * that call Refresh, which copies the model's state into the widgets with signals blocked.
 * Observers hold a QPointer, so a call that comes after the widget is gone does nothing.
 */
#include "setup/kovalin/SourceSettingPages.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/kovalin/FunctionDiagramView.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

namespace kovalin {

namespace {

QPushButton* Button(QWidget* parent, int id, const char* zh, const char* en, const QRect& rect)
{
    auto* button = new QPushButton(Tr(zh, en), parent);
    SetDlgCtrlID(button, id);
    // Inside a QDialog an auto-default button can be triggered by Enter, which would open another
    // page while a value is being typed.
    button->setAutoDefault(false);
    button->setGeometry(rect);
    return button;
}

void Label(QWidget* parent, const char* zh, const char* en, const QRect& rect, int id = 0)
{
    auto* label = new QLabel(Tr(zh, en), parent);
    // An id of 0 means that the label needs none.
    if (id)
        SetDlgCtrlID(label, id);
    label->setGeometry(rect);
}

} // namespace

// Shows one CParamValue as a combo box. It holds the value by reference, so the model that owns
// the value must live at least as long as the list is used.
CValueList::CValueList(CParamValue& value, int id, QWidget* parent) : QComboBox(parent), m_value(value)
{
    SetDlgCtrlID(this, id);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The value takes the new choice before m_chosen runs, because the rules called from there
        // read it.
        m_value.Select(index);
        if (m_chosen)
            m_chosen();
    });
    Refresh();
}

void CValueList::Refresh()
{
    // Without the block, setCurrentIndex would call the handler above, which selects again in the
    // value and can lead back here through its observer.
    QSignalBlocker block(this);
    const QStringList entries = m_value.Entries();
    // Refills only when the number of entries differs, so an ordinary refresh leaves the items
    // alone.
    if (count() != entries.size()) {
        clear();
        addItems(entries);
        for (int i = 0; i < entries.size(); ++i)
            setItemData(i, m_value.Record().m_arrSelects[i].m_nValue);
    }
    // A value without a choice gives -1, which Qt shows as an empty selection.
    setCurrentIndex(m_value.Selection());
    setEnabled(m_value.IsEnabled());
}

CSourceSettingPage::CSourceSettingPage(const SettingPageDesc& desc, const CSourcePageModel::Tables& tables,
                                       bool presetButton, CInterfaceModbusRtu* link,
                                       const CCodeResolver* codes, QWidget* parent)
    : CParamWizardPage(std::make_unique<CSourcePageModel>(desc, tables, link, codes), parent),
      m_bPresetButton(presetButton)
{
}

// Builds the three lists and the buttons, then connects the observers and finally copies the
// model's state.
void CSourceSettingPage::OnInitControls()
{
    CSourcePageModel& model = Source();
    const struct
    {
        CParamValue* value;
        int id;
        QRect rect;
        bool mode;
    } lists[] = {{&model.Mode(), IDC_MODE, QRect(20, 8, 200, 24), true},
                 {&model.SourceA(), IDC_SOURCE_A, QRect(80, 68, 100, 24), false},
                 {&model.SourceB(), IDC_SOURCE_B, QRect(240, 68, 100, 24), false}};
    Label(this, "A来源", "A Source", QRect(35, 70, 45, 20));
    Label(this, "B来源", "B Source", QRect(195, 70, 45, 20));
    for (const auto& l : lists) {
        auto* list = new CValueList(*l.value, l.id, this);
        list->setGeometry(l.rect);
        // Copied to a local because the callback outlives the lists array, so it may not refer to
        // l.
        const bool mode = l.mode;
        list->SetOnChosen([this, mode] {
            if (mode)
                Source().OnSourceModeChanged();
            else
                Source().OnSourceABChanged();
        });
        m_lists.push_back(list);
    }
    m_ai = Button(this, IDC_AI_SETTING, "AI设置>>", "AI Setting>>", QRect(230, 250, 110, 26));
    connect(m_ai, &QPushButton::clicked, this, [this] { OnAISettingClicked(); });
    // The button exists on the speed page only, so Refresh tests m_preset before using it.
    if (m_bPresetButton) {
        m_preset =
            Button(this, IDC_PRESET_SPEED, "预设速度设置>>", "Pre-speed Setting>>", QRect(370, 180, 150, 26));
        connect(m_preset, &QPushButton::clicked, this, [this] { OnPresetSpeedClicked(); });
    }
    // the lists' enabled states change with the rules; the value controls follow their values
    for (CParamValue* v : {&model.Mode(), &model.SourceA(), &model.SourceB()})
        v->SetObserver([guard = QPointer<CSourceSettingPage>(this)] {
            if (guard)
                guard->Refresh();
        });
    model.SetObserver([guard = QPointer<CSourceSettingPage>(this)] {
        if (guard)
            guard->Refresh();
    });
    // The model ran its rules in its constructor, before any observer was set, so the initial
    // states have to be fetched here.
    Refresh();
}

void CSourceSettingPage::Refresh()
{
    for (CValueList* list : m_lists)
        list->Refresh();
    if (m_ai)
        m_ai->setEnabled(Source().AnalogButtonEnabled());
    if (m_preset)
        m_preset->setEnabled(Source().PresetEnabled());
}

void CSourceSettingPage::OnAISettingClicked()
{
    // Without an active diagram view the click has no effect.
    if (CFunctionDiagramView* view = CFunctionDiagramView::ActiveView(this))
        view->ShowAnalogInputPage();
}

void CSourceSettingPage::OnPresetSpeedClicked()
{
    if (CFunctionDiagramView* view = CFunctionDiagramView::ActiveView(this))
        view->ShowPresetSpeedPage();
}

CSpeedSourceSettingChildDlg::CSpeedSourceSettingChildDlg(CInterfaceModbusRtu* link,
                                                         const CCodeResolver* codes, QWidget* parent)
    : CSourceSettingPage(SpeedSourcePage(), SpeedSourceTables(), true, link, codes, parent)
{
}

// Passes false for the preset button, in line with the torque tables, where no source uses it.
CTorqueSourceSettingChildDlg::CTorqueSourceSettingChildDlg(CInterfaceModbusRtu* link,
                                                           const CCodeResolver* codes, QWidget* parent)
    : CSourceSettingPage(TorqueSourcePage(), TorqueSourceTables(), false, link, codes, parent)
{
}

CPulseSourceSettingChildDlg::CPulseSourceSettingChildDlg(CInterfaceModbusRtu* link,
                                                         const CCodeResolver* codes, QWidget* parent)
    : CParamWizardPage(std::make_unique<CPulseSourcePageModel>(link, codes), parent)
{
}

void CPulseSourceSettingChildDlg::OnInitControls()
{
    m_list = new QComboBox(this);
    SetDlgCtrlID(m_list, IDC_SOURCE);
    m_list->addItems({Tr("脉冲指令", "Pulse Command"), Tr("预设脉冲指令", "Preset multi-pos")});
    m_list->setGeometry(20, 8, 200, 24);
    // Connected after the items are added, because filling an empty combo box makes the first one
    // current and would otherwise report it as a choice.
    connect(m_list, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The position must be stored first, since the rule reads it. Each call notifies, so
        // Refresh runs after both and the second run shows the final button state.
        Pulse().SetSource(index);
        Pulse().OnPulseSourceChanged();
    });
    m_preset =
        Button(this, IDC_PRESET_POSITION, "预设位置指令>>", "Preset Multi-Pos>>", QRect(240, 7, 150, 26));
    connect(m_preset, &QPushButton::clicked, this, [this] { OnPresetPositionClicked(); });
    Pulse().SetObserver([guard = QPointer<CPulseSourceSettingChildDlg>(this)] {
        if (guard)
            guard->Refresh();
    });
    Refresh();
}

void CPulseSourceSettingChildDlg::Refresh()
{
    // Keeps a position that comes from the model, as after a read or a reset, from being sent back
    // as a user's choice.
    QSignalBlocker block(m_list);
    m_list->setCurrentIndex(Pulse().Source());
    m_preset->setEnabled(Pulse().PresetEnabled());
}

void CPulseSourceSettingChildDlg::OnPresetPositionClicked()
{
    if (CFunctionDiagramView* view = CFunctionDiagramView::ActiveView(this))
        view->ShowPresetPositionPage();
}

CTorqueLimitSettingChildDlg::CTorqueLimitSettingChildDlg(CInterfaceModbusRtu* link,
                                                         const CCodeResolver* codes, QWidget* parent)
    : CParamWizardPage(std::make_unique<CTorqueLimitPageModel>(link, codes), parent)
{
}

void CTorqueLimitSettingChildDlg::OnInitControls()
{
    // The right edge of the dividing line in page coordinates; the label, list and values of the
    // speed half are all placed from it.
    const int r = ResolvePlace({0, PagePlace::LineRight, 0}, Geometry());
    Label(this, "转矩指令限制来源", "Torque limit source", QRect(20, 10, 115, 20));
    Label(this, "速度限制来源", "Speed limit source", QRect(r + 20, 10, 115, 20), 6568);
    auto* torque = new CValueList(Limits().TorqueSource(), IDC_TORQUE_SOURCE, this);
    torque->setGeometry(140, 8, 200, 24);
    torque->SetOnChosen([this] { Limits().OnTorqueLimitSourceChanged(); });
    auto* speed = new CValueList(Limits().SpeedSource(), IDC_SPEED_SOURCE, this);
    speed->setGeometry(r + 140, 8, 200, 24);
    speed->SetOnChosen([this] { Limits().OnSpeedLimitSourceChanged(); });
    // Each value refreshes its own list. The lists were already filled by their constructors, so
    // no first refresh is needed here.
    for (auto [value, list] :
         {std::pair{&Limits().TorqueSource(), torque}, std::pair{&Limits().SpeedSource(), speed}})
        value->SetObserver([guard = QPointer<CValueList>(list)] {
            if (guard)
                guard->Refresh();
        });
}

CAnalogInputSettingChildDlg::CAnalogInputSettingChildDlg(CInterfaceModbusRtu* link,
                                                         const CCodeResolver* codes, QWidget* parent)
    : CParamSettingPage(std::make_unique<CAnalogInputPageModel>(link, codes), parent)
{
}

void CAnalogInputSettingChildDlg::OnInitControls()
{
    for (int i = 0; i < 2; ++i) {
        // 240 below the top of the picture that belongs to the input, so the button follows when
        // the pictures move.
        const int top = ResolvePlace({240, PagePlace::PictureTop, i}, Geometry());
        m_zero[i] = Button(this, i == 0 ? IDC_ZERO_AI1 : IDC_ZERO_AI2, "零漂校正", "Zero-drift correction",
                           QRect(918, top, 90, 30));
        // The page watches the button's raw events because the correction is not tied to the
        // clicked signal; see eventFilter.
        m_zero[i]->installEventFilter(this);
    }
}

bool CAnalogInputSettingChildDlg::eventFilter(QObject* watched, QEvent* event)
{
    // the correction starts on the press, wherever the button is released
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int i = 0; i < 2; ++i)
            if (watched == m_zero[i])
                static_cast<CAnalogInputPageModel&>(Model()).ZeroDrift(i + 1, this);
    // The press is handed on to the base filter, so this handler does not itself swallow it.
    return CParamSettingPage::eventFilter(watched, event);
}

} // namespace kovalin
