/*
 * Runs the scope view: toolbar commands set up the drive, start a trigger capture or a continuous
 * upload, and put the received samples on the trace control. A trigger run goes from
 * PrepareSampling and WriteTriggerSetup through StartPreparation to StartUpload; the worker's
 * events return on the view's thread in OnSamplerEvent, which drops those of older runs by
 * m_nRunId. m_nState holds the phase: 0 idle, 1 trigger capture, 2 continuous, 3 reading back a
 * record. IsCommandEnabled gates the commands from this state, the link and the presence of data.
 */
#include "scope/kovalin/NewScopeView.h"
#include "scope/ScopeIniFile.h"
#include "scope/ToolGlyph.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/Ini.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"
#include "platform/WidgetPlacement.h"
#include "platform/kovalin/LangText.h"
#include "scope/kovalin/DISettingChildDlg.h"
#include "scope/kovalin/NewScopeCursorDlg.h"
#include "scope/kovalin/OSCSettingChildDialog.h"
#include "scope/kovalin/OperateChildDlg.h"
#include "scope/kovalin/TriggerLocationTimeDlg.h"
#include "scope/kovalin/VScope.h"
#include "shell/kovalin/WordBitMonitorDlg.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>

#include <map>

namespace kovalin {

// The command ids in toolbar order, the same order as in kFaces below.
const int kScopeCommands[14] = {ID_SCOPE_OPEN_WAVE,      ID_SCOPE_SAVE_WAVE, ID_SCOPE_SCREENSHOT,
                                ID_SCOPE_CURSOR,         ID_SCOPE_TIPS,      ID_SCOPE_LOCATE_TIME,
                                ID_SCOPE_ZOOM,           ID_SCOPE_AUTO,      ID_SCOPE_COMPARE,
                                ID_SCOPE_CANCEL_COMPARE, ID_SCOPE_RESONANCE, ID_SCOPE_READ_TRIGGER,
                                ID_SCOPE_START,          ID_SCOPE_STOP};

namespace {

constexpr int kAttempts = 10;

// The map is a function-local static, built at the first call, so a handler can be registered
// before any view exists. All views share it.
std::map<int, CNewScopeView::WaveCommand>& WaveCommands()
{
    static std::map<int, CNewScopeView::WaveCommand> commands;
    return commands;
}

bool IsWaveCommand(int id)
{
    return id == ID_SCOPE_OPEN_WAVE || id == ID_SCOPE_SAVE_WAVE || id == ID_SCOPE_COMPARE ||
           id == ID_SCOPE_CANCEL_COMPARE;
}

struct ButtonFace
{
    int id;
    const char* mark;
    QRgb tint;
};
constexpr ButtonFace kFaces[14] = {
    {ID_SCOPE_OPEN_WAVE, "Op", 0xC8A040},  {ID_SCOPE_SAVE_WAVE, "Sv", 0xC8A040},
    {ID_SCOPE_SCREENSHOT, "Sh", 0x6080C0}, {ID_SCOPE_CURSOR, "AB", 0x40A060},
    {ID_SCOPE_TIPS, "?", 0x40A060},        {ID_SCOPE_LOCATE_TIME, "Lt", 0x40A060},
    {ID_SCOPE_ZOOM, "+", 0x6080C0},        {ID_SCOPE_AUTO, "A", 0x6080C0},
    {ID_SCOPE_COMPARE, "C", 0xC8A040},     {ID_SCOPE_CANCEL_COMPARE, "xC", 0xC8A040},
    {ID_SCOPE_RESONANCE, "F", 0xA060C0},   {ID_SCOPE_READ_TRIGGER, "Rd", 0xC06040},
    {ID_SCOPE_START, "\u25B6", 0x30A030},  {ID_SCOPE_STOP, "\u25A0", 0xC03030},
};

} // namespace

// Ids other than the four wave commands are ignored. A later handler replaces an earlier one, and
// an empty one brings back the view's own command, because RunCommand tests the stored handler
// before calling it.
void CNewScopeView::SetWaveCommand(int id, WaveCommand handler)
{
    if (IsWaveCommand(id))
        WaveCommands()[id] = std::move(handler);
}

CNewScopeView::CNewScopeView(QMainWindow* frame, QWidget* parent, CInterfaceModbusRtu* link)
    : QWidget(parent), MessageReceiver(this), m_pLink(link ? link : &GetSysParam().m_ModbusOper)
{
    setObjectName(QStringLiteral("178"));
    CreateToolBar(frame);

    // The initial update.
    m_wndScope = new CVScope(this);
    m_wndScope->setObjectName(QString::number(IDC_SCOPE_CONTROL));
    m_wndScope->m_crBackground = 0xFFFFFF;
    // Has to follow the creation of m_wndScope, which it repaints, and precede the progress bar
    // and the setting page, which take g_nScopePoints from it.
    LoadScopeSettings();
    m_wndProgress = new QProgressBar(m_wndScope);
    m_wndProgress->setObjectName(QString::number(IDC_SCOPE_PROGRESS));
    m_wndProgress->setTextVisible(true);
    m_wndProgress->setAlignment(Qt::AlignCenter);
    m_wndProgress->setRange(0, g_nScopePoints.load() * 2 / 128);
    m_wndProgress->hide();
    m_pSettingPage = new COSCSettingChildDialog(m_wndScope, g_nScopePoints.load());
    m_pSettingPage->m_pLink = m_pLink;
    m_pSettingPage->Create(IDD_OSC_SETTING, this);
    // Only the height is fitted to the contents here; LayoutChildren keeps that height and sets
    // the width.
    m_pSettingPage->resize(m_pSettingPage->width(), m_pSettingPage->sizeHint().height());
    m_pSettingPage->show();
    LayoutChildren();
    m_pWordMonitorDlg = new CWordBitMonitorDlg(this);

    // The command updates of an idle loop: streaming and the link change without a command.
    m_updateTimer = new QTimer(this);
    connect(m_updateTimer, &QTimer::timeout, this, &CNewScopeView::UpdateCommandStates);
    m_updateTimer->start(250);
    UpdateCommandStates();
}

CNewScopeView::~CNewScopeView()
{
    // The upload worker goes first: it must not report into a view that is coming apart.
    g_bScopeSampling = FALSE;
    // The cleared flag asks the worker to finish, the new id makes events it has already queued
    // stale, and Join then waits for it.
    ++m_nRunId;
    m_sampler.Join();
    m_stream.StopStreamWorker();
    DetachReceiver();
    m_updateTimer->stop();
    // The trace control is a child widget and outlives this destructor's body, so its pointer to
    // the word monitor is cleared before the monitor is deleted.
    if (m_wndScope)
        m_wndScope->m_pWordAgent = nullptr;
    delete m_pWordMonitorDlg;
    m_pWordMonitorDlg = nullptr;
    delete m_pLocateTimeDlg;
    m_pLocateTimeDlg = nullptr;
    if (m_pSettingPage) {
        // Read what the page shows before it goes.
        m_pSettingPage->DestroyWindow();
        delete m_pSettingPage;
        m_pSettingPage = nullptr;
    }
    CSysParam& sys = GetSysParam();
    if (CModbusRTU2* master = sys.m_pModbus) {
        {
            // The inner block releases the link lock before the request lock is taken below.
            platform::CSingleLock lock(sys.m_ModbusOper.m_Lock);
            master->StopContinuousUpload();
        }
        platform::CSingleLock lock(master->m_RequestLock);
        // Consumer and continuous flag change under one lock, so that whoever holds it sees both
        // changes or neither.
        master->m_pStreamConsumer = nullptr;
        master->m_bContinuous = FALSE;
    }
    if (m_pCursorDlg) {
        m_pCursorDlg->DetachView();
        delete m_pCursorDlg;
        m_pCursorDlg = nullptr;
    }
    SaveScopeSettings();
}

LRESULT CNewScopeView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SCOPE_PROGRESS:
        OnScopeProgress(static_cast<int>(wParam));
        return 0;
    case WM_SCOPE_FAILED:
        OnScopeFailed();
        return 0;
    case WM_SCOPE_STREAM_DATA:
        OnScopeStreamData(wParam, lParam);
        return 0;
    case WM_SCOPE_VIEW_CHANGED:
        OnScopeViewChanged();
        return 0;
    case WM_SCOPE_RIGHT_CLICK:
        OnScopeRightClick();
        return 0;
    case WM_SCOPE_CURSOR_CLOSED:
        OnCursorDlgClosed();
        // The cursor window can be closed by itself, without a toolbar command, so the button
        // states are refreshed here.
        UpdateCommandStates();
        return 0;
    default:
        return 0;
    }
}

// ---- toolbar and commands ----

void CNewScopeView::CreateToolBar(QMainWindow* frame)
{
    // With a frame the toolbar belongs to it and is docked there; without one it is a plain child
    // of the view.
    m_wndToolBar = new QToolBar(frame ? static_cast<QWidget*>(frame) : this);
    m_wndToolBar->setObjectName(QStringLiteral("268"));
    m_wndToolBar->setIconSize(QSize(24, 24));
    m_wndToolBar->setMovable(true);
    int index = 0;
    for (const ButtonFace& face : kFaces) {
        auto* action = new QAction(scope::ToolGlyphIcon(QString::fromUtf8(face.mark), QColor(face.tint)),
                                   LoadResString(static_cast<UINT>(face.id)), m_wndToolBar);
        action->setObjectName(QString::number(face.id));
        action->setToolTip(LoadResString(static_cast<UINT>(face.id)));
        action->setCheckable(face.id == ID_SCOPE_CURSOR || face.id == ID_SCOPE_TIPS ||
                             face.id == ID_SCOPE_ZOOM || face.id == ID_SCOPE_RESONANCE);
        const int id = face.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_wndToolBar->addAction(action);
        m_actions.insert(id, action);
        ++index;
        // The index already counts the button just added, so the separators split the 14 buttons
        // into groups of 3, 3, 2, 2, 1, 1 and 2.
        if (index == 3 || index == 6 || index == 8 || index == 10 || index == 11 || index == 12)
            m_wndToolBar->addSeparator();
    }
    if (frame)
        frame->addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

// Without a master there is no stream, so the wave commands stay enabled while offline.
bool CNewScopeView::IsStreaming() const
{
    const CModbusRTU2* master = GetSysParam().m_pModbus;
    return master && master->IsContinuousUpload();
}

bool CNewScopeView::IsConnected() const
{
    return GetSysParam().m_bConnected.load() != FALSE;
}

// Cursor, zoom and resonance pick are off while streaming; tips, time location and auto scale need
// only data and also work during a stream. Start and read want state 0, stop wants another state,
// so with a link exactly one of start and stop is available.
bool CNewScopeView::IsCommandEnabled(int id) const
{
    const bool streaming = IsStreaming();
    switch (id) {
    case ID_SCOPE_OPEN_WAVE:
    case ID_SCOPE_SAVE_WAVE:
    case ID_SCOPE_COMPARE:
    case ID_SCOPE_CANCEL_COMPARE:
        return !streaming;
    case ID_SCOPE_SCREENSHOT:
        return true;
    case ID_SCOPE_CURSOR:
    case ID_SCOPE_ZOOM:
    case ID_SCOPE_RESONANCE:
        return m_bHasData && !streaming;
    case ID_SCOPE_TIPS:
    case ID_SCOPE_LOCATE_TIME:
    case ID_SCOPE_AUTO:
        return m_bHasData != FALSE;
    case ID_SCOPE_READ_TRIGGER:
    case ID_SCOPE_START:
        return IsConnected() && m_nState == 0;
    case ID_SCOPE_STOP:
        return IsConnected() && m_nState != 0;
    default:
        return false;
    }
}

// Besides enabling the buttons this sets their check marks from the view's flags. Qt toggles a
// checkable action on the click itself, so a refused command would otherwise leave a wrong mark.
// setChecked does not emit triggered, so RunCommand is not entered again.
void CNewScopeView::UpdateCommandStates()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        QAction* action = it.value();
        action->setEnabled(IsCommandEnabled(it.key()));
        switch (it.key()) {
        case ID_SCOPE_CURSOR:
            action->setChecked(m_bCursorShown);
            break;
        case ID_SCOPE_TIPS:
            action->setChecked(m_bTips);
            break;
        case ID_SCOPE_ZOOM:
            action->setChecked(m_bZoom);
            break;
        case ID_SCOPE_RESONANCE:
            action->setChecked(m_bPick);
            break;
        default:
            break;
        }
    }
}

void CNewScopeView::RunCommand(int id)
{
    // Tested again because a button's enabled look can be one timer period old, for instance when
    // the link went down 100 ms ago.
    if (!IsCommandEnabled(id)) {
        UpdateCommandStates();
        return;
    }
    switch (id) {
    case ID_SCOPE_OPEN_WAVE:
    case ID_SCOPE_SAVE_WAVE:
    case ID_SCOPE_COMPARE:
    case ID_SCOPE_CANCEL_COMPARE:
        // A handler plugged in takes the place of the view's own.
        if (WaveCommands().count(id) && WaveCommands()[id])
            WaveCommands()[id](*this);
        else
            RunWaveCommand(id);
        break;
    case ID_SCOPE_SCREENSHOT:
        OnScreenshot();
        break;
    case ID_SCOPE_CURSOR:
        OnCursor();
        break;
    case ID_SCOPE_TIPS:
        OnToggleTips();
        break;
    case ID_SCOPE_LOCATE_TIME:
        OnLocateTime();
        break;
    case ID_SCOPE_ZOOM:
        OnZoom();
        break;
    case ID_SCOPE_AUTO:
        OnAutoScale();
        break;
    case ID_SCOPE_RESONANCE:
        OnResonancePick();
        break;
    case ID_SCOPE_READ_TRIGGER:
        OnReadTriggerData();
        break;
    case ID_SCOPE_START:
        OnStartSampling();
        break;
    case ID_SCOPE_STOP:
        OnStopSampling();
        break;
    default:
        break;
    }
    UpdateCommandStates();
}

void CNewScopeView::OnScreenshot()
{
    QString path = platform::GetSaveFileName(this, LoadResString(37105),
                                             QStringLiteral("Bitmap Files (*.bmp)"), m_strWaveFolder);
    if (path.isEmpty())
        return;
    // A name typed as run1 becomes run1.bmp; a name that has a suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    m_wndScope->SaveAsBitmap(path);
}

void CNewScopeView::OnCursor()
{
    // The command is a toggle. The dialog object can outlive its window, so pointer and HasWindow
    // are tested separately: an object without a window is reused and gets a new one from Create.
    if (m_pCursorDlg && m_pCursorDlg->HasWindow()) {
        m_pCursorDlg->close();
        return;
    }
    if (!m_pCursorDlg)
        m_pCursorDlg = new CNewScopeCursorDlg(m_wndScope, this);
    m_pCursorDlg->Create();
    m_pCursorDlg->show();
    platform::PlaceOnScreen(m_pCursorDlg, QPoint(330, 5), mapToGlobal(rect().center()));
    m_bCursorShown = TRUE;
}

void CNewScopeView::OnToggleTips()
{
    m_wndScope->m_bTipMode = !m_wndScope->m_bTipMode;
    m_bTips = m_wndScope->m_bTipMode;
    m_wndScope->InvalidatePlot();
    if (!m_pWordMonitorDlg)
        return;
    const BOOL control = m_wndScope->HasControlWordChannel();
    const BOOL status = m_wndScope->HasStatusWordChannel();
    // With neither word among the channels there are no bits to list, so the control is left
    // without an agent.
    if (!control && !status) {
        m_wndScope->m_pWordAgent = nullptr;
        return;
    }
    if (m_bTips) {
        m_pWordMonitorDlg->ShowControlWordBits(control, 0);
        m_pWordMonitorDlg->ShowStatusWordBits(status, 0);
        m_wndScope->m_pWordAgent = m_pWordMonitorDlg;
        m_pWordMonitorDlg->show();
    } else {
        m_pWordMonitorDlg->ShowControlWordBits(FALSE, 0);
        m_pWordMonitorDlg->ShowStatusWordBits(FALSE, 0);
        m_pWordMonitorDlg->hide();
    }
}

void CNewScopeView::OnLocateTime()
{
    if (!m_pLocateTimeDlg)
        m_pLocateTimeDlg = new CTriggerLocationTimeDlg(this, this);
    // The readings are reset at each call, also when the window is already open, so that those of
    // an earlier record are not taken for new ones.
    m_pLocateTimeDlg->m_strTime = QStringLiteral("--");
    m_pLocateTimeDlg->m_strOffset = QStringLiteral("--");
    m_pLocateTimeDlg->UpdateData(FALSE);
    // Read before show(), so that a window already open, perhaps moved by the user, is only raised
    // and not centred again.
    const bool placed = m_pLocateTimeDlg->isVisible();
    m_pLocateTimeDlg->show();
    if (!placed)
        platform::CentreOnScreen(m_pLocateTimeDlg, this);
    m_pLocateTimeDlg->raise();
}

// The control's zoom mode, m_bZoom and the channel scales on the operate page change together: the
// scales are disabled when zoom goes on and enabled when it goes off. The toolbar's check mark
// follows m_bZoom.
void CNewScopeView::OnZoom()
{
    COperateChildDlg* operate = m_pSettingPage ? m_pSettingPage->m_pOperatePage : nullptr;
    if (m_bZoom) {
        m_wndScope->SetZoomMode(FALSE);
        if (operate)
            operate->EnableChannelScales(TRUE);
        m_bZoom = FALSE;
    } else {
        m_wndScope->SetZoomMode(TRUE);
        if (operate)
            operate->EnableChannelScales(FALSE);
        m_bZoom = TRUE;
    }
}

void CNewScopeView::OnScopeRightClick()
{
    if (!m_wndScope->m_bZoomMode)
        return;
    m_wndScope->SetZoomMode(FALSE);
    if (m_pSettingPage && m_pSettingPage->m_pOperatePage)
        m_pSettingPage->m_pOperatePage->EnableChannelScales(TRUE);
    m_bZoom = FALSE;
    OnZoom();
    UpdateCommandStates();
}

void CNewScopeView::OnAutoScale()
{
    if (m_pSettingPage && m_pSettingPage->m_pOperatePage)
        m_pSettingPage->m_pOperatePage->ShowChannelScales();
}

// Only switches the trace control's pick mode; the analysis itself is not started here.
void CNewScopeView::OnResonancePick()
{
    m_bPick = !m_bPick;
    m_wndScope->m_bPickMode = m_bPick;
}

void CNewScopeView::OnScopeViewChanged()
{
    if (m_pCursorDlg && m_pCursorDlg->HasWindow())
        platform::SendMessage(m_pCursorDlg, WM_SCOPE_CURSOR_REFRESH, 0, 0);
}

// ---- settings ----

QString CNewScopeView::ScopeIniPath()
{
    return scope::ScopeIniPath(GetExeDirectory());
}

void CNewScopeView::LoadScopeSettings()
{
    m_wndScope->InvalidatePlot();
    const QString ini = ScopeIniPath();
    // The number from the file passes through ValidScopePoints before it becomes the global count
    // from which the progress ranges and record lengths are derived.
    g_nScopePoints = ValidScopePoints(scope::ReadScopePoints(ini));
    m_strWaveFolder = scope::ReadWaveFolder(ini, GetExeDirectory());
    m_strChannelFolder = scope::ReadChannelFolder(ini);
}

// Writes back the channel folder alone; the point count and the wave folder, which
// LoadScopeSettings also reads, are left as they are in the file.
void CNewScopeView::SaveScopeSettings()
{
    scope::WriteChannelFolder(ScopeIniPath(), m_strChannelFolder);
}

// ---- layout ----

void CNewScopeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void CNewScopeView::LayoutChildren()
{
    const QRect client = rect();
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // it. In a client area 607 high, a page of 200 starts at 407.
    int pageTop = client.bottom() + 1;
    if (m_pSettingPage) {
        const int h = m_pSettingPage->height();
        m_pSettingPage->setGeometry(client.left(), client.bottom() + 1 - h, client.width(), h);
        pageTop = m_pSettingPage->y();
    }
    if (m_wndScope) {
        // Integer division rounds both sizes down to a multiple of 10: a client width of 1015
        // gives 990, and 407 rows above the page give 400. The lower limit of 0 covers a view
        // narrower than its margins.
        const int w = std::max(0, (client.width() - 20) / 10 * 10);
        const int h = std::max(0, (pageTop - client.top()) / 10 * 10);
        m_wndScope->setGeometry(client.left() + 10, client.top(), w, h);
        m_wndScope->ResetCursors();
        m_wndScope->InvalidatePlot();
    }
    PlaceProgress();
}

void CNewScopeView::PlaceProgress()
{
    if (!m_wndScope || !m_wndProgress)
        return;
    // The bar is a child of the trace control, so the coordinates are relative to that control.
    // Its width of 400 is centred; its height of 70 starts 40 above the middle and sits slightly
    // high.
    const QPoint c = m_wndScope->rect().center();
    m_wndProgress->setGeometry(c.x() - 200, c.y() - 40, 400, 70);
}

void CNewScopeView::ShowProgress(UINT captionId)
{
    const QString caption = LoadResString(captionId);
    m_wndProgress->setWindowTitle(caption);
    m_wndProgress->setFormat(caption + QStringLiteral("  %v / %m"));
    // The maximum is set anew for each run: with g_nScopePoints at 1024 it is 1024 * 4 / 128 = 32.
    m_wndProgress->setRange(0, g_nScopePoints.load() * 4 / 128);
    m_wndProgress->setValue(0);
    PlaceProgress();
    m_wndProgress->show();
    m_wndProgress->raise();
}

// ---- traces ----

void CNewScopeView::ResetAllTraces()
{
    // Each buffer is replaced by a new one of full capacity. m_nCount, not the array's size, tells
    // how many samples are valid, so readers have to test it first.
    for (CChannel& ch : m_wndScope->m_Channels) {
        ch.m_arrSamples = CSampleArray<double>(kScopeSampleCapacity);
        ch.m_nCount = 0;
    }
    for (CDIDOChannel& bits : m_wndScope->m_BitChannels)
        bits.Reset();
    ResetCompareTraces();
}

void CNewScopeView::ResetCompareTraces()
{
    for (CChannel& ch : m_wndScope->m_CmpChannels) {
        ch.m_arrSamples = CSampleArray<double>(kScopeSampleCapacity);
        ch.m_nCount = 0;
    }
    for (CDIDOChannel& bits : m_wndScope->m_CmpBitChannels)
        bits.Reset();
}

// A trace carries its name but not its address, so the address is looked up through the setting
// page's channel of that name. The output is assigned only when TRUE is returned.
BOOL CNewScopeView::FindTraceByAddress(int address, CChannel& out) const
{
    if (!m_pSettingPage)
        return FALSE;
    for (const CChannel& trace : m_wndScope->m_Channels) {
        const CChannelInfo* info = m_pSettingPage->FindChannelByName(trace.GetName());
        if (info && info->nAddress == address) {
            out = trace;
            return TRUE;
        }
    }
    return FALSE;
}

void CNewScopeView::ShowWholeRecord()
{
    m_wndScope->SetVisibleWindow(0, m_wndScope->GetMaxSampleCount());
}

// The callback fills traces that have just been cleared; an empty callback leaves them empty, and
// the view still counts as having data. The visible window is set afterwards because it depends on
// the number of samples filled in.
void CNewScopeView::ReplaceRecord(const std::function<void(CVScope&)>& fill)
{
    ResetAllTraces();
    if (fill)
        fill(*m_wndScope);
    m_bHasData = TRUE;
    ShowWholeRecord();
    m_wndScope->update();
    UpdateCommandStates();
}

// Distributes a capture over the traces by the page's channel choice, so the page has to show the
// channels that were recorded. A slot without a channel, or with address 0, is skipped and stays
// as the reset left it.
void CNewScopeView::ShowCapture(const ScopeSamples& samples, int firstValid)
{
    const int shown = ScopeShownCount(g_nScopePoints.load());
    m_wndScope->m_nFirstValid = firstValid;
    auto bitWords = [](const std::vector<unsigned int>& words) {
        return std::vector<int>(words.begin(), words.end());
    };
    for (int slot = 0; slot < 4; ++slot) {
        const CChannelInfo* info = m_pSettingPage->GetChannelInfo(slot + 1);
        if (!info || info->nAddress == 0)
            continue;
        // Slots 0 and 1 are drawn as analog traces. Slots 2 and 3 become bit channels when their
        // address is below 0x80: slot 3 with address 0x20 takes samples.dout into
        // m_BitChannels[1], while with address 0x82 it is analog.
        if (slot >= 2 && info->nAddress < 0x80) {
            CDIDOChannel& bits = m_wndScope->m_BitChannels[slot - 2];
            bits.AppendSamples(bitWords(slot == 2 ? samples.di : samples.dout), shown);
            CBitSettingPage* page = slot == 2 ? static_cast<CBitSettingPage*>(m_pSettingPage->m_pDIPage)
                                              : static_cast<CBitSettingPage*>(m_pSettingPage->m_pDOPage);
            if (page) {
                const SelectedFunctions& selected = page->CollectSelectedChannels();
                bits.SetSelection(selected.dwBits, selected.arrNames, selected.arrColors);
            }
            continue;
        }
        CChannel& trace = m_wndScope->m_Channels[slot];
        trace.AppendSamples(samples.ch[slot], shown);
        trace.AutoScale();
    }
    if (m_pSettingPage->m_pOperatePage)
        m_pSettingPage->m_pOperatePage->ShowChannelScales();
    m_pSettingPage->UpdateData(TRUE);
    // An interval of 4 with a base of 0.125 ms gives 0.5 ms per sample, so a division of 100
    // samples spans 50 ms. The UpdateData call before it brings the page's fields up to date.
    m_wndScope->m_dSamplePeriod = m_pSettingPage->m_nInterval * m_pSettingPage->m_dSampleBase;
    m_wndScope->m_nSamplesPerDiv = 100;
    m_wndScope->FillDivisionCombo();
    m_wndScope->update();
    ShowWholeRecord();
    m_bHasData = TRUE;
    m_wndScope->ShowAllSamples();
}

// Takes both readings at the last rising edge of one output bit. A text is written only when its
// trace is found, so whatever the caller put in beforehand stays when there is no data, bit or
// edge.
void CNewScopeView::MeasureLocateTime(QString& offset, QString& time)
{
    if (!m_bHasData)
        return;
    QString coin;
    CDBPARAMETER p0320;
    // The output is recognised by its display text, taken from the choice with value 11 of this
    // parameter. Only the part after the first dash is used: "11-Abc" gives "Abc".
    if (GetSysParam().m_ParamMap.Lookup(QStringLiteral("P0320"), p0320)) {
        for (const CSelectVal& choice : p0320.m_arrSelects) {
            if (choice.m_nValue == 11) {
                const int dash = choice.m_strText.indexOf(QLatin1Char('-'));
                coin = dash >= 0 ? choice.m_strText.mid(dash + 1) : choice.m_strText;
                break;
            }
        }
    }
    const CDIDOChannel& dout = m_wndScope->m_BitChannels[1];
    int bit = -1;
    for (int k = 0; k < dout.GetSelectedCount() && k < dout.m_arrNames.size(); ++k) {
        if (dout.GetBitName(k).contains(coin)) {
            bit = k;
            break;
        }
    }
    if (bit < 0)
        return;
    int edge = -1;
    // Searches backwards, so the last change from 0 to 1 wins: the states 0, 1, 1, 0, 1 give edge
    // 4. Index 0 is left out because each step looks at the sample before it.
    for (int i = dout.m_nCount - 1; i >= 1; --i) {
        if (dout.GetBitState(i, bit) - dout.GetBitState(i - 1, bit) == 1) {
            edge = i;
            break;
        }
    }
    if (edge < 0)
        return;
    CChannel trace;
    if (FindTraceByAddress(133, trace) && trace.m_nCount > 0)
        offset = QString::asprintf("%0.3f", trace.m_arrSamples[edge]);
    if (FindTraceByAddress(130, trace) && trace.m_nCount > 0) {
        int j = -1;
        if (trace.m_arrSamples[edge] == 0.0) {
            // Walks back to the start of the zeros that lead up to the edge: with zeros from
            // sample 40 to an edge at 90, j becomes 40 and the time is 50 sample periods.
            j = edge;
            while (j > 0 && trace.m_arrSamples[j - 1] == 0.0)
                --j;
        }
        const double ms = m_pSettingPage->m_nInterval * m_pSettingPage->m_dSampleBase * (edge - j);
        time = QString::asprintf("%0.3f", ms);
    }
}

// ---- trigger sampling ----

bool CNewScopeView::CheckSamplingInterval()
{
    // 0x310B is one 16-bit register: a larger interval would reach the drive masked while the time
    // axis and the saved words kept the full value.
    const int interval = static_cast<int>(m_pSettingPage->m_nInterval);
    if (interval > 0 && interval <= 65535)
        return true;
    // Zero and negative values get one message, values above 65535 another. The field is then
    // focused with its text selected, ready to be typed over.
    platform::MessageBox(this, LoadResString(interval <= 0 ? 37122 : IDS_SCOPE_INTERVAL_RANGE));
    m_pSettingPage->m_edtInterval->setFocus();
    m_pSettingPage->m_edtInterval->selectAll();
    return false;
}

// Runs the checks and fills the block and the words; sending the words is left to
// WriteTriggerSetup. After FALSE the block may be filled in part, so callers stop there.
BOOL CNewScopeView::PrepareSampling(TriggerWords& words, SampleParamBlock& block)
{
    if (!IsConnected()) {
        platform::MessageBox(this, LoadResString(6277));
        return FALSE;
    }
    if (!CheckScopeSupport(*m_pLink))
        return FALSE;
    // A page value out of its range has shown its message: nothing goes to the drive.
    if (!m_pSettingPage->UpdateData(TRUE))
        return FALSE;
    if (!CheckSamplingInterval())
        return FALSE;
    for (int slot = 0; slot < 4; ++slot) {
        const CChannelInfo* info = m_pSettingPage->GetChannelInfo(slot + 1);
        // An empty slot gets a zeroed channel instead of keeping what the block held from an
        // earlier run.
        block.channels[slot] = info ? *info : CChannelInfo{0, 0, 0, 0, 1.0, 0, QString()};
    }
    block.nType = kSampleTypeTrigger;
    block.hWnd = GetSafeHwnd();
    TriggerSetting trigger;
    if (!m_pSettingPage->GetTriggerSetting(trigger))
        return FALSE;
    words = MakeTriggerWords(m_pSettingPage->m_nInterval, block, trigger);
    return TRUE;
}

BOOL CNewScopeView::WriteTriggerSetup(const TriggerWords& words)
{
    // A result of zero or more counts as a failure here; only a negative one means that the words
    // were written.
    if (WriteTriggerWords(*m_pLink, words, GetSysParam().m_bLowWordFirst.load()) >= 0) {
        platform::MessageBox(this, QString::fromUtf8("设置触发条件失败，请检查通信是否异常"));
        return FALSE;
    }
    return TRUE;
}

BOOL CNewScopeView::LoadTriggerSettingsFromDrive()
{
    if (!IsConnected()) {
        platform::MessageBox(this, LoadResString(6277));
        return FALSE;
    }
    UINT type = 0, interval = 0, ch12 = 0, ch34 = 0;
    // The chain stops at the first read that fails, and the page is changed only after all four
    // have succeeded, so a failure leaves its channels and interval alone.
    if (!m_pLink->ReadReg16(kScopeRegType, &type, kAttempts) ||
        !m_pLink->ReadReg16(kScopeRegInterval, &interval, kAttempts) ||
        !m_pLink->ReadReg16(kScopeRegCh12, &ch12, kAttempts) ||
        !m_pLink->ReadReg16(kScopeRegCh34, &ch34, kAttempts)) {
        platform::MessageBox(this, LoadResString(6277));
        return FALSE;
    }
    m_pSettingPage->m_nInterval = interval;
    // Each register packs two channel addresses, the first in the high byte: 0x8285 gives 0x82
    // (130) for channel 1 and 0x85 (133) for channel 2.
    m_pSettingPage->SelectChannelByAddress(m_pSettingPage->m_cmbChannel[0],
                                           static_cast<int>(ch12 >> 8 & 0xFF));
    m_pSettingPage->SelectChannelByAddress(m_pSettingPage->m_cmbChannel[1], static_cast<int>(ch12 & 0xFF));
    m_pSettingPage->SelectChannelByAddress(m_pSettingPage->m_cmbChannel[2],
                                           static_cast<int>(ch34 >> 8 & 0xFF));
    m_pSettingPage->SelectChannelByAddress(m_pSettingPage->m_cmbChannel[3], static_cast<int>(ch34 & 0xFF));
    m_pSettingPage->RefreshTriggerSources();
    m_pSettingPage->ReadTriggerFromDrive();
    // Reading the trigger back resets the interval to the trigger default; the record was taken
    // with the drive's.
    m_pSettingPage->m_nInterval = interval;
    m_pSettingPage->UpdateData(FALSE);
    return TRUE;
}

// Ends zoom, cursors and comparison and clears the traces for a new record. OnStartSampling and
// OnReadTriggerData call it only after their exchange with the drive has succeeded, so a failure
// before that keeps the old samples.
void CNewScopeView::StartPreparation(int state)
{
    m_wndScope->SetZoomMode(FALSE);
    if (m_pSettingPage->m_pOperatePage)
        m_pSettingPage->m_pOperatePage->EnableChannelScales(TRUE);
    m_bZoom = FALSE;
    if (m_pCursorDlg && m_pCursorDlg->HasWindow())
        m_pCursorDlg->close();
    if (m_bTips)
        m_wndScope->m_bTipMode = m_bTips;
    if (m_wndScope->m_bCompare)
        m_wndScope->m_bCompare = FALSE;
    m_nState = state;
    ResetAllTraces();
    m_tStart = std::time(nullptr);
}

bool CNewScopeView::StartUpload(const SampleParamBlock& block)
{
    // Counted up before the start, so events of the previous run that are still queued no longer
    // match.
    const int runId = ++m_nRunId;
    CaptureEnv env;
    env.link = m_pLink;
    // The connection is asked for anew at each call, while the word order below is read once and
    // stays fixed for the run.
    env.connected = [] { return GetSysParam().m_bConnected.load() != FALSE; };
    env.running = &g_bScopeSampling;
    env.lowWordFirst = GetSysParam().m_bLowWordFirst.load();
    // Runs on the worker: the event (with its samples) is queued to the view's thread; a view
    // that is gone by then drops it with its other posted events.
    auto sink = [this, self = GetSafeHwnd()](CTriggerSampler::Event event) {
        platform::PostCall(self, [this, event = std::move(event)] { OnSamplerEvent(event); });
    };
    // The environment points to this flag, so it is raised before Start; a worker that found it
    // cleared would take the run for stopped.
    g_bScopeSampling = TRUE;
    if (!m_sampler.Start(block, g_nScopePoints.load(), runId, std::move(env), sink)) {
        platform::LogInfo(QStringLiteral("scope: the previous upload is still ending; start refused"));
        return false;
    }
    return true;
}

void CNewScopeView::OnSamplerEvent(const CTriggerSampler::Event& event)
{
    if (event.runId != m_nRunId)
        return; // a run that was stopped or replaced
    switch (event.msg) {
    case WM_SCOPE_PROGRESS:
        OnScopeProgress(static_cast<int>(event.wParam));
        break;
    case WM_SCOPE_DATA_READY: {
        // An event without samples is handled as an empty record; the static object gives the
        // reference something lasting to bind to.
        static const ScopeSamples none;
        OnScopeDataReady(static_cast<UINT>(event.wParam), static_cast<UINT>(event.lParam), event.ring,
                         event.samples ? *event.samples : none);
        break;
    }
    case WM_SCOPE_FAILED:
        OnScopeFailed();
        break;
    default:
        break;
    }
    UpdateCommandStates();
}

void CNewScopeView::OnStartSampling()
{
    // After a stop m_nState is 0 again although the worker may still be ending, so an enabled
    // start button alone does not mean that the sampler is free.
    if (m_sampler.IsBusy()) {
        platform::LogInfo(QStringLiteral("scope: the previous upload is still ending; start refused"));
        return;
    }
    m_wndScope->m_bShowTrigger = FALSE;
    m_wndScope->m_nFirstValid = 0;
    m_pSettingPage->UpdateSampleBase();
    for (int ch = 0; ch < 4; ++ch)
        m_wndScope->m_Channels[ch].SetName(m_pSettingPage->GetChannelName(ch + 1));
    if (m_pSettingPage->m_rdoContinuous->isChecked()) {
        StartContinuous();
        return;
    }
    if (!PrepareSampling(m_TriggerWords, m_startBlock))
        return;
    if (!WriteTriggerSetup(m_TriggerWords))
        return;
    StartPreparation(1);
    // StartPreparation has already set state 1. It has to go back to 0 here, or the start command
    // would stay disabled.
    if (!StartUpload(m_startBlock)) {
        m_nState = 0;
        return;
    }
    ShowProgress(37109);
    // Locked until OnScopeDataReady, OnScopeFailed or OnStopSampling enables the settings again.
    m_pSettingPage->EnableSettings(FALSE);
    if (m_pSettingPage->m_lstTemplates->currentRow() == kLocateTimeTemplate)
        OnLocateTime();
}

void CNewScopeView::OnReadTriggerData()
{
    if (m_sampler.IsBusy()) {
        platform::LogInfo(QStringLiteral("scope: the previous upload is still ending; read refused"));
        return;
    }
    // PrepareSampling is used here for its checks and for the block; its words are discarded.
    // m_TriggerWords keeps describing the earlier record until the drive's own settings have been
    // read.
    TriggerWords words{};
    if (!PrepareSampling(words, m_readBlock))
        return;
    if (!LoadTriggerSettingsFromDrive())
        return;
    // The record holds the drive's channels, which the page shows now.
    for (int slot = 0; slot < 4; ++slot) {
        const CChannelInfo* info = m_pSettingPage->GetChannelInfo(slot + 1);
        m_readBlock.channels[slot] = info ? *info : CChannelInfo{0, 0, 0, 0, 1.0, 0, QString()};
        m_wndScope->m_Channels[slot].SetName(m_pSettingPage->GetChannelName(slot + 1));
    }
    // A save takes the channel addresses from the words: they describe the record read, not the
    // page as it was before.
    TriggerSetting trigger;
    m_pSettingPage->GetTriggerSetting(trigger);
    m_TriggerWords = MakeTriggerWords(m_pSettingPage->m_nInterval, m_readBlock, trigger);
    StartPreparation(3);
    m_wndScope->InvalidatePlot();
    if (!StartUpload(m_readBlock)) {
        m_nState = 0;
        return;
    }
    ShowProgress(37109);
}

void CNewScopeView::OnStopSampling()
{
    if (m_pSettingPage->m_rdoContinuous->isChecked() && m_nState == 2) {
        StopContinuous();
        return;
    }
    m_wndProgress->hide();
    m_nState = 0;
    m_pLink->WriteReg16(kScopeRegCommand, 2, kAttempts);
    // This only signals the worker and does not wait for it, which is why a new start or read
    // tests IsBusy.
    g_bScopeSampling = FALSE;
    ++m_nRunId; // whatever the stopped run still reports is dropped
    m_wndScope->InvalidatePlot();
    m_pSettingPage->EnableSettings(TRUE);
}

void CNewScopeView::OnScopeProgress(int position)
{
    // Replaces the caption that ShowProgress set, so the text changes with the first progress
    // event of a run.
    const QString caption = LoadResString(37108);
    m_wndProgress->setWindowTitle(caption);
    m_wndProgress->setFormat(caption + QStringLiteral("  %v / %m"));
    m_wndProgress->setValue(position);
}

void CNewScopeView::OnScopeDataReady(UINT pretrigger, UINT valid, UINT ring, const ScopeSamples& samples)
{
    // A record whose W or A lies outside it was left unrotated: shown from index 0, without a mark.
    const UINT n = static_cast<UINT>(g_nScopePoints.load() / 4);
    const bool inside = pretrigger < n && ring < n;
    ShowCapture(samples, inside ? FirstValidIndex(pretrigger, valid) : 0);
    m_nState = 0;
    m_wndProgress->hide();
    m_wndScope->m_bShowTrigger = inside;
    m_wndScope->m_nTriggerSample = static_cast<int>(pretrigger);
    m_pSettingPage->EnableSettings(TRUE);
    m_wndScope->update();
}

void CNewScopeView::OnScopeFailed()
{
    if (m_nState == 2) {
        // The link went down: unregistered without telling the drive, nothing saved.
        m_stream.AbortRun(&GetSysParam().m_ModbusOper);
        OnScopeStreamData(0, 0);
        m_wndScope->m_bFixedGrid = FALSE;
    }
    m_wndScope->InvalidatePlot();
    // Both kinds of run end here in the idle state with the settings usable again. A failed
    // trigger run brings no samples, so its traces stay as StartPreparation cleared them.
    m_nState = 0;
    m_wndProgress->hide();
    m_pSettingPage->EnableSettings(TRUE);
}

} // namespace kovalin
