/*
 * Builds the fault pages and connects them to a drive through the callbacks of a FaultViewEnv. The
 * current page asks for a fault key, looks it up in the error table and hands the entry to a
 * detail page, which the dictionary page uses as well. The history page holds the records as read
 * plus a list of indices that pass the filter; its table model stores only a row count and fetches
 * each cell from the page. Whenever the records or the filter change, the index list has to be
 * rebuilt and the model reset. Controls carry their number as objectName, and some methods find
 * them by it.
 */
#include "shell/FaultViews.h"

#include "platform/UserPrompt.h"
#include "platform/WidgetKeys.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace shell {

using params::FilterHistory;
using params::HistoryDetailRows;
using params::HistoryValueTexts;

namespace {

// QDialog makes its push buttons auto-default, so Enter would press one of them; turning that off
// leaves the button to clicks and its own focus.
QPushButton* Button(QWidget* parent, int id, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    return b;
}

// Text lists come from outside and may be shorter than the page expects: an index past the end
// gives an empty label instead of an out-of-range access.
QString At(const QStringList& list, int i)
{
    return i >= 0 && i < list.size() ? list[i] : QString();
}

// The two row images: a fault and a warning.
QIcon GradeIcon(int image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Image 0 is the red fault, any other number the amber warning. RowImage hands out only 0, 1
    // and -1, and -1 is sorted out before this call.
    painter.setBrush(image == 0 ? QColor(200, 40, 40) : QColor(230, 170, 20));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("!"));
    return QIcon(pixmap);
}

constexpr int kServoEnabled = 2; // bits 12-13 of 0x2028

} // namespace

// ---- one entry ----

CErrorDetailChildDlg::CErrorDetailChildDlg(const FaultViewTexts& texts, QWidget* parent)
    : QDialog(parent), m_texts(texts)
{
    // With a parent this is a page inside that parent's layout, so the dialog's window flag is
    // dropped; without one it stays a window of its own.
    if (parent)
        setWindowFlags(Qt::Widget);
    setObjectName(QString::number(IDD));
    auto* form = new QFormLayout(this);
    // The order must match `detailLabels`, since label i is paired with ids[i].
    const int ids[] = {6738, 6739, 6740, 1009, 1010, 1011};
    for (int i = 0; i < 6; ++i) {
        QWidget* edit = nullptr;
        // The id picks the kind of control: 1009 to 1011 hold long texts and get multi-line boxes,
        // 6738 to 6740 get single lines. FieldText and ShowFault therefore test the type again.
        if (ids[i] < 6000) {
            auto* box = new QPlainTextEdit(this);
            box->setReadOnly(true);
            box->setContextMenuPolicy(Qt::NoContextMenu); // right clicks are swallowed
            box->setFixedHeight(54);
            edit = box;
        } else {
            auto* line = new QLineEdit(this);
            line->setReadOnly(true);
            edit = line;
        }
        edit->setObjectName(QString::number(ids[i]));
        form->addRow(At(texts.detailLabels, i), edit);
    }
    // The grade and the resettable note have no caption; each takes a whole form row.
    for (int id : {6750, 6751}) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::number(id));
        form->addRow(label);
    }
    resize(520, 330);
}

// Finds the control by its number and reads it by its type. For an unknown number findChild gives
// null, all the casts fail and the result is empty.
QString CErrorDetailChildDlg::FieldText(int id) const
{
    QWidget* w = findChild<QWidget*>(QString::number(id));
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        return box->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return {};
}

// Spreads one entry over the numbered controls. The texts do not follow the order of the ids: 6740
// takes m_strText2, while 1009 to 1011 take m_strText3 to m_strText5.
void CErrorDetailChildDlg::ShowFault(const CErrorItem& item)
{
    // qobject_cast of null is null, so a number without a control is skipped.
    auto set = [this](int id, const QString& text) {
        QWidget* w = findChild<QWidget*>(QString::number(id));
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(text);
        else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
            box->setPlainText(text);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
    };
    set(6738, item.m_strKey);
    set(6739, item.m_strText1);
    set(1009, item.m_strText3);
    set(6740, item.m_strText2);
    set(1010, item.m_strText4);
    set(1011, item.m_strText5);
    set(6750, At(m_texts.grades, item.m_nGrade == 1 ? 0 : item.m_nGrade == 2 ? 1 : 2));
    set(6751, item.m_bResettable ? m_texts.resettable : m_texts.notResettable);
}

void CErrorDetailChildDlg::ClearFault()
{
    // A blank entry empties the six fields, but ShowFault still writes a grade and a resettable
    // note for it. The two labels are therefore cleared afterwards; the other order would bring
    // the notes back.
    ShowFault(CErrorItem{});
    for (int id : {6750, 6751})
        if (auto* label = findChild<QLabel*>(QString::number(id)))
            label->clear();
}

// Keys that SwallowDialogKey claims end here; the rest get QDialog's usual handling.
void CErrorDetailChildDlg::keyPressEvent(QKeyEvent* event)
{
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

// ---- current fault ----

CErrorCurrentDlg::CErrorCurrentDlg(FaultViewEnv env, QWidget* parent) : QDialog(parent), m_env(std::move(env))
{
    // A QDialog is a window even when it has a parent; this flag makes it a plain page that can
    // sit in a tab.
    setWindowFlags(Qt::Widget);
    setObjectName(QString::number(IDD));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    QPushButton* refresh = Button(this, 6740, m_env.texts.refresh);
    QPushButton* reset = Button(this, 6706, m_env.texts.reset);
    buttons->addWidget(refresh);
    buttons->addWidget(reset);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Placed under the refresh button.
    m_pDetail = new CErrorDetailChildDlg(m_env.texts, this);
    layout->addWidget(m_pDetail);
    layout->addStretch(1);
    connect(refresh, &QPushButton::clicked, this, [this] { ShowCurrentFault(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
    // Runs inside the constructor, so `currentFault` and `errors` must be ready for use before the
    // page is created.
    ShowCurrentFault();
}

// Asks for the key anew on each call and keeps no fault of its own. A key the table does not hold
// leaves the detail page as it was.
void CErrorCurrentDlg::ShowCurrentFault()
{
    const QString key = m_env.currentFault ? m_env.currentFault() : QString();
    if (key.isEmpty() && m_env.clearWithoutFault) {
        m_pDetail->ClearFault();
        return;
    }
    CErrorItem item;
    if (m_env.errors && m_env.errors->FindFault(key, item))
        m_pDetail->ShowFault(item);
}

// Passes three gates in order: the drive must be online, it must not report the enabled state, and
// the reset write must succeed. A refusal at any of them shows its own message.
void CErrorCurrentDlg::OnReset()
{
    // An environment without an `online` callback counts as offline, so the register callbacks are
    // not reached.
    if (!m_env.online || !m_env.online()) {
        platform::MessageBox(this, m_env.texts.offline);
        return;
    }
    UINT state = 0;
    // The shift and mask leave a two-bit state: 0x2000 gives 2 and refuses the reset, 0x1000 gives
    // 1 and lets it go on. Higher bits do not matter: 0x6000 shifts to 6, and 6 & 3 is again 2.
    if (m_env.read16(this, 0x2028, &state) && ((state >> 12) & 3) == kServoEnabled) {
        platform::MessageBox(this, m_env.texts.servoEnabled);
        return;
    }
    // After a successful write the fault is asked for again, so the page shows what is reported
    // now, not what was reset.
    if (m_env.write16(this, 0x2003, 1))
        ShowCurrentFault();
    else
        platform::MessageBox(this, m_env.texts.resetFailed);
}

// ---- history ----

// Owner data: the list holds only the row count and asks the page for texts and images.
class HistoryListModel : public QAbstractTableModel
{
public:
    // The page is also the QObject parent, so the model is destroyed with it and m_page does not
    // outlive its target.
    HistoryListModel(CErrorHistoryDlg* page, QStringList columns)
        : QAbstractTableModel(page), m_page(page), m_columns(std::move(columns))
    {
    }
    // A table has no rows below a cell, so a valid parent has to answer 0 here and in columnCount.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Checked against the page's own list and not m_rows: OnQuery empties that list before the
        // model is reset, and a repaint in between would still ask for the old rows.
        if (!index.isValid() || index.row() >= m_page->FilteredCount())
            return {};
        if (role == Qt::DisplayRole)
            return m_page->RowText(index.row(), index.column());
        if (role == Qt::DecorationRole && index.column() == 0) {
            const int image = m_page->RowImage(index.row());
            // An empty QVariant means no icon; -1 comes from a fault that is unknown or has no
            // image.
            return image < 0 ? QVariant() : QVariant(GradeIcon(image));
        }
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4)
            return {};
        return At(m_columns, section);
    }
    // A reset makes the view drop its cached rows, selection and current row, so it fetches every
    // visible text again even if the count did not change.
    void SetRowCount(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    CErrorHistoryDlg* m_page;
    QStringList m_columns;
    int m_rows = 0;
};

CErrorHistoryDlg::CErrorHistoryDlg(FaultViewEnv env, QWidget* parent) : QDialog(parent), m_env(std::move(env))
{
    // Read from m_env because the `env` parameter has been moved from and no longer holds the
    // texts.
    const FaultViewTexts& t = m_env.texts;
    setWindowFlags(Qt::Widget);
    setObjectName(QString::number(IDD));
    auto* grid = new QGridLayout(this);
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("6359"));
    m_filter->addItems(t.filters);
    QPushButton* query = Button(this, 1022, t.query);
    QPushButton* clear = Button(this, 1023, t.clear);
    QPushButton* exportButton = Button(this, 1024, t.exportFile);
    auto* top = new QHBoxLayout;
    top->addWidget(m_filter);
    top->addWidget(query);
    top->addWidget(clear);
    top->addWidget(exportButton);
    top->addStretch(1);
    grid->addLayout(top, 0, 0, 1, 2);

    m_model = new HistoryListModel(this, t.listColumns);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("6736"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    const int widths[] = {110, 100, 90, 200, 200};
    for (int c = 0; c < 5; ++c)
        m_list->setColumnWidth(c, widths[c]);
    grid->addWidget(m_list, 1, 0);

    // The rows are fixed when the page opens.
    const QList<int> rows = HistoryDetailRows(m_env.etherCATRows && m_env.etherCATRows());
    m_detail = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    m_detail->setObjectName(QStringLiteral("6737"));
    m_detail->setHorizontalHeaderLabels(t.detailColumns);
    m_detail->verticalHeader()->hide();
    m_detail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_detail->setColumnWidth(0, 170);
    m_detail->setColumnWidth(1, 90);
    m_detail->horizontalHeader()->setStretchLastSection(true);
    m_detail->setMinimumWidth(300); // names and values whole
    // Both cells get an item here, since OnRowSelected writes to the value cell without checking
    // that one exists.
    for (int r = 0; r < rows.size(); ++r) {
        m_detail->setItem(r, 0, new QTableWidgetItem(At(t.valueRows, rows[r])));
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignCenter);
        m_detail->setItem(r, 1, value);
    }
    grid->addWidget(m_detail, 1, 1);

    auto* texts = new QHBoxLayout;
    // Appended to m_texts in this order; ReasonText relies on it when it turns an id into an
    // index.
    const int ids[] = {1009, 1010, 1011};
    for (int i = 0; i < 3; ++i) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(At(t.reasonLabels, i), this));
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QString::number(ids[i]));
        edit->setReadOnly(true);
        edit->setFixedHeight(70);
        column->addWidget(edit);
        texts->addLayout(column);
        m_texts.append(edit);
    }
    grid->addLayout(texts, 2, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    // Chosen before the signal is connected, so building the page does not run the filter.
    m_filter->setCurrentIndex(0);
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { ApplyHistoryFilter(); });
    connect(query, &QPushButton::clicked, this, [this] { OnQuery(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    // setModel gives the view a new selection model, so this connection must come after it and
    // would be lost if another model were set.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The current index is invalid when no row is current; the details then stay as
                // they are.
                if (current.isValid())
                    OnRowSelected(current.row());
            });
}

QString CErrorHistoryDlg::ReasonText(int id) const
{
    // 1009 gives 0 and 1011 gives 2; ids outside that range fail the check and give an empty text.
    const int i = id - 1009;
    return i >= 0 && i < m_texts.size() ? m_texts[i]->toPlainText() : QString();
}

void CErrorHistoryDlg::OnQuery()
{
    // m_filtered points into m_rows, so the two are emptied together before the read. Without a
    // `readHistory` callback the list simply ends up empty.
    m_rows.clear();
    m_filtered.clear();
    if (m_env.readHistory)
        m_rows = m_env.readHistory(this);
    ApplyHistoryFilter();
}

// Rebuilds the index list from all records and the combo's position, then resets the model to the
// new count. The records themselves are untouched, so changing the filter needs no new read.
// `errors` must be set: it is dereferenced here and in the row methods.
void CErrorHistoryDlg::ApplyHistoryFilter()
{
    m_filtered = FilterHistory(m_rows, m_filter->currentIndex(), *m_env.errors);
    m_model->SetRowCount(static_cast<int>(m_filtered.size()));
}

QString CErrorHistoryDlg::RowText(int row, int column) const
{
    if (row < 0 || row >= m_filtered.size())
        return {};
    // Goes through two lists: with m_filtered holding 0 and 3, table row 1 shows m_rows[3].
    const HistoryEntry& entry = m_rows[m_filtered[row]];
    QString key;
    CErrorItem item;
    const bool known = m_env.errors->LookupFault16(entry.record.FaultValue(), key, item);
    switch (column) {
    case 0:
        // The record's own index decides the text, not the table row, so a record keeps its name
        // under every filter.
        return entry.nIndex == 0 ? m_env.texts.currentRow : m_env.texts.previousRow(entry.nIndex);
    case 1:
        // The stored number counts tenths: 235 is shown as 23.5.
        return QString::number(entry.record.Pair(2) / 10.0, 'f', 1);
    case 2:
        // A fault value of 0 means that the record has no fault, whatever the lookup gave.
        return entry.record.FaultValue() != 0 ? key : m_env.texts.noFault;
    case 3:
        return known ? item.m_strText1 : QString();
    case 4:
        return known ? item.m_strText2 : QString();
    default:
        return {};
    }
}

int CErrorHistoryDlg::RowImage(int row) const
{
    if (row < 0 || row >= m_filtered.size())
        return -1;
    QString key;
    CErrorItem item;
    if (!m_env.errors->LookupFault16(m_rows[m_filtered[row]].record.FaultValue(), key, item))
        return -1;
    // Grades 1 and 2 share the red image 0, grade 3 gets the amber image 1, and any other grade
    // has none.
    return item.m_nGrade == 1 || item.m_nGrade == 2 ? 0 : item.m_nGrade == 3 ? 1 : -1;
}

// Fills the reason boxes and the value column from one record. The row is a position in the
// filtered list, as in RowText.
void CErrorHistoryDlg::OnRowSelected(int filteredRow)
{
    if (filteredRow < 0 || filteredRow >= m_filtered.size())
        return;
    const HistoryEntry& entry = m_rows[m_filtered[filteredRow]];
    // Emptied first, so a record whose fault is unknown does not keep the reasons of the row
    // before it.
    for (QPlainTextEdit* edit : m_texts)
        edit->clear();
    CErrorItem item;
    // The environment picks which word of the record is looked up; both ways fill the same item.
    const bool known = m_env.detailFromSwappedWord
                           ? m_env.errors->LookupFault16Swapped(entry.record.SwappedFaultValue(), item)
                           : m_env.errors->LookupFault16(entry.record.FaultValue(), item);
    if (known) {
        m_texts[0]->setPlainText(item.m_strText3);
        m_texts[1]->setPlainText(item.m_strText4);
        m_texts[2]->setPlainText(item.m_strText5);
    }
    const QStringList values = HistoryValueTexts(entry.record);
    // Derived from the table as built, not from `etherCATRows` again: 18 rows ask for the long
    // set, 12 for the short one. The values thus stay beside the labels set in the constructor,
    // even if the callback would answer differently by now.
    const QList<int> rows = HistoryDetailRows(m_detail->rowCount() > 12);
    for (int r = 0; r < rows.size() && r < m_detail->rowCount(); ++r)
        m_detail->item(r, 1)->setText(values[rows[r]]);
}

// Goes through question, unlock, read and write in that order, and any step that fails or is
// declined ends it. The records on the page are dropped only after the write succeeded, so a
// failed clear leaves them visible.
void CErrorHistoryDlg::OnClear()
{
    // Asked first: a No leaves the drive as it was, not unlocked.
    if (platform::MessageBox(this, m_env.texts.clearQuestion, QString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Leaves without a message of its own when the unlock is refused. Without the callback no
    // unlock is needed.
    if (m_env.unlockForClear && !m_env.unlockForClear(this))
        return;
    UINT control = 0;
    // The old value is needed because the write replaces the whole register; without it the other
    // bits would be lost.
    if (!m_env.read16(this, 0x052A, &control)) {
        platform::MessageBox(this, m_env.texts.clearReadFailed);
        return;
    }
    // Sets bit 1 and keeps the rest: 0x0011 becomes 0x0013.
    if (!m_env.write16(this, 0x052A, control | 0x0002)) {
        platform::MessageBox(this, m_env.texts.clearWriteFailed);
        return;
    }
    m_rows.clear();
    m_filtered.clear();
    // The index list is already empty here; the reset brings the table to the same count without
    // another read of the drive.
    m_model->SetRowCount(0);
    m_list->viewport()->update();
    platform::MessageBox(this, m_env.texts.clearDone);
}

void CErrorHistoryDlg::OnExport()
{
    QString path = platform::GetSaveFileName(this, QString(), QStringLiteral("CSV files (*.csv)"));
    // An empty path means that the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // Only a name without any dot gets the ending: "log" becomes "log.csv", while "log.txt" and
    // "LOG.CSV" stay. Looking at fileName() keeps a dot in a folder name from counting.
    if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) &&
        !QFileInfo(path).fileName().contains(u'.'))
        path += QStringLiteral(".csv");
    QString error;
    // Exports m_rows, so the file holds every record read, not just those that pass the filter.
    if (!params::WriteHistoryFile(path, m_env.csv(m_rows), &error)) {
        // Both values go into one arg() call: a "%2" inside the path is then not taken for the
        // place of the reason.
        platform::MessageBox(this, m_env.texts.exportFailed.arg(path, error));
        return;
    }
    platform::MessageBox(this, m_env.texts.exportDone);
}

// ---- dictionary ----

CErrorDictionaryDlg::CErrorDictionaryDlg(const CDeviceErrorTable& errors, const FaultViewTexts& texts,
                                         QWidget* parent)
    : QDialog(parent), m_errors(errors)
{
    // The error table is held by reference, so it must outlive this dialog.
    setObjectName(QString::number(IDD));
    auto* layout = new QVBoxLayout(this);
    m_devices = new QComboBox(this);
    m_devices->setObjectName(QStringLiteral("6350"));
    m_faults = new QComboBox(this);
    m_faults->setObjectName(QStringLiteral("6360"));
    layout->addWidget(m_devices);
    layout->addWidget(m_faults);
    // Placed under the device box.
    m_pDetail = new CErrorDetailChildDlg(texts, this);
    layout->addWidget(m_pDetail);
    resize(560, 420);

    QStringList devices;
    m_errors.GetDeviceList(devices);
    m_devices->addItems(devices);
    if (m_devices->count() > 0)
        m_devices->setCurrentIndex(0);
    // The boxes are filled before the signals are connected, so the first device is loaded once,
    // by this call. The detail page must exist by then, because the call ends in it.
    OnDeviceSelected();
    connect(m_devices, &QComboBox::currentIndexChanged, this, [this] { OnDeviceSelected(); });
    connect(m_faults, &QComboBox::currentIndexChanged, this, [this] { OnFaultSelected(); });
}

void CErrorDictionaryDlg::OnDeviceSelected()
{
    if (m_devices->currentIndex() < 0)
        return;
    // The entries are replaced together with the box below, whose items refer to them by index.
    m_entries.clear();
    m_errors.GetDeviceFaults(m_devices->currentText(), m_entries);
    // Clearing the box and adding its first item would each signal a change and run
    // OnFaultSelected halfway through; it is called once at the end instead.
    const QSignalBlocker block(m_faults);
    m_faults->clear();
    // The item data carries the index into m_entries, so the lookup does not depend on the label
    // text.
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_faults->addItem(QStringLiteral("[%1][%2]").arg(m_entries[i].m_strKey, m_entries[i].m_strText1),
                          static_cast<int>(i));
    if (m_faults->count() > 0)
        m_faults->setCurrentIndex(0);
    OnFaultSelected();
}

void CErrorDictionaryDlg::OnFaultSelected()
{
    if (m_faults->currentIndex() < 0 || !m_pDetail)
        return;
    const int i = m_faults->currentData().toInt();
    // Item data that is missing reads as 0, so the range check also covers an empty list.
    if (i >= 0 && i < static_cast<int>(m_entries.size()))
        m_pDetail->ShowFault(m_entries[static_cast<size_t>(i)]);
}

// As a tab this does nothing, since QDialog::accept would hide the page and leave its tab blank.
void CErrorDictionaryDlg::accept()
{
    if (isWindow())
        QDialog::accept();
}

void CErrorDictionaryDlg::reject()
{
    // Escape arrives here through QDialog; the same test keeps the page visible in its tab.
    if (isWindow())
        QDialog::reject();
}

// ---- manager ----

CErrorManagerDlg::CErrorManagerDlg(const FaultViewEnv& env, bool withDictionary, QWidget* parent)
    : QDialog(parent), m_swallowKeys(env.swallowKeys)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(env.texts.caption);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("17404"));
    // Each page takes its own copy of the environment. The current page asks for the fault while
    // it is built; the history stays empty until a query.
    m_pCurrent = new CErrorCurrentDlg(env, m_tabs);
    m_pHistory = new CErrorHistoryDlg(env, m_tabs);
    m_tabs->addTab(m_pCurrent, env.texts.currentTab);
    m_tabs->addTab(m_pHistory, env.texts.historyTab);
    // The dictionary page takes the table by reference, so without a table there is no third tab
    // and DictionaryPage() stays null.
    if (withDictionary && env.errors) {
        m_pDictionary = new CErrorDictionaryDlg(*env.errors, env.texts, m_tabs);
        // The dictionary can also be a window of its own, so its constructor leaves the flags
        // alone. As a plain widget here it fails isWindow(), which is what makes its accept and
        // reject do nothing.
        m_pDictionary->setWindowFlags(Qt::Widget);
        m_tabs->addTab(m_pDictionary, env.texts.dictionaryTab);
    }
    m_tabs->setCurrentIndex(0);
    layout->addWidget(m_tabs);
    resize(980, 620);
}

void CErrorManagerDlg::keyPressEvent(QKeyEvent* event)
{
    // With the switch off SwallowDialogKey is not even asked, and Escape closes the manager as in
    // any QDialog.
    if (!m_swallowKeys || !platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

} // namespace shell
