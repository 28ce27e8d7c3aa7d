/*
 * Shows the repeated captures of one run, or a set of saved files, overlaid in one trace window
 * with a ticked list row for each. OnStart hands a set-up to CRepeatSampler; its events come back
 * through PostCall to OnWorkerEvent, and each sample goes to AddSampleCurves, which OnLoadFiles
 * uses as well. m_Samples, m_BitCurves.samples, m_RowChecks and the list rows run in parallel, one
 * entry per repetition, and have to grow and be cleared together. The curve pointers in them
 * belong to m_pTrace. OnInitDialog has to succeed before samples can be taken or loaded.
 */
#include "scope/tessvane/RepeatSingSampleDlg.h"

#include "link/tessvane/SlaveLink.h"
#include "params/tessvane/SysParam.h"
#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "scope/tessvane/NewScopeView.h"
#include "shell/controls/OvraButton.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <bit>

namespace tessvane {

namespace {

constexpr COLORREF kOlderGrey = 0xA0A0A0;
constexpr int kPanelWidth = 330;
// Both tables are indexed by tool number, which is also the case number in OnToolButton, so they
// have to be reordered together.
const char* const kToolTips[5] = {"导入", "放大", "平移", "坐标", "复原"};
const char* const kToolBitmaps[5] = {"osc_load", "osc_zoom", "osc_move", "osc_tip", "osc_cursor"};

QString Key(const char* key)
{
    return GetLangString(QString::fromLatin1(key));
}

} // namespace

// Up, down and show ids interleave in threes per slot: slot 2 has 6260, 6261 and 6262. They fill
// 6254 to 6265, right below the labels at 6266 to 6269. Any row outside 0 to 3 yields the show id.
int RepeatSlotControlId(int row, int slot)
{
    switch (row) {
    case 0: // the labels "Chn1".."Chn4"
        return 6266 + slot;
    case 1: // up
        return 6254 + 3 * slot;
    case 2: // per division
        return 6336 + slot;
    case 3: // down
        return 6255 + 3 * slot;
    default: // show
        return 6256 + 3 * slot;
    }
}

CRepeatSingSampleDlg::CRepeatSingSampleDlg(CNewScopeView* view, QWidget* parent)
    : QDialog(parent ? parent : view), platform::MessageReceiver(this), m_pView(view)
{
    setObjectName(QString::number(IDD_REPEAT_SAMPLE));
    resize(1200, 700);
}

// The run is told to stop first so that Join returns soon, and the worker is gone before the
// receiver is detached, so it cannot post to it any more.
CRepeatSingSampleDlg::~CRepeatSingSampleDlg()
{
    OnStop();
    m_sampler.Join();
    DetachReceiver();
    // The curves belong to the trace window, which goes with the API object.
    m_Samples.clear();
    m_BitCurves.samples.clear();
}

// Same pattern as the csv names, so a row can be matched to its file; fromSecsSinceEpoch gives
// local time.
QString CRepeatSingSampleDlg::FormatTimeStamp(qint64 time)
{
    return scope::FormatWaveTime(QStringLiteral("%Y_%m%d_%H-%M-%S"), QDateTime::fromSecsSinceEpoch(time));
}

// Returns FALSE when the trace window cannot be made; the buttons, the list and the progress bar
// are not created then, and m_bInitialized is not set.
BOOL CRepeatSingSampleDlg::OnInitDialog()
{
    setWindowTitle(Key("IDS_NewScopeFrame_15"));
    m_strDataFolder = QDir(GetExeDirectory()).filePath(QStringLiteral("WaveFiles/MultiSampSData"));

    m_wndTraceHost = new QWidget(this);
    m_wndTraceHost->setObjectName(QString::number(IDC_REPEAT_TRACE));
    m_wndTraceHost->setGeometry(2, 30, width() - kPanelWidth - 4, height() - 32);
    m_pTrace = std::make_unique<CCorvelTraceAPI>();
    if (!m_pTrace->CreateWaveWnd(0, "", "", WS_CHILD | WS_VISIBLE,
                                 RECT{0, 0, m_wndTraceHost->width(), m_wndTraceHost->height()},
                                 m_wndTraceHost, 0xFFFD, nullptr)) {
        platform::MessageBox(this, QStringLiteral("Create Osc failed!"));
        return FALSE;
    }
    m_pTrace->ShowName(0);
    m_pTrace->SetAutoRangeType(0);
    m_pTrace->SetTipBkMode(1);
    m_BitCurves.api = m_pTrace.get();

    const QString pic = QDir(GetExeDirectory()).filePath(QStringLiteral("Pic/"));
    for (int i = 0; i < 5; ++i) {
        auto* b = new COvraButton(this);
        b->setObjectName(QString::number(IDC_REPEAT_TOOL_FIRST + i));
        b->setGeometry(10 + 28 * i, 4, 24, 24);
        b->SetToolTipText(QString::fromUtf8(kToolTips[i]));
        b->SetUseBitmaps(TRUE);
        for (int state = 0; state < 4; ++state)
            b->SetStateBitmap(pic + QString::fromLatin1(kToolBitmaps[i]) + ".bmp", state);
        m_ToolButtons[size_t(i)] = b;
    }

    m_wndPanel = new QWidget(this);
    m_wndPanel->setObjectName(QString::number(IDC_REPEAT_PANEL));
    auto button = [this](int id, const QString& text) {
        auto* b = new QPushButton(text, m_wndPanel);
        b->setObjectName(QString::number(id));
        return b;
    };
    connect(button(IDC_REPEAT_START, QStringLiteral("Start")), &QPushButton::clicked, this,
            [this] { OnStart(); });
    QPushButton* pause = button(IDC_REPEAT_PAUSE, QStringLiteral("Pause"));
    // The button's text is the toggle's state: Pause means running. EnableControls puts that text
    // back when a run starts or ends, so the literal has to stay the same in both places.
    connect(pause, &QPushButton::clicked, this, [pause] {
        const bool paused = pause->text() == QLatin1String("Pause");
        RepeatSamplingFlags().pause = paused ? 1 : 0;
        pause->setText(paused ? QStringLiteral("Recover") : QStringLiteral("Pause"));
    });
    connect(button(IDC_REPEAT_STOP, QStringLiteral("Stop")), &QPushButton::clicked, this,
            [this] { OnStop(); });
    auto* number = new QLabel(QStringLiteral("Number:"), m_wndPanel);
    number->setObjectName(QString::number(IDC_REPEAT_NUMBER));
    m_editCount = new QLineEdit(QStringLiteral("100"), m_wndPanel);
    m_editCount->setObjectName(QString::number(IDC_REPEAT_COUNT));

    m_wndList = new QTreeWidget(m_wndPanel);
    m_wndList->setObjectName(QString::number(IDC_REPEAT_LIST));
    m_wndList->setRootIsDecorated(false);
    m_wndList->setColumnCount(2);
    m_wndList->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Time")});
    m_wndList->header()->setDefaultAlignment(Qt::AlignCenter);
    // itemChanged comes for changes made in code as well, hence the signal blockers where rows are
    // added or cleared and the comparison with m_RowChecks in the handler.
    connect(m_wndList, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { OnSampleItemChanged(item); });
    // During a run AddSampleCurves colours the newest repetition itself, so a click on a row
    // changes no colours until the worker is done.
    connect(m_wndList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !m_sampler.IsBusy())
            Highlight(m_wndList->indexOfTopLevelItem(item));
    });

    QPushButton* all = button(IDC_REPEAT_ALL, QStringLiteral("ALL"));
    all->setCheckable(true);
    connect(all, &QPushButton::clicked, this, [this, all] {
        for (int i = 0; i < m_wndList->topLevelItemCount(); ++i)
            m_wndList->topLevelItem(i)->setCheckState(0, all->isChecked() ? Qt::Checked : Qt::Unchecked);
    });
    QStringList grid;
    m_pTrace->GetGridArray(grid, 32);
    for (int s = 0; s < 4; ++s) {
        auto* label = new QLabel(QStringLiteral("Chn%1").arg(s + 1), m_wndPanel);
        label->setObjectName(QString::number(RepeatSlotControlId(0, s)));
        label->setAlignment(Qt::AlignCenter);
        connect(button(RepeatSlotControlId(1, s), QString::fromUtf8("∧")), &QPushButton::clicked, this,
                [this, s] { ShiftSlotRange(s, true); });
        auto* combo = new QComboBox(m_wndPanel);
        combo->setObjectName(QString::number(RepeatSlotControlId(2, s)));
        combo->addItems(grid);
        combo->setCurrentIndex(0);
        // activated is not emitted by setCurrentIndex, so AddSampleCurves can show the current
        // scale here without rescaling the curves.
        connect(combo, &QComboBox::activated, this, [this, s] { OnPerDivision(s); });
        m_cmbPerDiv[size_t(s)] = combo;
        connect(button(RepeatSlotControlId(3, s), QString::fromUtf8("∨")), &QPushButton::clicked, this,
                [this, s] { ShiftSlotRange(s, false); });
        connect(button(RepeatSlotControlId(4, s), Key("IDS_NewScopeView_69")), &QPushButton::clicked, this,
                [this, s] { ToggleSlotCurves(s); });
    }
    m_wndProgress = new QProgressBar(this);
    m_wndProgress->setObjectName(QString::number(IDC_REPEAT_PROGRESS));
    m_wndProgress->setTextVisible(true);
    m_wndProgress->hide();

    EnableControls(true);
    if (m_pView)
        for (int s = 0; s < 4; ++s)
            m_crSlot[size_t(s)] = m_pView->Model().m_crChannel[s];
    m_bInitialized = true;
    ArrangeControls();
    return TRUE;
}

// True is the idle state, false the state during a run; Stop and Pause are enabled the other way
// round from the rest. The list is left usable throughout.
void CRepeatSingSampleDlg::EnableControls(bool enable)
{
    auto set = [this](int id, bool on) {
        if (auto* w = findChild<QWidget*>(QString::number(id)))
            w->setEnabled(on);
    };
    set(IDC_REPEAT_START, enable);
    set(IDC_REPEAT_STOP, !enable);
    set(IDC_REPEAT_PAUSE, !enable);
    if (auto* pause = findChild<QPushButton*>(QString::number(IDC_REPEAT_PAUSE)))
        pause->setText(QStringLiteral("Pause"));
    set(IDC_REPEAT_COUNT, enable);
    for (COvraButton* b : m_ToolButtons)
        if (b)
            b->setEnabled(enable);
    for (int row = 0; row < 5; ++row)
        for (int s = 0; s < 4; ++s)
            set(RepeatSlotControlId(row, s), enable);
    set(IDC_REPEAT_ALL, enable);
    if (auto* all = findChild<QPushButton*>(QString::number(IDC_REPEAT_ALL)))
        all->setChecked(true);
}

// Empties the trace and the lists that point into it in one go, so that no pointer to a removed
// curve remains. Clearing m_bRangesKnown makes the next sample set the scales afresh.
void CRepeatSingSampleDlg::ClearSamples()
{
    m_pTrace->ClearAllData();
    m_pTrace->RemoveAll();
    m_pTrace->ShowTrigInfo(0);
    m_pTrace->UpdateWnd();
    m_pTrace->SetDragZoom(0);
    m_pTrace->SetMoveType(0);
    m_Samples.clear();
    m_BitCurves.samples.clear();
    const QSignalBlocker block(m_wndList);
    m_wndList->clear();
    m_RowChecks.clear();
    m_bRangesKnown = false;
}

void CRepeatSingSampleDlg::SetupBitModes()
{
    // CH3 on the DI word or a monitored word, CH4 on the DO word or one: one curve per chosen bit.
    auto mode = [this](RepeatBitCurves::Slot& slot, int address, int word, bool di) {
        // Cleared first, so a slot that was in bit mode before starts without its old mask, names
        // and colours. CH3 takes bit mode at address 1 or 3 to 127, CH4 at 2 or 3 to 127; CH3 at
        // address 2 or 130 is drawn as an analog curve.
        slot = {};
        if (address == word || (address >= 3 && address <= 127)) {
            slot.bitMode = true;
            if (m_pView)
                m_pView->Model().CopyBitSelection(slot.colors, slot.names, di ? TRUE : FALSE, slot.mask);
        }
    };
    mode(m_BitCurves.ch3, m_Params.channels[2].nAddress, 1, true);
    mode(m_BitCurves.ch4, m_Params.channels[3].nAddress, 2, false);
    // Rebuilt for each run, so a run with more bits has a lane for each.
    const int bits = std::popcount(unsigned(m_BitCurves.ch3.mask & 0xFFFF)) * m_BitCurves.ch3.bitMode +
                     std::popcount(unsigned(m_BitCurves.ch4.mask & 0xFFFF)) * m_BitCurves.ch4.bitMode;
    // A slot outside bit mode counts for no bits: masks 0x0007 and 0x0003 give 5 lanes, or 3 if
    // CH4 is analog.
    m_BitCurves.lanes = RepeatLaneTable(bits);
}

// Nothing is started until the count, the idle worker, the capture set-up and the link have passed
// in that order. The old samples are cleared after the first two, so a set-up that then fails
// leaves an empty trace.
void CRepeatSingSampleDlg::OnStart()
{
    const RepeatCountCheck check = CheckRepeatCount(m_editCount->text());
    if (!check.ok) {
        QString text = GetLangString(check.textKey);
        if (check.rangeMessage)
            text = platform::FormatText(text, {QStringLiteral("1"), QString::number(kMaxRepeatCount)});
        platform::MessageBox(this, text, GetLangString(check.captionKey), MB_OK | MB_ICONERROR);
        if (!check.corrected.isNull())
            m_editCount->setText(check.corrected);
        return;
    }
    if (m_sampler.IsBusy())
        return; // the previous run is still ending
    m_nRequested = check.count;
    ClearSamples();
    if (auto* all = findChild<QPushButton*>(QString::number(IDC_REPEAT_ALL)))
        all->setChecked(true);

    RepeatRunSetup setup;
    if (!m_pView || !m_pView->PrepareRepeatCapture(setup.params, setup.samplingPeriodMs, setup.record))
        return;
    // AddSampleCurves reads m_Params for each repetition, after setup has been moved into the
    // worker; SetupBitModes needs it set as well.
    m_Params = setup.params;
    SetupBitModes();
    m_pTrace->SetSampInterval(float(setup.samplingPeriodMs));
    CNewScopeViewModel& model = m_pView->Model();
    CInterfaceModbusRtu* link = model.m_drive.link ? model.m_drive.link() : nullptr;
    if (!link)
        return;
    setup.basePeriodMs = model.m_dBasePeriod;
    setup.count = m_nRequested;
    setup.pauseMs = m_nPauseMs;
    setup.folder = m_strDataFolder;
    setup.lowWordFirst = model.m_drive.lowWordFirst ? model.m_drive.lowWordFirst() : TRUE;
    setup.now = m_now;
    setup.trash = m_trash;
    // The shared pointer keeps the slave's link object alive with the thread. The raw link
    // captured for the last error is not owned and has to outlive the run.
    auto slave = std::make_shared<CSlaveLink>(link, model.m_drive.slave ? model.m_drive.slave() : BYTE(1));
    RepeatFlags& flags = RepeatSamplingFlags();
    // Set before Start: a worker that finds run at 0 returns without posting Ended.
    flags.stop = 0;
    flags.pause = 0;
    flags.run = 1;
    const bool started = m_sampler.Start(
        slave, [link] { return link->GetLastLinkError(); }, std::move(setup),
        [self = GetSafeHwnd(), this](RepeatEvent event) {
            // The sink runs on the worker's thread, so it touches no widget and hands the event on
            // to OnWorkerEvent.
            platform::PostCall(self, [this, event = std::move(event)] { OnWorkerEvent(event); });
        },
        m_sleep);
    if (started)
        EnableControls(false);
    else
        flags.run = 0;
}

void CRepeatSingSampleDlg::OnWorkerEvent(const RepeatEvent& event)
{
    switch (event.kind) {
    case RepeatEvent::Started:
        m_wndProgress->setFormat(Key("IDS_NewScopeView_51"));
        m_wndProgress->setRange(0, event.position);
        m_wndProgress->setValue(0);
        m_wndProgress->show();
        break;
    case RepeatEvent::Progress:
        // The 0 posted at the start of each repetition empties the bar and keeps the text; the
        // first position above 0 switches it.
        if (event.position > 0)
            m_wndProgress->setFormat(Key("IDS_NewScopeView_66"));
        m_wndProgress->setValue(event.position);
        break;
    case RepeatEvent::Sample:
        if (event.stores && !AddSampleCurves(event.number, event.time.toSecsSinceEpoch(), *event.stores)) {
            platform::MessageBox(this, QStringLiteral("Graph display failed!"));
            OnStop();
        }
        break;
    case RepeatEvent::Message:
        platform::MessageBox(this, event.text);
        break;
    case RepeatEvent::Ended:
        EndRun();
        break;
    }
}

void CRepeatSingSampleDlg::EndRun()
{
    m_wndProgress->hide();
    EnableControls(true);
}

// Does not wait for the worker. EndRun is called here because a worker stopped during a pause
// returns without posting Ended; if Ended does arrive later, it just sets the same idle state
// again. stop is set before run, as the worker may test stop right after seeing run at 0.
void CRepeatSingSampleDlg::OnStop()
{
    RepeatFlags& flags = RepeatSamplingFlags();
    flags.stop = 1;
    flags.run = 0;
    flags.pause = 0;
    // The destructor also comes through here, even when OnInitDialog failed and there is no
    // progress bar to hide.
    if (m_bInitialized)
        EndRun();
}

void CRepeatSingSampleDlg::closeEvent(QCloseEvent* event)
{
    OnStop();
    // Blocks until the worker has left its current step, so no run goes on behind a closed dialog.
    m_sampler.Join();
    QDialog::closeEvent(event);
}

// Greys the older repetitions, adds the new curves, then the row, then the scales. False means an
// analog curve could not be created; the parallel lists have not been extended at that point.
bool CRepeatSingSampleDlg::AddSampleCurves(int number, qint64 time, const ScopeSampleStores& stores)
{
    for (int i = 0; i < m_pTrace->GetCurveCount(); ++i) {
        if (ICurveBase* c = m_pTrace->GetCurve(UINT(i))) {
            c->SetColor(kOlderGrey);
            c->ShowAxis(FALSE);
        }
    }
    RepeatSample sample;
    sample.time = time;
    const bool bitMode[4] = {false, false, m_BitCurves.ch3.bitMode, m_BitCurves.ch4.bitMode};
    for (int s = 0; s < 4; ++s) {
        const CChannelInfo& ch = m_Params.channels[s];
        // Address 0 is an unused slot; a slot in bit mode is drawn by AddBitCurves. Neither gets
        // an entry in sample.curves, which is why later loops test for null.
        if (ch.nAddress == 0 || bitMode[s])
            continue;
        QString name = QString::asprintf("ID:%d-", number) + ch.strName;
        ICurveBase* c = m_pTrace->CreateNewCurve(name, 0);
        if (!c)
            return false;
        c->SetAlias(name);
        c->SetColor(m_crSlot[size_t(s)]);
        c->Show(TRUE);
        c->ShowAxis(TRUE);
        for (double v : stores.ChannelValues(s + 1))
            c->AddData(float(v));
        sample.curves[size_t(s)] = c;
    }
    std::vector<ICurveBase*> bits;
    if (m_BitCurves.ch3.bitMode || m_BitCurves.ch4.bitMode)
        AddBitCurves(number, stores, bits);
    // Pushed even when empty, so that index i means the same repetition here and in m_Samples.
    m_BitCurves.samples.push_back(bits);
    m_Samples.push_back(sample);
    const int n = int(stores.ChannelValues(1).size());
    m_pTrace->SetCurDataLen(n);
    m_pTrace->SetXSampNumb(n - 1);

    {
        // The row is built before m_RowChecks has its entry and the colours are already right, so
        // neither handler should run.
        const QSignalBlocker block(m_wndList);
        auto* row =
            new QTreeWidgetItem(QStringList{QString::number(m_Samples.size()), FormatTimeStamp(time)});
        row->setTextAlignment(0, Qt::AlignCenter);
        row->setTextAlignment(1, Qt::AlignCenter);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Checked);
        m_wndList->addTopLevelItem(row);
        m_RowChecks.push_back(Qt::Checked);
        m_wndList->setCurrentItem(row);
    }

    for (int s = 0; s < 4; ++s) {
        ICurveBase* c = sample.curves[size_t(s)];
        if (!c)
            continue;
        // The first repetition is auto-ranged and its ranges kept; later ones take the same
        // ranges, so that repetitions can be compared on one scale.
        if (!m_bRangesKnown) {
            m_pTrace->AutoRange(c);
            m_Ranges[size_t(s)] = c->GetRange();
            int position = 0;
            if (m_pTrace->GetYGridIndex(m_pTrace->GetIndex(c), position))
                m_cmbPerDiv[size_t(s)]->setCurrentIndex(position);
        } else {
            c->SetRange(m_Ranges[size_t(s)].top, m_Ranges[size_t(s)].bottom);
            c->SetDefaultRange(m_Ranges[size_t(s)].top, m_Ranges[size_t(s)].bottom);
        }
    }
    m_bRangesKnown = true;
    m_pTrace->UpdateWnd();
    return true;
}

// k counts the chosen bits of one slot and picks name and colour, lane counts on across both
// slots. With CH3's mask 0x0005, bit 0 has k 0 and lane 0, bit 2 has k 1 and lane 1, and CH4's
// first chosen bit has k 0 and lane 2. CH3 has to go first, as Highlight and ToggleSlotCurves rely
// on that order.
void CRepeatSingSampleDlg::AddBitCurves(int number, const ScopeSampleStores& stores,
                                        std::vector<ICurveBase*>& out)
{
    int lane = 0;
    auto add = [&](const RepeatBitCurves::Slot& slot, const std::vector<unsigned int>& words) {
        if (!slot.bitMode)
            return;
        int k = 0;
        for (int bit = 0; bit < 16; ++bit) {
            if (!(slot.mask & (1 << bit)))
                continue;
            QString name = QString::asprintf("ID:%d-", number) + slot.names.value(k);
            ICurveBase* c = m_pTrace->CreateNewCurve(name, 0);
            if (!c)
                return;
            c->SetAlias(name);
            c->SetColor(slot.colors.value(k));
            c->Show(TRUE);
            c->ShowAxis(FALSE);
            for (unsigned int w : words)
                c->AddData((w >> bit) & 1 ? 1.0f : 0.0f);
            if (size_t(lane) < m_BitCurves.lanes.size()) {
                const CurveRange r = m_BitCurves.lanes[size_t(lane)];
                c->SetRange(r.top, r.bottom);
                c->SetDefaultRange(r.top, r.bottom);
            }
            out.push_back(c);
            ++k;
            ++lane;
        }
    };
    add(m_BitCurves.ch3, stores.BitWords(3));
    add(m_BitCurves.ch4, stores.BitWords(4));
}

// Other changes to a row's data end up here too, so the tick is compared with the last one seen
// and the handler returns if it is the same. The row index serves m_Samples and
// m_BitCurves.samples alike.
void CRepeatSingSampleDlg::OnSampleItemChanged(QTreeWidgetItem* item)
{
    const int row = m_wndList->indexOfTopLevelItem(item);
    if (row < 0 || size_t(row) >= m_Samples.size() || size_t(row) >= m_RowChecks.size())
        return;
    const Qt::CheckState now = item->checkState(0);
    if (now == m_RowChecks[size_t(row)])
        return;
    m_RowChecks[size_t(row)] = now;
    const BOOL show = now == Qt::Checked;
    for (ICurveBase* c : m_Samples[size_t(row)].curves)
        if (c)
            c->Show(show);
    for (ICurveBase* c : m_BitCurves.samples[size_t(row)])
        c->Show(show);
    m_pTrace->UpdateWnd();
}

void CRepeatSingSampleDlg::Highlight(int row)
{
    for (size_t i = 0; i < m_Samples.size(); ++i) {
        const bool mine = int(i) == row;
        for (int s = 0; s < 4; ++s) {
            if (ICurveBase* c = m_Samples[i].curves[size_t(s)]) {
                c->SetColor(mine ? m_crSlot[size_t(s)] : kOlderGrey);
                c->ShowAxis(mine ? TRUE : FALSE);
            }
        }
        // The bit colours follow the bit order of the curves: CH3's bits, then CH4's.
        QList<COLORREF> colors;
        if (m_BitCurves.ch3.bitMode)
            colors += m_BitCurves.ch3.colors;
        if (m_BitCurves.ch4.bitMode)
            colors += m_BitCurves.ch4.colors;
        const std::vector<ICurveBase*>& bits = m_BitCurves.samples[i];
        for (size_t b = 0; b < bits.size(); ++b)
            bits[b]->SetColor(mine ? colors.value(qsizetype(b)) : kOlderGrey);
    }
    m_pTrace->UpdateWnd();
}

// f gets the curve and its index in the trace. Slots that are unused or in bit mode have no curve
// here and are passed over.
void CRepeatSingSampleDlg::CurveToAll(int slot, const std::function<void(ICurveBase*, int)>& f)
{
    for (const RepeatSample& s : m_Samples)
        if (ICurveBase* c = s.curves[size_t(slot)])
            f(c, m_pTrace->GetIndex(c));
}

// Moving a curve up means lowering its range: 0 to 100 becomes -10 to 90, and a value of 50 rises
// from 50 % to 60 % of the height. The step is a tenth of each curve's own span, which stays the
// same.
void CRepeatSingSampleDlg::ShiftSlotRange(int slot, bool up)
{
    CurveToAll(slot, [up](ICurveBase* c, int) {
        CurveRange r = c->GetRange();
        const float d = (r.top - r.bottom) / 10;
        r.top += up ? -d : d;
        r.bottom += up ? -d : d;
        c->SetRange(r.top, r.bottom);
        c->SetDefaultRange(r.top, r.bottom);
    });
    m_pTrace->UpdateWnd();
}

void CRepeatSingSampleDlg::OnPerDivision(int slot)
{
    const float value = float(scope::WaveAtof(m_cmbPerDiv[size_t(slot)]->currentText()));
    CurveToAll(slot, [this, value](ICurveBase*, int index) { m_pTrace->SetYRange(index, value); });
    m_pTrace->UpdateWnd();
}

void CRepeatSingSampleDlg::ToggleSlotCurves(int slot)
{
    auto* b = findChild<QPushButton*>(QString::number(RepeatSlotControlId(4, slot)));
    if (!b)
        return;
    const bool hide = b->text() == Key("IDS_NewScopeView_67");
    CurveToAll(slot, [hide](ICurveBase* c, int) { c->Show(hide ? FALSE : TRUE); });
    const RepeatBitCurves::Slot* bits = slot == 2 ? &m_BitCurves.ch3 : slot == 3 ? &m_BitCurves.ch4 : nullptr;
    if (bits && bits->bitMode) {
        // This slot's bit curves: CH3's come first in every repetition's list.
        const int ch3 = m_BitCurves.ch3.bitMode ? std::popcount(unsigned(m_BitCurves.ch3.mask & 0xFFFF)) : 0;
        // With 3 CH3 bits the indices 0 to 2 are CH3's and the rest CH4's; the equality takes the
        // first group for slot 2 and the second for slot 3.
        for (const std::vector<ICurveBase*>& list : m_BitCurves.samples)
            for (size_t i = 0; i < list.size(); ++i)
                if ((slot == 2) == (int(i) < ch3))
                    list[i]->Show(hide ? FALSE : TRUE);
    }
    b->setText(hide ? Key("IDS_NewScopeView_68") : Key("IDS_NewScopeView_69"));
    m_pTrace->UpdateWnd();
}

LRESULT CRepeatSingSampleDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == COvraButton::WM_OVRA_RANGE_CLICKED)
        OnToolButton(int(wParam));
    return 0;
}

void CRepeatSingSampleDlg::OnToolButton(int id)
{
    const int index = id - IDC_REPEAT_TOOL_FIRST;
    if (index < 0 || index > 4)
        return;
    const QString pic = QDir(GetExeDirectory()).filePath(QStringLiteral("Pic/"));
    auto images = [&pic](COvraButton* b, int i, bool selected) {
        for (int state = 0; state < 4; ++state)
            b->SetStateBitmap(pic + QString::fromLatin1(kToolBitmaps[i]) + (selected ? "_sel.bmp" : ".bmp"),
                              state);
        b->update();
    };
    if (m_nSelectedTool >= 0)
        images(m_ToolButtons[size_t(m_nSelectedTool)], m_nSelectedTool, false);
    images(m_ToolButtons[size_t(index)], index, true);
    m_nSelectedTool = index;
    switch (index) {
    case 0: {
        const QString initial = QDir(m_strDataFolder).exists() ? m_strDataFolder : QDir::rootPath();
        const QStringList paths = platform::GetOpenFileNames(
            this, QString(), QStringLiteral("Tessvane Scope Files(*.csv)"), initial);
        if (!paths.isEmpty())
            OnLoadFiles(paths);
        break;
    }
    case 1:
        // Drag zoom, moving and the tip exclude one another, so each of these cases sets all
        // three.
        m_pTrace->SetDragZoom(1);
        m_pTrace->SetMoveType(0);
        m_pTrace->ShowTip(0);
        break;
    case 2:
        m_pTrace->SetDragZoom(0);
        m_pTrace->SetMoveType(3);
        m_pTrace->ShowTip(0);
        break;
    case 3:
        m_pTrace->SetDragZoom(0);
        m_pTrace->SetMoveType(0);
        m_pTrace->ShowTip(1);
        break;
    default:
        m_pTrace->SetDragZoom(0);
        m_pTrace->SetMoveType(0);
        m_pTrace->ShowTip(0);
        break;
    }
}

// The first file fixes the channels, the bit modes and the sampling interval, and the whole set is
// drawn with them. A file that fails ends the loading, and the curves added before it stay.
void CRepeatSingSampleDlg::OnLoadFiles(const QStringList& paths)
{
    if (paths.isEmpty()) {
        platform::MessageBox(this, QStringLiteral("No file selected!"));
        return;
    }
    ClearSamples();
    auto read = [](const QString& path, scope::WaveFileRecord& r) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && ParseRepeatWaveFile(f.readAll(), r);
    };
    scope::WaveFileRecord first;
    bool ok = read(paths.front(), first) && m_pView;
    if (ok) {
        // The slots are the channels of the record's addresses.
        CNewScopeViewModel& model = m_pView->Model();
        std::array<QString, 4> names;
        for (int s = 0; s < 4; ++s)
            names[size_t(s)] = model.GetChannelNameByAddress(first.Address(s));
        ok = model.BuildCaptureParams(names, m_Params);
    }
    if (!ok) {
        platform::MessageBox(this, QStringLiteral("Get channel sample info failed!"));
        return;
    }
    SetupBitModes();
    m_pTrace->SetSampInterval(float(first.dSamplePeriod));
    int number = 0;
    for (const QString& path : paths) {
        ++number;
        scope::WaveFileRecord r;
        if (!read(path, r)) {
            platform::MessageBox(this, QStringLiteral("Load sample file failed!"));
            return;
        }
        ScopeSampleStores stores;
        // Rebuilt into the worker's form so that AddSampleCurves serves both paths. ChannelValues
        // counts from 1, the record's arrays from 0; the DI words go to store 3 and the DO words
        // to store 4, where AddBitCurves reads them for CH3 and CH4.
        for (int s = 0; s < 4; ++s)
            stores.ChannelValues(s + 1) = r.analog[size_t(s)];
        stores.BitWords(3).assign(r.di.begin(), r.di.end());
        stores.BitWords(4).assign(r.dout.begin(), r.dout.end());
        if (!AddSampleCurves(number, r.tStart.toSecsSinceEpoch(), stores)) {
            platform::MessageBox(this, QStringLiteral("Graph display failed!"));
            platform::MessageBox(this, QStringLiteral("Load sample file failed!"));
            return;
        }
    }
}

void CRepeatSingSampleDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
}

// Positions are computed from the current size. At 1200 by 700 the panel starts at x 870 and the
// progress bar at 568; the list runs from y 68 to 488, the slot rows start at 524 and the last
// ends at 688. The lower bounds keep the trace and the list from vanishing in a very small window.
void CRepeatSingSampleDlg::ArrangeControls()
{
    if (!m_bInitialized)
        return;
    const int w = width(), h = height();
    const int left = w - kPanelWidth;
    m_wndTraceHost->setGeometry(2, 30, std::max(10, left - 4), std::max(10, h - 32));
    m_pTrace->UpdateWndSize(RECT{0, 0, m_wndTraceHost->width(), m_wndTraceHost->height()});
    m_wndProgress->setGeometry(std::max(2, left - 2 - 300), 30, 300, 28);
    m_wndPanel->setGeometry(left, 0, kPanelWidth, h);
    auto place = [this](int id, int x, int y, int cw, int ch) {
        if (auto* c = m_wndPanel->findChild<QWidget*>(QString::number(id)))
            c->setGeometry(x, y, cw, ch);
    };
    place(IDC_REPEAT_START, 8, 6, 100, 26);
    place(IDC_REPEAT_PAUSE, 114, 6, 100, 26);
    place(IDC_REPEAT_STOP, 220, 6, 100, 26);
    place(IDC_REPEAT_NUMBER, 8, 40, 70, 20);
    place(IDC_REPEAT_COUNT, 80, 40, 50, 20);
    m_wndList->setGeometry(8, 68, kPanelWidth - 16, std::max(40, h - 212 - 68));
    m_wndList->setColumnWidth(0, (kPanelWidth - 16) / 5 - 2);
    const int top = h - 206;
    place(IDC_REPEAT_ALL, 8, top, 60, 24);
    for (int s = 0; s < 4; ++s)
        for (int row = 0; row < 5; ++row)
            place(RepeatSlotControlId(row, s), 8 + 78 * s, top + 30 + 34 * row, 74, 28);
}

} // namespace tessvane
