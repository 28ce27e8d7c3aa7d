/*
 * Puts a Qt window over a CZeroHoming controller and keeps the two in step. Build creates the
 * controls and files the editable ones in m_ctrls by id, and the later steps find them there. A
 * click or choice goes to a controller handler, after the edits are copied in where the handler
 * needs them, and Refresh then redraws the combos, buttons, animation and picture from the
 * controller's state. Monitor results arrive through OnMessage and end in the same Refresh. Every
 * way out of the window leads to Destroy, which releases the drive once.
 */
#include "motion/kovalin/ZeroDlg.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/AnimCtrl.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/PictureCtrl.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalin {

namespace {

// Frame 1620: the method's picture at (5, 5), no larger than the frame, black keyed out.
class CZeroPictureFrame : public QLabel
{
public:
    // Keeps only the pointer: the dialog replaces the image behind it, so a new picture needs a
    // repaint and no call here.
    CZeroPictureFrame(const QImage* image, QWidget* parent) : QLabel(parent), m_image(image)
    {
        setFrameShape(QFrame::Box);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints the box first, and the picture goes on top of it.
        QLabel::paintEvent(event);
        if (m_image->isNull())
            return;
        // The target rectangle scales the picture instead of cropping it: 300 pixels of width in a
        // 218 pixel content area are drawn 218 wide, while a smaller picture keeps its size.
        const int w = std::min(contentsRect().width(), m_image->width());
        const int h = std::min(contentsRect().height(), m_image->height());
        QPainter p(this);
        p.drawImage(QRect(5, 5, w, h), *m_image);
    }

private:
    const QImage* m_image;
};

// Works on a copy and compares the colour bits alone, so 0xFF000000 becomes fully transparent
// while 0xFF000001 stays as it is.
QImage KeyedOut(const QImage& source)
{
    // The loop below reads each pixel as one 32-bit QRgb, which holds only after this conversion.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0)
                line[x] = 0;
    }
    return image;
}

} // namespace

// The map entry is what lets Refresh enable the combo and cast it back by id, so each id may be
// used for one control only.
QComboBox* CZeroDlg::Combo(int id)
{
    auto* c = new QComboBox(this);
    SetDlgCtrlID(c, id);
    m_ctrls[id] = c;
    return c;
}

// UpdateData casts the entries of the edit ids to QLineEdit without a check, so those ids have to
// be created here.
QLineEdit* CZeroDlg::Edit(int id)
{
    auto* e = new QLineEdit(this);
    SetDlgCtrlID(e, id);
    m_ctrls[id] = e;
    return e;
}

CZeroDlg::CZeroDlg(QWidget* parent, std::optional<MotionEnv> env)
    : QDialog(parent), platform::MessageReceiver(this)
{
    // Build comes first because SetSettingsOnly uses the controller and the buttons that it
    // creates.
    Build(env ? *env : MotionEnv::ForProgram(this, GetSafeHwnd()), Variant{});
    SetSettingsOnly(false);
    m_bInitDone = true;
}

// The edition is kept as a pointer and read again when UpdateData reports bad input, so it must
// outlive the dialog. It is set in the initialiser list because Build already chooses texts by it.
CZeroDlg::CZeroDlg(QWidget* parent, std::optional<MotionEnv> env, const WindowEdition* edition,
                   const HomingFactory& makeHoming, const char* offsetRange)
    : QDialog(parent), platform::MessageReceiver(this), m_edition(edition)
{
    Variant variant;
    variant.makeHoming = makeHoming;
    variant.offsetRange = offsetRange;
    Build(WindowEnv(edition, env, this, GetSafeHwnd()), variant);
    SetSettingsOnly(false);
    m_bInitDone = true;
}

CZeroDlg::CZeroDlg(QWidget* parent, MotionEnv env, const Variant& variant)
    : QDialog(parent), platform::MessageReceiver(this)
{
    Build(std::move(env), variant);
    // A variant window opens for editing and writing only, with the enable and start buttons
    // hidden.
    SetSettingsOnly(true);
    m_bInitDone = true;
}

// Creates the controller, then the controls, then runs the opening, whose results fill the units,
// edits and combos at the end.
void CZeroDlg::Build(MotionEnv e, const Variant& variant)
{
    setObjectName(QString::number(variant.idd));
    setWindowTitle(variant.title.isEmpty() ? EditionTr(m_edition, "回零", "Homing") : variant.title);
    // The controller parents its message boxes to the owner, so an environment without one gets
    // this window.
    if (!e.owner)
        e.owner = this;
    m_homing =
        variant.makeHoming ? variant.makeHoming(std::move(e)) : std::make_unique<CZeroHoming>(std::move(e));
    const char* offsetRange = variant.offsetRange;

    auto* top = new QVBoxLayout(this);
    auto* methods = new QGroupBox(EditionTr(m_edition, "回零方式", "Homing method"), this);
    auto* gm = new QGridLayout(methods);
    const struct
    {
        int id;
        const char *zh, *en;
    } combos[] = {{CZeroHoming::IDC_ORIGIN, "原点回归方式", "Homing type"},
                  {CZeroHoming::IDC_DIRECTION, "开始方向", "start direction"},
                  {CZeroHoming::IDC_REVERSAL, "遇限位轨迹", "limit trajectory"},
                  {CZeroHoming::IDC_SIGNAL, "回原完成位置", "Finish Position"},
                  {CZeroHoming::IDC_MODE, "模式", "Mode"},
                  {CZeroHoming::IDC_OFFSET_TYPE, "原点偏置类型", "Origin position type"}};
    int row = 0;
    for (const auto& c : combos) {
        auto* label = new QLabel(EditionTr(m_edition, c.zh, c.en), this);
        // The label is remembered so that it can be hidden together with its combo.
        if (c.id == CZeroHoming::IDC_OFFSET_TYPE)
            m_offsetTypeLabel = label;
        gm->addWidget(label, row, 0);
        QComboBox* box = Combo(c.id);
        box->setMinimumWidth(320);
        gm->addWidget(box, row++, 1);
    }
    m_pictureFrame = new CZeroPictureFrame(&m_picture, this);
    SetDlgCtrlID(m_pictureFrame, IDC_PICTURE);
    m_pictureFrame->setMinimumSize(220, 160);
    // After the loop row is 6, so the picture spans all six combo rows.
    gm->addWidget(m_pictureFrame, 0, 2, row, 1);
    top->addWidget(methods);

    auto* params = new QGroupBox(EditionTr(m_edition, "回零参数", "Homing parameters"), this);
    auto* gp = new QGridLayout(params);
    m_unitAcc = new QLabel(this);
    SetDlgCtrlID(m_unitAcc, 6776);
    m_unitHigh = new QLabel(this);
    SetDlgCtrlID(m_unitHigh, 6568);
    m_unitLow = new QLabel(this);
    SetDlgCtrlID(m_unitLow, 6775);
    // The range texts are labels and check nothing. The limits are enforced in the controller, so
    // a changed range has to be changed in both places.
    const struct
    {
        int id;
        const char *zh, *en, *range;
        QLabel* unit;
    } edits[] = {
        {CZeroHoming::IDC_ACC, "回零加减速度", "Acc-Dec Speed", "[0, 65535]", m_unitAcc},
        {CZeroHoming::IDC_HIGH, "回零高速度", "High Speed", "[0, 3000]", m_unitHigh},
        {CZeroHoming::IDC_LOW, "回零低速度", "Low Speed", "[0, 1000]", m_unitLow},
        {CZeroHoming::IDC_OFFSET, "原点偏置", "Origin position (instruction units) ", offsetRange, nullptr},
        {CZeroHoming::IDC_SEARCH, "原点查找时间", "Timeout", "[0.00, 655.35]", nullptr}};
    row = 0;
    for (const auto& e : edits) {
        gp->addWidget(new QLabel(EditionTr(m_edition, e.zh, e.en), this), row, 0);
        gp->addWidget(Edit(e.id), row, 1);
        gp->addWidget(new QLabel(QString::fromLatin1(e.range), this), row, 2);
        if (e.unit)
            gp->addWidget(e.unit, row, 3);
        else
            gp->addWidget(new QLabel(e.id == CZeroHoming::IDC_OFFSET
                                         ? EditionTr(m_edition, "[指令单位]", "[instruction units]")
                                         : QStringLiteral("[s]"),
                                     this),
                          row, 3);
        ++row;
    }
    top->addWidget(params);

    auto* buttons = new QHBoxLayout;
    m_anim = new CAnimCtrl(this);
    SetDlgCtrlID(m_anim, IDC_ANIMATION);
    m_anim->SetBitmap(6167, 32, QColor(0xFF, 0x00, 0xFF));
    m_anim->hide();
    buttons->addWidget(m_anim);
    buttons->addStretch(1);
    m_enable = new QPushButton(this);
    SetDlgCtrlID(m_enable, CZeroHoming::IDC_ENABLE);
    m_start = new QPushButton(this);
    SetDlgCtrlID(m_start, CZeroHoming::IDC_START);
    m_write =
        new QPushButton(variant.writeText.isEmpty() ? QString::fromUtf8("写入") : variant.writeText, this);
    SetDlgCtrlID(m_write, CZeroHoming::IDC_WRITE);
    // Qt lets Enter press an auto-default button in a dialog, which here could enable the servo or
    // write to the drive while a number is being typed.
    for (QPushButton* b : {m_enable, m_start, m_write}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);

    // user choices in the combos (not the refills made here)
    auto onCombo = [this](int id, void (CZeroHoming::*handler)(int)) {
        // The activated signal comes from user choices and not from setCurrentIndex; the flag
        // tested inside is a second guard against refills.
        connect(static_cast<QComboBox*>(m_ctrls[id]), qOverload<int>(&QComboBox::activated), this,
                [this, handler](int index) {
                    if (m_bRefreshing)
                        return;
                    (m_homing.get()->*handler)(index);
                    // The handler may have refilled the combos below the changed one and picked
                    // another picture, so everything is redrawn.
                    Refresh();
                });
    };
    onCombo(CZeroHoming::IDC_ORIGIN, &CZeroHoming::OnOriginChanged);
    onCombo(CZeroHoming::IDC_DIRECTION, &CZeroHoming::OnDirectionChanged);
    onCombo(CZeroHoming::IDC_REVERSAL, &CZeroHoming::OnReversalChanged);
    onCombo(CZeroHoming::IDC_SIGNAL, &CZeroHoming::OnSignalChanged);
    onCombo(CZeroHoming::IDC_MODE, &CZeroHoming::OnModeSelected);
    connect(static_cast<QComboBox*>(m_ctrls[CZeroHoming::IDC_OFFSET_TYPE]),
            qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_homing->m_offsetType.sel = index; });
    connect(m_enable, &QPushButton::clicked, this, [this] {
        // Disabling skips the edits, so unreadable text can't stop it. Enabling needs them copied
        // first, because the controller validates and writes those values.
        if (m_homing->m_bEnabled || UpdateData(true))
            m_homing->OnBnClickedEnable();
        Refresh();
    });
    connect(m_start, &QPushButton::clicked, this, [this] {
        // The parameters went to the drive on enabling, so a start takes nothing from the edits.
        m_homing->OnBnClickedStartHoming();
        Refresh();
    });
    // Copied because the variant is only a reference for the time of construction, while the click
    // handler lives as long as the button.
    const auto write = variant.write;
    connect(m_write, &QPushButton::clicked, this, [this, write] {
        if (UpdateData(true)) {
            if (write)
                write(*m_homing);
            else
                m_homing->OnBnClickedWrite();
        }
        Refresh();
    });

    // The default opening fills the combos and reads the drive, so the units and values shown
    // below are valid only after it.
    if (variant.init)
        variant.init(*m_homing);
    else
        m_homing->OnInitDialog(m_edition && m_edition->chineseOnly ? LANG_CHINESE_SIMPLIFIED
                                                                   : GetUILanguage());
    // another edition without the offset type has no row for it
    if (m_edition && m_homing->m_offsetType.texts.isEmpty())
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_ctrls[CZeroHoming::IDC_OFFSET_TYPE], m_offsetTypeLabel})
            w->hide();
    m_unitAcc->setText(m_homing->m_strAccUnit);
    m_unitHigh->setText(m_homing->m_strSpeedUnit);
    m_unitLow->setText(m_homing->m_strSpeedUnit);
    // The edits are filled just here. Refresh leaves them alone, so typed text survives a combo
    // choice or a refused write.
    UpdateData(false);
    Refresh();
}

CZeroDlg::~CZeroDlg()
{
    // Destroy runs while the controller still exists, stopping its monitor before the receiver is
    // detached and the members go.
    Destroy();
    DetachReceiver();
}

void CZeroDlg::SetSettingsOnly(bool on)
{
    m_homing->m_bSettingsOnly = on;
    m_write->setVisible(on);
    m_enable->setVisible(!on);
    m_start->setVisible(!on);
    // Qt hides a visible window when its flags change, which is why this has to be called before
    // showing it.
    setWindowFlag(Qt::WindowMinimizeButtonHint, !on);
}

// Rebuilds the list only when its texts differ, but sets the selection every time; a model
// selection of -1 leaves the box without a choice.
void CZeroDlg::FillCombo(QComboBox* box, const ZeroCombo& model)
{
    QStringList now;
    for (int i = 0; i < box->count(); ++i)
        now.append(box->itemText(i));
    if (now != model.texts) {
        box->clear();
        for (int i = 0; i < model.texts.size(); ++i)
            box->addItem(model.texts[i], model.data[i]);
    }
    box->setCurrentIndex(model.sel);
}

// With false the controller's values go to the edits. With true all five edits are stored or,
// after one message, none.
bool CZeroDlg::UpdateData(bool fromControls)
{
    CZeroHoming& h = *m_homing;
    auto edit = [this](int id) { return static_cast<QLineEdit*>(m_ctrls[id]); };
    if (!fromControls) {
        edit(CZeroHoming::IDC_ACC)->setText(QString::number(h.m_nAccDec));
        edit(CZeroHoming::IDC_HIGH)->setText(QString::number(h.m_nHighSpeed));
        edit(CZeroHoming::IDC_LOW)->setText(QString::number(h.m_nLowSpeed));
        edit(CZeroHoming::IDC_OFFSET)->setText(QString::number(h.m_nOffset));
        edit(CZeroHoming::IDC_SEARCH)->setText(QString::number(h.m_dSearchTime, 'g', 10));
        return true;
    }
    // Everything is parsed into locals first, so a bad fifth field leaves the controller
    // unchanged. Empty text fails, and so does 12.5 in the first four fields, which take whole
    // numbers.
    bool ok[5] = {};
    const int acc = edit(CZeroHoming::IDC_ACC)->text().trimmed().toInt(&ok[0]);
    const int high = edit(CZeroHoming::IDC_HIGH)->text().trimmed().toInt(&ok[1]);
    const int low = edit(CZeroHoming::IDC_LOW)->text().trimmed().toInt(&ok[2]);
    // Parsed as 64 bits so that 3000000000 counts as an integer and is refused later by the range
    // check instead.
    const qint64 offset = edit(CZeroHoming::IDC_OFFSET)->text().trimmed().toLongLong(&ok[3]);
    const double search = edit(CZeroHoming::IDC_SEARCH)->text().trimmed().toDouble(&ok[4]);
    for (int i = 0; i < 5; ++i)
        if (!ok[i]) {
            platform::MessageBox(
                this, i == 4 ? EditionTr(m_edition, "请输入一个数字。", "Please enter a number.")
                             : EditionTr(m_edition, "请输入一个整数。", "Please enter an integer."));
            return false;
        }
    h.m_nAccDec = acc;
    h.m_nHighSpeed = high;
    h.m_nLowSpeed = low;
    h.m_nOffset = offset;
    h.m_dSearchTime = search;
    return true;
}

void CZeroDlg::Refresh()
{
    CZeroHoming& h = *m_homing;
    m_bRefreshing = true;
    FillCombo(static_cast<QComboBox*>(m_ctrls[CZeroHoming::IDC_ORIGIN]), h.m_origin);
    FillCombo(static_cast<QComboBox*>(m_ctrls[CZeroHoming::IDC_DIRECTION]), h.m_direction);
    FillCombo(static_cast<QComboBox*>(m_ctrls[CZeroHoming::IDC_REVERSAL]), h.m_reversal);
    FillCombo(static_cast<QComboBox*>(m_ctrls[CZeroHoming::IDC_SIGNAL]), h.m_signal);
    FillCombo(static_cast<QComboBox*>(m_ctrls[CZeroHoming::IDC_MODE]), h.m_mode);
    FillCombo(static_cast<QComboBox*>(m_ctrls[CZeroHoming::IDC_OFFSET_TYPE]), h.m_offsetType);
    m_bRefreshing = false;
    for (auto& [id, w] : m_ctrls)
        w->setEnabled(h.IsCtrlEnabled(id));
    SetEnableButtonLook(m_enable, h.m_bEnabled, h.Env().texts);
    m_start->setEnabled(h.IsCtrlEnabled(CZeroHoming::IDC_START));
    m_start->setText(MotionText(h.Env(), h.m_nStartText));
    // Compared with the player's state, so repeated refreshes neither restart a running animation
    // nor stop an idle one.
    if (h.m_bAnimating && !m_anim->IsPlaying()) {
        m_anim->Play(500);
        m_anim->show();
    } else if (!h.m_bAnimating && m_anim->IsPlaying()) {
        m_anim->Stop();
        m_anim->hide();
    }
    // The resource is loaded only when the picture id changes, as Refresh runs after nearly each
    // user action.
    if (h.m_nPicture != m_nShownPicture) {
        m_nShownPicture = h.m_nPicture;
        QImage image;
        LoadPngResource(&image, h.m_nPicture);
        m_picture = image.isNull() ? QImage() : KeyedOut(image);
        // Assigning m_picture tells the frame nothing; hiding and showing it makes it paint the
        // new image.
        m_pictureFrame->hide();
        m_pictureFrame->show();
    }
}

LRESULT CZeroDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // A result posted before the monitor stopped can still arrive after Destroy. Handling it would
    // write to the released drive and show a message for a closed window.
    if (msg == WM_HOMING_RESULT && !m_bDestroyed) {
        m_homing->OnHomingResult(wParam);
        Refresh();
    }
    return 0;
}

void CZeroDlg::Destroy()
{
    // closeEvent, done and the destructor can all come here for one window, and the release must
    // be written once.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    m_homing->OnDestroy();
}

void CZeroDlg::closeEvent(QCloseEvent* event)
{
    m_homing->OnClose();
    // In settings-only mode the release is left to done or the destructor.
    if (!m_homing->m_bSettingsOnly) {
        Destroy();
        Refresh();
    }
    QDialog::closeEvent(event);
}

// Closing a visible QDialog also ends here, so OnClose may run a second time on an empty table,
// and Destroy then returns at once.
void CZeroDlg::done(int result)
{
    // Escape, or the end of a modal run: the window goes, and with it the PC's hold on the servo
    m_homing->OnClose();
    Destroy();
    Refresh();
    QDialog::done(result);
}

} // namespace kovalin
