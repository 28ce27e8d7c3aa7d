/*
 * Builds the file comparison window and leaves its behaviour to a derived class. The constructor
 * creates the path edits, the buttons and the difference list, then routes the clicks to the
 * virtual OnBrowse and OnCompare. Both browse buttons share OnBrowse, and the edit passed to it
 * tells which file is meant. Each input control and the list carry a numeric id as object name.
 */
#include "shell/ParamFileCompareDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace shell {

CParamFileCompareDlg::CParamFileCompareDlg(const ParamFileCompareTexts& texts, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(texts.caption);
    auto* grid = new QGridLayout(this);
    m_editFile1 = new QLineEdit(this);
    m_editFile1->setObjectName(QStringLiteral("6075"));
    m_editFile2 = new QLineEdit(this);
    m_editFile2->setObjectName(QStringLiteral("6078"));
    auto* browse1 = new QPushButton(QStringLiteral("..."), this);
    browse1->setObjectName(QStringLiteral("6074"));
    auto* browse2 = new QPushButton(QStringLiteral("..."), this);
    browse2->setObjectName(QStringLiteral("6077"));
    auto* compare = new QPushButton(texts.compare, this);
    compare->setObjectName(QStringLiteral("6076"));
    grid->addWidget(new QLabel(texts.file1, this), 0, 0);
    grid->addWidget(m_editFile1, 0, 1);
    grid->addWidget(browse1, 0, 2);
    grid->addWidget(new QLabel(texts.file2, this), 1, 0);
    grid->addWidget(m_editFile2, 1, 1);
    grid->addWidget(browse2, 1, 2);
    // The button spans both path rows in column 3, which is why the list below has to span four
    // columns.
    grid->addWidget(compare, 0, 3, 2, 1);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("6070"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setColumnCount(5);
    m_list->setHeaderLabels(texts.columns);
    const int widths[] = {80, 200, 150, 150, 80};
    for (int c = 0; c < 5; ++c)
        m_list->setColumnWidth(c, widths[c]);
    grid->addWidget(m_list, 2, 0, 1, 4);
    // The lambdas make the virtual call at click time, when the derived object is complete; the
    // edit is read from its member then too.
    connect(browse1, &QPushButton::clicked, this, [this] { OnBrowse(m_editFile1); });
    connect(browse2, &QPushButton::clicked, this, [this] { OnBrowse(m_editFile2); });
    connect(compare, &QPushButton::clicked, this, [this] { OnCompare(); });
    resize(720, 460);
}

} // namespace shell
