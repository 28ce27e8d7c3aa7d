/*
 * Builds the cursor readings dialog in code, fills one of its two tables and reports the user's
 * actions to another window. Both tables occupy the same rectangle, so ShowPage hides one whenever
 * it shows the other. The owner calls SetNotify to say where messages go, then passes finished
 * rows to FillVertical or FillHorizontal; the dialog formats the numbers but calculates none.
 * Clicks and closing travel back as codes through Notify.
 */
#include "trace/CursorDlg.h"

#include "platform/Colorref.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>

namespace wavrel {

namespace {

// Dialog units of the layout in pixels (a 9-point dialog font).
QRect Dlu(int x, int y, int w, int h)
{
    // Multiplying before the integer division keeps the scale: 86 high gives 1118 / 8 = 139,
    // whereas 13 / 8 on its own would be 1.
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

QTableWidget* MakeTable(QWidget* parent, int id, const QStringList& headers, int firstWidth, int width)
{
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QString::number(id));
    t->setGeometry(Dlu(7, 18, 388, 86));
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    // The vertical header is hidden but still decides the row height, here 16 pixels.
    t->verticalHeader()->setDefaultSectionSize(16);
    t->verticalHeader()->setMinimumSectionSize(16);
    t->setShowGrid(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setColumnWidth(0, firstWidth);
    t->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 1; c < headers.size(); ++c) {
        t->setColumnWidth(c, width);
        t->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    }
    return t;
}

// The row must exist already, so callers set the row count first. setItem hands the new item to
// the table, which deletes it later.
void SetRow(QTableWidget* t, int row, const QStringList& cells, COLORREF colour)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        item->setForeground(ColorFromColorref(colour));
        t->setItem(row, c, item);
    }
}

// Three decimals, rounded: 1.23456 becomes 1.235.
QString F3(float v)
{
    return QString::asprintf("%0.3f", double(v));
}

} // namespace

CCursorDlg::CCursorDlg()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setObjectName(QString::number(IDD_CURSOR_DLG));
    setWindowTitle(QStringLiteral("游标信息"));
    // Works out at 603 by 198 pixels.
    setFixedSize(Dlu(0, 0, 402, 122).size());

    m_pRadioV = new QRadioButton(QStringLiteral("垂直"), this);
    m_pRadioV->setObjectName(QString::number(IDC_RADIO_VERTICAL));
    m_pRadioV->setGeometry(Dlu(18, 3, 43, 12));
    m_pRadioH = new QRadioButton(QStringLiteral("水平"), this);
    m_pRadioH->setObjectName(QString::number(IDC_RADIO_HORIZONTAL));
    m_pRadioH->setGeometry(Dlu(103, 3, 43, 12));
    m_pListH =
        MakeTable(this, IDC_LIST_HORIZONTAL,
                  {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B-A")}, 160, 120);
    m_pCheckLock = new QCheckBox(QStringLiteral("锁定A和B之间的距离"), this);
    m_pCheckLock->setObjectName(QString::number(IDC_CHECK_LOCK));
    m_pCheckLock->setGeometry(Dlu(9, 107, 172, 12));
    m_pListV = MakeTable(this, IDC_LIST_VERTICAL,
                         {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B-A"),
                          QStringLiteral("RMS"), QStringLiteral("MIN"), QStringLiteral("MAX")},
                         100, 75);

    // Height 13, thin, "宋体" (a CJK face where it is missing) on every control.
    m_font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")});
    m_font.setPixelSize(13);
    m_font.setWeight(QFont::Thin);
    // Runs after the controls are made, because it reaches just the children that exist at this
    // point.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setFont(m_font);

    // The handlers hang on clicked, which setChecked does not emit. ShowPage, SetLock and the fill
    // methods can therefore set the buttons without posting a code back to the window.
    connect(m_pRadioV, &QRadioButton::clicked, this, [this] {
        Notify(kCursorDlgVertical);
        ShowPage(2);
    });
    connect(m_pRadioH, &QRadioButton::clicked, this, [this] {
        Notify(kCursorDlgHorizontal);
        ShowPage(3);
    });
    connect(m_pCheckLock, &QCheckBox::clicked, this, [this](bool checked) {
        m_bLock = checked ? 1 : 0;
        Notify(checked ? kCursorDlgLockOn : kCursorDlgLockOff);
    });
}

BOOL CCursorDlg::Create(UINT, QWidget* parent)
{
    // The flags are passed again because setParent without them would turn the dialog into a
    // widget embedded in the parent.
    setParent(parent, windowFlags());
    hide();
    return 1;
}

// Any value other than 3 counts as vertical. Checking one radio button clears the other, since
// radio buttons with the same parent exclude each other.
void CCursorDlg::ShowPage(int orientation)
{
    const bool vertical = orientation != 3;
    m_pListV->setVisible(vertical);
    m_pListH->setVisible(!vertical);
    (vertical ? m_pRadioV : m_pRadioH)->setChecked(true);
}

void CCursorDlg::SetLock(BOOL lock)
{
    m_bLock = lock;
    m_pCheckLock->setChecked(lock != 0);
}

// The first row gets dashes in place of RMS, MIN and MAX; with three rows, rows 1 and 2 show those
// figures.
void CCursorDlg::FillVertical(const std::vector<X_CURSORINFO>& rows)
{
    ShowPage(2);
    // Going through zero rows discards the old cells before the new ones are made.
    m_pListV->setRowCount(0);
    m_pListV->setRowCount(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const X_CURSORINFO& r = rows[i];
        const QString dash = QStringLiteral("--");
        if (i == 0)
            SetRow(m_pListV, 0, {r.name, F3(r.a), F3(r.b), F3(r.ba), dash, dash, dash}, r.colour);
        else
            SetRow(m_pListV, int(i), {r.name, F3(r.a), F3(r.b), F3(r.ba), F3(r.rms), F3(r.min), F3(r.max)},
                   r.colour);
    }
    m_pCheckLock->setChecked(m_bLock != 0);
}

// Each row is treated alike here: a name, the two readings and their difference.
void CCursorDlg::FillHorizontal(const std::vector<Y_CURSORINFO>& rows)
{
    ShowPage(3);
    m_pListH->setRowCount(0);
    m_pListH->setRowCount(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Y_CURSORINFO& r = rows[i];
        SetRow(m_pListH, int(i), {r.name, F3(r.a), F3(r.b), F3(r.ba)}, r.colour);
    }
    m_pCheckLock->setChecked(m_bLock != 0);
}

// Without a window set by SetNotify the code is dropped. It travels in the last argument, with 0
// before it.
void CCursorDlg::Notify(int code)
{
    if (m_hNotify)
        platform::PostMessage(m_hNotify, m_nNotifyMsg, 0, code);
}

void CCursorDlg::CloseToWindow()
{
    Notify(kCursorDlgClosed);
    hide();
}

void CCursorDlg::closeEvent(QCloseEvent* event)
{
    // Closing only hides the dialog; the window hides its cursors.
    event->ignore();
    CloseToWindow();
}

// QDialog calls this for the Escape key. The base version is not called, so Escape takes the same
// path as the title bar's close button.
void CCursorDlg::reject()
{
    CloseToWindow();
}

} // namespace wavrel
