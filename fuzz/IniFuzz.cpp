// INI files: every reader takes any file, and a write followed by a read gives back what was
// written while every other section reads as before.
#include "fuzz/FuzzSupport.h"
#include "params/kovalin/IniHelpers.h"
#include "params/tessvane/IniFunctions.h"
#include "platform/Ini.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QStringList>

#include <algorithm>

using namespace platform;

namespace {

constexpr DWORD kBig = 1 << 20;

QString Text(FuzzedDataProvider& in, std::size_t max)
{
    const std::string bytes = in.ConsumeRandomLengthString(max);
    QString s = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    s.remove(u'\r');
    s.remove(u'\n');
    s.remove(QChar(u'\0'));
    return s;
}

QStringList Names(const CProfileText& ini)
{
    QString list;
    ini.GetSectionNames(list, kBig);
    QStringList names = list.split(QChar(u'\0'));
    names.removeLast(); // after the last terminator
    return names;
}

QString Section(const CProfileText& ini, const QString& name)
{
    QString list;
    ini.GetSection(name, list, kBig);
    return list;
}

QString Unquote(const QString& v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    QString section = Text(in, 24);
    section.remove(u']');
    QString key = Text(in, 24);
    key.remove(u'=');
    const QString value = Text(in, 48);
    const std::vector<std::uint8_t> file = in.ConsumeRemainingBytes<std::uint8_t>();
    const QByteArray bytes(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
    const CProfileText ini(bytes);

    // The readers the program uses.
    QStringList names;
    kovalin::ReadIniSectionNames(ini, names);
    for (const QString& name : names) {
        QMap<QString, QString> entries;
        kovalin::ReadIniSection(ini, name, entries);
    }
    kovalin::GetIniString(ini, section, key, QStringLiteral("d"));
    // Both editions read every file whole and agree on its sections.
    std::vector<QString> allNames;
    KV_FUZZ_CHECK(tessvane::ReadIniSectionNames(ini, allNames));
    KV_FUZZ_CHECK(allNames.size() == std::size_t(names.size()));
    // The group files: a group per section, its codes sorted, each once, each of value "1".
    const std::vector<kovalin::ParamGroup> groups = kovalin::ReadParamGroups(ini);
    KV_FUZZ_CHECK(groups.size() == std::size_t(names.size()));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        KV_FUZZ_CHECK(groups[g].name == names[static_cast<qsizetype>(g)]);
        const QStringList& codes = groups[g].codes;
        for (qsizetype i = 1; i < codes.size(); ++i)
            KV_FUZZ_CHECK(codes[i - 1] < codes[i]);
    }
    for (const QString& name : allNames) {
        std::map<QString, QString> keys;
        KV_FUZZ_CHECK(tessvane::ReadIniSection(ini, name, keys));
    }
    ini.GetInt(section, key, 7);
    QString small;
    ini.GetSectionNames(small, 5);
    KV_FUZZ_CHECK(small.size() <= 4);

    // Write, then read back. A name that would not read back as a name is not written.
    const QString s = section.trimmed(), k = key.trimmed();
    if (s.isEmpty() || k.isEmpty() || k.startsWith(u';') || k.startsWith(u'['))
        return 0;
    const QStringList before = Names(ini);
    QStringList sectionsBefore;
    for (const QString& name : before)
        sectionsBefore.append(Section(ini, name));

    QByteArray written = bytes;
    if (!WriteProfileStringTo(written, section, key, value)) {
        KV_FUZZ_CHECK(written == bytes); // refused: the text is untouched
        return 0;
    }
    const CProfileText after(written);
    QString got;
    after.GetString(section, key, QStringLiteral("<missing>"), got, kBig);
    KV_FUZZ_CHECK(got == Unquote(value.trimmed()));
    // The caller's and the file's spelling of the names are the same names.
    after.GetString(s, k, QStringLiteral("<missing>"), got, kBig);
    KV_FUZZ_CHECK(got == Unquote(value.trimmed()));

    // Writing the same again changes nothing: a name is never appended twice.
    QByteArray twice = written;
    KV_FUZZ_CHECK(WriteProfileStringTo(twice, section, key, value));
    KV_FUZZ_CHECK(twice == written);

    // The name lists are NUL-separated: a file with a NUL in a name cannot be compared by them.
    if (std::find(file.begin(), file.end(), 0) != file.end())
        return 0;
    const QStringList namesAfter = Names(after);
    bool existed = false;
    for (const QString& name : before)
        existed = existed || name.compare(s, Qt::CaseInsensitive) == 0;
    KV_FUZZ_CHECK(existed ? namesAfter == before : namesAfter == before + QStringList{s});
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i].compare(s, Qt::CaseInsensitive) != 0)
            KV_FUZZ_CHECK(Section(after, before[i]) == sectionsBefore[i]);
    }
    return 0;
}
