#include "setup/kovalin/ResistData.h"

#include "params/kovalin/XmlFile.h"

#include <QFile>

#include <charconv>
#include <cmath>

namespace kovalin {

double LeadingDecimal(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
        ++p;
    if (p < end && *p == '+' && p + 1 < end && p[1] != '-')
        ++p;
    double value = 0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    // an infinity or NaN is no figure a drive has
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

void ParseServoResist(const QByteArray& bytes, QStringList& series, QList<ServoResist>& models)
{
    series.clear();
    models.clear();
    pugi::xml_document doc;
    const pugi::xml_node version = ParseVersionElement(bytes, doc);
    if (!version)
        return;
    for (pugi::xml_node s = version.first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element)
            continue;
        const QString name = QString::fromUtf8(s.name());
        series.append(name);
        for (pugi::xml_node m = s.child("Servo"); m; m = m.next_sibling("Servo")) {
            ServoResist r;
            r.SeriesName = name;
            r.Model = TextAttribute(m, "Model");
            r.InnerResistPower = LeadingDecimal(TextAttribute(m, "InnerResistPower"));
            r.CapacitanceEnergy = LeadingDecimal(TextAttribute(m, "CapacitanceEnergy"));
            r.OutterMinResist = LeadingDecimal(TextAttribute(m, "OutterMinResist"));
            models.append(r);
        }
    }
}

void LoadServoResist(const QString& path, QStringList& series, QList<ServoResist>& models)
{
    series.clear();
    models.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    ParseServoResist(file.readAll(), series, models);
}

bool FindServoResist(const QList<ServoResist>& models, const QString& series, const QString& model,
                     ServoResist& out)
{
    for (const ServoResist& r : models)
        if (r.SeriesName.compare(series, Qt::CaseInsensitive) == 0 &&
            r.Model.compare(model, Qt::CaseInsensitive) == 0) {
            out = r;
            return true;
        }
    return false;
}

} // namespace kovalin
