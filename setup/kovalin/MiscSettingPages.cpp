#include "setup/kovalin/MiscSettingPages.h"

#include "link/kovalin/RegisterBlocks.h"
#include "setup/kovalin/LanguageSetting.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/Lamp.h"
#include "shell/controls/ControlTarget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

namespace kovalin {

namespace {

QLabel* Label(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

QPushButton* Button(QWidget* parent, int id, const QString& text, const QRect& rect)
{
    auto* button = new QPushButton(text, parent);
    SetDlgCtrlID(button, id);
    button->setAutoDefault(false);
    button->setGeometry(rect);
    return button;
}

QLineEdit* Edit(QWidget* parent, int id, const QString& text, const QRect& rect)
{
    auto* edit = new QLineEdit(text, parent);
    SetDlgCtrlID(edit, id);
    edit->setGeometry(rect);
    return edit;
}

MotionEnv LandingEnv(const std::optional<MotionEnv>& env)
{
    return env ? *env : MotionEnv::ForProgram(nullptr, 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Soft landing

CSoftLaddingChildDlg::CSoftLaddingChildDlg(QWidget* parent, std::optional<MotionEnv> env)
    : CParamSettingPage(std::make_unique<CSoftLandingModel>(LandingEnv(env),
                                                            [this](int ms, std::function<void()> step) {
                                                                // the pauses of the start run on the page's
                                                                // timer
                                                                QTimer::singleShot(ms, this, std::move(step));
                                                            }),
                        parent),
      platform::MessageReceiver(this)
{
    MotionEnv& e = Landing().Env();
    if (!e.owner)
        e.owner = this;
    if (!env) {
        const platform::HWND self = GetSafeHwnd();
        e.post = [self](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(self, msg, w, l); };
    }
}

CSoftLaddingChildDlg::~CSoftLaddingChildDlg()
{
    DetachReceiver();
    Landing().Shutdown();
}

void CSoftLaddingChildDlg::OnInitControls()
{
    Label(this, Tr("运行方式", "Run mode"), QRect(480, 275, 196, 20));
    m_mode = new QComboBox(this);
    SetDlgCtrlID(m_mode, IDC_RUN_MODE);
    m_mode->addItems({Tr("单次", "Single"), Tr("循环", "Circulate")});
    m_mode->setCurrentIndex(0);
    m_mode->setGeometry(480, 297, 150, 24);
    connect(m_mode, &QComboBox::currentIndexChanged, this,
            [this](int index) { Landing().SetRunMode(index); });

    m_return = new QCheckBox(Tr("软着陆返回", "Soft landing returns"), this);
    SetDlgCtrlID(m_return, IDC_RETURN);
    m_return->setGeometry(680, 297, 196, 24);
    connect(m_return, &QCheckBox::toggled, this, [this](bool on) { Landing().SetReturns(on); });

    m_run = Button(this, IDC_RUN, QString(), QRect(80, 340, 110, 40));
    m_run->setIconSize(QSize(32, 32));
    connect(m_run, &QPushButton::clicked, this, [this] {
        if (Landing().Running())
            Landing().Stop();
        else
            Landing().Run();
    });
    m_lamp = new QLabel(this);
    SetDlgCtrlID(m_lamp, IDC_DONE_LAMP);
    m_lamp->setPixmap(shell::LampPixmap(QColor(40, 200, 60)).scaled(32, 32));
    m_lamp->setGeometry(200, 344, 32, 32);
    m_lamp->setToolTip(Tr("软着陆完成", "Soft landing done"));

    Landing().SetObserver([this] { ShowState(); });
    ShowState();
}

void CSoftLaddingChildDlg::ShowState()
{
    const CSoftLandingModel& m = Landing();
    const bool running = m.Running();
    m_run->setProperty("iconId", running ? 6112 : 6110);
    m_run->setIcon(
        QApplication::style()->standardIcon(running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    m_run->setText(running ? QString::fromUtf8("停止") : Tr("运行", "Run"));
    m_run->setEnabled(!m.Starting());
    m_lamp->setVisible(m.DoneLamp());
    const bool inputs = m.InputsEnabled();
    m_mode->setEnabled(inputs);
    m_return->setEnabled(inputs);
    for (CBaseVariableControl* control : Controls())
        if (control)
            control->setEnabled(inputs);
}

LRESULT CSoftLaddingChildDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == CSoftLandingModel::WM_SOFT_LANDING_DONE)
        Landing().OnDone(static_cast<UINT>(wParam));
    else if (msg == CSoftLandingModel::WM_SOFT_LANDING_ALARM)
        Landing().OnAlarm(static_cast<int>(wParam));
    return 0;
}

void CSoftLaddingChildDlg::OnDestroy()
{
    // the motion goes on: only Stop writes the stop registers
    Landing().Shutdown();
    CParamSettingPage::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Language

CLanguageSettingChildDlg::CLanguageSettingChildDlg(const QString& languageCode, const QString& iniPath,
                                                   QWidget* parent)
    : TCard(parent), m_code(languageCode), m_iniPath(iniPath)
{
}

BOOL CLanguageSettingChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    Label(this, Tr("语言", "Language"), QRect(20, 24, 80, 24));
    m_list = new QComboBox(this);
    SetDlgCtrlID(m_list, IDC_LANGUAGE);
    m_list->addItems({Tr("中文", "Chinese"), Tr("英语", "English")});
    m_list->setGeometry(100, 24, 160, 24);
    m_list->setCurrentIndex(LanguageEntryOf(m_code));
    // every choice is stored, the same one again too; it counts from the next start
    connect(m_list, &QComboBox::activated, this,
            [this](int index) { StoreLanguageChoice(index, m_iniPath); });
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// MAC address

CMACSettingChildDialog::CMACSettingChildDialog(CInterfaceModbusRtu* link, QWidget* parent)
    : TCard(parent), m_model(RegisterBlocksOf(link))
{
}

BOOL CMACSettingChildDialog::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    const auto zh = [](const char* text) { return QString::fromUtf8(text); };
    Label(this, zh("MAC起始："), QRect(20, 20, 80, 24));
    m_start = Edit(this, IDC_START, QStringLiteral("00:00:00:00:00:00"), QRect(100, 20, 160, 24));
    Label(this, zh("数量："), QRect(280, 20, 50, 24));
    m_count = Edit(this, IDC_COUNT, QStringLiteral("0"), QRect(330, 20, 70, 24));
    m_count->setValidator(new QIntValidator(0, 1000000, m_count));
    Label(this, zh("步长："), QRect(420, 20, 50, 24));
    m_step = Edit(this, IDC_STEP, QStringLiteral("3"), QRect(470, 20, 70, 24));
    m_step->setValidator(new QIntValidator(-1000000, 1000000, m_step));
    connect(Button(this, IDC_GENERATE, zh("生成"), QRect(560, 18, 80, 28)), &QPushButton::clicked, this,
            &CMACSettingChildDialog::OnGenerate);

    m_list = new QTableWidget(0, 4, this);
    SetDlgCtrlID(m_list, IDC_LIST);
    m_list->setGeometry(20, 60, 480, 360);
    m_list->setHorizontalHeaderLabels({QString(), zh("MAC地址"), zh("状态"), zh("使用时间")});
    const int widths[] = {60, 180, 80, 120};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(m_model.Items().size()))
            m_address->setText(m_model.Items()[static_cast<size_t>(row)].address);
    });

    Label(this, zh("MAC地址"), QRect(520, 60, 80, 24));
    m_address = Edit(this, IDC_ADDRESS, QString(), QRect(520, 86, 160, 24));
    connect(Button(this, IDC_READ, zh("读取"), QRect(520, 124, 76, 28)), &QPushButton::clicked, this,
            &CMACSettingChildDialog::OnReadAddress);
    connect(Button(this, IDC_WRITE, zh("写入"), QRect(604, 124, 76, 28)), &QPushButton::clicked, this,
            &CMACSettingChildDialog::OnWriteAddress);
    return TRUE;
}

void CMACSettingChildDialog::OnGenerate()
{
    QString refusal;
    if (!m_model.Generate(m_start->text(), m_count->text().toInt(), m_step->text().toInt(), &refusal)) {
        platform::MessageBox(this, refusal);
        return;
    }
    ShowRows();
}

void CMACSettingChildDialog::ShowRows()
{
    const std::vector<MacItem>& items = m_model.Items();
    m_list->setRowCount(static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const MacItem& item = items[i];
        const QString texts[] = {QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), item.address,
                                 QString::fromUtf8(item.used ? "已使用" : "未使用"), item.time};
        for (int c = 0; c < 4; ++c) {
            auto* cell = new QTableWidgetItem(texts[c]);
            cell->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            if (c == 0) {
                cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
                cell->setCheckState(Qt::Unchecked);
            } else {
                cell->setBackground(item.used ? QColor(255, 151, 128) : QColor(Qt::white));
            }
            m_list->setItem(static_cast<int>(i), c, cell);
        }
    }
}

void CMACSettingChildDialog::OnReadAddress()
{
    m_address->clear();
    m_address->setText(m_model.ReadAddress());
}

void CMACSettingChildDialog::OnWriteAddress()
{
    QString message;
    const auto ask = [this] {
        return platform::MessageBox(this, QString::fromUtf8("当前设备已经烧录过MAC地址，是否继续烧录？"),
                                    QString(), MB_YESNO) == IDYES;
    };
    const bool written = m_model.Write(m_address->text(), ask, QDateTime::currentDateTime(), &message);
    if (!message.isEmpty())
        platform::MessageBox(this, message);
    if (written)
        ShowRows();
}

} // namespace kovalin
