/*
 * Edits the user's own group of parameters, kept in the database table CUSTOMS, with all
 * parameters on the left and the group on the right. Each button handler runs one SQL statement
 * per code through Run and then calls Reload, so the right-hand list is rebuilt from the table and
 * not patched by hand. Without an open database the handlers do nothing. A timer animates the
 * window title meanwhile, and the destructor tells the owner that the dialog is gone.
 */
#include "shell/kovalin/DlgParamCustom.h"
#include "params/kovalin/ADORecordset.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/Log.h"
#include "platform/kovalin/LangText.h"
#include "shell/DialogText.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QTreeWidget>

namespace kovalin {

namespace {

QString Lang(const char* key)
{
    return GetLangString(QString::fromLatin1(key));
}

} // namespace

CDlgParamCustom::CDlgParamCustom(CSysParam& settings, platform::HWND owner, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_owner(owner)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromUtf8("自定义功能码组"));
    const struct
    {
        int id;
        const char* text;
    } buttons[] = {{1090, "添加>>"}, {1091, "删除<<"}, {1092, "全部添加"}, {1093, "全部移除"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        // The id serves as the object name, and the connections below and resizeEvent find the
        // buttons by it. A changed id has to be changed in those places too.
        button->setObjectName(QString::number(b.id));
    }
    connect(findChild<QPushButton*>("1090"), &QPushButton::clicked, this, &CDlgParamCustom::OnAddSelected);
    connect(findChild<QPushButton*>("1091"), &QPushButton::clicked, this, &CDlgParamCustom::OnRemoveSelected);
    connect(findChild<QPushButton*>("1092"), &QPushButton::clicked, this, &CDlgParamCustom::OnAddAll);
    connect(findChild<QPushButton*>("1093"), &QPushButton::clicked, this, &CDlgParamCustom::OnRemoveAll);
    auto makeList = [this](int id, const char* code, const char* name,
                           QAbstractItemView::SelectionMode mode) {
        auto* list = new QTreeWidget(this);
        list->setObjectName(QString::number(id));
        list->setRootIsDecorated(false);
        list->setSelectionMode(mode);
        list->setHeaderLabels({Lang(code), Lang(name)});
        list->setColumnWidth(0, 50);
        list->setColumnWidth(1, 150);
        return list;
    };
    m_listAll =
        makeList(2020, "IDS_DlgParamCustom_3", "IDS_DlgParamCustom_4", QAbstractItemView::ExtendedSelection);
    m_listCustom =
        makeList(2021, "IDS_DlgParamCustom_5", "IDS_DlgParamCustom_6", QAbstractItemView::ExtendedSelection);
    connect(m_listAll, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Gives -1 for an item that is not at the top level. A valid index matters to
        // OnAddSelected only as a sign that a row was clicked.
        const int index = m_listAll->indexOfTopLevelItem(item);
        if (index >= 0 && index < m_listAll->topLevelItemCount())
            m_nLeftClicked = index;
    });
    connect(m_listCustom, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int index = m_listCustom->indexOfTopLevelItem(item);
        if (index >= 0 && index < m_listCustom->topLevelItemCount())
            m_nRightClicked = index;
    });
    // Filled once from a copy of the parameters; the left-hand list does not change afterwards.
    for (const CDBPARAMETER& p : m_settings.m_arrParams.Snapshot())
        new QTreeWidgetItem(m_listAll, {p.m_strCode, p.m_strName});
    // The start-up never reads table CUSTOMS: the dialog reads it before it shows the list.
    if (DatabaseOpen())
        m_settings.LoadCustomParams();
    FillCustomList();
    m_strCaption1 = Lang("IDS_DlgParamCustom_1");
    m_strCaption2 = Lang("IDS_DlgParamCustom_2");
    // One caption step every half second.
    m_timer.start(500, this);
    shell::TranslateDialog(this, IDD);
    // Comes after the lists and buttons exist, because resizeEvent places them without checking
    // for null.
    resize(760, 520);
}

CDlgParamCustom::~CDlgParamCustom()
{
    // Sent from the destructor, so the owner hears of it however the dialog was closed. The
    // owner's window must therefore outlive the dialog.
    platform::SendMessage(m_owner, WM_CUSTOM_PARAM_CLOSED, 0, 0);
}

void CDlgParamCustom::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width(), h = height(), half = w / 2;
    // At the starting size of 760 by 520, half is 380: the left list spans 10 to 350, the buttons
    // 355 to 425 and the right list 430 to 750. Both lists are 500 high.
    m_listAll->setGeometry(10, 10, half - 30 - 10, h - 20);
    m_listCustom->setGeometry(half + 50, 10, half - 10 + half - (half + 50), h - 20);
    int y = 60;
    for (const char* id : {"1090", "1091", "1092", "1093"}) {
        findChild<QPushButton*>(id)->setGeometry(half - 25, y, 70, 28);
        // The buttons start at 60, 100, 140 and 180, which leaves 12 between them.
        y += 40;
    }
}

void CDlgParamCustom::FillCustomList()
{
    // Repainting is held back during the rebuild, so the emptied list does not flash; it must be
    // switched on again at the end.
    m_listCustom->setUpdatesEnabled(false);
    m_listCustom->clear();
    const QList<CDBPARAMETER> params = m_settings.m_arrParams.Snapshot();
    for (const QString& code : m_settings.m_arrCustoms) {
        // The code is shown even if no parameter has it; the name column then stays empty.
        auto* item = new QTreeWidgetItem(m_listCustom, {code});
        for (const CDBPARAMETER& p : params)
            if (p.m_strCode == code)
                item->setText(1, p.m_strName);
    }
    m_listCustom->setUpdatesEnabled(true);
}

bool CDlgParamCustom::DatabaseOpen() const
{
    // The connection is tested first, and both conditions must hold before a statement is run.
    return m_settings.m_Database.GetActiveConnection() && m_settings.m_Database.IsOpen();
}

void CDlgParamCustom::Run(const QString& statement, const QString& code)
{
    // The code goes in as a bound value: a quote in it is data, not SQL.
    CADORecordset set(m_settings.m_Database.GetActiveConnection());
    // The single "?" in the statement takes the code. A failure is logged but not returned, so a
    // loop over several codes goes on, and the following Reload shows what the table really holds.
    if (!set.Open(m_settings.m_Database.GetActiveConnection(), statement, 0, {QVariant(code)}))
        platform::LogWarning(QStringLiteral("CUSTOMS: a change for %1 failed").arg(code));
    set.Close();
}

void CDlgParamCustom::Reload()
{
    // The codes must be read from the table first, as FillCustomList only shows what m_arrCustoms
    // holds.
    m_settings.LoadCustomParams();
    FillCustomList();
}

void CDlgParamCustom::OnAddSelected()
{
    if (!DatabaseOpen())
        return;
    for (int i = 0; i < m_listAll->topLevelItemCount(); ++i)
        if (m_listAll->topLevelItem(i)->isSelected())
            m_arrLeftCodes.append(m_listAll->topLevelItem(i)->text(0));
    // A row must have been clicked since the last add: the index is set by the click handler and
    // goes back to -1 below. The codes themselves come from the selection, so one click and an
    // extended selection of five rows add five codes.
    if (m_nLeftClicked != -1) {
        for (const QString& code : m_arrLeftCodes)
            Run(QStringLiteral("INSERT INTO CUSTOMS (NUM) VALUES (?)"), code);
        Reload();
        m_nLeftClicked = -1;
    }
    // Cleared on both paths; codes collected without a click would otherwise be added again by the
    // next press.
    m_arrLeftCodes.clear();
}

void CDlgParamCustom::OnRemoveSelected()
{
    if (!DatabaseOpen())
        return;
    for (int i = 0; i < m_listCustom->topLevelItemCount(); ++i)
        if (m_listCustom->topLevelItem(i)->isSelected())
            m_arrRightCodes.append(m_listCustom->topLevelItem(i)->text(0));
    // Works like the add: the click index opens the way, and the selected rows say what is
    // deleted.
    if (m_nRightClicked != -1) {
        for (const QString& code : m_arrRightCodes)
            Run(QStringLiteral("DELETE FROM CUSTOMS WHERE NUM = ?"), code);
        Reload();
        m_nRightClicked = -1;
    }
    m_arrRightCodes.clear();
}

void CDlgParamCustom::OnAddAll()
{
    if (!DatabaseOpen())
        return;
    // Ignores selection and clicks, and reloads once after the last row, not after each one.
    for (int i = 0; i < m_listAll->topLevelItemCount(); ++i)
        Run(QStringLiteral("INSERT INTO CUSTOMS (NUM) VALUES (?)"), m_listAll->topLevelItem(i)->text(0));
    Reload();
}

void CDlgParamCustom::OnRemoveAll()
{
    if (!DatabaseOpen())
        return;
    // The codes are copied out first, so the deletions do not depend on the list's items.
    QStringList codes;
    for (int i = 0; i < m_listCustom->topLevelItemCount(); ++i)
        codes.append(m_listCustom->topLevelItem(i)->text(0));
    for (const QString& code : codes)
        Run(QStringLiteral("DELETE FROM CUSTOMS WHERE NUM = ?"), code);
    Reload();
}

void CDlgParamCustom::CaptionStep()
{
    // Ten steps each add a space to the first part, which pushes the second part to the right. The
    // eleventh puts in fresh texts and starts again, so at 500 ms a round takes 5.5 seconds. The
    // texts set by the constructor serve only until that first change.
    if (m_nTicks < 10) {
        m_strCaption1 += QLatin1Char(' ');
        ++m_nTicks;
    } else {
        m_strCaption1 = Lang("IDS_DlgParamCustom_7");
        m_strCaption2 = Lang("IDS_DlgParamCustom_8");
        m_nTicks = 0;
    }
    setWindowTitle(m_strCaption1 + m_strCaption2);
}

void CDlgParamCustom::timerEvent(QTimerEvent* event)
{
    // Other timers of the dialog are left to the base class.
    if (event->timerId() == m_timer.timerId())
        CaptionStep();
    else
        QDialog::timerEvent(event);
}

} // namespace kovalin
