// The INI helpers over real files.
#include "params/kovalin/IniHelpers.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

using namespace kovalin;

namespace {
// Each name gets its own scratch folder. The file is closed when the function returns, so the
// bytes are on disk before the caller reads them.
QString WriteFile(const QString& name, const QByteArray& bytes)
{
    QString path = testenv::ScratchDir(QStringLiteral("inihelpers_") + name) + u'/' + name + ".ini";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Sections named S0000, S0001, ... : each name takes six characters in the list.
QByteArray ManySections(int count)
{
    // Padding to four digits keeps the names equally long up to 10000 sections: "S1499" is five
    // characters plus its terminator.
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray("[S") + QByteArray::number(i).rightJustified(4, '0') + "]\r\nk=v\r\n";
    return text;
}
} // namespace

TEST(IniHelpers, GetIniStringKeeps259Characters)
{
    const QString path = WriteFile("long", "[S]\r\nK=" + QByteArray(300, 'x') + "\r\nShort=abc\r\n");
    // 300 characters are cut to 259, a buffer of 260 less the terminating null.
    EXPECT_EQ(GetIniString(path, "S", "K", "").size(), 259);
    EXPECT_EQ(GetIniString(path, "s", "short", ""), "abc");
    EXPECT_EQ(GetIniString(path, "S", "missing", "8-N-2"), "8-N-2");
}

TEST(IniHelpers, SectionNamesAreReadWhole)
{
    // The entry already in the list shows that names are appended and nothing is cleared.
    QStringList names{"kept"};
    ASSERT_TRUE(ReadIniSectionNames(WriteFile("few", "[A]\r\n[B]\r\n"), names));
    EXPECT_EQ(names, QStringList({"kept", "A", "B"}));

    // 1500 names x 6 characters = 9000: beyond the 8192 characters a buffer would have held.
    names.clear();
    ASSERT_TRUE(ReadIniSectionNames(WriteFile("many", ManySections(1500)), names));
    ASSERT_EQ(names.size(), 1500);
    EXPECT_EQ(names.back(), "S1499");

    names.clear();
    // A file that does not exist counts as a successful read with no sections.
    EXPECT_TRUE(ReadIniSectionNames(testenv::ScratchDir("inihelpers_none") + "/none.ini", names));
    EXPECT_TRUE(names.isEmpty());
}

TEST(IniHelpers, ReadIniSectionSplitsAtTheFirstEquals)
{
    QMap<QString, QString> entries;
    const QString path =
        WriteFile("section", "[Map]\r\n a = 1 \r\nb==2\r\nnoequals\r\n;c=3\r\nb=later\r\n[Next]\r\nd=4\r\n");
    // "b==2" would split into "b" and "=2", but the later "b=later" replaces it. With the comment
    // and the line without '=' left out, two entries remain.
    ASSERT_TRUE(ReadIniSection(path, "map", entries));
    EXPECT_EQ(entries.value("a"), "1");
    EXPECT_EQ(entries.value("b"), "later"); // a map: a later line of the same key replaces it
    EXPECT_FALSE(entries.contains("noequals"));
    EXPECT_FALSE(entries.contains("d"));
    EXPECT_EQ(entries.size(), 2);

    // A section of about 40000 characters is read whole.
    QByteArray big = "[Big]\r\n";
    for (int i = 0; i < 4000; ++i)
        big += "key" + QByteArray::number(i).rightJustified(4, '0') + "=vv\r\n";
    entries.clear();
    ASSERT_TRUE(ReadIniSection(WriteFile("big", big), "Big", entries));
    EXPECT_EQ(entries.size(), 4000);
}

TEST(IniHelpers, TextAndPathHelpers)
{
    // A null pointer is accepted and gives an empty text.
    EXPECT_EQ(AnsiToCString(nullptr), "");
    EXPECT_EQ(AnsiToCString("plain"), "plain");
    QStringEncoder encoder("GBK");
    const QByteArray gbk = encoder(QString::fromUtf8("故障"));
    EXPECT_EQ(AnsiToCString(gbk.constData()), QString::fromUtf8("故障"));

    // The cut is at the last dot, so "a.b.c" keeps "a.b". A name without a dot gives an empty
    // text, not the name itself.
    struct Case
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"KV620R.mdb", "KV620R"}, {"a.b.c", "a.b"},    {"noext", ""},
        {".hidden", ""},          {"trail.", "trail"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripFileExtension(c.name), c.expected) << c.name;

    // Remembered before the override, to show at the end that an empty path brings it back.
    const QString own = GetExeDirectory();
    EXPECT_TRUE(own.endsWith('/'));
    EXPECT_TRUE(QFile::exists(own + "kv_inihelpers_tests")) << own.toStdString();
    SetExeDirectory("/opt/kv");
    // The closing slash is added when the given path lacks one, because callers append file names
    // directly.
    EXPECT_EQ(GetExeDirectory(), "/opt/kv/");
    EXPECT_EQ(GetSettingIniPath(), "/opt/kv/RoruZiza/setting.ini");
    SetExeDirectory(QString());
    EXPECT_EQ(GetExeDirectory(), own);
}
