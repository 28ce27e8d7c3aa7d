/*
 * Builds the list of objects a trigger can be set on and turns two confirmed choices into six
 * result numbers. A TriggerChoice refers to an entry by its position, so ComputeTriggerResults
 * needs the list the user chose from and the sources it was built from. An analog entry carries no
 * range or scale and is tied back to its source by name. The choices kept between openings live in
 * one shared state object.
 */
#include "scope/tessvane/TriggerDialogModel.h"

#include "params/ParamScaling.h"
#include "params/tessvane/GlobalVariable.h"
#include "platform/tessvane/LangText.h"

#include <cmath>

namespace tessvane {

namespace {

// The register word is taken as signed 16-bit before the lookup, so 0xFFFF asks for the text of
// -1, not of 65535.
QString FunctionText(const CGlobalVariable* function, UINT value)
{
    return function ? function->GetValueText(std::int64_t(std::int16_t(value))) : QString();
}

// With duplicate names the first source wins. The result points into the caller's vector, so it
// holds only while that vector is unchanged.
const TrigerObj* FindSource(const std::vector<TrigerObj>& sources, const QString& name)
{
    for (const TrigerObj& s : sources)
        if (s.Name == name)
            return &s;
    return nullptr;
}

} // namespace

TriggerDialogState& GetTriggerDialogState()
{
    // Made on the first call and shared by all callers; a change through the reference is what the
    // next opening finds.
    static TriggerDialogState state;
    return state;
}

int DriveOutputCount(int series)
{
    return series >= 1 && series <= 3 ? 3 : 5;
}

std::vector<CTrigerObject> BuildTriggerObjects(const std::vector<TrigerObj>& sources,
                                               const TriggerObjectInputs& in)
{
    std::vector<CTrigerObject> out;
    out.push_back({0, 0, 0, GetLangString(QStringLiteral("IDS_NewTrigerDlg_1"))});
    for (const TrigerObj& s : sources)
        out.push_back({s.Code, 0, 1, s.Name});
    if (in.connected) {
        // A failed read labels with the value of the read before it.
        UINT value = 0;
        auto read = [&](UINT reg) {
            UINT v = 0;
            if (in.read && in.read(reg, v))
                value = v;
            return value;
        };
        // Registers and ids step together: i = 7 is HDI1, read from 0x030E and given id 23.
        for (int i = 0; i < 9; ++i) {
            const QString text = FunctionText(in.diFunction, read(0x0300 + 2 * UINT(i)));
            const QString name = i < 7 ? QStringLiteral("DI%1: %2").arg(i + 1).arg(text)
                                       : QStringLiteral("HDI%1: %2").arg(i - 6).arg(text);
            out.push_back({16 + i, 1, 0, name});
        }
        for (int k = 1; k <= in.outputs; ++k) {
            const QString text = FunctionText(in.doFunction, read(0x0314 + 2 * UINT(k - 1)));
            out.push_back({31 + k, 1, 0, QStringLiteral("DO%1: %2").arg(k).arg(text)});
        }
        return out;
    }
    // Order and ids match the connected list (i = 8 is id 23, HDI1 there), so a kept position
    // means the same object with or without a drive, given the same sources.
    for (int i = 1; i <= 9; ++i)
        out.push_back(
            {15 + i, 1, 0,
             FormatText(GetLangString(QStringLiteral("IDS_NewTrigerDlg_2")), {QString::number(i)})});
    for (int k = 1; k <= in.outputs; ++k)
        out.push_back(
            {31 + k, 1, 0,
             FormatText(GetLangString(QStringLiteral("IDS_NewTrigerDlg_3")), {QString::number(k)})});
    return out;
}

int TriggerLevelDecimals(double scale)
{
    // A scale of 0.05 has log10 of about -1.3, which truncates to -1 and gives one decimal. Zero
    // and negative scales have no logarithm and give none.
    return scale > 0 ? std::abs(int(std::trunc(std::log10(scale)))) : 0;
}

QString TriggerRangeText(const TrigerObj& s)
{
    const int n = TriggerLevelDecimals(s.Scale);
    return QStringLiteral("[%1, %2]")
        .arg(QString::asprintf("%1.*f", n, s.Min * s.Scale), QString::asprintf("%1.*f", n, s.Max * s.Scale));
}

std::int32_t TriggerRawLevel(double level, double scale)
{
    return std::int32_t(params::TruncScaled(level, TriggerLevelDecimals(scale)));
}

std::int32_t TriggerWord(int id, int condition)
{
    // Id 32 with condition 2 gives 8194, or 0x2002.
    return std::int32_t((id * 256 + condition) & 0xFFFF);
}

std::int32_t PreTriggerSamples(int samples, unsigned percent)
{
    // Multiplying before dividing keeps the fraction: 50 samples at 30 percent give 15, while 30 /
    // 100 alone would be 0.
    return std::int32_t((unsigned(samples) * percent / 100) & 0xFFFF);
}

bool ComputeTriggerResults(const std::vector<CTrigerObject>& objects, const std::vector<TrigerObj>& sources,
                           const TriggerChoice& a, const TriggerChoice& b, int combination, int samples,
                           unsigned percent, TriggerResults& out, QString* message)
{
    // Results are gathered in a local, so a refused level leaves the caller's out untouched.
    TriggerResults r;
    auto one = [&](const TriggerChoice& c, std::int32_t& word, std::int32_t& level) {
        if (c.object <= 0 || c.object >= int(objects.size()))
            return true; // "none": word and level 0
        const CTrigerObject& o = objects[size_t(c.object)];
        word = TriggerWord(o.Id, c.condition);
        if (!o.HasLevel)
            return true;
        const TrigerObj* s = FindSource(sources, o.Name);
        if (!s)
            return true;
        // Both limits are allowed: Min -100, Max 100 and Scale 0.5 accept -50 to 50.
        if (c.level < s->Min * s->Scale || s->Max * s->Scale < c.level) {
            if (message)
                *message = QString::fromUtf8("%1超出范围%2.").arg(s->Name, TriggerRangeText(*s));
            return false;
        }
        level = TriggerRawLevel(c.level, s->Scale);
        return true;
    };
    if (!one(a, r.wordA, r.levelA) || !one(b, r.wordB, r.levelB))
        return false;
    r.combination = combination;
    r.preTriggerSamples = PreTriggerSamples(samples, percent);
    out = r;
    return true;
}

} // namespace tessvane
