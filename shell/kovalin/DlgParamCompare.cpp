#include "shell/kovalin/DlgParamCompare.h"

#include "params/kovalin/Recipe.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/DialogText.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace kovalin {

namespace {

bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}

} // namespace

CDlgParamCompare::CDlgParamCompare(CSysParam& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Chinese() ? QString::fromUtf8("参数文件比较") : QStringLiteral("Compare Parameter File"));
    auto* grid = new QGridLayout(this);
    m_editFile1 = new QLineEdit(this);
    m_editFile1->setObjectName(QStringLiteral("6075"));
    m_editFile2 = new QLineEdit(this);
    m_editFile2->setObjectName(QStringLiteral("6078"));
    auto* browse1 = new QPushButton(QStringLiteral("..."), this);
    browse1->setObjectName(QStringLiteral("6074"));
    auto* browse2 = new QPushButton(QStringLiteral("..."), this);
    browse2->setObjectName(QStringLiteral("6077"));
    auto* compare = new QPushButton(Chinese() ? QString::fromUtf8("比较") : QStringLiteral("Compare"), this);
    compare->setObjectName(QStringLiteral("6076"));
    grid->addWidget(new QLabel(LoadResString(6341), this), 0, 0);
    grid->addWidget(m_editFile1, 0, 1);
    grid->addWidget(browse1, 0, 2);
    grid->addWidget(new QLabel(LoadResString(6342), this), 1, 0);
    grid->addWidget(m_editFile2, 1, 1);
    grid->addWidget(browse2, 1, 2);
    grid->addWidget(compare, 0, 3, 2, 1);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("6070"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(5);
    m_list->setHeaderLabels({LoadResString(6315), LoadResString(6316), LoadResString(6341),
                             LoadResString(6342), LoadResString(6319)});
    const int widths[] = {80, 200, 150, 150, 80};
    for (int c = 0; c < 5; ++c)
        m_list->setColumnWidth(c, widths[c]);
    grid->addWidget(m_list, 2, 0, 1, 4);
    connect(browse1, &QPushButton::clicked, this, [this] { OnBrowse(m_editFile1); });
    connect(browse2, &QPushButton::clicked, this, [this] { OnBrowse(m_editFile2); });
    connect(compare, &QPushButton::clicked, this, &CDlgParamCompare::OnCompare);
    shell::TranslateDialog(this, IDD);
    resize(720, 460);
}

void CDlgParamCompare::OnBrowse(QLineEdit* edit)
{
    const QString path =
        platform::GetOpenFileName(this, QString(), RecipeFileFilter(), m_settings.m_strRecipeFolder);
    if (!path.isEmpty())
        edit->setText(path);
}

bool CDlgParamCompare::CheckPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        platform::MessageBox(this, LoadResString(6344));
        return false;
    }
    return true;
}

bool CDlgParamCompare::ReadSide(const QString& path, QList<RecipePair>* pairs)
{
    QFile file(path);
    pairs->clear();
    if (!file.open(QIODevice::ReadOnly))
        return true; // nothing to compare on this side
    QString error;
    QByteArray bytes;
    if (!ReadRecipeBytes(file, QFileInfo(path).fileName(), &bytes, &error) ||
        !ReadRecipePairs(bytes, QFileInfo(path).fileName(), m_settings.m_ParamMap, pairs, &error)) {
        platform::MessageBox(this, error, QString(), MB_ICONERROR);
        return false;
    }
    return true;
}

void CDlgParamCompare::OnCompare()
{
    m_rows.clear();
    const QString path1 = m_editFile1->text().trimmed();
    if (!CheckPath(path1))
        return;
    const QString path2 = m_editFile2->text().trimmed();
    if (!CheckPath(path2))
        return;
    QList<RecipePair> first, second;
    // A refused file compares nothing: the rows before its long line would mislead.
    if (!ReadSide(path1, &first) || !ReadSide(path2, &second))
        return;
    m_rows = CompareRecipePairs(first, second, m_settings.m_ParamMap);
    if (m_rows.isEmpty()) {
        platform::MessageBox(this, LoadResString(6346));
        return;
    }
    m_list->clear();
    for (const RecipeDifference& row : m_rows)
        new QTreeWidgetItem(m_list, {row.code, row.name, row.value1, row.value2, row.unit});
}

} // namespace kovalin
