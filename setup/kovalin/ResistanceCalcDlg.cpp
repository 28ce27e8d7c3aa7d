/*
 * Builds the braking-resistor calculator form and keeps its dependent parts in step. Choosing a
 * motor type loads that type's series and model records from its data file; choosing a series
 * filters the models, and choosing a model fills three drive figures. A change in a motion field
 * recomputes the braking energy as soon as all four are filled. The judgement reads the texts of
 * the edit fields rather than stored values, so figures typed over the loaded ones count. While a
 * list is refilled its signals are blocked, and the next stage is then called by hand, so each
 * refill runs the chain once.
 */
#include "setup/kovalin/ResistanceCalcDlg.h"

#include "motion/kovalin/MotionKit.h"
#include "params/kovalin/IniHelpers.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/PictureCtrl.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdlib>

namespace kovalin {

namespace {

// The rectangle is relative to the parent given, so the same numbers land elsewhere for the dialog
// than for a group box. An id of 0 means the label gets no control number.
QLabel* Label(QWidget* parent, const QString& text, const QRect& rect, int id = 0)
{
    auto* label = new QLabel(text, parent);
    if (id)
        SetDlgCtrlID(label, id);
    label->setGeometry(rect);
    return label;
}

QLineEdit* Edit(QWidget* parent, int id, const QRect& rect)
{
    auto* edit = new QLineEdit(parent);
    SetDlgCtrlID(edit, id);
    edit->setGeometry(rect);
    return edit;
}

QComboBox* List(QWidget* parent, int id, const QRect& rect)
{
    auto* list = new QComboBox(parent);
    SetDlgCtrlID(list, id);
    list->setGeometry(rect);
    return list;
}

// The leading whole number of a text (atoi: 0 when there is none).
int LeadingInteger(const QString& text)
{
    // strtol stops at the first character that does not continue the number, so "12.9" gives 12,
    // not a rounded 13.
    const QByteArray bytes = text.toLatin1();
    return static_cast<int>(std::strtol(bytes.constData(), nullptr, 10));
}

} // namespace

// m_dir is later joined to a file name without adding a separator, so either the directory or the
// file name has to bring one.
CResistanceCalcDlg::CResistanceCalcDlg(QWidget* parent, const QString& programDir)
    : QDialog(parent), m_dir(programDir.isEmpty() ? GetExeDirectory() : programDir)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Tr("制动电阻判定", "Resist selector"));
    resize(1060, 470);

    auto* step1 = new QGroupBox(Tr("STEP1-制动能量工况参数确定", "STEP1 -  working parameters"), this);
    step1->setGeometry(10, 10, 350, 270);
    auto* typeBox = new QGroupBox(Tr("电机类型", "Motor Type"), step1);
    typeBox->setGeometry(10, 22, 310, 56);
    m_type = List(typeBox, IDC_MOTOR_TYPE, QRect(10, 22, 290, 24));
    // Columns of the STEP1 rows in dialog coordinates: these labels and edits are children of the
    // dialog, not of the group box. They must be created after step1, because later siblings are
    // stacked on top and the box would otherwise cover them.
    const int lx = 20, ex = 170, ux = 290;
    Label(this, Tr("运动周期：", "Exercise cycles："), QRect(lx, 100, 150, 24));
    m_cycle = Edit(this, IDC_CYCLE, QRect(ex, 100, 110, 24));
    Label(this, QStringLiteral("s"), QRect(ux, 100, 50, 24));
    Label(this, Tr("最大速度：", "Max Speed："), QRect(lx, 132, 150, 24));
    m_speed = Edit(this, IDC_SPEED, QRect(ex, 132, 110, 24));
    m_speedUnit = Label(this, QStringLiteral("rpm"), QRect(ux, 132, 50, 24), 6759);
    Label(this, Tr("惯量比：", "inertia Ratio："), QRect(lx, 164, 150, 24));
    m_ratio = Edit(this, IDC_RATIO, QRect(ex, 164, 110, 24));
    m_massLabel = Label(this, Tr("电机动子质量：", "Motor Mover Mass:"), QRect(lx, 196, 150, 24), 6959);
    m_mass = Edit(this, IDC_MASS, QRect(ex, 196, 110, 24));
    m_massUnit = Label(this, QStringLiteral("Kgcm^2"), QRect(ux, 196, 50, 24), 6958);
    Label(this, Tr("所需制动能量（J）", "Required braking energy（J）"), QRect(lx, 238, 150, 24));
    m_energy = Edit(this, IDC_ENERGY, QRect(ex, 238, 110, 24));

    auto* step2 = new QGroupBox(Tr("STEP2-伺服制动参数确定", "STEP2 - Brake Parameters"), this);
    step2->setGeometry(370, 10, 330, 270);
    auto* driveBox = new QGroupBox(Tr("驱动器规格", "Drive Specifications"), step2);
    driveBox->setGeometry(10, 22, 310, 90);
    m_seriesList = List(driveBox, IDC_SERIES, QRect(10, 22, 290, 24));
    m_modelList = List(driveBox, IDC_MODEL, QRect(10, 54, 290, 24));
    // The same column scheme for STEP2, again in dialog coordinates, while the two lists above are
    // placed relative to driveBox.
    const int x2 = 380, e2 = 550, u2 = 670;
    Label(this, Tr("内置泄放电阻功率:", "Built-in Bleeder Power:"), QRect(x2, 140, 170, 24));
    m_inner = Edit(this, IDC_INNER_POWER, QRect(e2, 140, 110, 24));
    Label(this, QStringLiteral("W"), QRect(u2, 140, 20, 24));
    Label(this, Tr("电容可吸收能量:", "Capacitor Absorbs Energy:"), QRect(x2, 172, 170, 24));
    m_capacitor = Edit(this, IDC_CAPACITOR, QRect(e2, 172, 110, 24));
    Label(this, QStringLiteral("J"), QRect(u2, 172, 20, 24));
    Label(this, Tr("外接最小阻值:", "External Minimum Resistance:"), QRect(x2, 204, 170, 24));
    m_outer = Edit(this, IDC_OUTER_MIN, QRect(e2, 204, 110, 24));
    Label(this, QString::fromUtf8("Ω"), QRect(u2, 204, 20, 24));

    auto* step3 = new QGroupBox(Tr("STEP3-判定", "STEP3 - Judgment"), this);
    step3->setGeometry(710, 10, 340, 270);
    auto* judge = new QPushButton(Tr("判定", "decide"), step3);
    SetDlgCtrlID(judge, IDC_JUDGE);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit field
    // would then press this one.
    judge->setAutoDefault(false);
    judge->setGeometry(10, 26, 100, 30);
    const char* initial[3][2] = {
        {"是否需要制动电阻：--", "Is braking resistor required: --"},
        {"内置制动电阻满足需求：--", "Built-in braking resistor meets needs:--"},
        {"是否需要外置制动电阻：--", "Do you need an external braking resistor: --"}};
    // Relies on IDC_LINE1 to IDC_LINE3 being consecutive: i = 2 gives id 6956 at y = 156. OnJudge
    // later replaces these texts by the same index.
    for (int i = 0; i < 3; ++i) {
        m_lines[i] =
            Label(step3, Tr(initial[i][0], initial[i][1]), QRect(10, 76 + 40 * i, 320, 36), IDC_LINE1 + i);
        m_lines[i]->setWordWrap(true);
    }

    auto* wiring = new QGroupBox(Tr("制动电阻接线示意", "Schematic Wiring of Braking Resistors,"), this);
    wiring->setGeometry(10, 290, 1040, 170);
    const struct
    {
        int id;
        UINT png;
        const char *zh, *en;
    } pictures[] = {{6947, 6265, "● 驱动器无内置电阻，外置制动电阻接线",
                     "● No internal resistor for the driver, wiring with external braking resistor"},
                    {6948, 6264, "● 使用内置电阻时，端子P-RB需短接",
                     "● When using built-in resistors, terminals P-RB should be shorted"},
                    {6949, 6263, "● 外置制动电阻时，去掉P-RB连接，连接P-B",
                     "● When the external braking resistor is installed, remove the P-RB connection and "
                     "connect the P-B"}};
    // Three columns 335 apart, at x = 10, 345 and 680. A caption takes y 20 to 54, which leaves
    // room for a wrapped second line above the picture at 56.
    for (int i = 0; i < 3; ++i) {
        auto* caption = Label(wiring, Tr(pictures[i].zh, pictures[i].en), QRect(10 + 335 * i, 20, 330, 34));
        caption->setWordWrap(true);
        auto* picture = new CPictureCtrl(wiring);
        SetDlgCtrlID(picture, pictures[i].id);
        picture->setGeometry(10 + 335 * i, 56, 320, 84);
        picture->LoadPngResource(pictures[i].png);
    }
    auto* warning =
        Label(wiring,
              Tr("请勿将外置制动电阻接到P、N之间，否则会导致驱动器的损坏或者火灾！",
                 "Do not connect the external braking resistor between P and N, otherwise it will "
                 "cause damage to the drive or fire!"),
              QRect(10, 142, 1000, 24));
    warning->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));

    // Each list drives the next: type to series, series to models, model to figures.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { ApplyMotorType(); });
    connect(m_seriesList, &QComboBox::currentIndexChanged, this, [this] { FillModels(); });
    connect(m_modelList, &QComboBox::currentIndexChanged, this, [this] { ApplyModel(); });
    // m_energy itself is not watched, so an energy typed by hand stays until one of these four
    // fields or the motor type changes.
    for (QLineEdit* e : {m_cycle, m_speed, m_ratio, m_mass})
        connect(e, &QLineEdit::textChanged, this, [this] { ComputeEnergy(); });
    connect(judge, &QPushButton::clicked, this, &CResistanceCalcDlg::OnJudge);

    // Starting values, so the figure fields are not empty when no model record fills them.
    m_inner->setText(QStringLiteral("0"));
    m_capacitor->setText(QStringLiteral("0"));
    m_outer->setText(QStringLiteral("0"));
    FillMotorTypes();
    // FillMotorTypes selects the first type with signals blocked, so its series, models and units
    // have to be loaded by this call.
    ApplyMotorType();
}

// An index outside 0 to 2 gives an empty string instead of reading past m_lines.
QString CResistanceCalcDlg::Line(int index) const
{
    return index >= 0 && index < 3 ? m_lines[index]->text() : QString();
}

void CResistanceCalcDlg::FillMotorTypes()
{
    // Without the blocker, clear and the first addItem would each run ApplyMotorType on a
    // half-filled list.
    QSignalBlocker block(m_type);
    m_type->clear();
    for (const MotorTypeEntry& e : AvailableMotorTypes(m_dir)) {
        m_type->addItem(e.text, e.data);
        // The type number sits in the default user role, the data file name one role above it;
        // ApplyMotorType reads both back.
        m_type->setItemData(m_type->count() - 1, e.file, Qt::UserRole + 1);
    }
    if (m_type->count() > 0)
        m_type->setCurrentIndex(0);
}

// Types 0 and 2 share the rpm and Kgcm^2 units, type 1 uses mm/s and Kg. Another number leaves the
// units as they are and names no file, so both lists end up empty.
void CResistanceCalcDlg::ApplyMotorType()
{
    if (m_type->currentIndex() < 0)
        return;
    const int data = m_type->currentData().toInt();
    QString file;
    if (data == 0 || data == 2) {
        m_speedUnit->setText(QStringLiteral("rpm"));
        m_massLabel->setText(LoadResString(38406));
        m_massUnit->setText(QStringLiteral("Kgcm^2"));
        file = m_type->currentData(Qt::UserRole + 1).toString();
    } else if (data == 1) {
        m_speedUnit->setText(QStringLiteral("mm/s"));
        m_massLabel->setText(LoadResString(38407));
        m_massUnit->setText(QStringLiteral("Kg"));
        file = m_type->currentData(Qt::UserRole + 1).toString();
    }
    // Cleared before the load, so a type without a file does not keep the records of the type
    // chosen before.
    m_series.clear();
    m_models.clear();
    if (!file.isEmpty())
        LoadServoResist(m_dir + file, m_series, m_models);
    {
        QSignalBlocker block(m_seriesList);
        m_seriesList->clear();
        m_seriesList->addItems(m_series);
        if (!m_series.isEmpty())
            m_seriesList->setCurrentIndex(0);
    }
    FillModels();
    // The energy depends on the type as well as on the four fields, so it is recomputed although
    // none of them changed.
    ComputeEnergy();
}

void CResistanceCalcDlg::FillModels()
{
    {
        // The blocker lives only in this inner scope. The early returns leave the whole method, so
        // ApplyModel runs only when a model is selected.
        QSignalBlocker block(m_modelList);
        m_modelList->clear();
        if (m_seriesList->currentIndex() < 0)
            return;
        const QString series = m_seriesList->currentText();
        for (const ServoResist& r : m_models)
            if (r.SeriesName.compare(series, Qt::CaseInsensitive) == 0)
                m_modelList->addItem(r.Model);
        if (m_modelList->count() == 0)
            return;
        m_modelList->setCurrentIndex(0);
    }
    ApplyModel();
}

// Looks the record up by the two visible texts and overwrites whatever was typed in the three
// figure fields. When nothing matches, the fields keep their texts.
void CResistanceCalcDlg::ApplyModel()
{
    ServoResist record;
    if (!FindServoResist(m_models, m_seriesList->currentText(), m_modelList->currentText(), record))
        return;
    m_figures = FiguresOf(record);
    m_outer->setText(QString::number(m_figures.outerMinResist));
    m_inner->setText(QString::number(m_figures.innerPower));
    m_capacitor->setText(QString::number(m_figures.capacitorEnergy));
}

// Runs on every keystroke. While one of the four fields is empty it returns early, so the last
// energy stays on show during retyping.
void CResistanceCalcDlg::ComputeEnergy()
{
    for (QLineEdit* e : {m_cycle, m_speed, m_ratio, m_mass})
        if (e->text().isEmpty())
            return;
    if (m_type->currentIndex() < 0)
        return;
    const int energy = BrakingEnergy(m_type->currentData().toInt(), LeadingDecimal(m_speed->text()),
                                     LeadingDecimal(m_ratio->text()), LeadingDecimal(m_mass->text()));
    m_energy->setText(QString::number(energy));
}

// The && chain stops at the first text that is refused, which can leave the figures partly filled;
// OnJudge therefore passes a local copy.
bool CResistanceCalcDlg::TakeFigures(DriveFigures& figures)
{
    // the three figures as whole numbers, as typed (the user may overwrite them)
    return TakeIntegerText(this, m_outer->text(), figures.outerMinResist) &&
           TakeIntegerText(this, m_inner->text(), figures.innerPower) &&
           TakeIntegerText(this, m_capacitor->text(), figures.capacitorEnergy);
}

void CResistanceCalcDlg::OnJudge()
{
    DriveFigures figures;
    if (!TakeFigures(figures))
        return;
    // Stored only once all three texts were accepted, so a refused entry leaves the earlier
    // figures intact.
    m_figures = figures;
    QString refusal;
    const std::optional<Judgement> j =
        JudgeBraking(LeadingInteger(m_energy->text()), figures, LeadingDecimal(m_cycle->text()), &refusal);
    // No judgement means the reason is in refusal; it is shown and the three result lines keep
    // their previous texts.
    if (!j) {
        platform::MessageBox(this, refusal);
        return;
    }
    for (int i = 0; i < 3; ++i)
        m_lines[i]->setText(j->lines[i]);
}

} // namespace kovalin
