/*
 * Builds the overload page's widgets in code and keeps them in step with the model in m_page.
 * Typing goes straight into the model's strings, buttons call the model's actions, and the model
 * reports back through an observer that redraws the fields, table and chart. The widget pointers
 * stay null until OnInitDialog has run, so it has to come before the Show functions and the slots
 * that use them. The file dialogs are opened here, while reading and writing the curve is left to
 * the model.
 */
#include "setup/kovalin/MotorOverloadPage.h"

#include "params/kovalin/IniHelpers.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/MotorWizardDialog.h"
#include "shell/controls/ControlTarget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace kovalin {

CMotorOverloadSettingDialog::CMotorOverloadSettingDialog(MotionEnv env, QWidget* parent)
    : TCard(parent), m_page(std::move(env))
{
    // The argument was moved from in the initializer list, so the owner has to be set on the
    // model's own copy.
    m_page.Env().owner = this;
}

BOOL CMotorOverloadSettingDialog::OnInitDialog()
{
    TCard::OnInitDialog();
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    m_chart = new QCustomPlot(this);
    SetDlgCtrlID(m_chart, IDC_CHART);
    m_chart->setMinimumSize(420, 300);
    // A new plot already has its axis rect in cell (0, 0). The inserted row pushes it down and
    // frees that cell for the title; addElement does not accept an occupied cell.
    m_chart->plotLayout()->insertRow(0);
    m_chart->plotLayout()->addElement(0, 0, new QCPTextElement(m_chart, LoadResString(44018)));
    // ShowChart fills graph(0), so this curve has to remain the first graph added.
    m_chart->addGraph()->setPen(QPen(Qt::blue));
    m_chart->xAxis->setLabel(LoadResString(44019));
    m_chart->yAxis->setLabel(LoadResString(44020));
    left->addWidget(m_chart, 1);

    // the custom curve: its values, file and drive transfers
    auto* custom = new QGroupBox(Tr("用户自定义过载曲线", "Custom Overload curve"), this);
    auto* grid = new QGridLayout(custom);
    // The slot is a template parameter, so the same helper accepts a member function pointer
    // (load, save) and a lambda (the transfers).
    const auto button = [this](int id, const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        SetDlgCtrlID(b, id);
        // In a QDialog, Enter in a line edit presses an auto-default button, and several buttons
        // here start a drive transfer.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // The member pointer names the model string that the field feeds, so one helper serves all
    // four fields. The text is stored as typed, unchecked; it becomes a number only when an action
    // needs one.
    const auto edit = [this](int id, QString COverloadCurvePage::*text) {
        auto* e = new QLineEdit(this);
        SetDlgCtrlID(e, id);
        // textEdited fires for typing but not for setText, so values that the program puts into a
        // field do not come back as edits.
        connect(e, &QLineEdit::textEdited, this, [this, text](const QString& t) { m_page.*text = t; });
        return e;
    };
    m_innerId = edit(IDC_INNER_ID, &COverloadCurvePage::m_strInnerId);
    m_innerId->setEnabled(false);
    m_power = edit(IDC_POWER, &COverloadCurvePage::m_strPower);
    // DirectDrive is asked only while the page is being built. The motor flags in the environment
    // must be set before OnInitDialog, as a later change would leave the unit, the caption and the
    // radio buttons as they were.
    auto* unit = new QLabel(m_page.DirectDrive() ? QStringLiteral("A") : QStringLiteral("kw"), this);
    SetDlgCtrlID(unit, IDC_UNIT);
    auto* powerCaption = new QLabel(LoadResString(m_page.DirectDrive() ? 44021 : 44022), this);
    SetDlgCtrlID(powerCaption, IDC_POWER_CAPTION);
    grid->addWidget(new QLabel(Tr("电机内部ID", "Motor Inner ID"), this), 0, 0);
    grid->addWidget(m_innerId, 0, 1);
    grid->addWidget(powerCaption, 1, 0);
    grid->addWidget(m_power, 1, 1);
    grid->addWidget(unit, 1, 2);
    m_drive = new QRadioButton(Tr("驱动器", "Drive"), this);
    SetDlgCtrlID(m_drive, IDC_DRIVE);
    m_motor = new QRadioButton(Tr("电机", "Motor"), this);
    SetDlgCtrlID(m_motor, IDC_MOTOR);
    auto* sources = new QButtonGroup(this);
    // The button IDs are the m_nSource values themselves: 0 for the drive, 1 for the motor.
    sources->addButton(m_drive, 0);
    sources->addButton(m_motor, 1);
    connect(sources, &QButtonGroup::idClicked, this, [this](int id) { m_page.m_nSource = id; });
    // Checking the button from code does not emit idClicked, so the model is not told; its own
    // default of 0 already agrees with this button.
    m_drive->setChecked(true);
    m_drive->setEnabled(!m_page.DirectDrive());
    m_motor->setEnabled(!m_page.DirectDrive());
    grid->addWidget(new QLabel(Tr("操作源：", "Source："), this), 2, 0);
    grid->addWidget(m_drive, 2, 1);
    grid->addWidget(m_motor, 2, 2);
    auto* transfers = new QHBoxLayout;
    transfers->addWidget(
        button(IDC_LOAD, Tr("加载文件", "Load from file"), &CMotorOverloadSettingDialog::OnLoadFile));
    transfers->addWidget(
        button(IDC_SAVE, Tr("保存文件", "Save to file"), &CMotorOverloadSettingDialog::OnSaveFile));
    transfers->addWidget(button(IDC_UPLOAD, Tr("上传", "Upload"), [this] { m_page.Upload(); }));
    transfers->addWidget(button(IDC_DOWNLOAD, Tr("下载", "Download"), [this] { m_page.Download(); }));
    grid->addLayout(transfers, 3, 0, 1, 3);
    left->addWidget(custom);

    m_table = new CListCtrlEdit(this);
    SetDlgCtrlID(m_table, IDC_POINTS);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({LoadResString(44012), LoadResString(44013), LoadResString(44014)});
    m_table->setColumnWidth(0, 60);
    m_table->setColumnWidth(1, 90);
    m_table->setColumnWidth(2, 90);
    m_table->setShowGrid(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    // This page implements ICurvePointOwner, and through this pointer the table can hand a cell
    // edit to SetCurvePointValue.
    m_table->m_pOwner = this;
    right->addWidget(m_table, 1);

    // the compression of the curve and the drive's choice of curve
    auto* compression = new QGroupBox(Tr("压缩曲线", "Compression curves"), this);
    auto* cgrid = new QGridLayout(compression);
    m_gain = edit(IDC_GAIN, &COverloadCurvePage::m_strGain);
    m_multiple = edit(IDC_MULTIPLE, &COverloadCurvePage::m_strMultiple);
    cgrid->addWidget(new QLabel(Tr("过载保护增益(P0814)", "Overload Protection Gain (P0814)"), this), 0, 0);
    cgrid->addWidget(m_gain, 0, 1);
    cgrid->addWidget(new QLabel(QStringLiteral("%[25,400]"), this), 0, 2);
    cgrid->addWidget(new QLabel(Tr("电流压缩倍数(P0823)", "Current Compression Multiplier (P0823)"), this), 1,
                     0);
    cgrid->addWidget(m_multiple, 1, 1);
    cgrid->addWidget(new QLabel(QStringLiteral("%[25,400]"), this), 1, 2);
    auto* cbuttons = new QHBoxLayout;
    cbuttons->addWidget(
        button(IDC_GENERATE, Tr("生成压缩后曲线", "Generate Curve"), [this] { m_page.Generate(); }));
    cbuttons->addWidget(
        button(IDC_COMPRESSION_DOWNLOAD, Tr("下载", "Download"), [this] { m_page.DownloadCompression(); }));
    cgrid->addLayout(cbuttons, 2, 0, 1, 3);
    right->addWidget(compression);

    auto* select = new QGroupBox(Tr("过载曲线选择", "Overload Curve Select"), this);
    auto* sgrid = new QGridLayout(select);
    m_selection = new QComboBox(this);
    SetDlgCtrlID(m_selection, IDC_SELECTION);
    // The item order matters: the index of the chosen item is stored unchanged as m_nSelection,
    // and ShowValues uses that number as the index again.
    m_selection->addItems(
        {Tr("0:优先使用驱动器内固化的过载曲线",
            "0: Preferential use of the overload curve cured in the drive"),
         Tr("1:优先使用用户自定义的过载曲线", "1: Preferential use of user-defined overload curves"),
         Tr("2:优先使用电机内自定义的过载曲线",
            "2: Preferential use of customized overload curves in the motor")});
    connect(m_selection, &QComboBox::activated, this, [this](int i) { m_page.m_nSelection = i; });
    sgrid->addWidget(m_selection, 0, 0, 1, 2);
    sgrid->addWidget(button(IDC_SELECTION_READ, Tr("读取", "Read"), [this] { m_page.ReadSelection(); }), 1,
                     0);
    sgrid->addWidget(button(IDC_SELECTION_WRITE, Tr("下载", "Write"), [this] { m_page.WriteSelection(); }), 1,
                     1);
    right->addWidget(select);

    // Set after all widgets exist, because the callback uses every one of the value fields, the
    // table and the chart.
    m_page.SetObserver([this] {
        ShowValues();
        ShowTable();
        ShowChart();
    });
    // Setting the observer does not call it, so the model's starting values (power 0, gain and
    // multiple 100) are shown by hand. Table and chart stay empty until the model first reports a
    // change.
    ShowValues();
    return TRUE;
}

void CMotorOverloadSettingDialog::ShowValues()
{
    setup::ShowText(m_innerId, m_page.m_strInnerId);
    setup::ShowText(m_power, m_page.m_strPower);
    setup::ShowText(m_gain, m_page.m_strGain);
    setup::ShowText(m_multiple, m_page.m_strMultiple);
    m_selection->setCurrentIndex(m_page.m_nSelection);
}

void CMotorOverloadSettingDialog::ShowTable()
{
    // Going through zero rows deletes the old cells, so every row is then filled with new items,
    // which the table owns.
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(m_page.m_points.size()));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const OverloadCurvePoint& p = m_page.m_points[static_cast<size_t>(r)];
        // Rounding affects the display only: a time of 12.34 shows as 12.3 while the point keeps
        // 12.34.
        const QString texts[3] = {QString::asprintf("%3d", p.index), QString::number(p.current, 'f', 1),
                                  QString::number(p.time, 'f', 1)};
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QTableWidgetItem(texts[c]);
            cell->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::Alignment(Qt::AlignCenter));
            m_table->setItem(r, c, cell);
        }
    }
}

void CMotorOverloadSettingDialog::ShowChart()
{
    // Series holds either the points or the compressed preview, so the chart can differ from the
    // table after Generate.
    QVector<double> x, y;
    for (const QPointF& p : m_page.Series()) {
        x.append(p.x());
        y.append(p.y());
    }
    m_chart->graph(0)->setData(x, y);
    // The axes are fitted to the data just set, so this has to stand between setData and replot.
    m_chart->rescaleAxes();
    m_chart->replot();
}

BOOL CMotorOverloadSettingDialog::SetCurvePointValue(int row, int column, const QString& text)
{
    // The model decides whether the edit is allowed. The chart is redrawn either way, and the
    // answer goes back to the caller.
    const BOOL stored = m_page.SetCurvePointValue(row, column, text);
    ShowChart();
    return stored;
}

void CMotorOverloadSettingDialog::OnLoadFile()
{
    const QString path =
        platform::GetOpenFileName(this, QString(), QStringLiteral("Motor Overload Data(*.mto)"));
    if (!path.isEmpty())
        m_page.LoadFile(path);
    // Runs after a cancelled dialog or a refused file too, so the fields show what the model holds
    // in every case.
    ShowValues();
}

void CMotorOverloadSettingDialog::OnSaveFile()
{
    double power = 0;
    // The power goes into the proposed file name, so it must be a number before the dialog opens.
    // With inner ID 12 and a power of 0.75 the proposal is 12_750W.
    if (!setup::ParseFieldNumber(m_page.m_strPower, false, &power)) {
        platform::MessageBox(this, Tr("请输入一个数字。", "Please enter a number."));
        return;
    }
    QString path = platform::GetSaveFileName(this, QString(),
                                             QStringLiteral("Motor Overload Data(*.mto);;All Files(*.*)"),
                                             ProposedCurveFileName(m_page.m_strInnerId, power));
    if (path.isEmpty())
        return;
    // Only a name without a suffix is completed: "curve" becomes "curve.mto", while "curve.txt" is
    // kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".mto");
    m_page.SaveFile(path);
}

} // namespace kovalin
