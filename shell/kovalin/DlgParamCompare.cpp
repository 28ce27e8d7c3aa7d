/*
 * Compares two recipe files for the shared comparison dialog, which supplies the edits and the
 * list. OnCompare checks both paths, reads each file into pairs through ReadSide, keeps the
 * differences in m_rows and shows one list row for each. Every step that fails returns before the
 * list is touched.
 */
#include "shell/kovalin/DlgParamCompare.h"

#include "params/kovalin/Recipe.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/DialogText.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

namespace kovalin {

namespace {

bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}

shell::ParamFileCompareTexts CompareTexts()
{
    // The five texts of the inner list line up with the five values OnCompare puts in a row: code,
    // name, first value, second value and unit.
    return {Chinese() ? QString::fromUtf8("参数文件比较") : QStringLiteral("Compare Parameter File"),
            LoadResString(6341),
            LoadResString(6342),
            Chinese() ? QString::fromUtf8("比较") : QStringLiteral("Compare"),
            {LoadResString(6315), LoadResString(6316), LoadResString(6341), LoadResString(6342),
             LoadResString(6319)}};
}

} // namespace

CDlgParamCompare::CDlgParamCompare(CSysParam& settings, QWidget* parent)
    : shell::CParamFileCompareDlg(CompareTexts(), parent), m_settings(settings)
{
    shell::TranslateDialog(this, IDD);
}

void CDlgParamCompare::OnBrowse(QLineEdit* edit)
{
    const QString path =
        platform::GetOpenFileName(this, QString(), RecipeFileFilter(), m_settings.m_strRecipeFolder);
    // An empty path means that nothing was chosen, so the edit keeps its text.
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

// Returns false only for a file that opened but could not be read as a recipe, after showing the
// reason. The parameter map of the loaded model is used to read the pairs.
bool CDlgParamCompare::ReadSide(const QString& path, QList<RecipePair>* pairs)
{
    QFile file(path);
    // Cleared before the file is opened, so a file that cannot be opened counts as an empty side.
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
    // Old results go first, so m_rows is empty after any early return.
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
    // The list given as parent takes ownership of the item.
    for (const RecipeDifference& row : m_rows)
        new QTreeWidgetItem(m_list, {row.code, row.name, row.value1, row.value2, row.unit});
}

} // namespace kovalin
