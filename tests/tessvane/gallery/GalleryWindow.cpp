/*
 * Builds one window with a panel each for the colour pickers, the word monitor, the directory tree
 * and the buttons, plus a log at the bottom. Notifications reach OnMessage as numbered messages
 * and become log lines, while the check boxes, push buttons and spin boxes use Qt signals. The
 * word panel pushes its spin box values into a separate monitor dialog through FeedWords. Widgets
 * belong to their Qt parents, so the member pointers only give access. The log is created after
 * the panels, so building a panel must not log anything.
 */
#include "GalleryWindow.h"

#include "shell/controls/ControlTarget.h"
#include "shell/controls/DirTreeCtrl.h"
#include "shell/controls/OvraButton.h"
#include "shell/controls/tessvane/ColourPicker.h"
#include "shell/tessvane/WordBitMonitorDlg.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

namespace {

QString ColourText(COLORREF c)
{
    return QString::asprintf("RGB(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
}

QString NotificationText(UINT msg, WPARAM wParam)
{
    return QString::fromUtf8("%1 (id %2)").arg(msg).arg(wParam);
}

// A dialog whose Ovra button 8193 closes it after its click notification.
class CClosingDialog : public QDialog, public platform::MessageReceiver
{
public:
    // Notifications of the button go to this dialog, not to the gallery window, and are passed on
    // through the log function.
    CClosingDialog(QWidget* parent, std::function<void(const QString&)> log)
        : QDialog(parent), platform::MessageReceiver(this), m_log(std::move(log))
    {
        setWindowTitle(QString::fromUtf8("关闭按钮 8193"));
        // Closing the dialog also deletes it, which is why the code that opens it keeps no
        // pointer.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QString::fromUtf8("按下按钮：先通知 1026，再关闭本窗口。"), this));
        auto* button = new COvraButton(this);
        // The closing comes with the id 8193; no click handler is connected here.
        SetDlgCtrlID(button, 8193);
        button->setText(QString::fromUtf8("关闭"));
        button->setMinimumSize(90, 30);
        button->SetShape(COvraButton::ShapeRoundRect);
        layout->addWidget(button);
    }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM) override
    {
        m_log(QString::fromUtf8("对话框收到 ") + NotificationText(msg, wParam));
        return 0;
    }

private:
    std::function<void(const QString&)> m_log;
};

// A state bitmap: a disc of one colour on the transparent colour.
bool WriteBitmap(const QString& path, QColor disc)
{
    QImage image(20, 20, QImage::Format_RGB32);
    // The background is the colour the button treats as transparent, so only the disc should
    // remain visible.
    image.fill(ColorFromColorref(COvraButton::kTransparentColour));
    QPainter p(&image);
    // Smoothed edges would mix the disc with the transparent colour; such pixels no longer match
    // it exactly and would show as a fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(3, 3, 14, 14);
    // Painting has to end before the image is saved.
    p.end();
    return image.save(path, "BMP");
}

} // namespace

CGalleryWindow::CGalleryWindow(QWidget* parent) : QWidget(parent), platform::MessageReceiver(this)
{
    setWindowTitle(QString::fromUtf8("Tessvane 控件一览"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakePickers(), 0, 0);
    grid->addWidget(MakeWords(), 0, 1);
    grid->addWidget(MakeTree(), 1, 0);
    grid->addWidget(MakeButtons(), 1, 1);
    m_log = new QListWidget(this);
    m_log->setMaximumHeight(110);
    grid->addWidget(m_log, 2, 0, 1, 2);
}

CGalleryWindow::~CGalleryWindow()
{
    // Done while the window is still whole: the child controls are deleted later by the QWidget
    // base, when this class's members can no longer be used.
    DetachReceiver();
}

void CGalleryWindow::AddLog(const QString& line)
{
    m_log->addItem(line);
    m_log->scrollToBottom();
}

LRESULT CGalleryWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // The colours are read from the pickers and not from the message, so the line shows the
    // background of the first and the text colour of the second, whichever of them was used.
    if (msg == tessvane::WM_COLOUR_PICKED)
        AddLog(QString::fromUtf8("3024：背景 %1，文本 %2")
                   .arg(ColourText(m_bkPicker->GetBkColour()), ColourText(m_textPicker->GetTextColour())));
    else
        AddLog(NotificationText(msg, wParam));
    return 0;
}

QWidget* CGalleryWindow::MakePickers()
{
    auto* box = new QGroupBox(QStringLiteral("CColourPicker / CColourPopup"), this);
    auto* layout = new QGridLayout(box);
    // No selection mode is set here, unlike on the text picker below, so this one shows the
    // default, labelled mode 2.
    m_bkPicker = new tessvane::CColourPicker(box);
    m_bkPicker->setText(QStringLiteral("CH1"));
    m_bkPicker->SetBkColour(RGB(0, 0, 255));
    m_bkPicker->SetTextColour(RGB(255, 255, 255));
    m_textPicker = new tessvane::CColourPicker(box);
    m_textPicker->setText(QString::fromUtf8("文本颜色"));
    m_textPicker->SetSelectionMode(tessvane::CColourPicker::kSelectText);
    m_textPicker->SetBkColour(RGB(255, 255, 255));
    m_textPicker->SetTextColour(RGB(255, 0, 0));
    m_textPicker->SetTrackSelection(TRUE);
    // Needs no member: the box owns it and nothing refers to it after it is built.
    auto* disabled = new tessvane::CColourPicker(box);
    disabled->setText(QString::fromUtf8("禁用"));
    disabled->setEnabled(false);
    layout->addWidget(new QLabel(QString::fromUtf8("背景色（模式 2）"), box), 0, 0);
    layout->addWidget(m_bkPicker, 0, 1);
    layout->addWidget(new QLabel(QString::fromUtf8("文本色（模式 1，跟踪选择）"), box), 1, 0);
    layout->addWidget(m_textPicker, 1, 1);
    layout->addWidget(new QLabel(QString::fromUtf8("禁用"), box), 2, 0);
    layout->addWidget(disabled, 2, 1);
    layout->setRowStretch(3, 1);
    return box;
}

QWidget* CGalleryWindow::MakeTree()
{
    auto* box = new QGroupBox(QStringLiteral("CDirTreeCtrl"), this);
    auto* layout = new QVBoxLayout(box);
    m_tree = new CDirTreeCtrl(box);
    m_tree->setMinimumSize(320, 260);
    m_tree->ShowDrives();
    auto* files = new QCheckBox(QString::fromUtf8("显示文件"), box);
    connect(files, &QCheckBox::toggled, this, [this](bool on) {
        m_tree->ShowDrives();
        m_tree->SetShowFiles(on ? TRUE : FALSE);
    });
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit(QDir::homePath(), box);
    auto* select = new QPushButton(QStringLiteral("SelectPath"), box);
    row->addWidget(m_path, 1);
    row->addWidget(select);
    m_treeState = new QLabel(box);
    connect(select, &QPushButton::clicked, this, [this] {
        // If the selection moves during this call, the handler below writes the path to the same
        // label first, and the result then replaces it.
        const BOOL ok = m_tree->SelectPath(m_path->text());
        m_treeState->setText(ok ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    });
    // Connected after the label exists and after the first ShowDrives, so filling the tree cannot
    // reach a label that is not there yet.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this] { m_treeState->setText(QString::fromUtf8("选中：") + m_tree->GetSelectedPath()); });
    layout->addWidget(files);
    layout->addWidget(m_tree, 1);
    layout->addLayout(row);
    layout->addWidget(m_treeState);
    return box;
}

QWidget* CGalleryWindow::MakeButtons()
{
    auto* box = new QGroupBox(QStringLiteral("COvraButton"), this);
    auto* layout = new QGridLayout(box);
    // Shape 1 carries a tool id (1224 too), shape 8 a range id (1025 too).
    for (int shape = 0; shape <= 10; ++shape) {
        auto* button = new COvraButton(box);
        // Other shapes use 1000 plus the shape, so shape 3 has id 1003. The two special ids make
        // those buttons send a second notification, which appears in the log.
        const int id = shape == 1 ? 8208 : shape == 8 ? 8448 : 1000 + shape;
        SetDlgCtrlID(button, id);
        button->setText(QString::fromUtf8("形状 %1").arg(shape));
        button->setFixedSize(80, 34);
        button->SetGradientColours(RGB(255, 255, 255), RGB(160, 190, 240));
        button->SetShape(shape);
        button->SetToolTipText(QString::fromUtf8("形状 %1，id %2").arg(shape).arg(id));
        // Four to a row: shape 10 lands in row 2, column 2, which leaves column 3 of that row for
        // the button with bitmaps.
        layout->addWidget(button, shape / 4, shape % 4);
    }
    auto* pictured = new COvraButton(box);
    SetDlgCtrlID(pictured, 1100);
    pictured->setText(QString::fromUtf8("位图"));
    pictured->setFixedSize(80, 34);
    pictured->SetShape(COvraButton::ShapeRect);
    const QColor discs[] = {QColor(49, 91, 192), QColor(0, 160, 0), QColor(220, 120, 0),
                            QColor(160, 160, 160)};
    // The state number selects both the disc colour and the file name, so the four states can be
    // told apart by eye.
    for (int state = 0; state < 4; ++state) {
        const QString path = m_bitmaps.filePath(QStringLiteral("state%1.bmp").arg(state));
        // A bitmap that cannot be written is skipped and its state is left without a picture.
        if (WriteBitmap(path, discs[state]))
            pictured->SetStateBitmap(path, state);
    }
    // Switched on after the bitmaps are set, in the mode that leaves out the colour WriteBitmap
    // uses as background.
    pictured->SetUseBitmaps(TRUE, COvraButton::BitmapTransparent);
    pictured->SetToolTipText(QString::fromUtf8("四种状态各一张 .bmp，RGB(204, 43, 30) 透明"));
    layout->addWidget(pictured, 2, 3);
    auto* disabled = new COvraButton(box);
    disabled->setText(QString::fromUtf8("禁用"));
    disabled->setFixedSize(80, 34);
    disabled->SetShape(COvraButton::ShapeRoundRect);
    disabled->setEnabled(false);
    layout->addWidget(disabled, 3, 0);
    auto* closing = new QPushButton(QString::fromUtf8("打开带 8193 按钮的对话框"), box);
    connect(closing, &QPushButton::clicked, this, &CGalleryWindow::OpenClosingDialog);
    layout->addWidget(closing, 3, 1, 1, 3);
    layout->setRowStretch(4, 1);
    return box;
}

void CGalleryWindow::OpenClosingDialog()
{
    // The gallery window is the parent, so a dialog still open is deleted along with it and the
    // captured pointer does not outlive the window. show() does not block, so several dialogs can
    // be open at once.
    auto* dialog = new CClosingDialog(this, [this](const QString& line) { AddLog(line); });
    dialog->show();
}

QWidget* CGalleryWindow::MakeWords()
{
    auto* box = new QGroupBox(QStringLiteral("CWordBitMonitorDlg"), this);
    auto* layout = new QGridLayout(box);
    // Takes the pointers by reference because it creates the widgets and stores them in the
    // window's members.
    auto makeWord = [box](QSpinBox*& spin, QCheckBox*& valid) {
        spin = new QSpinBox(box);
        // The range matches a 16-bit word. QSpinBox stops at 99 by default and would clamp a value
        // such as 0x8001.
        spin->setRange(0, 0xFFFF);
        spin->setDisplayIntegerBase(16);
        spin->setPrefix(QStringLiteral("0x"));
        valid = new QCheckBox(QString::fromUtf8("有效"), box);
        // Checked before any signal is connected; FeedWords uses the monitor and all four
        // controls, which do not all exist yet.
        valid->setChecked(true);
    };
    makeWord(m_controlWord, m_controlValid);
    makeWord(m_statusWord, m_statusValid);
    layout->addWidget(new QLabel(QString::fromUtf8("控制字"), box), 0, 0);
    layout->addWidget(m_controlWord, 0, 1);
    layout->addWidget(m_controlValid, 0, 2);
    layout->addWidget(new QLabel(QString::fromUtf8("状态字"), box), 1, 0);
    layout->addWidget(m_statusWord, 1, 1);
    layout->addWidget(m_statusValid, 1, 2);
    auto* show = new QPushButton(QString::fromUtf8("显示监控窗口"), box);
    layout->addWidget(show, 2, 0, 1, 3);
    layout->setRowStretch(3, 1);

    // Has to exist before the first FeedWords. It stays hidden until the button is pressed but
    // takes in words all the same.
    m_monitor = new tessvane::CWordBitMonitorDlg(this);
    connect(show, &QPushButton::clicked, this, [this] {
        m_monitor->show();
        m_monitor->raise();
    });
    for (QSpinBox* spin : {m_controlWord, m_statusWord})
        connect(spin, &QSpinBox::valueChanged, this, &CGalleryWindow::FeedWords);
    for (QCheckBox* valid : {m_controlValid, m_statusValid})
        connect(valid, &QCheckBox::toggled, this, &CGalleryWindow::FeedWords);
    // The controls signal changes only, so without this call the monitor would not receive the
    // initial state, two valid words of 0.
    FeedWords();
    return box;
}

// Sends both words whichever control changed, so one slot serves all four. An unchecked box passes
// its word as invalid, though the value still goes along.
void CGalleryWindow::FeedWords()
{
    m_monitor->OnControlWord(m_controlValid->isChecked(), m_controlWord->value());
    m_monitor->OnStatusWord(m_statusValid->isChecked(), m_statusWord->value());
}
