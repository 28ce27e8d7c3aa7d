/*
 * Builds the compensation window in code and keeps it in step with a CPrecisionCompensate object,
 * which holds the settings, table, texts and enabled flags. A user action runs through one path:
 * the typed fields are taken if the action needs them, a page method is called, and Refresh writes
 * the page's state back to the controls. Status messages take a shorter path that touches just the
 * lamp and two read-only texts. The list and chart are refilled only when the page's table version
 * has changed. Once Destroy has run, status messages and focus changes no longer reach the page.
 */
#include "gantry/kovalin/PrecisionCompensateDlg.h"

#include "gantry/kovalin/PrecisionLamp.h"
#include "platform/UserPrompt.h"
#include "platform/WidgetKeys.h"
#include "platform/kovalin/LangText.h"
#include "shell/BusyWork.h"
#include "shell/controls/ControlTarget.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <qcustomplot.h>

namespace kovalin {

using C = CPrecisionCompensate;

// The list's rows, supplied on demand from a copy of the page's table.
class CCompensationTableModel : public QAbstractTableModel
{
public:
    CCompensationTableModel(CompensationAxis axis, QStringList headers, QObject* parent)
        : QAbstractTableModel(parent), m_axis(axis), m_headers(std::move(headers))
    {
    }
    void SetTable(gantry::CompensationTable table)
    {
        // The reset pair must enclose the replacement: it makes attached views drop their old
        // indexes and ask again for the row count and cells.
        beginResetModel();
        m_table = std::move(table);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // A valid parent means a cell, and cells have no children in this flat table, so only the
        // root reports rows.
        return parent.isValid() ? 0 : static_cast<int>(m_table.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row is checked against the current table, so an index from a longer, earlier table
        // yields an empty value instead of reading past the end.
        if (!index.isValid() || index.row() >= static_cast<int>(m_table.size()))
            return {};
        if (role == Qt::TextAlignmentRole)
            return index.column() == 1 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return {};
        const gantry::CompensationPoint& p = m_table[static_cast<size_t>(index.row())];
        switch (index.column()) {
        case 0:
            // Padded to three characters, so index 7 becomes two spaces and a 7.
            return QString::asprintf("%3d", p.index);
        case 1:
            return QString::asprintf("%f", p.position);
        default:
            // Rotary compensation shows four decimals, the other kinds six: 1.5 reads 1.5000 on a
            // rotary table and 1.500000 elsewhere.
            return QString::asprintf(m_axis == CompensationAxis::Rotary ? "%.4f" : "%f", p.compensation);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Indexing m_headers is bounded by the fixed column count, not by the list's length, so
        // the constructor must be given three headers.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    CompensationAxis m_axis;
    QStringList m_headers;
    // The model's own copy, replaced as a whole by SetTable, so painting the list doesn't read the
    // page object.
    gantry::CompensationTable m_table;
};

// Creates an edit field and registers it under its id, which is how UpdateData finds it and
// Refresh enables or disables it. The caller still has to place it in a layout.
QLineEdit* CPrecisionCompensatePage::Edit(int id)
{
    auto* e = new QLineEdit(this);
    SetDlgCtrlID(e, id);
    e->setMaximumWidth(120);
    m_ctrls[id] = e;
    return e;
}

// The order matters: the page object comes first because the handlers use it, then the widgets,
// then the connections, which look widgets up in m_ctrls. OnInitDialog and Refresh come last,
// since Refresh writes to controls that must already exist.
CPrecisionCompensatePage::CPrecisionCompensatePage(CompensationAxis axis, int templateId, QWidget* parent,
                                                   std::optional<MotionEnv> env)
    : QDialog(parent), platform::MessageReceiver(this)
{
    setObjectName(QString::number(templateId));
    MotionEnv e = env ? *env : MotionEnv::ForProgram(this, GetSafeHwnd());
    // Gaps in a supplied environment are filled in, so a caller can pass one with just the parts
    // it wants to replace.
    if (!e.owner)
        e.owner = this;
    if (!e.post) {
        const platform::HWND self = GetSafeHwnd();
        // The handle is captured by value, so posting a message doesn't go through the dialog
        // object.
        e.post = [self](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(self, msg, w, l); };
    }
    if (!e.sleep)
        e.sleep = &MotionEnv::RealSleep;
    m_page = std::make_unique<CPrecisionCompensate>(axis, e);
    // Installed before OnInitDialog below, so that drive work started there already has the
    // runner.
    m_page->SetBusyRunner(
        [this](const std::function<void()>& work) { shell::RunWhileResponsive(this, work); });
    const bool ball = axis == CompensationAxis::BallScrew;
    const bool rotary = axis == CompensationAxis::Rotary;
    // the ball screw's template exists in English too; the direct drives' in Chinese only
    auto L = [ball](const char* zh, const char* en) { return ball ? Tr(zh, en) : QString::fromUtf8(zh); };
    const QString lengthUnit = rotary ? QString::fromUtf8("°") : QStringLiteral("mm");
    const QString errorUnit = rotary ? QStringLiteral("arcsecs") : QStringLiteral("um");

    auto* top = new QHBoxLayout(this);
    // the table: list and chart
    auto* tableBox = new QGroupBox(L("补偿表", "Compensation Table"), this);
    auto* gt = new QVBoxLayout(tableBox);
    const QStringList headers =
        ball ? QStringList{LoadResString(38531), LoadResString(38532), LoadResString(38533)}
             : QStringList{QString::fromUtf8("索引"), QString::fromUtf8(rotary ? "位置(°)" : "位置(mm)"),
                           QString::fromUtf8(rotary ? "补偿(0.001rad)" : "补偿(um)")};
    m_model = new CCompensationTableModel(axis, headers, this);
    m_list = new QTableView(this);
    SetDlgCtrlID(m_list, C::IDC_LIST);
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    m_list->setColumnWidth(0, 60);
    m_list->setColumnWidth(1, 90);
    m_list->setColumnWidth(2, rotary ? 100 : 90);
    m_list->setMinimumWidth(270);
    m_chart = new QCustomPlot(this);
    SetDlgCtrlID(m_chart, C::IDC_CHART);
    m_chart->setMinimumSize(420, 260);
    // Graph 0 exists for all three kinds and carries the only curve of a one-way table. Graph 1 is
    // added for the ball screw alone, so code that touches it must check the kind first.
    m_chart->addGraph();
    m_chart->graph(0)->setPen(QPen(Qt::blue, 2));
    if (ball) {
        m_chart->graph(0)->setName(LoadResString(38529));
        m_chart->addGraph();
        m_chart->graph(1)->setPen(QPen(QColor(0, 128, 0), 2));
        m_chart->graph(1)->setName(LoadResString(38530));
        m_chart->yAxis->setLabel(LoadResString(38533));
        m_chart->legend->setVisible(true);
    } else {
        m_chart->graph(0)->setName(QStringLiteral("Series 1"));
        m_chart->xAxis->setLabel(QString::fromUtf8("索引"));
        m_chart->yAxis->setLabel(QString::fromUtf8(rotary ? "补偿(0.001rad)" : "补偿(um)"));
    }
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(m_list);
    tableRow->addWidget(m_chart, 1);
    gt->addLayout(tableRow, 1);
    auto* settings = new QGridLayout;
    auto button = [this](int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        // In a QDialog an auto-default button is pressed by Enter. Turning that off leaves Enter
        // in the start and interval fields to mean recompute.
        b->setAutoDefault(false);
        SetDlgCtrlID(b, id);
        m_ctrls[id] = b;
        return b;
    };
    settings->addWidget(button(C::IDC_LOAD, L("加载文件", "Load File")), 0, 0);
    settings->addWidget(button(C::IDC_SAVE, L("保存文件", "Save File")), 0, 1);
    settings->addWidget(new QLabel(L("起始位置：", "Start Position:"), this), 1, 0);
    settings->addWidget(Edit(C::IDC_START), 1, 1);
    settings->addWidget(new QLabel(lengthUnit, this), 1, 2);
    settings->addWidget(new QLabel(L("矫正点数：", "Correction points:"), this), 2, 0);
    settings->addWidget(Edit(C::IDC_COUNT), 2, 1);
    settings->addWidget(new QLabel(L("矫正间距：", "Corrected spacing:"), this), 3, 0);
    settings->addWidget(Edit(C::IDC_INTERVAL), 3, 1);
    settings->addWidget(new QLabel(lengthUnit, this), 3, 2);
    settings->addWidget(button(C::IDC_DOWNLOAD, L("下载", "Download")), 4, 0);
    settings->addWidget(button(C::IDC_UPLOAD, L("上传", "Upload")), 4, 1);
    gt->addLayout(settings);
    top->addWidget(tableBox, 1);

    // the drive's compensation
    auto* enableBox = new QGroupBox(L("补偿使能", "Compensation Enablement"), this);
    auto* ge = new QGridLayout(enableBox);
    // Advanced by the last widget placed in each grid row, so the status rows follow directly
    // whether or not the ball screw block has added its own.
    int row = 0;
    m_activate = new QCheckBox(L("激活矫正", "Activate Correction"), this);
    SetDlgCtrlID(m_activate, C::IDC_ACTIVATE);
    m_ctrls[C::IDC_ACTIVATE] = m_activate;
    ge->addWidget(m_activate, row++, 0, 1, 3);
    if (ball) {
        ge->addWidget(new QLabel(L("杆螺距补偿方式", "Rod pitch compensation"), this), row, 0);
        m_pitchMode = new QComboBox(this);
        SetDlgCtrlID(m_pitchMode, C::IDC_PITCH_MODE);
        // The item's position is the value stored in m_nPitchEntry and passed back to
        // setCurrentIndex, so the items must stay in numeric order. The backlash list below works
        // the same way.
        m_pitchMode->addItems({L("0-不补偿", "0 - no compensation"),
                               L("1-单向螺距补偿", "1-one-way pitch compensation"),
                               L("2-双向螺距补偿", "2-two-way pitch compensation")});
        m_ctrls[C::IDC_PITCH_MODE] = m_pitchMode;
        ge->addWidget(m_pitchMode, row++, 1, 1, 2);
        ge->addWidget(new QLabel(L("反向间隙补偿使能", "Backlash Compensation Enabled"), this), row, 0);
        m_backlashMode = new QComboBox(this);
        SetDlgCtrlID(m_backlashMode, C::IDC_BACKLASH_MODE);
        m_backlashMode->addItems({L("0-不补偿", "0 - no compensation"), L("1-补偿", "1- Compensation")});
        m_ctrls[C::IDC_BACKLASH_MODE] = m_backlashMode;
        ge->addWidget(m_backlashMode, row++, 1, 1, 2);
        ge->addWidget(new QLabel(L("反向间隙误差：", "Backlash Error:"), this), row, 0);
        ge->addWidget(Edit(C::IDC_BACKLASH), row, 1);
        ge->addWidget(new QLabel(QStringLiteral("um"), this), row++, 2);
        m_invert = new QCheckBox(L("初始间隙啮合点取反", "Negation of the Initial Gap Meshing Point"), this);
        SetDlgCtrlID(m_invert, C::IDC_INVERT);
        m_ctrls[C::IDC_INVERT] = m_invert;
        ge->addWidget(m_invert, row++, 0, 1, 3);
        m_swap = new QCheckBox(L("补偿正反曲线对调", "Compensate Forward and Negative Curve Reversal"), this);
        SetDlgCtrlID(m_swap, C::IDC_SWAP);
        m_ctrls[C::IDC_SWAP] = m_swap;
        ge->addWidget(m_swap, row++, 0, 1, 3);
    }
    ge->addWidget(new QLabel(L("补偿状态：", "Compensation Status:"), this), row, 0);
    m_lamp = new QLabel(this);
    SetDlgCtrlID(m_lamp, C::IDC_LAMP);
    ge->addWidget(m_lamp, row++, 1);
    ge->addWidget(new QLabel(L("补偿位置：", "Compensation Position:"), this), row, 0);
    QLineEdit* position = Edit(C::IDC_POSITION);
    position->setReadOnly(true);
    ge->addWidget(position, row, 1);
    ge->addWidget(new QLabel(lengthUnit, this), row++, 2);
    ge->addWidget(new QLabel(L("补偿误差：", "Compensate for Error:"), this), row, 0);
    QLineEdit* error = Edit(C::IDC_ERROR);
    error->setReadOnly(true);
    ge->addWidget(error, row, 1);
    ge->addWidget(new QLabel(errorUnit, this), row++, 2);
    // By now row is one past the last used row. Giving that empty row the stretch keeps the
    // controls together at the top.
    ge->setRowStretch(row, 1);
    top->addWidget(enableBox);

    // events
    auto click = [this](int id, auto fn, bool takeValues) {
        // The cast is valid only for ids registered with a push button or check box. The clicked
        // signal comes after a box has toggled, so fn reads its new state, and Refresh then
        // restores whatever the page decided. Refresh's setChecked emits no clicked signal, so
        // this can't loop.
        connect(static_cast<QAbstractButton*>(m_ctrls[id]), &QAbstractButton::clicked, this,
                [this, fn, takeValues] {
                    // Field text that isn't a number cancels the action. Download is the one
                    // button that asks for this, as it works from the typed settings.
                    if (takeValues && !UpdateData(true))
                        return;
                    fn();
                    Refresh();
                });
    };
    click(
        C::IDC_LOAD, [this] { OnLoad(); }, false);
    click(
        C::IDC_SAVE, [this] { OnSave(); }, false);
    click(
        C::IDC_DOWNLOAD, [this] { m_page->Download(); }, true);
    click(
        C::IDC_UPLOAD, [this] { m_page->Upload(); }, false);
    click(
        C::IDC_ACTIVATE, [this] { m_page->OnActivate(m_activate->isChecked()); }, false);
    if (ball) {
        click(
            C::IDC_INVERT, [this] { m_page->OnBacklashOption(C::IDC_INVERT, m_invert->isChecked()); }, false);
        click(
            C::IDC_SWAP, [this] { m_page->OnBacklashOption(C::IDC_SWAP, m_swap->isChecked()); }, false);
        // The activated signal fires on a user's choice only, so setCurrentIndex in Refresh
        // doesn't come back through here.
        connect(m_pitchMode, &QComboBox::activated, this, [this](int i) { m_page->m_nPitchEntry = i; });
        connect(m_backlashMode, &QComboBox::activated, this, [this](int i) { m_page->m_nBacklashEntry = i; });
    }
    for (int id : {C::IDC_START, C::IDC_INTERVAL}) {
        auto* edit = static_cast<QLineEdit*>(m_ctrls[id]);
        connect(edit, &QLineEdit::returnPressed, this, [this] { Recompute(); });
        // Losing focus has no signal of its own that fits here, so eventFilter watches for it.
        // Only these two fields are filtered, which is why it doesn't check which object sent the
        // event.
        edit->installEventFilter(this);
    }

    m_page->OnInitDialog();
    Refresh();
}

CPrecisionCompensatePage::~CPrecisionCompensatePage()
{
    // Covers a dialog deleted without having been closed; after a close this does nothing. Both
    // calls run while m_page still exists, as members are destroyed after this body.
    Destroy();
    DetachReceiver();
}

void CPrecisionCompensatePage::Destroy()
{
    if (m_destroyed)
        return;
    // Set before the page is shut down, so a message or focus change handled during OnDestroy is
    // already ignored.
    m_destroyed = true;
    m_page->OnDestroy();
}

void CPrecisionCompensatePage::closeEvent(QCloseEvent* event)
{
    Destroy();
    QDialog::closeEvent(event);
}

void CPrecisionCompensatePage::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler would reject the dialog on Escape and may press a default button on
    // Enter, so it gets just the keys that SwallowDialogKey leaves.
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

bool CPrecisionCompensatePage::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the window can itself take the focus from a field. The flag stops that from
    // recomputing on a page already shut down.
    if (event->type() == QEvent::FocusOut && !m_destroyed)
        Recompute();
    // The event is passed on, so the field still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void CPrecisionCompensatePage::Recompute()
{
    // When a field doesn't parse, Refresh is skipped too, which leaves the user's text in place to
    // be corrected.
    if (!UpdateData(true))
        return;
    m_page->OnRecomputePositions();
    Refresh();
}

void CPrecisionCompensatePage::OnLoad()
{
    // the interferometer's files come from Windows: their extensions in either case
    const QString filter = m_page->Axis() == CompensationAxis::Rotary
                               ? QStringLiteral("(*.rta;*.cps;*.rty) (*.rta *.cps *.rty *.RTA *.CPS *.RTY)")
                               : QStringLiteral("(*.rtl;*.cps) (*.rtl *.cps *.RTL *.CPS)");
    const QString path = platform::GetOpenFileName(this, QString(), filter);
    // An empty path leaves the page as it is. After a load, the click handler's Refresh shows the
    // new table and settings.
    if (!path.isEmpty())
        m_page->Load(path);
}

void CPrecisionCompensatePage::OnSave()
{
    const QString path = platform::GetSaveFileName(this, QString(), QStringLiteral("*.cps (*.cps)"),
                                                   CPrecisionCompensate::DefaultSaveName());
    if (!path.isEmpty())
        m_page->Save(path);
}

// Moves the settings between the page and the fields: false writes them out, true reads them in.
// Reading returns false after a message if a field isn't a number, and then no setting has
// changed.
bool CPrecisionCompensatePage::UpdateData(bool fromControls)
{
    CPrecisionCompensate& p = *m_page;
    auto edit = [this](int id) { return static_cast<QLineEdit*>(m_ctrls[id]); };
    const bool ball = p.IsBallScrew();
    if (!fromControls) {
        // Ten significant digits hide binary rounding: a start of 0.1 + 0.2 shows as 0.3.
        edit(C::IDC_START)->setText(QString::number(p.m_settings.start, 'g', 10));
        edit(C::IDC_COUNT)->setText(QString::number(p.m_settings.count));
        edit(C::IDC_INTERVAL)->setText(QString::number(p.m_settings.interval, 'g', 10));
        if (ball)
            edit(C::IDC_BACKLASH)->setText(QString::number(p.m_settings.backlash, 'g', 10));
        return true;
    }
    // Entry 3 stays true for the direct drives, which have no backlash field to parse.
    bool ok[4] = {true, true, true, true};
    const double start = edit(C::IDC_START)->text().trimmed().toDouble(&ok[0]);
    // The count must be a whole number: 12.5 or an empty field fails here, while 12.5 is accepted
    // for the start or interval.
    const int count = edit(C::IDC_COUNT)->text().trimmed().toInt(&ok[1]);
    const double interval = edit(C::IDC_INTERVAL)->text().trimmed().toDouble(&ok[2]);
    const double backlash = ball ? edit(C::IDC_BACKLASH)->text().trimmed().toDouble(&ok[3]) : 0.0;
    for (bool b : ok)
        if (!b) {
            platform::MessageBox(this, Tr("请输入一个数字。", "Please enter a number."));
            return false;
        }
    // Nothing is stored until all the fields have parsed, so a bad interval can't leave a new
    // start beside the old interval.
    p.m_settings.start = start;
    p.m_settings.count = count;
    p.m_settings.interval = interval;
    if (ball)
        p.m_settings.backlash = backlash;
    return true;
}

void CPrecisionCompensatePage::RedrawTable()
{
    CPrecisionCompensate& p = *m_page;
    // Refresh runs after each click, so an unchanged table is skipped here to spare the model
    // reset and replot.
    if (m_nShownTable == p.m_nTableVersion)
        return;
    m_nShownTable = p.m_nTableVersion;
    const gantry::CompensationTable table = p.Table();
    m_model->SetTable(table);
    QVector<double> x1, y1, x2, y2;
    if (p.IsBallScrew()) {
        // A two-way table holds the forward run in its first half and the reverse run in its
        // second. With 6 points, half is 3: entries 0 to 2 go to graph 0 and entries 5, 4, 3 to
        // graph 1.
        const size_t half = table.size() / 2;
        for (size_t i = 0; i < half; ++i) {
            x1.append(table[i].index);
            y1.append(table[i].compensation);
        }
        // Counting i one above the entry keeps the unsigned index from wrapping. For an empty
        // table both i and half are 0 and the loop doesn't run.
        for (size_t i = table.size(); i > half; --i) { // the reverse run from its last point back
            x2.append(table[i - 1].index);
            y2.append(table[i - 1].compensation);
        }
        m_chart->graph(1)->setData(x2, y2);
    } else {
        for (const auto& pt : table) {
            x1.append(pt.index);
            y1.append(pt.compensation);
        }
    }
    // Without the sorted flag QCustomPlot sorts the points by key itself, so the order they were
    // appended in doesn't affect the curve.
    m_chart->graph(0)->setData(x1, y1);
    m_chart->rescaleAxes();
    m_chart->replot();
}

void CPrecisionCompensatePage::RefreshStatus()
{
    CPrecisionCompensate& p = *m_page;
    static_cast<QLineEdit*>(m_ctrls[C::IDC_POSITION])->setText(p.m_strPosition);
    static_cast<QLineEdit*>(m_ctrls[C::IDC_ERROR])->setText(p.m_strError);
    // The icon last drawn is remembered as a property of the label, so the pixmap is painted only
    // on a change. An unset property reads as 0, which is neither icon number, so the first call
    // draws.
    if (m_lamp->property("iconId").toInt() != p.m_nLamp) {
        m_lamp->setProperty("iconId", p.m_nLamp);
        m_lamp->setPixmap(PrecisionLamp(p.m_nLamp == C::kIconActive));
    }
}

// Shows the page's whole state and overwrites the edit fields. Text not yet taken by
// UpdateData(true) is replaced, so callers that need it must take it first.
void CPrecisionCompensatePage::Refresh()
{
    CPrecisionCompensate& p = *m_page;
    UpdateData(false);
    m_activate->setChecked(p.m_bActive);
    if (p.IsBallScrew()) {
        m_pitchMode->setCurrentIndex(p.m_nPitchEntry);
        m_backlashMode->setCurrentIndex(p.m_nBacklashEntry);
        m_invert->setChecked(p.m_bInvert);
        m_swap->setChecked(p.m_bSwap);
    }
    // Covers the registered controls only. The list, chart and lamp aren't in m_ctrls and stay
    // enabled.
    for (auto& [id, w] : m_ctrls)
        w->setEnabled(p.IsCtrlEnabled(id));
    RedrawTable();
    RefreshStatus();
}

LRESULT CPrecisionCompensatePage::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A status message may still be queued when the page is destroyed, hence the flag.
    if (msg == WM_COMP_STATUS && !m_destroyed) {
        m_page->OnStatus(wParam, lParam);
        // RefreshStatus rather than Refresh: a full refresh at each status message would overwrite
        // a field while the user is typing in it.
        RefreshStatus();
    }
    return 0;
}

} // namespace kovalin
