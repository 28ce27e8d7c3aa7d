/*
 * Lets the user set two trigger conditions, how they combine and the pre-trigger position, and
 * turns them into m_Results on OK. The constructor builds and connects the widgets, then
 * OnInitDialog fills the lists and restores the last accepted choices from
 * GetTriggerDialogState(). That state outlives the dialog; OnOK writes it once
 * ComputeTriggerResults has accepted the input. The object handlers refill the condition and
 * combination lists at their first entry, so code that restores a choice has to run them first and
 * select afterwards.
 */
#include "scope/tessvane/NewTrigerDlg.h"

#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "shell/controls/XTipComboBox.h"
#include "shell/tessvane/DialogLangText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessvane {

namespace {

template <class W> W* Named(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

QString Chinese(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

CNewTrigerDlg::CNewTrigerDlg(const std::vector<TrigerObj>& sources, int samples, bool reset,
                             TriggerObjectInputs inputs, QWidget* parent)
    : QDialog(parent), m_Sources(sources), m_nSamples(samples), m_inputs(std::move(inputs))
{
    // Has to happen before OnInitDialog reads the state at the end of this constructor.
    if (reset)
        GetTriggerDialogState() = TriggerDialogState{};
    setObjectName(QString::number(IDD_TRIGGER));
    setWindowTitle(Chinese("触发设置"));
    auto* top = new QVBoxLayout(this);
    auto group = [this, top](const char* title, CXTipComboBox*& object, QComboBox*& condition,
                             QLineEdit*& level, QLabel*& range, const int(&ids)[4]) {
        auto* g = new QGroupBox(Chinese(title), this);
        auto* grid = new QGridLayout(g);
        grid->addWidget(new QLabel(Chinese("触发对象"), g), 0, 0);
        object = Named(new CXTipComboBox(g), ids[0]);
        object->setMinimumWidth(220);
        grid->addWidget(object, 0, 1, 1, 2);
        grid->addWidget(new QLabel(Chinese("触发条件"), g), 1, 0);
        condition = Named(new QComboBox(g), ids[1]);
        grid->addWidget(condition, 1, 1, 1, 2);
        grid->addWidget(new QLabel(Chinese("触发水平"), g), 2, 0);
        level = Named(new QLineEdit(g), ids[2]);
        grid->addWidget(level, 2, 1);
        range = Named(new QLabel(QStringLiteral("[-, -]"), g), ids[3]);
        grid->addWidget(range, 2, 2);
        top->addWidget(g);
    };
    group("触发A", m_cmbObjectA, m_cmbConditionA, m_edtLevelA, m_lblRangeA,
          {IDC_TRIG_OBJECT_A, IDC_TRIG_CONDITION_A, IDC_TRIG_LEVEL_A, IDC_TRIG_RANGE_A});
    group("触发B", m_cmbObjectB, m_cmbConditionB, m_edtLevelB, m_lblRangeB,
          {IDC_TRIG_OBJECT_B, IDC_TRIG_CONDITION_B, IDC_TRIG_LEVEL_B, IDC_TRIG_RANGE_B});
    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(Chinese("触发条件"), this), 0, 0);
    m_cmbCombination = Named(new QComboBox(this), IDC_TRIG_COMBINATION);
    bottom->addWidget(m_cmbCombination, 0, 1);
    bottom->addWidget(new QLabel(Chinese("预触发位置(%)"), this), 1, 0);
    m_edtPreTrigger = Named(new QLineEdit(this), IDC_TRIG_PRETRIGGER);
    bottom->addWidget(m_edtPreTrigger, 1, 1);
    top->addLayout(bottom);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), 1);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), 2);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CNewTrigerDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // QComboBox::activated reports user choices but not setCurrentIndex, so OnInitDialog and the
    // handlers can set indices without re-entering; code that changes an object has to call the
    // handler itself.
    connect(m_cmbObjectA, &QComboBox::activated, this, [this](int) { OnObjectAChanged(); });
    connect(m_cmbObjectB, &QComboBox::activated, this, [this](int) { OnObjectBChanged(); });
    OnInitDialog();
}

void CNewTrigerDlg::OnInitDialog()
{
    ApplyDialogLangText(this, IDD_TRIGGER);
    m_Objects = BuildTriggerObjects(m_Sources, m_inputs);
    for (const CTrigerObject& o : m_Objects) {
        m_cmbObjectA->addItem(o.Name);
        m_cmbObjectB->addItem(o.Name);
    }
    const TriggerDialogState& s = GetTriggerDialogState();
    // The object list may be shorter than when the index was kept: a kept 7 with 5 entries falls
    // back to 0, no object chosen.
    m_cmbObjectA->setCurrentIndex(s.objectA < m_cmbObjectA->count() ? s.objectA : 0);
    OnObjectAChanged();
    m_cmbObjectB->setCurrentIndex(s.objectB < m_cmbObjectB->count() ? s.objectB : 0);
    OnObjectBChanged();
    // After the handlers, which set these lists back to index 0 and may put 0 into the edits.
    m_cmbConditionA->setCurrentIndex(s.conditionA);
    m_cmbConditionB->setCurrentIndex(s.conditionB);
    m_cmbCombination->setCurrentIndex(s.combination);
    m_edtLevelA->setText(QString::number(s.levelA));
    m_edtLevelB->setText(QString::number(s.levelB));
    m_edtPreTrigger->setText(QString::number(s.preTrigger));
}

// Finds the first entry with this name and falls back to the last one, so m_Objects must not be
// empty. The reference points into m_Objects and ends with the next rebuild of that list.
const CTrigerObject& CNewTrigerDlg::EntryOf(const QString& name) const
{
    for (const CTrigerObject& o : m_Objects)
        if (o.Name == name)
            return o;
    return m_Objects.back();
}

// Each kind has five consecutive texts, kind 0 first. With firstKey 8 (object A) kind 0 gets keys
// 8 to 12 and other kinds 13 to 17; with 20 (object B) it is 20 to 24 and 25 to 29.
void CNewTrigerDlg::FillConditions(QComboBox* combo, int kind, int firstKey)
{
    combo->clear();
    const int first = firstKey + (kind == 0 ? 0 : 5);
    for (int k = first; k < first + 5; ++k)
        combo->addItem(GetLangString(QStringLiteral("IDS_NewTrigerDlg_%1").arg(k)));
    combo->setCurrentIndex(0);
}

// The index is the stored value: 0 is A alone, 1 is A and B, 2 is A or B. It goes unchanged to
// ComputeTriggerResults and into the kept state, so the order of the entries matters.
void CNewTrigerDlg::FillCombination(bool withB)
{
    m_cmbCombination->clear();
    m_cmbCombination->addItem(QStringLiteral("A"));
    if (withB) {
        m_cmbCombination->addItem(Chinese("A且B"));
        m_cmbCombination->addItem(Chinese("A或者B"));
    }
    m_cmbCombination->setCurrentIndex(0);
}

void CNewTrigerDlg::ShowRange(QLabel* label, const QString& name)
{
    for (const TrigerObj& s : m_Sources) {
        if (s.Name == name) {
            label->setText(TriggerRangeText(s));
            return;
        }
    }
}

// Index 0 counts as no object. Without object A the controls that depend on it are reset and
// disabled; with one, the combination list is rebuilt and offers B only if B is chosen.
void CNewTrigerDlg::OnObjectAChanged()
{
    const bool chosen = m_cmbObjectA->currentIndex() > 0;
    if (chosen) {
        m_cmbConditionA->setEnabled(true);
        m_cmbCombination->setEnabled(true);
        m_edtPreTrigger->setEnabled(true);
        m_cmbObjectB->setEnabled(true);
        FillCombination(m_cmbObjectB->currentIndex() > 0);
    } else {
        m_cmbConditionA->setEnabled(false);
        m_cmbCombination->setCurrentIndex(0);
        m_cmbCombination->setEnabled(false);
        m_edtPreTrigger->setEnabled(false);
        // OnOK parses the disabled edits too, so they are given a 0 that passes its checks.
        m_edtPreTrigger->setText(QStringLiteral("0"));
        // Does not emit activated, so OnObjectBChanged does not run and B's remaining controls are
        // reset by hand below.
        m_cmbObjectB->setCurrentIndex(0);
        m_cmbObjectB->setEnabled(false);
        m_cmbConditionB->setCurrentIndex(0);
        m_cmbConditionB->setEnabled(false);
        m_edtLevelB->setText(QStringLiteral("0"));
        m_edtLevelB->setEnabled(false);
        m_lblRangeB->setText(QStringLiteral("[-, -]"));
    }
    const CTrigerObject& o = EntryOf(m_cmbObjectA->currentText());
    FillConditions(m_cmbConditionA, o.Kind, 8);
    if (o.HasLevel) {
        m_edtLevelA->setEnabled(true);
        ShowRange(m_lblRangeA, o.Name);
    } else {
        m_edtLevelA->setText(QStringLiteral("0"));
        m_edtLevelA->setEnabled(false);
    }
}

void CNewTrigerDlg::OnObjectBChanged()
{
    const bool chosen = m_cmbObjectB->currentIndex() > 0;
    m_cmbConditionB->setEnabled(chosen);
    const CTrigerObject& o = EntryOf(m_cmbObjectB->currentText());
    FillConditions(m_cmbConditionB, o.Kind, 20);
    if (o.HasLevel) {
        m_edtLevelB->setEnabled(true);
        ShowRange(m_lblRangeB, o.Name);
    } else {
        m_edtLevelB->setText(QStringLiteral("0"));
        m_edtLevelB->setEnabled(false);
    }
    m_cmbConditionB->setEnabled(chosen);
    FillCombination(chosen);
}

// Checks in the order pre-trigger, level A, level B, then the computation. The first failure shows
// its message and leaves the dialog open with the kept state untouched.
void CNewTrigerDlg::OnOK()
{
    bool ok = false;
    // toUInt refuses empty text, -1 and 12.5 through ok; 101 parses and is caught by the
    // comparison, 0 and 100 pass.
    const unsigned percent = m_edtPreTrigger->text().trimmed().toUInt(&ok);
    if (!ok || percent > 100) {
        platform::MessageBox(this, QString::fromUtf8("请输入一个在0和100之间的整数。"));
        m_edtPreTrigger->setFocus();
        return;
    }
    double levels[2] = {0, 0};
    QLineEdit* edits[2] = {m_edtLevelA, m_edtLevelB};
    for (int i = 0; i < 2; ++i) {
        bool number = false;
        levels[i] = edits[i]->text().trimmed().toDouble(&number);
        if (!number) {
            platform::MessageBox(this, QString::fromUtf8("请输入一个数字。"));
            edits[i]->setFocus();
            return;
        }
    }
    const TriggerChoice a{m_cmbObjectA->currentIndex(), m_cmbConditionA->currentIndex(), levels[0]};
    const TriggerChoice b{m_cmbObjectB->currentIndex(), m_cmbConditionB->currentIndex(), levels[1]};
    QString message;
    if (!ComputeTriggerResults(m_Objects, m_Sources, a, b, m_cmbCombination->currentIndex(), m_nSamples,
                               percent, m_Results, &message)) {
        platform::MessageBox(this, message);
        return;
    }
    TriggerDialogState& s = GetTriggerDialogState();
    s = TriggerDialogState{a.object, b.object, a.condition, b.condition, m_cmbCombination->currentIndex(),
                           a.level,  b.level,  int(percent)};
    accept();
}

} // namespace tessvane
