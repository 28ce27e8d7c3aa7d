/*
 * Shows one CParamValue in a small child window and hands the user's input back to it. An edit or
 * a selection goes to the value, and the value's observer calls Refresh, which copies the value's
 * state to the widgets. The widgets keep no state of their own beyond what they show.
 * CreateControl has to run before there is anything to see; until then Refresh returns at once.
 */
#include "setup/kovalin/BaseVariableControl.h"

#include "shell/controls/AMSEdit.h"
#include "shell/controls/ControlTarget.h"
#include "shell/kovalin/FunctionDiagramView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>

namespace kovalin {

// m_value takes its pointer from m_owned, which works because the class declares m_owned first and
// members are built in declaration order. Keep that order in the header.
CBaseVariableControl::CBaseVariableControl(CParamValue::Kind kind, CInterfaceModbusRtu* link,
                                           const CCodeResolver* codes, QWidget* parent)
    : QWidget(parent), m_owned(std::make_unique<CParamValue>(kind, link, codes)), m_value(m_owned.get())
{
    // QPointer turns null once the widget is destroyed, so a notification that comes later finds
    // nothing to refresh instead of a dangling this.
    m_value->SetObserver([guard = QPointer<CBaseVariableControl>(this)] {
        if (guard)
            guard->Refresh();
    });
}

CBaseVariableControl::CBaseVariableControl(CParamValue* value, QWidget* parent)
    : QWidget(parent), m_value(value)
{
    m_value->SetObserver([guard = QPointer<CBaseVariableControl>(this)] {
        if (guard)
            guard->Refresh();
    });
}

// A shared value may already be gone (its page model goes before the page's children).
CBaseVariableControl::~CBaseVariableControl() = default;

void CBaseVariableControl::BindParameter(const QString& code)
{
    m_value->BindParameter(code);
}

void CBaseVariableControl::CreateFrame(const QPoint& pos, QWidget* parent, QWidget* input, QLabel* unit)
{
    // setParent hides a widget, which is why show() has to come at the end.
    setParent(parent);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    m_name = new QLabel(m_value->Name(), this);
    SetDlgCtrlID(m_name, 6840);
    m_help = new QToolButton(this);
    m_help->setText(QStringLiteral("?"));
    m_help->setFixedSize(20, 20);
    SetDlgCtrlID(m_help, 6849);
    grid->addWidget(m_name, 0, 0, 1, 4);
    grid->addWidget(input, 1, 0);
    if (unit)
        grid->addWidget(unit, 1, 1);
    grid->addWidget(m_help, 1, 2);
    // The empty column 3 takes the spare width, so the input, unit and help button stay together
    // at the left.
    grid->setColumnStretch(3, 1);
    connect(m_help, &QToolButton::clicked, this, [this] { OnHelp(); });
    setFixedSize(kWidth, kHeight);
    move(pos);
    // Refresh is virtual and fills the derived class's widgets, so CreateControl must have made
    // them before it calls CreateFrame.
    Refresh();
    show();
}

void CBaseVariableControl::OnHelp()
{
    if (CFunctionDiagramView* view = CFunctionDiagramView::ActiveView(this))
        view->ShowHelp(m_value->Record().m_strCode);
}

CBaseControlEditControl::CBaseControlEditControl(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                                 QWidget* parent)
    : CBaseVariableControl(CParamValue::Edit, link, codes, parent)
{
    setObjectName(QString::number(IDD));
}

CBaseControlEditControl::CBaseControlEditControl(CParamValue* value, QWidget* parent)
    : CBaseVariableControl(value, parent)
{
    setObjectName(QString::number(IDD));
}

void CBaseControlEditControl::CreateControl(const QPoint& pos, QWidget* parent)
{
    m_edit = new CAMSEdit(this);
    SetDlgCtrlID(m_edit, IDC_VALUE);
    m_edit->setFixedWidth(100);
    m_unit = new QLabel(Record().GetPlainUnit(), this);
    SetDlgCtrlID(m_unit, IDC_UNIT);
    m_edit->setToolTip(Value().ToolTip());
    setStyleSheet(QStringLiteral("QToolTip { color: black; background-color: rgb(255, 247, 209); }"));
    // textChanged also fires when Refresh calls setText. The text then equals the value's, so the
    // comparison ends the round trip there.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != Value().Text())
            Value().SetText(text);
    });
    CreateFrame(pos, parent, m_edit, m_unit);
}

void CBaseControlEditControl::Refresh()
{
    if (!m_edit)
        return;
    const CParamValue& v = Value();
    // setText moves the cursor to the end, so it is called only on a real difference; otherwise
    // typing in the middle of the text would lose its place.
    if (m_edit->text() != v.Text())
        m_edit->setText(v.Text());
    m_edit->setEnabled(v.IsEnabled() && !v.IsReadOnly());
    m_edit->SetBackgroundColor(v.ShowsNonDefault() ? QColor(168, 168, 168) : QColor(Qt::white));
}

// Changes the value's flag, not the widget. Refresh combines it with IsReadOnly, so enabling a
// read-only parameter still leaves the edit disabled.
void CBaseControlEditControl::EnableControl(BOOL enable)
{
    Value().SetEnabled(enable != FALSE);
}

CBaseControlComboboxControl::CBaseControlComboboxControl(CInterfaceModbusRtu* link,
                                                         const CCodeResolver* codes, QWidget* parent)
    : CBaseVariableControl(CParamValue::Combo, link, codes, parent)
{
    setObjectName(QString::number(IDD));
}

CBaseControlComboboxControl::CBaseControlComboboxControl(CParamValue* value, QWidget* parent)
    : CBaseVariableControl(value, parent)
{
    setObjectName(QString::number(IDD));
}

void CBaseControlComboboxControl::CreateControl(const QPoint& pos, QWidget* parent)
{
    m_list = new QComboBox(this);
    SetDlgCtrlID(m_list, IDC_LIST);
    m_list->setFixedWidth(168);
    connect(m_list, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index != Value().Selection())
            Value().Select(index);
    });
    CreateFrame(pos, parent, m_list, nullptr);
}

void CBaseControlComboboxControl::Refresh()
{
    if (!m_list)
        return;
    const CParamValue& v = Value();
    const QStringList entries = v.Entries();
    // clear() and addItems() move the current index, for example to -1 and then 0. Unblocked,
    // those signals would reach Select and overwrite the value's selection with the list's
    // intermediate state.
    QSignalBlocker block(m_list);
    if (m_list->count() != entries.size()) {
        m_list->clear();
        m_list->addItems(entries);
        // Entry i must belong to m_arrSelects[i]: the list's index is used as the value's
        // selection, and the item data carries the matching number.
        for (int i = 0; i < entries.size(); ++i)
            m_list->setItemData(i, v.Record().m_arrSelects[i].m_nValue);
    }
    // A selection of -1 leaves the list showing no entry.
    m_list->setCurrentIndex(v.Selection());
    m_list->setEnabled(v.IsEnabled());
}

void CBaseControlComboboxControl::EnableControl(BOOL enable)
{
    Value().SetEnabled(enable != FALSE);
}

} // namespace kovalin
