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

QStringList Names(const QString& path)
{
    QString list;
    GetPrivateProfileSectionNames(list, kBig, path);
    QStringList names = list.split(QChar(u'\0'));
    names.removeLast(); // after the last terminator
    return names;
}

QString Section(const QString& path, const QString& name)
{
    QString list;
    GetPrivateProfileSection(name, list, kBig, path);
    return list;
}

QString Unquote(const QString& v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    const QString path = kvfuzz::WriteScratch(QStringLiteral("profile.ini"), file.data(), file.size());

    // The readers the program uses.
    QStringList names;
    kovalin::ReadIniSectionNames(path, names);
    for (const QString& name : names) {
        QMap<QString, QString> entries;
        kovalin::ReadIniSection(path, name, entries);
    }
    kovalin::GetIniString(path, section, key, QStringLiteral("d"));
    // Tessvane's readers have no cap: they read every file whole.
    std::vector<QString> allNames;
    KV_FUZZ_CHECK(tessvane::ReadIniSectionNames(path, allNames));
    KV_FUZZ_CHECK(allNames.size() >= std::size_t(names.size()));
    for (const QString& name : allNames) {
        std::map<QString, QString> keys;
        KV_FUZZ_CHECK(tessvane::ReadIniSection(path, name, keys));
    }
    GetPrivateProfileInt(section, key, 7, path);
    QString small;
    GetPrivateProfileSectionNames(small, 5, path);
    KV_FUZZ_CHECK(small.size() <= 4);

    // Write, then read back. A name that would not read back as a name is not written.
    const QString s = section.trimmed(), k = key.trimmed();
    if (s.isEmpty() || k.isEmpty() || k.startsWith(u';') || k.startsWith(u'['))
        return 0;
    const QStringList before = Names(path);
    QStringList sectionsBefore;
    for (const QString& name : before)
        sectionsBefore.append(Section(path, name));
    const QByteArray bytesBefore = ReadBytes(path);

    if (!WritePrivateProfileString(section, key, value, path)) {
        KV_FUZZ_CHECK(ReadBytes(path) == bytesBefore); // refused: the file is untouched
        return 0;
    }
    QString got;
    GetPrivateProfileString(section, key, QStringLiteral("<missing>"), got, kBig, path);
    KV_FUZZ_CHECK(got == Unquote(value.trimmed()));
    // The caller's and the file's spelling of the names are the same names.
    GetPrivateProfileString(s, k, QStringLiteral("<missing>"), got, kBig, path);
    KV_FUZZ_CHECK(got == Unquote(value.trimmed()));

    // Writing the same again changes nothing: a name is never appended twice.
    const QByteArray once = ReadBytes(path);
    KV_FUZZ_CHECK(WritePrivateProfileString(section, key, value, path));
    KV_FUZZ_CHECK(ReadBytes(path) == once);

    // The name lists are NUL-separated: a file with a NUL in a name cannot be compared by them.
    if (std::find(file.begin(), file.end(), 0) != file.end())
        return 0;
    const QStringList after = Names(path);
    bool existed = false;
    for (const QString& name : before)
        existed = existed || name.compare(s, Qt::CaseInsensitive) == 0;
    KV_FUZZ_CHECK(existed ? after == before : after == before + QStringList{s});
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i].compare(s, Qt::CaseInsensitive) != 0)
            KV_FUZZ_CHECK(Section(path, before[i]) == sectionsBefore[i]);
    }

    return 0;
}
