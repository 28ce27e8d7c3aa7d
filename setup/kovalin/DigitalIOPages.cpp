/*
 * Puts the digital terminals on screen: a setting page with function and polarity lists, and a
 * monitor dialog with lamps and force buttons. Both lay out inputs in a left column and outputs in
 * a right one. In the monitor a worker thread refreshes the model and posts a message, and the
 * user-interface thread then copies the model's rows into the widgets. Clicks go to the model
 * first and the widgets are redrawn from it afterwards. Shutdown ends the worker and then releases
 * forcing, and must run before the dialog goes.
 */
#include "setup/kovalin/DigitalIOPages.h"

#include "link/kovalin/Thread.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/kovalin/SourceSettingPages.h"
#include "shell/Lamp.h"
#include "shell/controls/ControlTarget.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <thread>

namespace kovalin {

namespace {

// The lamp: icon 218 when the bit is set, 217 when clear.
QPixmap LampPixmap(bool lit)
{
    return shell::LampPixmap(lit ? QColor(40, 200, 60) : QColor(200, 200, 200));
}

} // namespace

// Keeps a reference to the row, so the page model that owns the row must outlive this control's
// use of it.
CBaseDIDOSettingControl::CBaseDIDOSettingControl(CDIDOSettingRow& row, QWidget* parent)
    : QWidget(parent), m_row(row)
{
    setObjectName(QString::number(IDD));
}

void CBaseDIDOSettingControl::CreateControl(const QPoint& pos, QWidget* parent)
{
    setParent(parent);
    // the row's background is white
    setAutoFillBackground(true);
    // The Window colour is painted behind the row only because auto-fill was switched on above.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* label = new QLabel(m_row.Label(), this);
    SetDlgCtrlID(label, 6847);
    label->setGeometry(6, 6, 60, 22);
    m_function = new CValueList(m_row.Function(), 6848, this);
    m_function->setGeometry(70, 5, 200, 24);
    m_polarity = new CValueList(m_row.Polarity(), 6353, this);
    m_polarity->setGeometry(276, 5, 138, 24);
    for (CValueList* list : {m_function, m_polarity}) {
        CParamValue& value = list == m_function ? m_row.Function() : m_row.Polarity();
        // The row belongs to the model and may change after its lists are deleted; the guard is
        // null by then and the notification does nothing.
        value.SetObserver([guard = QPointer<CValueList>(list)] {
            if (guard)
                guard->Refresh();
        });
    }
    setGeometry(QRect(pos, QSize(kWidth, kHeight)));
    show();
}

CDigitalSettingChildDlg::CDigitalSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                                 const IOConfigArray& inputs, const IOConfigArray& outputs,
                                                 QWidget* parent)
    : CParamSettingPage(std::make_unique<CDigitalPageModel>(inputs, outputs, link, codes), parent)
{
}

void CDigitalSettingChildDlg::OnInitControls()
{
    auto& model = static_cast<CDigitalPageModel&>(Model());
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1 before the gap of 10.
    // A line whose bottom is 51 puts the first row at 62; without a line the rows start at 0.
    const int y0 = Geometry().line ? Geometry().line->bottom() + 1 + 10 : 0;
    const int h = CBaseDIDOSettingControl::kHeight;
    // DIs in the first column, DOs in the second, each from the top
    for (size_t i = 0; i < model.Rows().size(); ++i) {
        const bool input = static_cast<int>(i) < model.InputRows();
        // Position within the column: with 5 inputs, row 6 is the second output, so k is 1.
        const int k = input ? static_cast<int>(i) : static_cast<int>(i) - model.InputRows();
        const int x = input ? 20 : 20 + CBaseDIDOSettingControl::kWidth + 20;
        auto* row = new CBaseDIDOSettingControl(*model.Rows()[i], this);
        row->CreateControl(QPoint(x, y0 + k * h), this);
        m_rows.push_back(row);
    }
}

// The controls refer to rows of the model, so they go before the base class tears down its part.
// Clearing the list keeps a repeated call from deleting them twice.
void CDigitalSettingChildDlg::OnDestroy()
{
    for (CBaseDIDOSettingControl* row : m_rows)
        delete row;
    m_rows.clear();
    CParamSettingPage::OnDestroy();
}

// The index must be valid in the model's rows. It can be kept for the control's lifetime because
// the model never adds or removes rows after construction.
CBaseDIDOStatusControl::CBaseDIDOStatusControl(CDIDOMonitorModel& model, int row, QWidget* parent)
    : QWidget(parent), m_model(model), m_nRow(row)
{
    setObjectName(QStringLiteral("6869"));
    const CDIDOMonitorModel::Row r = model.Rows()[static_cast<size_t>(row)];
    m_lamp = new QLabel(this);
    SetDlgCtrlID(m_lamp, 6868);
    m_lamp->setGeometry(4, 7, 16, 16);
    auto* pin = new QLabel(r.pin, this);
    SetDlgCtrlID(pin, 6867);
    pin->setGeometry(26, 4, 80, 22);
    auto* name = new QLabel(r.name, this);
    SetDlgCtrlID(name, 6866);
    name->setGeometry(110, 4, 50, 22);
    m_function = new QLineEdit(this);
    SetDlgCtrlID(m_function, 6865);
    m_function->setReadOnly(true);
    m_function->setGeometry(164, 4, 170, 22);
    m_force = new QPushButton(LoadResString(38102), this);
    m_force->setObjectName(QStringLiteral("force"));
    m_force->setCheckable(true);
    m_force->setAutoDefault(false);
    m_force->setGeometry(340, 2, 84, 26);
    // clicked fires for the user's clicks and not for setChecked, so ShowLamp can set the button
    // without forcing anything. Calling ShowLamp afterwards also puts the button back when the
    // model refused the change, since a checkable button has already toggled itself by then.
    connect(m_force, &QPushButton::clicked, this, [this](bool checked) {
        m_model.OnForceClicked(m_nRow, checked);
        ShowLamp();
    });
    setFixedSize(kWidth, kHeight);
    // the lamp starts lit, as the template's icon 218
    m_lamp->setPixmap(LampPixmap(true));
    m_bLit = true;
    // Stays off until a force mode is enabled and the model marks the row as forceable.
    m_force->setEnabled(false);
}

// Redraws the whole row from a fresh copy of the model's state, so it belongs on the
// user-interface thread.
void CBaseDIDOStatusControl::ShowLamp()
{
    const CDIDOMonitorModel::Row r = m_model.Rows()[static_cast<size_t>(m_nRow)];
    m_bLit = r.LampOn();
    m_lamp->setPixmap(LampPixmap(m_bLit));
    // Setting the text only on a change keeps the user's selection in the field across the
    // periodic refreshes.
    if (m_function->text() != r.functionText)
        m_function->setText(r.functionText);
    m_force->setEnabled(r.forceEnabled);
    m_force->setChecked(r.forceChecked);
    m_force->setText(LoadResString(r.forceHigh ? 38103 : 38102));
}

QString CBaseDIDOStatusControl::FunctionText() const
{
    return m_function->text();
}

CDIDOStatusDlg::CDIDOStatusDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                               const IOConfigArray& inputs, const IOConfigArray& outputs, QWidget* parent)
    : QDialog(parent), platform::MessageReceiver(this), m_model(inputs, outputs, link, codes)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Tr("DIDO状态监控", "DIDO Monitor"));
    const struct
    {
        int id;
        const char *zh, *en;
    } buttons[] = {{IDC_FORCE_DI, "强制DI使能", "Force DI Enable"},
                   {IDC_FORCE_DO, "强制DO使能", "Force DO Enable"},
                   {IDC_FORCE_BOTH, "强制DI/DO使能", "Force DI/DO Enable"},
                   {IDC_FORCE_OFF, "关闭强制使能", "Close Force "}};
    int x = 20;
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(Tr(buttons[i].zh, buttons[i].en), this);
        SetDlgCtrlID(m_buttons[i], buttons[i].id);
        m_buttons[i]->setCheckable(true);
        m_buttons[i]->setAutoDefault(false);
        m_buttons[i]->setGeometry(x, 6, 140, 28);
        x += 146;
        // A copy for the lambda, since the array of button data ends with the constructor.
        const int id = buttons[i].id;
        connect(m_buttons[i], &QPushButton::clicked, this, [this, id] { OnEnable(id); });
    }
    auto* line = new QFrame(this);
    SetDlgCtrlID(line, 6560);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(10, 40, 2 * CBaseDIDOStatusControl::kWidth + 40, 2);
    const int y0 = line->geometry().bottom() + 8;
    const int h = CBaseDIDOStatusControl::kHeight;
    int inputs_ = 0, outputs_ = 0;
    const auto rows = m_model.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* row = new CBaseDIDOStatusControl(m_model, static_cast<int>(i), this);
        // Each column has its own counter, so it fills from its top whatever order the rows come
        // in.
        if (rows[i].input)
            row->move(20, y0 + inputs_++ * h);
        else
            row->move(20 + CBaseDIDOStatusControl::kWidth + 20, 35 + h + outputs_++ * h);
        m_rows.push_back(row);
    }
    // The longer column decides the dialog's height.
    const int bottom = std::max(y0 + inputs_ * h, 35 + h + outputs_ * h);
    resize(2 * CBaseDIDOStatusControl::kWidth + 70, bottom + 16);
    // Index 3 is the button that turns forcing off, matching the ForceOff the model starts with.
    m_buttons[3]->setChecked(true);

    // the refresh: both status words and every row's function, then a pause of 500 ms
    m_worker = std::make_unique<CThread>();
    m_worker->SetExitTimeOut(2000);
    // Taken here, before the thread starts, so the worker needs no widget call. It touches just
    // the model, its own quit flag and this handle.
    const platform::HWND self = GetSafeHwnd();
    CThread* worker = m_worker.get();
    m_worker->StartThread(
        [this, self, worker](void*) -> DWORD {
            while (!worker->IsQuit()) {
                m_model.RefreshInputStatus();
                m_model.RefreshOutputStatus();
                // Posted rather than called, because widgets may be changed only on the
                // user-interface thread.
                platform::PostMessage(self, WM_ROWS_REFRESHED);
                // The pause is cut into 50 steps of 10 ms so that a request to quit is noticed
                // after about one step instead of half a second.
                for (int i = 0; i < 50 && !worker->IsQuit(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return 0;
        },
        0, this);
}

// Covers a dialog deleted without being closed; after a close, Shutdown returns at once. The
// receiver is detached when the worker is already gone and posts nothing more.
CDIDOStatusDlg::~CDIDOStatusDlg()
{
    Shutdown();
    DetachReceiver();
}

void CDIDOStatusDlg::Shutdown()
{
    if (m_bShutDown)
        return;
    // Set before the message box below, whose event loop can still deliver a queued refresh;
    // OnMessage ignores it from here on. The flag is never cleared and the worker never restarted,
    // so one dialog object serves one opening.
    m_bShutDown = true;
    // the worker goes before anything it uses, and before the release so that nothing follows it
    m_worker.reset();
    if (!m_model.Release())
        platform::MessageBox(this,
                             Tr("关闭强制失败，驱动器可能仍处于强制状态！",
                                "Forcing could not be released: the drive may still force its terminals!"),
                             QString(), MB_OK | MB_ICONWARNING);
}

LRESULT CDIDOStatusDlg::OnMessage(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_ROWS_REFRESHED && !m_bShutDown)
        for (CBaseDIDOStatusControl* row : m_rows)
            row->ShowLamp();
    return 0;
}

// Shows a new force state at once instead of leaving it to the next refresh.
void CDIDOStatusDlg::ShowButtons()
{
    for (CBaseDIDOStatusControl* row : m_rows)
        row->ShowLamp();
}

void CDIDOStatusDlg::OnEnable(int id)
{
    QPushButton* clicked = findChild<QPushButton*>(QString::number(id));
    if (id == IDC_FORCE_OFF) {
        // The buttons are checkable but not exclusive, so the checked state of all four is set by
        // hand.
        if (m_model.CloseForce(this))
            for (QPushButton* b : m_buttons)
                b->setChecked(b == clicked);
        ShowButtons();
        return;
    }
    // Any id other than the DI and DO ones means both here, as the off button has already returned
    // above.
    const auto mode = id == IDC_FORCE_DI   ? CDIDOMonitorModel::ForceInputs
                      : id == IDC_FORCE_DO ? CDIDOMonitorModel::ForceOutputs
                                           : CDIDOMonitorModel::ForceBoth;
    // A declined warning has already gone through CloseForce, so Mode() normally reads ForceOff in
    // the branch below, even if another mode was on before the click.
    if (m_model.EnableForce(mode, clicked->isChecked(), this)) {
        m_buttons[3]->setChecked(false);
    } else if (m_model.Mode() == CDIDOMonitorModel::ForceOff) {
        // declined (or refused): forcing stays off
        clicked->setChecked(false);
        m_buttons[3]->setChecked(true);
    }
    ShowButtons();
}

void CDIDOStatusDlg::closeEvent(QCloseEvent* event)
{
    // Done before the base class handles the event, so the dialog is still there as owner of a
    // possible warning.
    Shutdown();
    QDialog::closeEvent(event);
}

void CDIDOStatusDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the monitor as its close button does: forcing is released first
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own Escape handling rejects the dialog without a close event, so closeEvent
        // and its Shutdown would be skipped.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kovalin
