#include "motion/kovalin/MultiPreSpeedChildDialog.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/kovalin/BaseVariableControl.h"
#include "shell/controls/ControlTarget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kovalin {

namespace {

QStringList Numbers()
{
    QStringList list;
    for (int i = 1; i <= kTaskSegmentsSpeed; ++i)
        list.append(QString::number(i));
    return list;
}

} // namespace

CMultiPreSpeedChildDialog::CMultiPreSpeedChildDialog(QWidget* parent, std::optional<MotionEnv> env)
    : TCard(parent), m_env(std::move(env))
{
}

CMultiPreSpeedChildDialog::~CMultiPreSpeedChildDialog() = default;

QComboBox* CMultiPreSpeedChildDialog::Combo(int id, const QStringList& items)
{
    auto* c = new QComboBox(this);
    c->addItems(items);
    SetDlgCtrlID(c, id);
    m_ctrls[id] = c;
    return c;
}

BOOL CMultiPreSpeedChildDialog::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    MotionEnv env = m_env ? *m_env : MotionEnv::ForProgram(this, 0);
    if (!env.owner)
        env.owner = this;
    const bool linear = env.linearMotor;
    m_table = std::make_unique<CSpeedTaskTable>(std::move(env));

    auto* top = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    const struct
    {
        int id;
        const char *zh, *en;
        void (CMultiPreSpeedChildDialog::*handler)();
    } buttonRows[] = {
        {6706, "恢复设定值", "Restore Setting", &CMultiPreSpeedChildDialog::OnBnClickedRestore},
        {6703, "从驱动器加载", "Load from drive", &CMultiPreSpeedChildDialog::OnBnClickedLoadFromDrive},
        {6623, "下载至驱动器", "Download to drive", &CMultiPreSpeedChildDialog::OnBnClickedDownload},
        {6715, "从文件加载", "Load from file", &CMultiPreSpeedChildDialog::OnBnClickedLoadFile},
        {6717, "保存至文件", "Save to file", &CMultiPreSpeedChildDialog::OnBnClickedSaveFile}};
    for (const auto& b : buttonRows) {
        auto* button = new QPushButton(Tr(b.zh, b.en), this);
        button->setAutoDefault(false);
        SetDlgCtrlID(button, b.id);
        m_ctrls[b.id] = button;
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, h = b.handler] { (this->*h)(); });
    }
    top->addLayout(buttons);

    auto* middle = new QHBoxLayout;
    m_list = new QTableWidget(kTaskSegmentsSpeed, 4, this);
    SetDlgCtrlID(m_list, 6702);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->setHorizontalHeaderLabels({LoadResString(43009), LoadResString(linear ? 43011 : 43012),
                                       LoadResString(43010), LoadResString(43013)});
    const int widths[] = {60, 120, 120, 120};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        m_table->SelectSegment(row);
        Refresh();
    });
    middle->addWidget(m_list, 1);

    auto* right = new QVBoxLayout;
    auto* editor = new QGroupBox(Tr("单段任务设定", "Task setting"), this);
    auto* ge = new QGridLayout(editor);
    ge->addWidget(new QLabel(Tr("任务段", "Task Index"), this), 0, 0);
    QComboBox* task = Combo(6356, Numbers());
    connect(task, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_table->SelectSegment(index);
        Refresh();
    });
    ge->addWidget(task, 0, 1);
    ge->addWidget(new QLabel(Tr("指令速度", "Speed"), this), 1, 0);
    m_speed = new QLineEdit(this);
    SetDlgCtrlID(m_speed, 6711);
    ge->addWidget(m_speed, 1, 1);
    m_speedRange =
        new QLabel(FormatText(linear ? QStringLiteral("mm/s [1, %d]") : QStringLiteral("rpm [1, %d]"),
                              {QStringLiteral("1000")}),
                   this);
    SetDlgCtrlID(m_speedRange, 6755);
    ge->addWidget(m_speedRange, 1, 2);
    ge->addWidget(new QLabel(Tr("运行时间", "Run time"), this), 2, 0);
    m_runTime = new QLineEdit(this);
    SetDlgCtrlID(m_runTime, 6713);
    ge->addWidget(m_runTime, 2, 1);
    ge->addWidget(new QLabel(QStringLiteral("[0.0, 6553.5]"), this), 2, 2);
    QComboBox* unit = Combo(6891, {QStringLiteral("s"), QStringLiteral("Min")});
    connect(unit, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_table->m_nUnit = index;
        OnCbnSelchangeUnit();
    });
    ge->addWidget(unit, 2, 3);
    ge->addWidget(new QLabel(Tr("升降速时间", "Acc-dec Time"), this), 3, 0);
    ge->addWidget(Combo(6357, m_table->m_accTexts), 3, 1, 1, 2);
    auto* apply = new QPushButton(Tr("应用", "Apply"), this);
    apply->setAutoDefault(false);
    SetDlgCtrlID(apply, 6705);
    connect(apply, &QPushButton::clicked, this, &CMultiPreSpeedChildDialog::OnBnClickedApply);
    ge->addWidget(apply, 4, 1);
    right->addWidget(editor);

    auto* run = new QGroupBox(Tr("运行设定", "Runnig Setting"), this);
    auto* gr = new QGridLayout(run);
    gr->addWidget(new QLabel(Tr("运行方式:", "Category:"), this), 0, 0);
    QComboBox* mode =
        Combo(6400, {Tr("单次", "Single"), Tr("循环", "Circulate"), Tr("DI切换", "DI switching")});
    gr->addWidget(mode, 0, 1);
    gr->addWidget(new QLabel(Tr("终止段：", "End Index："), this), 1, 0);
    QComboBox* end = Combo(6709, Numbers());
    gr->addWidget(end, 1, 1);
    connect(mode, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_table->m_nMode = index; });
    connect(end, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_table->m_nEnd = index;
        m_table->UpdateRange();
        Refresh();
    });
    right->addWidget(run);
    right->addStretch(1);
    middle->addLayout(right);
    top->addLayout(middle, 1);

    auto* accRow = new QHBoxLayout;
    const struct
    {
        int id;
        const char *zh, *en;
    } groups[] = {{6887, "加减速时间1", "Acc-dec Time1"},
                  {6888, "加减速时间2", "Acc-dec Time2"},
                  {6889, "加减速时间3", "Acc-dec Time3"},
                  {6890, "加减速时间4", "Acc-dec Time4"}};
    for (const auto& g : groups) {
        auto* box = new QGroupBox(Tr(g.zh, g.en), this);
        SetDlgCtrlID(box, g.id);
        box->setMinimumSize(290, 110);
        m_ctrls[g.id] = box;
        accRow->addWidget(box);
    }
    top->addLayout(accRow);

    m_table->CreateSpeedTasks();
    CreateAccControls();
    m_table->m_nEnd = 0;
    m_table->m_nUnit = 0;
    m_table->UpdateRange();
    m_table->m_nMode = 0;
    m_table->m_nTask = 0;
    m_table->m_nAccSel = 0;
    Refresh();
    return TRUE;
}

void CMultiPreSpeedChildDialog::CreateAccControls()
{
    // two controls in each of the four boxes, the acceleration above the deceleration
    for (int i = 0; i < 8; ++i) {
        auto* control = new CBaseControlEditControl(m_table->Env().link, m_table->Env().codes);
        control->BindParameter(QString::fromLatin1(kAccCodes[i]));
        QWidget* box = m_ctrls[6887 + i / 2];
        control->CreateControl(QPoint(15, i % 2 == 0 ? 25 : 65), box);
        m_acc[static_cast<size_t>(i)] = control;
    }
}

void CMultiPreSpeedChildDialog::OnDestroy()
{
    m_table.reset();
}

bool CMultiPreSpeedChildDialog::UpdateData()
{
    bool okSpeed = false, okTime = false;
    const qint64 speed = m_speed->text().trimmed().toLongLong(&okSpeed);
    const double time = m_runTime->text().trimmed().toDouble(&okTime);
    if (!okSpeed || !okTime) {
        platform::MessageBox(this, Tr("请输入一个数字。", "Please enter a number."));
        return false;
    }
    m_table->m_nSpeed = speed;
    m_table->m_dRunTime = time;
    m_table->m_nAccSel = static_cast<QComboBox*>(m_ctrls[6357])->currentIndex();
    m_table->m_nTask = static_cast<QComboBox*>(m_ctrls[6356])->currentIndex();
    return true;
}

void CMultiPreSpeedChildDialog::Refresh()
{
    const CSpeedTaskTable& t = *m_table;
    m_speed->setText(QString::number(t.m_nSpeed));
    m_runTime->setText(QString::number(t.m_dRunTime, 'g', 10));
    static_cast<QComboBox*>(m_ctrls[6356])->setCurrentIndex(t.m_nTask);
    static_cast<QComboBox*>(m_ctrls[6357])->setCurrentIndex(t.m_nAccSel);
    static_cast<QComboBox*>(m_ctrls[6400])->setCurrentIndex(t.m_nMode);
    static_cast<QComboBox*>(m_ctrls[6709])->setCurrentIndex(t.m_nEnd);
    static_cast<QComboBox*>(m_ctrls[6891])->setCurrentIndex(t.m_nUnit);
    for (int r = 0; r < static_cast<int>(t.m_segments.size()); ++r)
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = m_list->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                m_list->setItem(r, c, item);
            }
            item->setText(t.CellText(r, c));
            item->setBackground(t.m_segments[static_cast<size_t>(r)].inRange ? QColor(0, 183, 67)
                                                                             : QColor(Qt::white));
        }
}

void CMultiPreSpeedChildDialog::OnCbnSelchangeUnit()
{
    m_list->setHorizontalHeaderItem(
        2, new QTableWidgetItem(LoadResString(m_table->m_nUnit == 1 ? 43014 : 43010)));
}

void CMultiPreSpeedChildDialog::OnBnClickedApply()
{
    if (UpdateData())
        m_table->OnBnClickedApply();
    Refresh();
}

void CMultiPreSpeedChildDialog::OnBnClickedRestore()
{
    m_table->RestoreSegments();
    for (CBaseControlEditControl* c : m_acc)
        c->ShowDefaultValue();
    m_table->UpdateRange();
    Refresh();
}

void CMultiPreSpeedChildDialog::OnBnClickedLoadFromDrive()
{
    for (CBaseControlEditControl* c : m_acc) {
        QString error;
        if (!c->ReadFromDrive(error)) {
            platform::MessageBox(this, error);
            return;
        }
    }
    m_table->LoadSegmentsFromDrive();
    OnCbnSelchangeUnit();
    Refresh();
}

void CMultiPreSpeedChildDialog::OnBnClickedDownload()
{
    if (!m_table->CheckDownload())
        return;
    for (CBaseControlEditControl* c : m_acc) {
        QString error;
        if (!c->WriteToDrive(error)) {
            platform::MessageBox(this, error);
            return;
        }
    }
    platform::MessageBox(this, LoadResString(m_table->DownloadSpeedTasks() ? 40009 : 43007));
}

BOOL CMultiPreSpeedChildDialog::WriteSpeedTaskFile(const QString& path) const
{
    SpeedTaskFileData data = m_table->FileData();
    for (int i = 0; i < 8; ++i)
        data.acc[static_cast<size_t>(i)] = static_cast<int>(m_acc[static_cast<size_t>(i)]->GetValue());
    return WriteFileBytes(path, SpeedTaskFileBytes(data));
}

BOOL CMultiPreSpeedChildDialog::LoadFile(const QString& path)
{
    SpeedTaskFileData data;
    if (!ReadSpeedTaskFile(path, &data))
        return FALSE;
    m_table->ApplyFile(data);
    for (int i = 0; i < 8; ++i)
        m_acc[static_cast<size_t>(i)]->SetValue(data.acc[static_cast<size_t>(i)]);
    Refresh();
    return TRUE;
}

void CMultiPreSpeedChildDialog::OnBnClickedLoadFile()
{
    const QString path = platform::GetOpenFileName(this, QString::fromUtf8("打开多段预设速度配方"),
                                                   QString::fromLatin1(kFileFilter));
    if (!path.isEmpty())
        LoadFile(path);
}

void CMultiPreSpeedChildDialog::OnBnClickedSaveFile()
{
    QString path = platform::GetSaveFileName(this, QString::fromUtf8("多段预设速度配方保存"),
                                             QString::fromLatin1(kFileFilter));
    if (path.isEmpty())
        return;
    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".smultitask");
    if (!WriteSpeedTaskFile(path))
        platform::MessageBox(this, FormatText(Tr("无法保存文件 %s。", "Cannot save the file %s."), {path}));
}

} // namespace kovalin
