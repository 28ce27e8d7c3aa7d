/*
 * Builds the buttons, the segment list and the two setting boxes for one CMultiTaskTable and keeps
 * both sides in step. The button, list and combo handlers change the table and end in Done, which
 * redraws the controls from the table and then tells the owner. The table is the master: text
 * typed into the editor counts only after UpdateData has copied it over, and the next Refresh
 * replaces whatever was not taken. Controls are looked up by id in m_ctrls, so the constructor
 * must register each id that UpdateData and Refresh use.
 */
#include "motion/kovalin/MultiTaskWidgets.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace kovalin {

namespace {

// The texts count from 1 but the combo indexes from 0, so the item "3" stands for index 2 in the
// table.
QStringList Numbers()
{
    QStringList list;
    for (int i = 1; i <= kTaskSegments; ++i)
        list.append(QString::number(i));
    return list;
}

} // namespace

// The table is not owned and is used by the handlers, so it must outlive them. m_buttons gets no
// parent here and has to be put into a layout by the owner. The controls do not show the table's
// values until Refresh runs.
CMultiTaskWidgets::CMultiTaskWidgets(QWidget* owner, CMultiTaskTable* table, bool linearMotor,
                                     const WindowEdition* edition)
    : QObject(owner), m_owner(owner), m_table(table), m_edition(edition)
{
    m_buttons = new QHBoxLayout;
    // Restore and the two load buttons skip UpdateData, so text typed but not applied is replaced
    // by the table's values in Done.
    connect(AddButton(CMultiTaskTable::IDC_RESTORE, Tr("恢复设定值", "Restore Setting")),
            &QPushButton::clicked, this, [this] {
                m_table->OnBnClickedRestore();
                Done();
            });
    connect(AddButton(CMultiTaskTable::IDC_LOAD_DRIVE, Tr("从驱动器加载", "Load from drive")),
            &QPushButton::clicked, this, [this] {
                m_table->LoadFromDrive();
                Done();
            });
    connect(AddButton(CMultiTaskTable::IDC_LOAD_FILE, Tr("从文件加载", "Load from file")),
            &QPushButton::clicked, this, [this] {
                m_table->OnLoadFileButton();
                Done();
            });
    connect(AddButton(CMultiTaskTable::IDC_SAVE_FILE, Tr("保存至文件", "Save to file")),
            &QPushButton::clicked, this, [this] {
                // Saving takes the editor's values over first. If one is not an integer nothing is
                // saved, and Done puts the table's last values back into the edits.
                if (UpdateData())
                    m_table->OnSaveFileButton();
                Done();
            });

    // The buttons are hidden rather than left out, so their ids stay in m_ctrls and Ctrl still
    // finds them.
    if (!table->m_bFileButtons)
        for (int id : {CMultiTaskTable::IDC_LOAD_FILE, CMultiTaskTable::IDC_SAVE_FILE})
            Ctrl(id)->hide();

    m_list = new QTableWidget(kTaskSegments, 5, owner);
    // The list is not made by one of the helpers, so its id and its m_ctrls entry are set by hand;
    // without the entry Refresh would not enable or disable it.
    SetDlgCtrlID(m_list, CMultiTaskTable::IDC_LIST);
    m_ctrls[CMultiTaskTable::IDC_LIST] = m_list;
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    const MotionEnv& env = table->Env();
    m_list->setHorizontalHeaderLabels({MotionText(env, 38000), MotionText(env, 38001),
                                       MotionText(env, linearMotor ? 38002 : 38003), MotionText(env, 38004),
                                       MotionText(env, 38005)});
    const int widths[] = {60, 120, 120, 120, 120};
    for (int c = 0; c < 5; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    // A click on another row moves the selection only if the four edits hold integers; otherwise
    // Done restores them and the table keeps its segment.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (UpdateData())
            m_table->SelectSegment(row);
        Done();
    });

    m_editor = new QGroupBox(Tr("单段任务设定", "Task Setting"), owner);
    auto* ge = new QGridLayout(m_editor);
    ge->addWidget(new QLabel(Tr("任务段", "Task Index"), owner), 0, 0);
    QComboBox* task = Combo(CMultiTaskTable::IDC_TASK, Numbers());
    ge->addWidget(task, 0, 1);
    // activated is emitted for a choice by the user, not for setCurrentIndex. With
    // currentIndexChanged the Refresh inside Done could call this handler again.
    connect(task, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_table->SelectSegment(index);
        Done();
    });
    const struct
    {
        int id;
        const char *zh, *en;
    } edits[] = {{CMultiTaskTable::IDC_DISTANCE, "移动距离", "Distance"},
                 {CMultiTaskTable::IDC_SPEED, "最大运行速度", "Max Speed"},
                 {CMultiTaskTable::IDC_ACC, "加减速时间", "Acc-Dec Time"},
                 {CMultiTaskTable::IDC_WAIT, "等待时间", "Wait time"}};
    // Row 0 holds the task combo, so the edits fill rows 1 to 4 in array order. The range labels
    // below are placed by fixed row (speed 2, acc-dec 3, wait 4), so reordering the array means
    // moving them too.
    int row = 1;
    for (const auto& e : edits) {
        ge->addWidget(new QLabel(Tr(e.zh, e.en), owner), row, 0);
        ge->addWidget(Edit(e.id), row, 1);
        ++row;
    }
    // The two range labels get ids but no m_ctrls entry: Refresh sets their text directly and
    // leaves their enabled state alone.
    m_speedRange = new QLabel(owner);
    SetDlgCtrlID(m_speedRange, 6755);
    ge->addWidget(m_speedRange, 2, 2);
    m_accRange = new QLabel(owner);
    SetDlgCtrlID(m_accRange, 6812);
    ge->addWidget(m_accRange, 3, 2);
    ge->addWidget(new QLabel(QStringLiteral("[0, 10000]"), owner), 4, 2);
    auto* apply = new QPushButton(Tr("应用", "Apply"), owner);
    SetDlgCtrlID(apply, CMultiTaskTable::IDC_APPLY);
    m_ctrls[CMultiTaskTable::IDC_APPLY] = apply;
    // Without this, Enter in an edit of a dialog could press the button.
    apply->setAutoDefault(false);
    ge->addWidget(apply, 5, 1);
    connect(apply, &QPushButton::clicked, this, [this] {
        if (UpdateData())
            m_table->OnBnClickedApply();
        Done();
    });
    // textEdited reports typing only, so the setText in Refresh does not trigger the callback. It
    // is tested at call time, so the owner may set it after construction.
    connect(static_cast<QLineEdit*>(Ctrl(CMultiTaskTable::IDC_DISTANCE)), &QLineEdit::textEdited, this,
            [this] {
                if (m_onDistanceEdited)
                    m_onDistanceEdited();
            });
    Ctrl(CMultiTaskTable::IDC_SPEED)->installEventFilter(this);

    m_run = new QGroupBox(Tr("运行设定", "Run Setting"), owner);
    auto* gr = new QGridLayout(m_run);
    gr->addWidget(new QLabel(Tr("运行方式:", "Category:"), owner), 0, 0);
    QComboBox* mode = Combo(CMultiTaskTable::IDC_MODE, {Tr("单次", "Single"), Tr("循环", "Circulate")});
    gr->addWidget(mode, 0, 1);
    // Hidden and in no layout, yet registered, because Refresh sets its index like that of the
    // other combos.
    QComboBox* start = Combo(CMultiTaskTable::IDC_START_SEG, Numbers());
    start->hide();
    gr->addWidget(new QLabel(Tr("终止段：", "End Index："), owner), 1, 0);
    QComboBox* end = Combo(CMultiTaskTable::IDC_END, Numbers());
    gr->addWidget(end, 1, 1);
    gr->addWidget(new QLabel(Tr("指令类型：", "Instruction type："), owner), 2, 0);
    QComboBox* type = Combo(CMultiTaskTable::IDC_COMMAND,
                            {Tr("相对位移指令", "Relative"), Tr("绝对位移指令", "Absolute ")});
    gr->addWidget(type, 2, 1);
    // The combo index itself is stored: mode 0 is single and 1 circulate, command 0 is relative
    // and 1 absolute. Only the start and end indexes decide which segments are in range, so only
    // they update the flags.
    for (QComboBox* c : {mode, start, end, type})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c](int index) {
            const int id = GetDlgCtrlID(c);
            if (id == CMultiTaskTable::IDC_MODE)
                m_table->m_nMode = index;
            else if (id == CMultiTaskTable::IDC_COMMAND)
                m_table->m_nCommandType = index;
            else {
                (id == CMultiTaskTable::IDC_END ? m_table->m_nEnd : m_table->m_nStart) = index;
                m_table->UpdateRangeFlags();
            }
            Done();
        });
}

// Registering the button lets Refresh enable or disable it, also when the owner adds it. An id
// used twice would replace the earlier entry and leave that control out of Refresh.
QPushButton* CMultiTaskWidgets::AddButton(int id, const QString& text)
{
    auto* b = new QPushButton(text, m_owner);
    SetDlgCtrlID(b, id);
    b->setAutoDefault(false);
    m_ctrls[id] = b;
    m_buttons->addWidget(b);
    return b;
}

QComboBox* CMultiTaskWidgets::Combo(int id, const QStringList& items)
{
    auto* c = new QComboBox(m_owner);
    c->addItems(items);
    SetDlgCtrlID(c, id);
    m_ctrls[id] = c;
    return c;
}

QLineEdit* CMultiTaskWidgets::Edit(int id)
{
    auto* e = new QLineEdit(m_owner);
    SetDlgCtrlID(e, id);
    m_ctrls[id] = e;
    return e;
}

// Gives null for an unknown id. Callers cast the result by id, so an id must keep the kind of
// control it was registered with.
QWidget* CMultiTaskWidgets::Ctrl(int id) const
{
    auto it = m_ctrls.find(id);
    return it == m_ctrls.end() ? nullptr : it->second;
}

// Reads just the four edits; the combos write to the table in their own handlers. All the texts
// are converted before the first value is stored, so one bad text leaves the table unchanged.
// Ranges are not checked here: " 250 " gives 250, while an empty text or "1.5" brings the message.
bool CMultiTaskWidgets::UpdateData()
{
    const int ids[] = {CMultiTaskTable::IDC_DISTANCE, CMultiTaskTable::IDC_SPEED, CMultiTaskTable::IDC_ACC,
                       CMultiTaskTable::IDC_WAIT};
    std::int64_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = static_cast<QLineEdit*>(Ctrl(ids[i]))->text().trimmed().toLongLong(&ok);
        if (!ok) {
            platform::MessageBox(m_owner, Tr("请输入一个整数。", "Please enter an integer."));
            return false;
        }
    }
    m_table->m_nDistance = values[0];
    m_table->m_nSpeed = values[1];
    m_table->m_nAccDec = values[2];
    m_table->m_nWait = values[3];
    return true;
}

void CMultiTaskWidgets::Refresh()
{
    const CMultiTaskTable& t = *m_table;
    static_cast<QLineEdit*>(Ctrl(CMultiTaskTable::IDC_DISTANCE))->setText(QString::number(t.m_nDistance));
    static_cast<QLineEdit*>(Ctrl(CMultiTaskTable::IDC_SPEED))->setText(QString::number(t.m_nSpeed));
    static_cast<QLineEdit*>(Ctrl(CMultiTaskTable::IDC_ACC))->setText(QString::number(t.m_nAccDec));
    static_cast<QLineEdit*>(Ctrl(CMultiTaskTable::IDC_WAIT))->setText(QString::number(t.m_nWait));
    static_cast<QComboBox*>(Ctrl(CMultiTaskTable::IDC_TASK))->setCurrentIndex(t.m_nTask);
    static_cast<QComboBox*>(Ctrl(CMultiTaskTable::IDC_MODE))->setCurrentIndex(t.m_nMode);
    static_cast<QComboBox*>(Ctrl(CMultiTaskTable::IDC_END))->setCurrentIndex(t.m_nEnd);
    static_cast<QComboBox*>(Ctrl(CMultiTaskTable::IDC_START_SEG))->setCurrentIndex(t.m_nStart);
    static_cast<QComboBox*>(Ctrl(CMultiTaskTable::IDC_COMMAND))->setCurrentIndex(t.m_nCommandType);
    m_speedRange->setText(t.m_strSpeedRange);
    m_accRange->setText(t.m_strAccRange);
    // Static, so the icon is fetched once, on the first Refresh, when the application object
    // already exists.
    static const QIcon mark = QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
    // Limited by the grid as well as by the segments held; rows beyond the last segment keep what
    // they showed.
    for (int r = 0; r < kTaskSegments && r < static_cast<int>(t.m_segments.size()); ++r) {
        const MotionTaskSegment& s = t.m_segments[static_cast<size_t>(r)];
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* item = m_list->item(r, c);
            // Items are created on the first pass and reused afterwards, so later calls only
            // change their content.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                m_list->setItem(r, c, item);
            }
            item->setText(t.CellText(r, c));
            item->setBackground(s.inRange ? QColor(0, 183, 67) : QColor(Qt::white));
            if (c == 0) {
                // Compared with the segment's number, which counts from 1, and not with the row.
                const bool running = s.number == t.m_nRunningSegment;
                item->setIcon(running ? mark : QIcon());
                item->setData(Qt::UserRole, running);
            }
        }
    }
    for (auto& [id, w] : m_ctrls)
        w->setEnabled(t.IsCtrlEnabled(id));
}

// The refresh comes first, so the owner's callback finds the controls already up to date.
void CMultiTaskWidgets::Done()
{
    Refresh();
    if (m_onChanged)
        m_onChanged();
}

bool CMultiTaskWidgets::eventFilter(QObject* watched, QEvent* event)
{
    // UpdateData stands last in the condition because it can open a message; it must run only when
    // the speed edit loses focus. The acceleration limit is then worked out again for the speed
    // just taken. The event itself is passed on, so the edit still handles it.
    if (event->type() == QEvent::FocusOut && watched == Ctrl(CMultiTaskTable::IDC_SPEED) && UpdateData()) {
        m_table->UpdateAccLimit();
        Done();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kovalin
