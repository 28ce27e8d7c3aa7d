/*
 * Runs the scope's main widget: it builds its form in code, moves values between the controls and
 * m_model, and turns toolbar actions and window messages into calls on either. The model does the
 * work on channels, files, scales and scroll position, and reaches the controls only through
 * callbacks set in the constructor. Start-up has two steps: the constructor creates the controls,
 * then OnInitialUpdate loads the settings and fills them. After a change in the model the view
 * copies the result back with SyncControlsFromModel, SyncScrollBar or UpdateCommandStates. The
 * destructor stops the stream first and saves the settings from the controls.
 */
#include "scope/tessvane/NewScopeView.h"

#include "params/tessvane/SysParam.h"
#include "platform/WidgetPlacement.h"
#include "platform/tessvane/LangText.h"
#include "scope/WaveFile.h"
#include "scope/tessvane/NewScopeContiPathDlg.h"
#include "scope/tessvane/NewScopeCursorDlg.h"
#include "scope/tessvane/NewScopeFrame.h"
#include "scope/tessvane/VScope.h"
#include "shell/controls/XTipComboBox.h"
#include "shell/controls/tessvane/ColourPicker.h"
#include "shell/controls/tessvane/ColourPopup.h"
#include "shell/tessvane/DialogLangText.h"
#include "shell/tessvane/WordBitMonitorDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace tessvane {

namespace {

// The rows laid out in the groups end at x 248 at most, for example 170 + 78 for the third preset
// button, which leaves a margin of 6.
constexpr int kGroupWidth = 254;

QString Chinese(const char* text)
{
    // The literals are read as UTF-8, so this source has to stay in that encoding.
    return QString::fromUtf8(text);
}

} // namespace

CNewScopeView::CNewScopeView(CSysParam& settings, QWidget* parent)
    : QWidget(parent), platform::MessageReceiver(this), m_settings(settings)
{
    setObjectName(QString::number(IDD_NEW_SCOPE_VIEW));
    m_strExeDir = GetExeDirectory();
    m_model.m_drive = DriveAccessOf(settings);
    m_model.m_hWnd = GetSafeHwnd();
    m_model.m_nInterval = UINT(GetScopeProgramState().settings.interval);
    // The callbacks are set before BuildForm creates the controls. That works because they look a
    // control up by id each time they run; an id that is not found counts as disabled.
    m_model.m_controls.isEnabled = [this](int id) {
        QWidget* w = Control(id);
        return w && w->isEnabled();
    };
    m_model.m_controls.enable = [this](int id, BOOL on) {
        // The form's group boxes hold their controls here; disabling one would disable them all
        // (run's stop button among them), so a group box keeps its state.
        QWidget* w = Control(id);
        if (w && !qobject_cast<QGroupBox*>(w))
            w->setEnabled(on != FALSE);
    };
    m_model.m_controls.focusInterval = [this] {
        m_edtInterval->setFocus();
        m_edtInterval->selectAll();
    };
    // Tests the pointer because the callback exists before the scope control does.
    m_model.m_controls.repaint = [this] {
        if (m_wndScope)
            m_wndScope->update();
    };
    // The DI and DO selection logic of the bit dialogs, without a dialog.
    m_model.m_collectSelection = [this](bool di, int mask) {
        // The flag is turned round for both calls: a DI request (di true) passes false, a DO
        // request passes true.
        return CollectBitSelection(!di, mask, BitInputs(!di));
    };
    BuildForm();
}

CNewScopeView::~CNewScopeView()
{
    // The worker goes first: nothing may report into a view that is coming apart.
    m_model.StopStreamWorker();
    DetachReceiver();
    // The link is not owned by the view and may go on after it, so the upload is stopped and the
    // consumer taken off here.
    if (CInterfaceModbusRtu* link = m_settings.m_pLink) {
        link->StopContinuousUpload(m_settings.m_nSlaveAddr);
        link->ClearStreamConsumer();
    }
    if (m_pCursorDlg) {
        // The view is detached before the window closes, so that closing does not work against a
        // view already in its destructor.
        m_pCursorDlg->DetachView();
        if (m_pCursorDlg->HasWindow())
            m_pCursorDlg->close();
        delete m_pCursorDlg;
        m_pCursorDlg = nullptr;
    }
    // The scope control is a child widget and is destroyed by the QWidget base only after this
    // body. Its m_pWordAgent is therefore set to null before the word monitor is deleted.
    if (m_wndScope)
        m_wndScope->m_pWordAgent = nullptr;
    delete m_pWordMonitor;
    m_pWordMonitor = nullptr;
    // Reads colours, combos and the interval from the controls. They still exist here, because Qt
    // deletes child widgets after this body has ended.
    SaveScopeSettings();
    CollectChannelSelection();
    m_model.SaveChannelBitMasks(m_strExeDir);
    ScopeCaptureRunFlag() = 0;
}

// ---- the form ----

template <class W> W* CNewScopeView::Add(QWidget* parent, int id, const QRect& geometry, W* widget)
{
    // The parent takes ownership and geometry is relative to it. Entering the widget in m_controls
    // is what makes it reachable by id; a widget created without Add is not in the table.
    widget->setParent(parent);
    widget->setObjectName(QString::number(id));
    widget->setGeometry(geometry);
    m_controls.insert(id, widget);
    return widget;
}

QGroupBox* CNewScopeView::Group(int id, const QString& title, int height)
{
    // The position is a placeholder, since ArrangeControls moves each group. The order of the
    // Group calls is the order of the boxes from top to bottom.
    auto* group = Add(this, id, QRect(0, 0, kGroupWidth, height), new QGroupBox(title));
    m_groups.append(group);
    return group;
}

void CNewScopeView::BuildSlot(QGroupBox* g, int k, const int (&ids)[8], bool bitsFirst)
{
    // ids: channel combo, colour, show, Auto, scale, down, up, bits button.
    ScopeSlotControls& s = m_slots[k];
    // The bits button is captioned "DI/DO" in the first two slots, "DI" in the third (k 2) and
    // "DO" in the fourth. ChannelWordChange later rewrites the caption in the last two.
    s.channel = Add(g, ids[0], QRect(8, 18, 180, 24), new QComboBox);
    s.bits = Add(g, ids[7], QRect(194, 18, 52, 24),
                 new QPushButton(bitsFirst ? QStringLiteral("DI/DO")
                                           : (k == 2 ? QStringLiteral("DI") : QStringLiteral("DO"))));
    s.colour = Add(g, ids[1], QRect(8, 46, 44, 24), new CColourPicker);
    s.show = Add(g, ids[2], QRect(60, 46, 70, 24), new QCheckBox(Chinese("显示")));
    s.autoScale = Add(g, ids[3], QRect(136, 46, 60, 24), new QPushButton(QStringLiteral("Auto")));
    s.scale = Add(g, ids[4], QRect(8, 74, 130, 24), new QComboBox);
    s.down = Add(g, ids[5], QRect(144, 74, 34, 24), new QPushButton(Chinese("▼")));
    s.up = Add(g, ids[6], QRect(184, 74, 34, 24), new QPushButton(Chinese("▲")));
    // Qt emits activated only for a choice by the user. Code that sets an index itself must call
    // the matching handler, as FillChannelCombos and SyncControlsFromModel do.
    connect(s.channel, &QComboBox::activated, this, [this, k](int) { OnChannelSelected(k); });
    connect(s.scale, &QComboBox::activated, this, [this, k](int) { OnScaleChange(k); });
}

void CNewScopeView::BuildForm()
{
    // The scope control gets neither id nor geometry here: OnInitialUpdate passes it its id
    // through Create, and ArrangeControls places it.
    m_wndScope = new CVScope(this);
    m_wndScroll = Add(this, IDC_SCOPE_SCROLL, QRect(), new QScrollBar(Qt::Horizontal));
    connect(m_wndScroll, &QScrollBar::actionTriggered, this, &CNewScopeView::OnScrollAction);

    QGroupBox* presets = Group(IDC_SCOPE_GROUP_PRESETS, QString(), 76);
    Add(presets, IDC_SCOPE_PRESET_POSITION, QRect(6, 16, 78, 26), new QPushButton(Chinese("位置采集")));
    Add(presets, IDC_SCOPE_PRESET_SPEED, QRect(88, 16, 78, 26), new QPushButton(Chinese("速度采集")));
    Add(presets, IDC_SCOPE_PRESET_TORQUE, QRect(170, 16, 78, 26), new QPushButton(Chinese("转矩采集")));
    m_cmbLayout = Add(presets, IDC_SCOPE_LAYOUT, QRect(6, 48, 242, 24), new CXTipComboBox);
    connect(m_cmbLayout, &QComboBox::activated, this, [this](int) { OnLayoutChange(); });

    BuildSlot(Group(IDC_SCOPE_GROUP_CH1, Chinese("通道1"), 102), 0,
              {IDC_SCOPE_CH1, IDC_SCOPE_CH1_COLOR, IDC_SCOPE_CH1_SHOW, IDC_SCOPE_CH1_AUTO,
               IDC_SCOPE_CH1_SCALE, IDC_SCOPE_CH1_DOWN, IDC_SCOPE_CH1_UP, IDC_SCOPE_CH1_BITS},
              true);
    BuildSlot(Group(IDC_SCOPE_GROUP_CH2, Chinese("通道2"), 102), 1,
              {IDC_SCOPE_CH2, IDC_SCOPE_CH2_COLOR, IDC_SCOPE_CH2_SHOW, IDC_SCOPE_CH2_AUTO,
               IDC_SCOPE_CH2_SCALE, IDC_SCOPE_CH2_DOWN, IDC_SCOPE_CH2_UP, IDC_SCOPE_CH2_BITS},
              true);
    BuildSlot(Group(IDC_SCOPE_GROUP_CH3, Chinese("通道3"), 102), 2,
              {IDC_SCOPE_CH3, IDC_SCOPE_CH3_COLOR, IDC_SCOPE_CH3_SHOW, IDC_SCOPE_CH3_AUTO,
               IDC_SCOPE_CH3_SCALE, IDC_SCOPE_CH3_DOWN, IDC_SCOPE_CH3_UP, IDC_SCOPE_DI_BITS},
              false);
    BuildSlot(Group(IDC_SCOPE_GROUP_CH4, Chinese("通道4"), 102), 3,
              {IDC_SCOPE_CH4, IDC_SCOPE_CH4_COLOR, IDC_SCOPE_CH4_SHOW, IDC_SCOPE_CH4_AUTO,
               IDC_SCOPE_CH4_SCALE, IDC_SCOPE_CH4_DOWN, IDC_SCOPE_CH4_UP, IDC_SCOPE_DO_BITS},
              false);

    QGroupBox* time = Group(IDC_SCOPE_GROUP_TIME, Chinese("时间轴"), 102);
    Add(time, IDC_SCOPE_TIME_DIV_LABEL, QRect(8, 20, 62, 20), new QLabel(Chinese("X轴每格")));
    m_cmbTimeDiv = Add(time, IDC_SCOPE_TIME_DIV, QRect(72, 18, 136, 24), new QComboBox);
    Add(time, IDC_SCOPE_TIME_UNIT, QRect(214, 20, 30, 20), new QLabel(QStringLiteral("ms")));
    Add(time, IDC_SCOPE_BACK_LABEL, QRect(8, 48, 62, 20), new QLabel(Chinese("背景色")));
    m_btnBackColour = Add(time, IDC_SCOPE_BACK_COLOR, QRect(72, 46, 44, 24), new CColourPicker);
    Add(time, IDC_SCOPE_INTERVAL_LABEL, QRect(8, 76, 62, 20), new QLabel(Chinese("采样间隔")));
    m_edtInterval = Add(time, IDC_SCOPE_INTERVAL, QRect(72, 74, 70, 24), new QLineEdit);
    // A line edit has no signal for every loss of focus that leaves its text unchanged, so
    // eventFilter watches for FocusOut itself.
    m_edtInterval->installEventFilter(this);
    m_lblTimeBase =
        Add(time, IDC_SCOPE_TIME_BASE, QRect(148, 76, 96, 20), new QLabel(QStringLiteral("*125us")));
    connect(m_cmbTimeDiv, &QComboBox::activated, this, [this](int) { OnTimeDivChange(); });

    QGroupBox* run = Group(IDC_SCOPE_GROUP_RUN, Chinese("设置和运行"), 52);
    Add(run, IDC_SCOPE_TRIGGER, QRect(6, 18, 78, 28), new QPushButton(Chinese("触发条件")));
    Add(run, IDC_SCOPE_SINGLE, QRect(88, 18, 78, 28), new QPushButton(Chinese("单次采样")));
    Add(run, IDC_SCOPE_CONTINUOUS, QRect(170, 18, 78, 28), new QPushButton(Chinese("连续采样")));
    // The form's labels may be translated by the language file; the capture buttons show the
    // start texts their commands compare with.
    ApplyDialogLangText(this, IDD_NEW_SCOPE_VIEW);
    qobject_cast<QPushButton*>(Control(IDC_SCOPE_SINGLE))
        ->setText(GetLangString(QStringLiteral("IDS_NewScopeView_45")));
    qobject_cast<QPushButton*>(Control(IDC_SCOPE_CONTINUOUS))
        ->setText(GetLangString(QStringLiteral("IDS_NewScopeView_58")));
    ConnectCommands();
}

void CNewScopeView::AttachToolBar(CMFCNewScopeToolBar* toolBar)
{
    m_pToolBar = toolBar;
    // Each action is bound to its id, so all tools share the one entry point RunCommand.
    for (int id : kScopeToolbarCommands)
        if (QAction* a = toolBar->Action(id))
            connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    UpdateCommandStates();
}

void CNewScopeView::OnInitialUpdate()
{
    // The order of these steps matters. The model needs its scope pointer before anything is
    // loaded, and the channel table and monitored words must be in place before FillChannelCombos
    // asks the model for entries and looks words up.
    m_wndScope->Create(QString(), QString(), 0, RECT{0, 0, 0, 0}, this, IDC_SCOPE_VSCOPE);
    m_model.m_pScope = m_wndScope;
    m_model.LoadChannelBitMasks(m_strExeDir);
    RefreshTimeBase();
    LoadScopeSettings();
    BuildChannelTable();
    LoadMonitoredWords();
    FillChannelCombos();

    {
        const QSignalBlocker block(m_cmbLayout);
        m_cmbLayout->clear();
        for (const char* text : kLayoutTexts)
            m_cmbLayout->addItem(QString::fromLatin1(text));
        // The stored layout is forced into -1 to 5: a stored 9 selects entry 5, and -4 becomes -1,
        // which selects nothing.
        m_cmbLayout->setCurrentIndex(std::clamp(GetScopeProgramState().settings.layout, -1, 5));
    }
    OnLayoutChange();

    m_model.m_Scroll = kovalin::ScopeScroll{0, 0, 10, 0};
    SyncScrollBar();

    // A child of the scope control, not of the view, so its position is relative to the plot and
    // it lies on top of it.
    m_wndProgress = new QProgressBar(m_wndScope);
    m_wndProgress->setObjectName(QString::number(IDC_SCOPE_PROGRESS));
    m_wndProgress->setTextVisible(true);
    m_wndProgress->setAlignment(Qt::AlignCenter);
    // The maximum is points * 2 / 128 in whole numbers: 1024 points give 16 steps. Fewer than 64
    // points give 0, and Qt shows a range of 0 to 0 as a busy indicator.
    m_wndProgress->setRange(0, GetScopeProgramState().settings.points * 2 / 128);
    m_wndProgress->hide();

    for (const ScopeSlotControls& s : m_slots)
        s.show->setChecked(true);
    InitScaleCombos();
    m_model.CollectDataControls();
    // Nothing has been captured or loaded at this point, so the data controls start disabled. The
    // request comes back through the enable callback, which leaves group boxes alone.
    m_model.EnableDataControls(FALSE);
    ArrangeControls();
    if (!m_pWordMonitor) {
        m_pWordMonitor = new CWordBitMonitorDlg(this);
        m_pWordMonitor->hide();
    }
    UpdateCommandStates();
}

void CNewScopeView::ArrangeControls()
{
    // Guards against a call made before BuildForm has created the scope control.
    if (!m_wndScope)
        return;
    const int dpi = logicalDpiX();
    const int h = m_wndScroll->sizeHint().height();
    const RECT plot = ScopePlotRect(RECT{0, 0, width(), height()}, dpi, h);
    // In a small window the plot rectangle can come out negative, so width and height are held at
    // 0 or more.
    m_wndScope->setGeometry(plot.left, plot.top, std::max(0, int(RectWidth(plot))),
                            std::max(0, int(RectHeight(plot))));
    // The cursors are reset on each new arrangement, after the control has its new size.
    m_wndScope->ResetCursors();
    m_wndScope->update();
    m_wndScroll->setGeometry(plot.left, plot.bottom, std::max(0, int(RectWidth(plot))), h);
    int y = plot.top;
    for (QGroupBox* g : m_groups) {
        // The groups form a column 5 pixels right of the plot. QRect::bottom() is the last row
        // inside the box, hence the + 1; the 8 is the gap. With plot.top 0 the first box, 76 high,
        // has bottom 75 and the next starts at 84.
        g->move(plot.right + 5, y);
        y = g->geometry().bottom() + 1 + 8;
    }
    PlaceProgress();
}

void CNewScopeView::PlaceProgress()
{
    if (!m_wndProgress)
        return;
    // A box of 400 by 70 about the middle of the plot. In a plot of 800 by 600 the centre is (399,
    // 299), so the bar starts at (199, 259). The arithmetic does not shrink it for a smaller plot.
    const QPoint c = m_wndScope->rect().center();
    m_wndProgress->setGeometry(c.x() - 200, c.y() - 40, 400, 70);
}

void CNewScopeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeControls();
}

bool CNewScopeView::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: it still goes on to the base class and the edit, which has to
    // handle its own loss of focus.
    if (watched == m_edtInterval && event->type() == QEvent::FocusOut)
        OnIntervalKillFocus();
    return QWidget::eventFilter(watched, event);
}

LRESULT CNewScopeView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SCOPE_CURSOR_CHANGED:
        OnScopeCursorChanged();
        return 0;
    case scope::WM_SCOPE_CURSOR_CLOSED:
        // The flag is cleared by the dialog's message and not by the command that closes it, so
        // the tool is unchecked however the dialog was closed.
        m_bCursorShown = FALSE;
        UpdateCommandStates();
        return 0;
    case WM_SCOPE_STREAM_FRAME:
        // The model's result is handed back to the sender unchanged; the other cases answer 0.
        return m_model.OnStreamFrame(wParam, lParam);
    case WM_SCOPE_RBUTTON_DOWN:
        OnScopeRightClick();
        return 0;
    case WM_COLOUR_PICKED:
        OnColourPicked();
        return 0;
    default:
        return 0;
    }
}

// ---- start-up steps ----

void CNewScopeView::RefreshTimeBase()
{
    m_model.RefreshTimeBase();
    m_lblTimeBase->setText(m_model.m_strTimeBase);
}

BOOL CNewScopeView::BuildChannelTable()
{
    return m_model.BuildChannelTable(m_settings.m_pCurModule);
}

BOOL CNewScopeView::LoadMonitoredWords()
{
    return m_model.LoadMonitoredWords(m_strExeDir, GetLanguageId());
}

void CNewScopeView::FillChannelCombos()
{
    const ScopeSettings& s = GetScopeProgramState().settings;
    for (int k = 0; k < 4; ++k) {
        QComboBox* c = m_slots[k].channel;
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(m_model.ChannelComboEntries(k));
        // A stored index is used only if the list is long enough: 12 in a list of 8 gives -1, an
        // empty choice. The third and fourth slots then fall back to entry 0 in their change
        // handlers; the first two stay empty.
        c->setCurrentIndex(s.selections[size_t(k)] < c->count() ? s.selections[size_t(k)] : -1);
        m_model.m_strChannel[k] = c->currentText();
    }
    OnChannel3Change();
    OnChannel4Change();
}

void CNewScopeView::LoadScopeSettings()
{
    m_model.LoadScopeSettings(m_strExeDir);
    for (int k = 0; k < 4; ++k)
        m_slots[k].colour->SetBkColour(m_model.m_crChannel[k]);
    // The background colour is read from the scope control, not from the model as the channel
    // colours are. The control is therefore required before this method runs.
    m_btnBackColour->SetBkColour(m_wndScope->m_crBackground);
    m_edtInterval->setText(QString::number(m_model.m_nInterval));
    m_wndScope->update();
}

void CNewScopeView::CollectChannelSelection()
{
    // An index of -1 is passed on for a slot without a choice.
    std::array<int, 4> selections{};
    for (int k = 0; k < 4; ++k)
        selections[size_t(k)] = m_slots[k].channel->currentIndex();
    for (int k = 0; k < 4; ++k)
        m_model.m_crChannel[k] = m_slots[k].colour->GetBkColour();
    m_model.m_nLayout = m_cmbLayout->currentIndex();
    // Text that is not an unsigned number becomes 0 here; unlike OnIntervalKillFocus, this path
    // does not go through CheckIntervalEdit.
    m_model.m_nInterval = m_edtInterval->text().toUInt();
    m_model.CollectChannelSelection(selections);
}

void CNewScopeView::SaveScopeSettings()
{
    for (int k = 0; k < 4; ++k)
        m_model.m_crChannel[k] = m_slots[k].colour->GetBkColour();
    // The background colour goes to the scope control before the model saves, the mirror image of
    // LoadScopeSettings.
    m_wndScope->m_crBackground = m_btnBackColour->GetBkColour();
    CollectChannelSelection();
    m_model.SaveScopeSettings(m_strExeDir);
}

// ---- enabling ----

void CNewScopeView::EnableIds(std::initializer_list<int> ids, BOOL enable)
{
    // Ids with no control are passed over.
    for (int id : ids)
        if (QWidget* w = Control(id))
            w->setEnabled(enable != FALSE);
}

void CNewScopeView::EnableChannel1()
{
    // The first channel takes no parameter because no layout switches it off.
    EnableIds({IDC_SCOPE_CH1, IDC_SCOPE_CH1_COLOR, IDC_SCOPE_CH1_SHOW, IDC_SCOPE_CH1_AUTO,
               IDC_SCOPE_CH1_SCALE, IDC_SCOPE_CH1_DOWN, IDC_SCOPE_CH1_UP},
              TRUE);
}

void CNewScopeView::EnableChannel2(BOOL enable)
{
    EnableIds({IDC_SCOPE_CH2, IDC_SCOPE_CH2_COLOR, IDC_SCOPE_CH2_SHOW, IDC_SCOPE_CH2_AUTO,
               IDC_SCOPE_CH2_SCALE, IDC_SCOPE_CH2_DOWN, IDC_SCOPE_CH2_UP},
              enable);
}

void CNewScopeView::EnableAnalogControls3(BOOL enable)
{
    // The channel combo and the show box are left out on purpose of this list's use: with a word
    // selected, the user can still change the channel or hide it.
    EnableIds(
        {IDC_SCOPE_CH3_COLOR, IDC_SCOPE_CH3_AUTO, IDC_SCOPE_CH3_SCALE, IDC_SCOPE_CH3_DOWN, IDC_SCOPE_CH3_UP},
        enable);
}

void CNewScopeView::EnableAnalogControls4(BOOL enable)
{
    EnableIds(
        {IDC_SCOPE_CH4_COLOR, IDC_SCOPE_CH4_AUTO, IDC_SCOPE_CH4_SCALE, IDC_SCOPE_CH4_DOWN, IDC_SCOPE_CH4_UP},
        enable);
}

void CNewScopeView::EnableChannel3(BOOL enable)
{
    QComboBox* c = m_slots[2].channel;
    c->setEnabled(enable != FALSE);
    if (c->currentIndex() < 0 && c->count() > 0)
        c->setCurrentIndex(0);
    // Addresses 1 to 127 count as words, which are shown by bits and have no scale. Address 5
    // turns the bits button on and the analog controls off, 200 does the opposite. With enable
    // FALSE word is false as well, so both sets are switched off.
    const int address = m_model.GetChannelAddress(c->currentText());
    const bool word = enable && address >= 1 && address <= 127;
    m_slots[2].bits->setEnabled(word);
    EnableAnalogControls3(word ? FALSE : enable);
}

void CNewScopeView::EnableChannel4(BOOL enable)
{
    QComboBox* c = m_slots[3].channel;
    c->setEnabled(enable != FALSE);
    if (c->currentIndex() < 0 && c->count() > 0)
        c->setCurrentIndex(0);
    // The same rule as in EnableChannel3, applied to the fourth slot and its own analog controls.
    const int address = m_model.GetChannelAddress(c->currentText());
    const bool word = enable && address >= 1 && address <= 127;
    m_slots[3].bits->setEnabled(word);
    EnableAnalogControls4(word ? FALSE : enable);
}

void CNewScopeView::OnLayoutChange()
{
    const int layout = m_cmbLayout->currentIndex();
    // With no layout selected the controls keep their state, but the model is still told -1.
    if (layout >= 0) {
        EnableChannel1();
        EnableChannel2(LayoutEnablesSlot(layout, 1));
        EnableChannel3(LayoutEnablesSlot(layout, 2));
        EnableChannel4(LayoutEnablesSlot(layout, 3));
    }
    m_model.SetLayout(layout);
}

namespace {
// The CH3 (DI) or CH4 (DO) selection handling.
void ChannelWordChange(CNewScopeViewModel& model, const ScopeSlotControls& s, const QString& word,
                       const std::function<void(BOOL)>& analog)
{
    // An empty choice becomes entry 0 first, so the cases below work on a real channel whenever
    // the list has one.
    if (s.channel->currentIndex() < 0 && s.channel->count() > 0)
        s.channel->setCurrentIndex(0);
    const QString text = s.channel->currentText();
    // There are three cases: the slot's own word ("DI" or "DO"), a monitored word known to the
    // model, and an ordinary value. The first two open the bits button and shut the analog
    // controls; the third does the reverse.
    if (text == word) {
        s.bits->setText(word);
        s.bits->setEnabled(true);
        analog(FALSE);
    } else if (model.FindMonitoredWord(text) >= 0) {
        s.bits->setText(QStringLiteral("bit"));
        s.bits->setEnabled(true);
        analog(FALSE);
    } else {
        s.bits->setText(word);
        s.bits->setEnabled(false);
        analog(TRUE);
    }
}
} // namespace

void CNewScopeView::OnChannel3Change()
{
    ChannelWordChange(m_model, m_slots[2], QStringLiteral("DI"),
                      [this](BOOL on) { EnableAnalogControls3(on); });
    // Stored after the call, since ChannelWordChange may have moved an empty choice to entry 0.
    m_model.m_strChannel[2] = m_slots[2].channel->currentText();
}

void CNewScopeView::OnChannel4Change()
{
    ChannelWordChange(m_model, m_slots[3], QStringLiteral("DO"),
                      [this](BOOL on) { EnableAnalogControls4(on); });
    m_model.m_strChannel[3] = m_slots[3].channel->currentText();
}

void CNewScopeView::OnChannelSelected(int k)
{
    // This line serves the first two slots. The handlers of the other two store the name again
    // once they have settled the choice.
    m_model.m_strChannel[k] = m_slots[k].channel->currentText();
    if (k == 2)
        OnChannel3Change();
    else if (k == 3)
        OnChannel4Change();
}

// ---- scales, time axis, scroll bar ----

void CNewScopeView::InitScaleCombos()
{
    for (const ScopeSlotControls& s : m_slots) {
        // Signals are blocked while the list is rebuilt, so clearing and filling it is not
        // reported as a change.
        const QSignalBlocker block(s.scale);
        s.scale->clear();
        for (const char* choice : kScaleChoices)
            s.scale->addItem(QString::fromLatin1(choice));
        s.scale->setCurrentIndex(16); // "2000.000"
    }
    m_model.InitScaleRanges();
}

void CNewScopeView::OnScaleChange(int channel)
{
    // The factor is parsed from the shown text and not taken from the index, because
    // FillScaleCombo can replace the list with a trace's own choices.
    const double d = scope::WaveAtof(m_slots[channel].scale->currentText());
    m_model.ApplyScaleChoice(channel, d);
}

void CNewScopeView::FillScaleCombo(const CChannel& trace, QComboBox* combo)
{
    const QSignalBlocker block(combo);
    combo->clear();
    QStringList choices;
    trace.GetScaleChoices(choices);
    combo->addItems(choices);
    // The plot has ten divisions: a trace from -5000 to 5000 has 1000 per division. The choices
    // are numbers read back from text, so they are compared with a small tolerance. If none fits,
    // the first entry stays selected.
    const double perDivision = (trace.m_dMax - trace.m_dMin) / 10;
    for (int i = 0; i < choices.size(); ++i)
        if (std::fabs(scope::WaveAtof(choices[i]) - perDivision) < 0.000001)
            combo->setCurrentIndex(i);
}

void CNewScopeView::SelectScaleEntry(QComboBox* combo, const CChannel& trace)
{
    // For 1000 per division the prefix is "1000.000", so an entry with more text after the number
    // still matches. The first match wins, and without one the selection is left as it was.
    const QString prefix = QString::asprintf("%.3f", (trace.m_dMax - trace.m_dMin) / 10);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(prefix)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void CNewScopeView::FillTimeDivCombo()
{
    // The model makes the entries first; the combo only mirrors them and starts at the first.
    m_model.FillTimeDivCombo();
    const QSignalBlocker block(m_cmbTimeDiv);
    m_cmbTimeDiv->clear();
    m_cmbTimeDiv->addItems(m_model.m_TimeDivEntries);
    m_cmbTimeDiv->setCurrentIndex(0);
}

void CNewScopeView::OnTimeDivChange()
{
    m_model.SelectTimeDiv(m_cmbTimeDiv->currentIndex());
    // The scroll bar follows the model, whose time axis has just changed, before an open cursor
    // dialog is told to read its values again.
    SyncScrollBar();
    if (m_pCursorDlg && m_pCursorDlg->HasWindow())
        platform::SendMessage(m_pCursorDlg, scope::WM_SCOPE_CURSOR_REFRESH);
}

void CNewScopeView::SyncScrollBar()
{
    const QSignalBlocker block(m_wndScroll);
    const kovalin::ScopeScroll& s = m_model.m_Scroll;
    // Limit() is used as the maximum because in Qt this is the highest position that can be
    // reached. The range is set before the value, since Qt clips a value to the current range.
    // Blocked signals keep this update from being taken for a user's scroll.
    m_wndScroll->setRange(s.nMin, s.Limit());
    m_wndScroll->setPageStep(std::max(1, s.nPage));
    m_wndScroll->setValue(s.nPos);
    m_wndScroll->setSliderPosition(s.nPos);
}

void CNewScopeView::OnHScroll(int code, int position)
{
    // The position matters for thumb tracking only; OnScrollAction passes 0 with the step and page
    // codes. The model decides the new position and the bar is then set from it.
    m_model.HScroll(code, position);
    SyncScrollBar();
    if (m_pCursorDlg && m_pCursorDlg->HasWindow())
        platform::SendMessage(m_pCursorDlg, scope::WM_SCOPE_CURSOR_REFRESH);
}

void CNewScopeView::OnScrollAction(int action)
{
    // Qt emits actionTriggered after sliderPosition has moved but before the value follows. That
    // is why the dragged position is read from sliderPosition, and why it can still be replaced
    // below.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        OnHScroll(scope::SB_LINERIGHT, 0);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        OnHScroll(scope::SB_LINELEFT, 0);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        OnHScroll(scope::SB_PAGERIGHT, 0);
        break;
    case QAbstractSlider::SliderPageStepSub:
        OnHScroll(scope::SB_PAGELEFT, 0);
        break;
    case QAbstractSlider::SliderMove:
        OnHScroll(scope::SB_THUMBTRACK, m_wndScroll->sliderPosition());
        break;
    default:
        break;
    }
    // The bar shows the model's position, not the one it stepped to itself.
    m_wndScroll->setSliderPosition(m_model.m_Scroll.nPos);
}

void CNewScopeView::OnIntervalKillFocus()
{
    bool ok = false;
    // Read as a signed 64-bit number, so that a negative or very large entry reaches the model's
    // check instead of wrapping round. Text that is no number is checked as 0.
    long long value = m_edtInterval->text().trimmed().toLongLong(&ok);
    if (!ok)
        value = 0;
    const UINT kept = m_model.CheckIntervalEdit(value);
    // Also tidies the text: if the model keeps 5, " 5 " is rewritten as "5". Text that already
    // matches is not touched.
    if (m_edtInterval->text() != QString::number(kept))
        m_edtInterval->setText(QString::number(kept));
}

void CNewScopeView::OnScopeCursorChanged()
{
    // The dialog object is kept after its window closes, so the pointer alone does not show that
    // there is something to refresh.
    if (m_pCursorDlg && m_pCursorDlg->HasWindow())
        platform::SendMessage(m_pCursorDlg, scope::WM_SCOPE_CURSOR_REFRESH);
}

// ---- waveform files ----

BOOL CNewScopeView::SaveWaveFile(const QString& path, int kind)
{
    // Taken from the edit at this moment, because the user may have typed a value without leaving
    // the field yet.
    m_model.m_nInterval = m_edtInterval->text().toUInt();
    return m_model.SaveWaveFile(path, kind);
}

void CNewScopeView::SyncControlsFromModel()
{
    {
        const QSignalBlocker block(m_cmbLayout);
        m_cmbLayout->setCurrentIndex(m_model.m_nLayout);
    }
    for (int k = 0; k < 4; ++k) {
        QComboBox* c = m_slots[k].channel;
        const QSignalBlocker block(c);
        // A channel with an empty name, or one that is not in the list, shows entry 0.
        const int i = m_model.m_strChannel[k].isEmpty() ? 0 : c->findText(m_model.m_strChannel[k]);
        c->setCurrentIndex(i >= 0 ? i : 0);
    }
    // Setting an index in code does not emit activated, so the handlers are called by hand. The
    // layout goes first, then the two word slots set their bits buttons and analog controls by the
    // selected text.
    OnLayoutChange();
    OnChannel3Change();
    OnChannel4Change();
    m_edtInterval->setText(QString::number(m_model.m_nInterval));
    m_lblTimeBase->setText(m_model.m_strTimeBase);
}

BOOL CNewScopeView::LoadWaveFile(const QString& path)
{
    // On failure the controls are not refreshed and the caller gets FALSE.
    if (!m_model.LoadWaveFile(path))
        return FALSE;
    SyncControlsFromModel();
    // Only channels with points get a list made from their range; the others keep the scale list
    // they had.
    for (int k = 0; k < 4; ++k)
        if (m_wndScope->m_Channels[k].m_nCount > 0)
            FillScaleCombo(m_wndScope->m_Channels[k], m_slots[k].scale);
    {
        const QSignalBlocker block(m_cmbTimeDiv);
        m_cmbTimeDiv->clear();
        // Uses the entries as the load left them in the model. FillTimeDivCombo would have the
        // model build them again.
        m_cmbTimeDiv->addItems(m_model.m_TimeDivEntries);
        m_cmbTimeDiv->setCurrentIndex(0);
    }
    SyncScrollBar();
    m_wndScope->update();
    UpdateCommandStates();
    return TRUE;
}

BOOL CNewScopeView::LoadCompareWaveFile(const QString& path)
{
    if (!m_model.LoadCompareWaveFile(path))
        return FALSE;
    // Less is refreshed than after LoadWaveFile: the scale and time lists stay as they are.
    SyncControlsFromModel();
    SyncScrollBar();
    return TRUE;
}

// ---- commands ----

bool CNewScopeView::IsContinuous() const
{
    CInterfaceModbusRtu* link = m_settings.m_pLink;
    // Without a link nothing can be uploading, so the answer is false.
    return link && link->IsContinuousUpload();
}

bool CNewScopeView::IsCommandEnabled(int id) const
{
    const bool data = m_model.m_bHasData != FALSE;
    const bool continuous = IsContinuous();
    // During a continuous upload only the snapshot stays available, plus the crosshair and auto
    // scale once there is data. Without an upload, opening, saving and capturing work even with no
    // data.
    switch (id) {
    case ID_SCOPE_CURSOR:
    case ID_SCOPE_ZOOM_IN:
    case ID_SCOPE_ZOOM_OUT:
    case ID_SCOPE_RESONANCE:
        return data && !continuous;
    case ID_SCOPE_CROSSHAIR:
    case ID_SCOPE_AUTO_SCALE:
        return data;
    case ID_SCOPE_SNAPSHOT:
        return true;
    default:
        return !continuous;
    }
}

void CNewScopeView::UpdateCommandStates()
{
    // The view can run without a toolbar, and then there are no states to show.
    if (!m_pToolBar)
        return;
    for (int id : kScopeToolbarCommands) {
        QAction* a = m_pToolBar->Action(id);
        if (!a)
            continue;
        const bool enabled = IsCommandEnabled(id);
        a->setEnabled(enabled);
        bool checked = false;
        switch (id) {
        case ID_SCOPE_CURSOR:
            checked = m_bCursorShown;
            break;
        case ID_SCOPE_CROSSHAIR:
            checked = m_bCrosshair;
            break;
        case ID_SCOPE_ZOOM_IN:
            checked = m_bZoom;
            break;
        case ID_SCOPE_SINGLE:
        case ID_SCOPE_REPEAT:
            checked = m_bCapturing;
            break;
        case ID_SCOPE_RESONANCE:
            checked = m_bResonance;
            break;
        default:
            break;
        }
        // A disabled tool is shown unchecked even while its flag is set, and is checked again when
        // it is enabled. setChecked does not emit triggered, so this does not lead back into
        // RunCommand.
        a->setChecked(enabled && checked);
    }
}

void CNewScopeView::RunCommand(int id)
{
    // The state is tested again here and not left to the disabled button, since it may have
    // changed since the last update.
    if (!IsCommandEnabled(id))
        return;
    switch (id) {
    case ID_SCOPE_OPEN_WAVE:
        OnOpenWaveFile();
        break;
    case ID_SCOPE_SAVE_WAVE:
        OnSaveWaveFile();
        break;
    case ID_SCOPE_COMPARE:
        OnCompareWaveFile();
        break;
    case ID_SCOPE_CANCEL_COMPARE:
        OnCancelCompare();
        break;
    case ID_SCOPE_CURSOR:
        OnCursorDialog();
        break;
    case ID_SCOPE_CROSSHAIR:
        OnCrosshair();
        break;
    case ID_SCOPE_ZOOM_IN:
        OnZoomIn();
        break;
    case ID_SCOPE_ZOOM_OUT:
        OnZoomOut();
        break;
    case ID_SCOPE_SAVE_PATH:
        OnContinuousSavePath();
        break;
    case ID_SCOPE_TRIGGER:
        OnTriggerCondition();
        break;
    case ID_SCOPE_SINGLE:
        OnSingleCapture();
        break;
    case ID_SCOPE_CONTINUOUS:
        OnContinuousCapture();
        break;
    case ID_SCOPE_RESONANCE:
        OnResonancePoint();
        break;
    case ID_SCOPE_AUTO_SCALE:
        OnAutoScaleAll();
        break;
    case ID_SCOPE_SNAPSHOT:
        OnSnapshot();
        break;
    case ID_SCOPE_REPEAT:
        OnRepeatSampling();
        break;
    default: // 2007 and 32818 do nothing
        break;
    }
    // A checkable action has already flipped its own mark when it is clicked. This call sets the
    // mark back to the view's flags, for example when the command changed nothing.
    UpdateCommandStates();
}

void CNewScopeView::OnCursorDialog()
{
    // The command is a toggle. Closing leaves m_bCursorShown to the message handler and keeps the
    // object, so the next call only creates its window anew.
    if (m_pCursorDlg && m_pCursorDlg->HasWindow()) {
        m_pCursorDlg->close();
        return;
    }
    if (!m_pCursorDlg)
        m_pCursorDlg = new CNewScopeCursorDlg(this, m_wndScope);
    m_pCursorDlg->Create();
    m_pCursorDlg->show();
    platform::PlaceOnScreen(m_pCursorDlg, QPoint(330, 5), mapToGlobal(rect().center()));
    m_bCursorShown = TRUE;
}

void CNewScopeView::OnContinuousSavePath()
{
    CNewScopeContiPathDlg dlg(m_strExeDir, this);
    // The dialog lives on the stack, so the member points to it only while exec runs and is
    // cleared right after.
    m_pPathDlg = &dlg;
    dlg.exec();
    m_pPathDlg = nullptr;
    // The dialog closes with "关 闭" only: the folder it set becomes the view's.
    if (dlg.m_bSaved)
        m_model.m_strContinuousFolder = dlg.m_strPath;
}

void CNewScopeView::OnResonancePoint()
{
    m_bResonance = !m_bResonance;
    // The scope control holds its own copy of the flag, so both have to change together.
    m_wndScope->m_bFftSelect = m_bResonance;
}

} // namespace tessvane
