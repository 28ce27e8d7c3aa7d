#include "shell/tessvane/DlgParamCompare.h"

#include "params/tessvane/SlaveCodes.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

namespace tessvane {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// "Recipe files (*.txt)|*.txt||" as a file dialog's filter.
QString DialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return filter;
    return parts[0].contains(u'(') ? parts[0] : QStringLiteral("%1 (%2)").arg(parts[0], parts[1]);
}

} // namespace

CDlgParamCompare::CDlgParamCompare(CSysParam& settings, QWidget* parent)
    : shell::CParamFileCompareDlg({U("参数文件比较"),
                                   U("文件1"),
                                   U("文件2"),
                                   U("比较"),
                                   {U("通信地址"), U("参数名称"), U("文件1"), U("文件2"), U("单位")}},
                                  parent),
      m_settings(settings)
{
}

void CDlgParamCompare::OnBrowse(QLineEdit* edit)
{
    const QString path = platform::GetOpenFileName(
        this, QString(), DialogFilter(GetLangString("IDS_ParaView_64")), m_settings.m_strRecipeDir);
    if (!path.isEmpty())
        edit->setText(path);
}

kovalin::RecipeCodeLookup CDlgParamCompare::Codes() const
{
    const CProjectModule* module = m_settings.m_pCurModule;
    const CGlobalModule* model = module ? module->m_pGlobal : nullptr;
    return [model](const QString& code, kovalin::CDBPARAMETER& out) -> BOOL {
        const CGlobalVariable* def = model ? model->FindVariable(code) : nullptr;
        if (!def)
            return FALSE;
        ToParamRecord(*def, out);
        return TRUE;
    };
}

bool CDlgParamCompare::ParseRecipeFile(const QString& path, QList<kovalin::RecipePair>* out,
                                       QString* error) const
{
    out->clear();
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(name, file.errorString());
        return false;
    }
    QByteArray bytes;
    return kovalin::ReadRecipeBytes(file, name, &bytes, error) &&
           kovalin::ReadRecipePairs(bytes, name, Codes(), out, error);
}

bool CDlgParamCompare::CheckPath(const QString& path)
{
    if (path.isEmpty()) {
        platform::MessageBox(this, GetLangString("IDS_DlgParamCompare_8"));
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        platform::MessageBox(this, GetLangString("IDS_DlgParamCompare_9"));
        return false;
    }
    return true;
}

void CDlgParamCompare::OnCompare()
{
    m_Results.clear();
    m_list->clear();
    const QString path1 = m_editFile1->text().trimmed();
    if (!CheckPath(path1))
        return;
    const QString path2 = m_editFile2->text().trimmed();
    if (!CheckPath(path2))
        return;
    QList<kovalin::RecipePair> first, second;
    QString error;
    // A file that is refused compares nothing: the rows before its long line would mislead.
    if (!ParseRecipeFile(path1, &first, &error) || !ParseRecipeFile(path2, &second, &error)) {
        platform::MessageBox(this, U("参数文件无法比较：%1").arg(error), QString(), MB_ICONERROR);
        return;
    }
    const CGlobalModule* model = m_settings.m_pCurModule ? m_settings.m_pCurModule->m_pGlobal : nullptr;
    m_Results = kovalin::CompareRecipePairs(
        first, second, [model](const QString& code, QString* name, QString* unit) {
            const CGlobalVariable* def = model ? model->FindVariable(code) : nullptr;
            if (!def)
                return false;
            *name = def->GetName();
            *unit = def->GetPlainUnit();
            return true;
        });
    if (m_Results.isEmpty()) {
        platform::MessageBox(this, U("对比文件中不存在不同的参数"));
        return;
    }
    for (const kovalin::RecipeDifference& row : m_Results)
        new QTreeWidgetItem(m_list, {row.code, row.name, row.value1, row.value2, row.unit});
}

} // namespace tessvane
