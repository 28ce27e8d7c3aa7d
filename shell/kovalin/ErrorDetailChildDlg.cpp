/*
 * Lays out a read-only form for one fault and fills it from a CErrorItem. Each field carries its
 * control number as object name, and ShowFault and FieldText find the widget again by that name,
 * so no pointers are kept. A new field therefore needs a number that no other child uses.
 */
#include "shell/kovalin/ErrorDetailChildDlg.h"

#include "platform/WidgetKeys.h"
#include "platform/kovalin/LangText.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kovalin {
namespace {

bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}

} // namespace

CErrorDetailChildDlg::CErrorDetailChildDlg(QWidget* parent) : QDialog(parent)
{
    // A QDialog is a window of its own by default; with a parent, the plain widget flag lets it
    // sit inside the parent's layout.
    if (parent)
        setWindowFlags(Qt::Widget);
    setObjectName(QString::number(IDD));
    auto* form = new QFormLayout(this);
    struct Field
    {
        int id;
        const char* zh;
        const char* en;
        bool multiLine;
    };
    const Field fields[] = {{6738, "故障码", "Code", false},
                            {6739, "主故障名称", "Main Fault Name", false},
                            {6740, "子故障名称", "Sub Fault Name", false},
                            {1009, "原因", "Reason", true},
                            {1010, "检测方法", "Check method", true},
                            {1011, "解决方法", "Solution", true}};
    for (const Field& f : fields) {
        QWidget* edit = nullptr;
        if (f.multiLine) {
            auto* box = new QPlainTextEdit(this);
            box->setReadOnly(true);
            box->setContextMenuPolicy(Qt::NoContextMenu); // right clicks are swallowed
            box->setFixedHeight(54);
            edit = box;
        } else {
            auto* line = new QLineEdit(this);
            line->setReadOnly(true);
            edit = line;
        }
        edit->setObjectName(QString::number(f.id));
        form->addRow(QString::fromUtf8(Chinese() ? f.zh : f.en), edit);
    }
    // 6750 shows the grade and 6751 whether the fault can be reset; both are rows without a
    // caption.
    for (int id : {6750, 6751}) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::number(id));
        form->addRow(label);
    }
    resize(520, 330);
}

// Tries the three widget kinds the form uses. qobject_cast gives null for a null widget, so an
// unknown number ends in an empty string.
QString CErrorDetailChildDlg::FieldText(int id) const
{
    QWidget* w = findChild<QWidget*>(QString::number(id));
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        return box->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return {};
}

// The grade picks its text by value: 1 gives 35434, 2 gives 35435, and everything else, such as 0
// or 3, gives 35436.
void CErrorDetailChildDlg::ShowFault(const CErrorItem& item)
{
    auto set = [this](int id, const QString& text) {
        QWidget* w = findChild<QWidget*>(QString::number(id));
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(text);
        else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
            box->setPlainText(text);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
    };
    set(6738, item.m_strKey);
    set(6739, item.m_strText1);
    set(1009, item.m_strText3);
    set(6740, item.m_strText2);
    set(1010, item.m_strText4);
    set(1011, item.m_strText5);
    set(6750, LoadResString(item.m_nGrade == 1 ? 35434 : item.m_nGrade == 2 ? 35435 : 35436));
    set(6751, LoadResString(item.m_bResettable ? 35437 : 35438));
}

// An item without a fault still gets a grade and a reset text from ShowFault, so these two labels
// are emptied afterwards. Swapping the steps would bring the texts back.
void CErrorDetailChildDlg::ClearFault()
{
    ShowFault(CErrorItem{});
    for (int id : {6750, 6751})
        if (auto* label = findChild<QLabel*>(QString::number(id)))
            label->clear();
}

// Keys that SwallowDialogKey takes stop here; the others get QDialog's usual handling.
void CErrorDetailChildDlg::keyPressEvent(QKeyEvent* event)
{
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

} // namespace kovalin
