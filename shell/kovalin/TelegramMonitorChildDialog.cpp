/*
 * Shows one chosen word per direction of a telegram and keeps its value current from the drive.
 * The combo boxes set m_selected on the GUI thread; a worker reads the parameter behind each
 * selected word, stores the value in the word and posts WM_TELEGRAM_REFRESH. The repaint then
 * pulls the texts through TelegramListModel and CellText. m_locks[direction] guards the selection,
 * the word's value and m_lastValue of that direction. The table is loaded once, before the worker
 * starts, and is not changed here afterwards, so the word pointers stay valid while the page
 * lives.
 */
#include "shell/kovalin/TelegramMonitorChildDialog.h"

#include "link/kovalin/Thread.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/SysParam.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <chrono>
#include <cmath>
#include <thread>

namespace kovalin {

// Owner data: the list asks the page for every cell of its direction.
class TelegramListModel : public QAbstractTableModel
{
public:
    TelegramListModel(CTelegramMonitorChildDialog* page, int direction)
        : QAbstractTableModel(page), m_page(page), m_direction(direction)
    {
    }
    // A table has no child items, so a valid parent gets no rows; the same holds for columns.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return m_page->CellText(m_direction, index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* titles[] = {"报文", "报文描述", "报文值"};
        return section >= 0 && section < 3 ? QString::fromUtf8(titles[section]) : QString();
    }
    // A full reset, because another word changes the contents of every row even when the count
    // stays the same. It belongs to the GUI thread, since the attached view reacts at once.
    void SetRowCount(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    CTelegramMonitorChildDialog* m_page;
    int m_direction;
    int m_rows = 0;
};

namespace {

QTableView* MakeList(QWidget* parent, const char* id, QAbstractTableModel* model)
{
    auto* list = new QTableView(parent);
    list->setObjectName(QString::fromLatin1(id));
    // The model comes before the column widths: the header has no sections to size until it knows
    // the columns.
    list->setModel(model);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->verticalHeader()->hide();
    list->setWordWrap(false);
    list->setColumnWidth(0, 100);
    list->setColumnWidth(1, 300);
    list->setColumnWidth(2, 120);
    return list;
}

} // namespace

CTelegramMonitorChildDialog::CTelegramMonitorChildDialog(QWidget* parent)
    : TCard(parent), platform::MessageReceiver(this)
{
}

// Both calls run while the table, the mutexes and the selection still exist, as members are
// destroyed only after this body.
CTelegramMonitorChildDialog::~CTelegramMonitorChildDialog()
{
    DestroyWindow();
    DetachReceiver();
}

BOOL CTelegramMonitorChildDialog::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    // A failed load is not fatal: the table stays empty and the page opens with empty boxes and
    // lists without rows.
    m_Telegrams.LoadTelegrams(GetExeDirectory() + QStringLiteral("Telegram.dat"));

    auto* grid = new QGridLayout(this);
    auto* current = new QLabel(QString::fromUtf8("当前报文："), this);
    m_telegramBox = new QComboBox(this);
    m_telegramBox->setObjectName(QStringLiteral("1005"));
    grid->addWidget(current, 0, 0);
    grid->addWidget(m_telegramBox, 0, 1, 1, 3);
    auto* frame = new QGroupBox(QString::fromUtf8("PZD结构及数值"), this);
    auto* inner = new QGridLayout(frame);
    m_models[Send] = new TelegramListModel(this, Send);
    m_models[Receive] = new TelegramListModel(this, Receive);
    m_receiveBox = new QComboBox(frame);
    m_receiveBox->setObjectName(QStringLiteral("1003"));
    m_sendBox = new QComboBox(frame);
    m_sendBox->setObjectName(QStringLiteral("1002"));
    m_receiveList = MakeList(frame, "1001", m_models[Receive]);
    m_sendList = MakeList(frame, "1000", m_models[Send]);
    inner->addWidget(new QLabel(QString::fromUtf8("接收方向"), frame), 0, 0);
    inner->addWidget(new QLabel(QString::fromUtf8("传输方向"), frame), 0, 1);
    inner->addWidget(m_receiveBox, 1, 0);
    inner->addWidget(m_sendBox, 1, 1);
    inner->addWidget(m_receiveList, 2, 0);
    inner->addWidget(m_sendList, 2, 1);
    grid->addWidget(frame, 1, 0, 1, 4);
    resize(1100, 560);

    for (int i = 0; i < m_Telegrams.GetCount(); ++i) {
        CDatagram* telegram = m_Telegrams.GetAt(i);
        m_telegramBox->addItem(telegram->m_strName, i); // the table's index, not a pointer
    }
    // The signals are connected only after this, so filling the box triggers nothing and the first
    // telegram is shown by one explicit call.
    if (m_telegramBox->count() > 0) {
        m_telegramBox->setCurrentIndex(0);
        OnTelegramChanged();
    }
    connect(m_telegramBox, &QComboBox::currentIndexChanged, this, [this] { OnTelegramChanged(); });
    connect(m_sendBox, &QComboBox::currentIndexChanged, this, [this] { OnWordChanged(Send); });
    connect(m_receiveBox, &QComboBox::currentIndexChanged, this, [this] { OnWordChanged(Receive); });

    // The worker starts last, when the widgets and the first selection are in place. The page must
    // be set as custom data before the start, because Worker fetches it first and ends if it is
    // null.
    m_pThread = new CThread;
    m_pThread->SetCustomData(this);
    m_pThread->StartThread(&CTelegramMonitorChildDialog::Worker, 0, m_pThread);
    return TRUE;
}

// Refills both word boxes and then selects the first word of each direction. Until OnWordChanged
// runs, m_selected still points to a word of the previous telegram, which the table keeps alive.
void CTelegramMonitorChildDialog::OnTelegramChanged()
{
    QComboBox* boxes[2] = {m_sendBox, m_receiveBox};
    for (QComboBox* box : boxes) {
        // Clearing and filling would otherwise emit currentIndexChanged and run OnWordChanged on
        // half-filled boxes.
        const QSignalBlocker block(box);
        box->clear();
    }
    CDatagram* telegram = nullptr;
    if (m_telegramBox->currentIndex() >= 0)
        telegram = m_Telegrams.GetAt(m_telegramBox->currentData().toInt());
    for (int d = Send; d <= Receive; ++d) {
        QComboBox* box = boxes[d];
        if (telegram) {
            const CTemplateList<CControlWord*>& words =
                d == Send ? telegram->m_SendWords : telegram->m_ReceiveWords;
            const QSignalBlocker block(box);
            for (int i = 0; i < words.GetCount(); ++i)
                box->addItem(words.GetAt(i)->m_strDesc, i);
            if (box->count() > 0)
                box->setCurrentIndex(0);
        }
        // Called for an empty box as well, so that the old selection is dropped and the list goes
        // to zero rows.
        OnWordChanged(d);
    }
}

void CTelegramMonitorChildDialog::OnWordChanged(int direction)
{
    QComboBox* box = direction == Send ? m_sendBox : m_receiveBox;
    CControlWord* word = nullptr;
    CDatagram* telegram = m_telegramBox->currentIndex() >= 0
                              ? m_Telegrams.GetAt(m_telegramBox->currentData().toInt())
                              : nullptr;
    if (telegram && box->currentIndex() >= 0) {
        const CTemplateList<CControlWord*>& words =
            direction == Send ? telegram->m_SendWords : telegram->m_ReceiveWords;
        word = words.GetAt(box->currentData().toInt());
    }
    {
        // The lock covers only the pointer. It must be released before the model reset, because a
        // view asking for cells goes through CellText, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(m_locks[direction]);
        m_selected[direction] = word;
    }
    // One row for the word itself plus one per bit: a word with 16 bits gets 17 rows.
    m_models[direction]->SetRowCount(word ? word->m_Bits.GetCount() + 1 : 0);
}

CControlWord* CTelegramMonitorChildDialog::SelectedWord(int direction) const
{
    std::lock_guard<std::mutex> guard(m_locks[direction]);
    return m_selected[direction];
}

// The last value stored for the direction; choosing another word keeps it until a read for that
// word succeeds.
int CTelegramMonitorChildDialog::LastValue(int direction) const
{
    std::lock_guard<std::mutex> guard(m_locks[direction]);
    return m_lastValue[direction];
}

int CTelegramMonitorChildDialog::ItemCount(int direction) const
{
    // Before OnInitDialog there are no models, and the count is 0.
    return m_models[direction] ? m_models[direction]->rowCount({}) : 0;
}

// No selection gives an empty text. This also covers a repaint between the change of selection and
// the reset of the row count.
QString CTelegramMonitorChildDialog::CellText(int direction, int row, int column) const
{
    std::lock_guard<std::mutex> guard(m_locks[direction]); // the worker stores the value under it
    const CControlWord* word = m_selected[direction];
    return word ? TelegramCellText(*word, row, column) : QString();
}

LRESULT CTelegramMonitorChildDialog::OnMessage(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_TELEGRAM_REFRESH) {
        ++m_nRefreshes;
        // A new value changes texts but not the number of rows, so a repaint is enough and the
        // user's selection and scroll position survive.
        if (m_sendList)
            m_sendList->viewport()->update();
        if (m_receiveList)
            m_receiveList->viewport()->update();
    }
    return 0;
}

bool CTelegramMonitorChildDialog::IsWorkerRunning() const
{
    return m_pThread && m_pThread->IsRunning();
}

void CTelegramMonitorChildDialog::OnDestroy()
{
    StopWorker();
}

// The worker uses both the thread object and the page, so it has to end before either goes.
// Clearing the pointer makes a second call do nothing.
void CTelegramMonitorChildDialog::StopWorker()
{
    if (!m_pThread)
        return;
    m_pThread->SetQuit(TRUE);
    delete m_pThread; // joins; each read is bounded
    m_pThread = nullptr;
}

// Reads one value in three steps: take the selection under the lock, read without it, store under
// it again. A failed read or an unknown code leaves the previous value.
void CTelegramMonitorChildDialog::ReadDirection(int direction)
{
    CControlWord* word = nullptr;
    QString code;
    {
        std::lock_guard<std::mutex> guard(m_locks[direction]);
        word = m_selected[direction];
        if (word)
            code = word->m_strCode;
    }
    CSysParam& settings = GetSysParam();
    if (!word || !settings.m_ParamMap.Contains(code))
        return;
    // The read runs outside the lock, so that a selection change never waits for the drive.
    double value = 0;
    if (!ReadParamByCode(&settings, code, &settings.m_ModbusOper, &value, 10))
        return;
    std::lock_guard<std::mutex> guard(m_locks[direction]);
    if (m_selected[direction] != word)
        return; // the selection changed meanwhile: the value belongs to another word
    // Fractions are cut toward zero: 2.7 becomes 2 and -2.7 becomes -2.
    word->m_nValue = static_cast<int>(std::trunc(value));
    m_lastValue[direction] = word->m_nValue;
}

DWORD CTelegramMonitorChildDialog::Worker(void* param)
{
    auto* thread = static_cast<CThread*>(param);
    auto* page = static_cast<CTelegramMonitorChildDialog*>(thread->GetCustomData());
    if (!page || thread->IsQuit())
        return 0;
    const platform::HWND target = page->GetSafeHwnd();
    for (;;) {
        // While disconnected the loop only waits; it neither reads nor posts, so the last values
        // stay on screen.
        if (GetSysParam().m_bConnected.load()) {
            page->ReadDirection(Send);
            // Checked between the two reads, so that stopping waits for one read at most.
            if (thread->IsQuit())
                return 0;
            page->ReadDirection(Receive);
            platform::PostMessage(target, WM_TELEGRAM_REFRESH, 0, 0);
        }
        // About 510 ms between passes, slept in steps of 10 ms so that a quit request is noticed
        // quickly.
        for (int i = 0; i < 51; ++i) {
            if (thread->IsQuit())
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

} // namespace kovalin
