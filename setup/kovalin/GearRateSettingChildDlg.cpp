/*
 * Builds the gear ratio page and its mechanism calculators from code and links them to
 * CGearRatioModel, which holds the numbers. Typed text goes through the Take helpers into the
 * model, and ShowValues then writes the model back over the six edits. A calculation takes its
 * fields from the calculator page now active in the host. OnInitDialog has to run before values
 * are shown, taken or transferred, because the control pointers are null until then.
 */
#include "setup/kovalin/GearRateSettingChildDlg.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/PictureCtrl.h"
#include "shell/controls/TStackedDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kovalin {

namespace {

// The Qt parent owns the new edit, so callers keep a plain pointer. The edits that display results
// are made with enabled set to false.
QLineEdit* Edit(QWidget* parent, int id, const QRect& rect, bool enabled = true)
{
    auto* edit = new QLineEdit(parent);
    SetDlgCtrlID(edit, id);
    edit->setGeometry(rect);
    edit->setEnabled(enabled);
    return edit;
}

QLabel* Label(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

// The data exchange of one field: false after its message when the text is no such number.
bool TakeUnsigned(QWidget* owner, QLineEdit* edit, DWORD& out)
{
    // The output is written on success alone, so a caller's preset value survives bad text.
    if (ParseGearUnsigned(edit->text(), out))
        return true;
    platform::MessageBox(owner, Tr("请输入一个整数。", "Please enter an integer."));
    edit->setFocus();
    return false;
}

// Same contract as TakeUnsigned, for fractional values; ParseGearReal also turns away infinities.
bool TakeReal(QWidget* owner, QLineEdit* edit, double& out)
{
    if (ParseGearReal(edit->text(), out))
        return true;
    platform::MessageBox(owner, Tr("请输入一个数字。", "Please enter a number."));
    edit->setFocus();
    return false;
}

} // namespace

CGearCalcChildDlg::CGearCalcChildDlg(Mechanism mechanism, UINT picture, QWidget* parent)
    : TCard(parent), m_mechanism(mechanism), m_nPicture(picture)
{
}

BOOL CGearCalcChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    // The defaults depend on the mechanism: a disc starts with an increment of 0.01.
    const GearCalcFields f = GearCalcFields::Defaults(m_mechanism);
    const bool disc = m_mechanism == Mechanism::Disc;
    auto* group = new QGroupBox(Tr("传动机构参数设置", "Transmission mechanism parameter setting"), this);
    group->setGeometry(4, 4, 740, 250);
    auto* picture = new CPictureCtrl(this);
    SetDlgCtrlID(picture, IDC_PICTURE);
    picture->setGeometry(16, 28, 300, 210);
    picture->LoadPngResource(m_nPicture);
    Label(this, Tr("机械齿轮比：", "Mechanical gear ratio："), QRect(336, 32, 130, 22));
    m_n = Edit(this, IDC_N, QRect(470, 30, 80, 22));
    Label(this, QStringLiteral("/"), QRect(556, 32, 10, 22));
    m_m = Edit(this, IDC_M, QRect(570, 30, 80, 22));
    m_n->setText(QString::number(f.n));
    m_m->setText(QString::number(f.m));
    // A disc gets no such edit because its travel per turn is 360 degrees. m_p then stays null,
    // and TakeFields tests for that.
    if (!disc) {
        Label(this, Tr("螺距 P：", "P："), QRect(336, 70, 130, 22));
        m_p = Edit(this, IDC_P, QRect(470, 68, 100, 22));
        m_p->setText(FormatGearNumber(f.p));
        Label(this, QStringLiteral("mm"), QRect(576, 70, 40, 22));
    }
    m_incrementMode = new QRadioButton(Tr("每个脉冲位移增量", "Increment Positon per pulse"), this);
    SetDlgCtrlID(m_incrementMode, IDC_INCREMENT_MODE);
    m_incrementMode->setGeometry(336, 110, 220, 22);
    m_increment = Edit(this, IDC_INCREMENT, QRect(560, 110, 100, 22));
    m_increment->setText(FormatGearNumber(f.increment));
    // The disc's increment is an angle, the others' a length in mm, so the unit shown must match
    // the formula in GearUnitsPerRevolution.
    Label(this, QString::fromUtf8(disc ? "°/p" : "mm/p"), QRect(666, 112, 40, 22));
    m_directMode = new QRadioButton(Tr("负载轴每旋转一圈需要", "load run one lap need"), this);
    SetDlgCtrlID(m_directMode, IDC_DIRECT_MODE);
    m_directMode->setGeometry(336, 150, 220, 22);
    m_loadUnits = Edit(this, IDC_LOAD_UNITS, QRect(560, 150, 100, 22));
    m_loadUnits->setText(QString::number(f.loadUnits));
    Label(this, Tr("指令单位", "Instruction units"), QRect(666, 152, 70, 22));
    m_incrementMode->setChecked(true);
    // One connection covers both choices: the two radios share a parent, so Qt makes them
    // exclusive and checking either one toggles this one.
    connect(m_incrementMode, &QRadioButton::toggled, this, [this] { ApplyEnableRule(); });
    // The radio was checked before the signal was connected, so the first state has to be applied
    // by hand.
    ApplyEnableRule();
    // at the host's origin (a dialog shown unplaced would centre itself)
    setGeometry(0, 0, 750, 260);
    return TRUE;
}

void CGearCalcChildDlg::ApplyEnableRule()
{
    m_increment->setEnabled(m_incrementMode->isChecked());
    m_loadUnits->setEnabled(!m_incrementMode->isChecked());
}

std::optional<GearCalcFields> CGearCalcChildDlg::TakeFields()
{
    // Starting from the defaults gives the disc, which has no edit for p, a defined value there.
    GearCalcFields f = GearCalcFields::Defaults(m_mechanism);
    // The chain stops at the first field that fails to parse, so the user gets one message per
    // attempt.
    if (!TakeUnsigned(this, m_n, f.n) || !TakeUnsigned(this, m_m, f.m) ||
        (m_p && !TakeReal(this, m_p, f.p)) || !TakeReal(this, m_increment, f.increment) ||
        !TakeUnsigned(this, m_loadUnits, f.loadUnits))
        return std::nullopt;
    f.incrementMode = m_incrementMode->isChecked();
    return f;
}

BOOL CGearCalcChildDlg::CalcUnitsPerRevolution(DWORD& units)
{
    const std::optional<GearCalcFields> fields = TakeFields();
    if (!fields)
        return FALSE;
    const std::optional<double> result = GearUnitsPerRevolution(m_mechanism, *fields);
    // Converting a double beyond the DWORD range is undefined in C++, so 4294967295 still passes
    // and 4294967296 is refused before the cast.
    if (!result || *result > 4294967295.0)
        return FALSE;
    units = static_cast<DWORD>(*result);
    return TRUE;
}

CGearRateSettingChildDlg::CGearRateSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                                   QWidget* parent)
    : TCard(parent), m_gear(link, codes)
{
}

CGearRateSettingChildDlg::~CGearRateSettingChildDlg()
{
    // Done here because, once the base destructor runs, a virtual call no longer reaches this
    // class's OnDestroy.
    DestroyWindow();
}

BOOL CGearRateSettingChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    m_manual = new QRadioButton(Tr("手动设置齿轮比", "Manually"), this);
    SetDlgCtrlID(m_manual, IDC_MANUAL);
    m_manual->setGeometry(20, 8, 300, 22);
    const QString ratioLabel = Tr("电子齿轮比  =", "Elec gear ratio =");
    Label(this, ratioLabel, QRect(40, 48, 110, 22));
    // Indexes 0 to 2 are the manual numerator, denominator and ratio, 3 to 5 the calculated ones;
    // ShowValues and the enable rule rely on this order.
    m_edits[0] = Edit(this, IDC_MANUAL_NUM, QRect(150, 34, 110, 22));
    m_edits[1] = Edit(this, IDC_MANUAL_DEN, QRect(150, 62, 110, 22));
    Label(this, QStringLiteral("="), QRect(268, 48, 12, 22));
    m_edits[2] = Edit(this, IDC_MANUAL_RATIO, QRect(284, 48, 110, 22), false);
    m_calculated =
        new QRadioButton(Tr("根据机械结构推算电子齿轮比",
                            "The electronic gear ratio is calculated based on the mechanical structure"),
                         this);
    SetDlgCtrlID(m_calculated, IDC_CALCULATED);
    m_calculated->setGeometry(20, 96, 520, 22);
    m_mechanism = new QComboBox(this);
    SetDlgCtrlID(m_mechanism, IDC_MECHANISM);
    m_mechanism->setGeometry(40, 134, 150, 24);
    m_calc = new QPushButton(Tr("计算 >>", "Calc >>"), this);
    SetDlgCtrlID(m_calc, IDC_CALC);
    // Without this, Enter pressed in an edit of a Qt dialog could also press Calc.
    m_calc->setAutoDefault(false);
    m_calc->setGeometry(200, 133, 90, 26);
    Label(this, ratioLabel, QRect(310, 138, 110, 22));
    m_edits[3] = Edit(this, IDC_CALC_NUM, QRect(420, 124, 110, 22), false);
    m_edits[4] = Edit(this, IDC_CALC_DEN, QRect(420, 152, 110, 22), false);
    Label(this, QStringLiteral("="), QRect(538, 138, 12, 22));
    m_edits[5] = Edit(this, IDC_CALC_RATIO, QRect(554, 138, 110, 22), false);

    // the calculators in a page host inside the placeholder, in the list's order
    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, IDC_HOST);
    placeholder->setGeometry(20, 172, 760, 270);
    m_host = new TStackedDialog(placeholder);
    m_host->setGeometry(0, 0, 760, 270);
    const struct
    {
        const char *zh, *en;
        UINT id;
        TCard* page;
    } calculators[] = {{"丝杆", "screws", CBallSettingChildDlg::IDD, new CBallSettingChildDlg},
                       {"圆盘", "Disk", CDiscSettingChildDlg::IDD, new CDiscSettingChildDlg},
                       {"皮带轮", "pulleys", CBeltSettingChildDlg::IDD, new CBeltSettingChildDlg},
                       {"齿轮齿条", "rack and pinion", CGearSettingChildDlg::IDD, new CGearSettingChildDlg},
                       {"辊式带", "roller belts", CRoolSettingChildDlg::IDD, new CRoolSettingChildDlg}};
    for (const auto& c : calculators) {
        TCard* page = m_host->AddPage(c.id, c.page);
        // The pointer is stored as a TCard* turned into void*, and OnMechanismChanged must cast it
        // back to exactly that type. With multiple inheritance, another type could give a wrong
        // address.
        m_mechanism->addItem(Tr(c.zh, c.en), QVariant::fromValue(static_cast<void*>(page)));
    }
    m_mechanism->setCurrentIndex(0);
    m_host->show();
    connect(m_mechanism, &QComboBox::currentIndexChanged, this,
            [this](int index) { OnMechanismChanged(index); });
    connect(m_calc, &QPushButton::clicked, this, [this] { OnCalc(); });
    // The clicked signal reports user action and not setChecked, so the initial mode is set up
    // separately further down.
    for (QRadioButton* radio : {m_manual, m_calculated})
        connect(radio, &QRadioButton::clicked, this, [this] {
            m_gear.m_bManual = m_manual->isChecked();
            ApplyModeRule();
        });
    // Leaving a manual edit or pressing Enter moves both numbers into the model and refreshes the
    // ratio: 3 over 2 shows 1.5.
    for (int i : {0, 1})
        connect(m_edits[i], &QLineEdit::editingFinished, this, [this] {
            if (TakeManual())
                ShowValues();
        });

    m_manual->setChecked(true);
    m_gear.m_bManual = true;
    ApplyModeRule();
    // Must come before OnCalc, which begins by parsing the manual edits; still empty, they would
    // raise the integer message while the page opens.
    ShowValues();
    // Fills the calculated side from the active calculator's defaults, so a proposal is there
    // before the user presses Calc.
    OnCalc();
    setMinimumSize(790, 450);
    return TRUE;
}

void CGearRateSettingChildDlg::OnDestroy()
{
    // the host goes first, with the calculator pages in it
    delete m_host;
    // Cleared so that a second call deletes a null pointer, which does nothing.
    m_host = nullptr;
}

// Manual and calculated inputs are enabled in turn. Disabling the host also disables the
// calculator pages inside it, as Qt passes the state on to children.
void CGearRateSettingChildDlg::ApplyModeRule()
{
    const bool manual = m_manual->isChecked();
    m_edits[0]->setEnabled(manual);
    m_edits[1]->setEnabled(manual);
    m_mechanism->setEnabled(!manual);
    m_host->setEnabled(!manual);
    m_calc->setEnabled(!manual);
}

bool CGearRateSettingChildDlg::TakeManual()
{
    // Both numbers are parsed into locals first, so a bad denominator does not leave the model
    // with a new numerator and an old denominator.
    DWORD numerator = 0, denominator = 0;
    if (!TakeUnsigned(this, m_edits[0], numerator) || !TakeUnsigned(this, m_edits[1], denominator))
        return false;
    m_gear.SetManual(numerator, denominator);
    return true;
}

// Overwrites whatever is typed in the manual edits, so a caller that wants to keep that text runs
// TakeManual beforehand.
void CGearRateSettingChildDlg::ShowValues()
{
    m_edits[0]->setText(QString::number(m_gear.m_nManualNumerator));
    m_edits[1]->setText(QString::number(m_gear.m_nManualDenominator));
    m_edits[2]->setText(FormatGearNumber(m_gear.m_dManualRatio));
    m_edits[3]->setText(QString::number(m_gear.m_nCalcNumerator));
    m_edits[4]->setText(QString::number(m_gear.m_nCalcDenominator));
    m_edits[5]->setText(FormatGearNumber(m_gear.m_dCalcRatio));
}

void CGearRateSettingChildDlg::OnMechanismChanged(int index)
{
    auto* page = static_cast<TCard*>(m_mechanism->itemData(index).value<void*>());
    // An index of -1 yields no item data and so a null page; the cast then fails and the current
    // page stays.
    if (dynamic_cast<CGearCalcChildDlg*>(page))
        m_host->SetActivePage(page);
}

void CGearRateSettingChildDlg::OnCalc()
{
    // The manual edits are saved first because ShowValues at the end rewrites them from the model.
    if (!TakeManual())
        return;
    auto* calculator = dynamic_cast<CGearCalcChildDlg*>(m_host->GetActivePage());
    if (!calculator)
        return;
    const std::optional<GearCalcFields> fields = calculator->TakeFields();
    if (!fields)
        return;
    QString refusal;
    // A count out of range comes back with a text to show. When the fields give no count at all,
    // the refusal stays empty and no box appears; in both cases the previous proposal is kept.
    if (!m_gear.Calc(calculator->GetMechanism(), *fields, refusal) && !refusal.isEmpty())
        platform::MessageBox(this, refusal);
    ShowValues();
}

BOOL CGearRateSettingChildDlg::ReadFromDrive(QString& error)
{
    const BOOL ok = m_gear.ReadFromDrive(error);
    // Shown after a failure too, since parameters read before the failing one have already changed
    // the model.
    ShowValues();
    return ok;
}

BOOL CGearRateSettingChildDlg::WriteToDrive(QString& error)
{
    // Picks up text still being edited before the transfer. On bad text the user has already had a
    // message, so error is left as it was.
    if (!TakeManual())
        return FALSE;
    return m_gear.WriteToDrive(error);
}

void CGearRateSettingChildDlg::ShowDefaultValues()
{
    m_gear.ShowDefaultValues();
    ShowValues();
}

} // namespace kovalin
