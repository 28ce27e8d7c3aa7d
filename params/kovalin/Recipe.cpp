#include "params/kovalin/Recipe.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/WholeFile.h"
#include "platform/kovalin/LangText.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace kovalin {

QString RecipeValueText(const CDBPARAMETER& param, std::int64_t raw)
{
    return param.FormatValue(param.RawToValue(raw));
}

QByteArray BuildRecipeText(RecipeKind kind, const QString& database, const RecipeHeader& header,
                           const QList<CDBPARAMETER>& params)
{
    QStringList lines;
    for (const CDBPARAMETER& p : params) {
        if (p.m_strCode.compare(QLatin1String("P0500"), Qt::CaseInsensitive) == 0)
            continue;
        lines << p.m_strCode + QLatin1Char(' ') + RecipeValueText(p, p.m_nCurValue);
    }
    return EncodeRecipe(database, kind == RecipeKind::Modified, header, lines);
}

QString RecipeFileFilter()
{
    const QStringList parts = LoadResString(6340).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts[0] + QStringLiteral(" (") + parts[1] + QLatin1Char(')')
                             : QStringLiteral("Recipe file (*.txt)");
}

QString DefaultRecipeName(const QString& database, const QDateTime& now)
{
    return now.toString(QStringLiteral("yyyyMMddhhmmss")) + QLatin1Char('[') +
           database.left(database.size() - 4) + QLatin1Char(']');
}

bool WriteRecipeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QString reason;
    if (platform::WriteWholeFile(path, bytes, &reason))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
}

bool ParseRecipe(const QByteArray& bytes, const QString& fileName, const CParamMap& map,
                 QList<RecipeValue>* values, QString* error)
{
    QList<RecipeLine> lines;
    if (!SplitRecipeLines(bytes, fileName, &lines, error))
        return false;
    QList<RecipeValue> out;
    for (const RecipeLine& line : lines) {
        CDBPARAMETER record;
        if (!map.Lookup(line.code, record))
            continue;
        RecipeValue value;
        value.code = line.code;
        value.showLevel = record.m_nShowLevel;
        QString reason;
        if (line.value.trimmed().isEmpty())
            reason = QStringLiteral("the value is missing");
        else if (!RecipeTextToRaw(record, line.value, &value.raw))
            reason = QStringLiteral("the value is no number");
        else if (!FitsRegister(record, value.raw))
            reason = QStringLiteral("the value does not fit the parameter's register");
        if (!reason.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1, line %2: %3").arg(fileName).arg(line.line).arg(reason);
            return false;
        }
        out.append(value);
    }
    // Only a header, another model's codes or another encoding: nothing to take, and the view
    // must not act as if a recipe had been read.
    if (out.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: the file holds no parameters of this drive model").arg(fileName);
        return false;
    }
    if (values)
        *values = out;
    return true;
}

int ApplyRecipe(CParamMap& map, const QList<RecipeValue>& values)
{
    int highest = 0;
    for (const RecipeValue& v : values) {
        const bool stored = map.Update(v.code, [&v](CDBPARAMETER& record) {
            record.m_nCurValue = v.raw;
            record.m_bChecked = 1;
            record.m_bValueValid = 1;
        });
        if (stored)
            highest = std::max(highest, v.showLevel);
    }
    return highest;
}

bool ReadRecipeFile(CSysParam& settings, const QString& path, int* highestLevel, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes;
    if (!ReadRecipeBytes(file, QFileInfo(path).fileName(), &bytes, error))
        return false;
    QList<RecipeValue> values;
    if (!ParseRecipe(bytes, QFileInfo(path).fileName(), settings.m_ParamMap, &values, error))
        return false;
    const int level = ApplyRecipe(settings.m_ParamMap, values);
    settings.m_arrUploadParams.RemoveAll();
    settings.m_arrDownloadParams.RemoveAll();
    if (highestLevel)
        *highestLevel = level;
    return true;
}

namespace {

RecipeCodeLookup MapLookup(const CParamMap& map)
{
    return [&map](const QString& code, CDBPARAMETER& out) { return map.Lookup(code, out); };
}

} // namespace

bool ReadRecipePairs(const QByteArray& bytes, const QString& fileName, const CParamMap& map,
                     QList<RecipePair>* pairs, QString* error)
{
    return ReadRecipePairs(bytes, fileName, MapLookup(map), pairs, error);
}

QList<RecipeDifference> CompareRecipePairs(const QList<RecipePair>& first, const QList<RecipePair>& second,
                                           const CParamMap& map)
{
    return CompareRecipePairs(first, second, [&map](const QString& code, QString* name, QString* unit) {
        CDBPARAMETER record;
        if (!map.Lookup(code, record))
            return false;
        *name = record.m_strName;
        *unit = record.GetPlainUnit();
        return true;
    });
}

} // namespace kovalin
