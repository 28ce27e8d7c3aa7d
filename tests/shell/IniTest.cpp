// The profile functions against real files on disk.
#include "platform/Ini.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

using namespace platform;

namespace {

// Gives the bytes a GBK file would hold, for writing test files and for comparing with what was
// written.
QByteArray Gbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    return encoder(text);
}

QString WriteFile(const QString& name, const QByteArray& bytes)
{
    QString path = testenv::ScratchDir(QStringLiteral("ini_") + name) + u'/' + name + QStringLiteral(".ini");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Opened without text mode, so line ends reach the comparison unchanged and a wrong "\r\n" or "\n"
// shows.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Reads one value and checks on each call that the returned length matches the text. The default
// "DEF" lets a test tell a missing key from one that is present but empty.
QString Get(const QString& path, const QString& section, const QString& key, const QString& def = "DEF",
            DWORD size = 260, DWORD* length = nullptr)
{
    QString value;
    DWORD n = GetPrivateProfileString(section, key, def, value, size, path);
    if (length)
        *length = n;
    EXPECT_EQ(n, static_cast<DWORD>(value.size()));
    return value;
}

// Holds a repeated key (ComNum, comnum) and a repeated section ([Serial Port], [serial port]) in
// different case, so the cases can show that the first one is read and the later ones are ignored.
const char* kSample = "top=before any section\r\n"
                      "; a comment\r\n"
                      "[Serial Port]\r\n"
                      "ComNum = 3\r\n"
                      "  Protocol=  8-E-1   \r\n"
                      "comnum=9\r\n"
                      "Quoted=\"  spaced  \"\r\n"
                      "Single='x'\r\n"
                      "Mixed=\"x'\r\n"
                      "Lonely=\"\r\n"
                      "Empty=\r\n"
                      ";Hidden=1\r\n"
                      "NoEquals\r\n"
                      "Eq=a=b\r\n"
                      "[serial port]\r\n"
                      "Late=1\r\n"
                      "ComBaud=115200\r\n"
                      "[Other]\r\n"
                      "ComNum=5\r\n"
                      "[ Spaced ]\r\n"
                      "Key=v\r\n";

} // namespace

TEST(Ini, ReadsWithTheSystemRules)
{
    const QString path = WriteFile("rules", kSample);
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Serial Port", "ComNum", "3"},          // first occurrence of the key wins
        {"SERIAL PORT", "COMNUM", "3"},          // names compare without case
        {"Serial Port", "Protocol", "8-E-1"},    // trimmed
        {"Serial Port", "Quoted", "  spaced  "}, // matching quotes removed, inside kept
        {"Serial Port", "Single", "x"},
        {"Serial Port", "Mixed", "\"x'"}, // quotes that do not match stay
        {"Serial Port", "Lonely", "\""},  // a single quote character is no pair
        {"Serial Port", "Empty", ""},     // present but empty: not the default
        {"Serial Port", "Hidden", "DEF"}, // commented out
        {"Serial Port", ";Hidden", "DEF"},
        {"Serial Port", "Eq", "a=b"},   // split at the first '='
        {"Serial Port", "Late", "DEF"}, // only the first section of a name is read
        {"Serial Port", "ComBaud", "DEF"},
        {"Other", "ComNum", "5"},
        {"Spaced", "Key", "v"},
        {"", "top", "DEF"}, // lines before any section belong to none
        {"Missing", "ComNum", "DEF"},
    };
    // The message names section and key, since all cases share this one line.
    for (const Case& c : cases)
        EXPECT_EQ(Get(path, c.section, c.key), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
}

TEST(Ini, MissingFileAndCutValues)
{
    // The folder exists but the file does not. Reading then gives the default and no error.
    const QString missing = testenv::ScratchDir("ini_missing") + "/none.ini";
    EXPECT_EQ(Get(missing, "A", "B", "fallback"), "fallback");
    EXPECT_EQ(Get(missing, "A", "B", "trailing   "), "trailing"); // the default loses trailing blanks
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 57600, missing), 57600);

    // The size counts the terminating null: 5 leaves room for "abcd", and 11 is just enough for
    // all ten characters. Size 0 leaves room for nothing.
    const QString path = WriteFile("cut", "[S]\nK=abcdefghij\n");
    DWORD n = 0;
    EXPECT_EQ(Get(path, "S", "K", "", 5, &n), "abcd");
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(Get(path, "S", "K", "", 11), "abcdefghij");
    EXPECT_EQ(Get(path, "S", "missing", "0123456789", 4), "012"); // the default is cut too
    EXPECT_EQ(Get(path, "S", "K", "", 0), "");
}

TEST(Ini, IntegerReaderTakesTheLeadingSignedDecimal)
{
    const QString path = WriteFile("ints", "[N]\nplain=42\nneg=-17\nplus=+5\ntail=12abc\nword=abc\nhex=0x1F\n"
                                           "spaced=  7  \nempty=\nquoted=\"33\"\nbig=4294967295\n");
    // A key with text that is no number gives 0, while an empty or missing one gives the default
    // -1. Reading stops at the first character that is no digit, so "12abc" is 12 and "0x1F" is 0.
    // 4294967295 is 2^32 - 1 and wraps to -1 in a signed 32-bit integer.
    struct Case
    {
        const char* key;
        int expected;
    } cases[] = {
        {"plain", 42}, {"neg", -17},  {"plus", 5},     {"tail", 12},   {"word", 0}, {"hex", 0},
        {"spaced", 7}, {"empty", -1}, {"missing", -1}, {"quoted", 33}, {"big", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("n", c.key, -1, path), c.expected) << c.key;
}

TEST(Ini, GbkTextsReadAndWriteAsGbk)
{
    const QString chinese = QString::fromUtf8("中文字库");
    // Section name, key and value are all GBK in the file, so the lookup has to decode the names
    // as well as the value.
    const QString path = WriteFile("gbk", Gbk(QString::fromUtf8("[显示]\r\n字体=") + chinese + "\r\n"));
    EXPECT_EQ(Get(path, QString::fromUtf8("显示"), QString::fromUtf8("字体")), chinese);

    const QString value = QString::fromUtf8("伺服驱动器");
    ASSERT_TRUE(WritePrivateProfileString(QString::fromUtf8("显示"), QString::fromUtf8("名称"), value, path));
    // The new key goes at the end of its section, and the lines before it keep their bytes.
    EXPECT_EQ(ReadBytes(path), Gbk(QString::fromUtf8("[显示]\r\n字体=") + chinese + "\r\n" +
                                   QString::fromUtf8("名称=") + value + "\r\n"));
    EXPECT_EQ(Get(path, QString::fromUtf8("显示"), QString::fromUtf8("名称")), value);

    // A character the code page cannot hold is refused, and the file is left alone.
    const QByteArray before = ReadBytes(path);
    EXPECT_FALSE(WritePrivateProfileString("S", "K", QString::fromUtf8("\u0915"), path));
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(Ini, GbkFileRoundTripsByteForByte)
{
    // GBK trail bytes include '[' (0x5B) and ']' (0x5D): the parser must not cut inside a character.
    const QByteArray original =
        Gbk(QString::fromUtf8("; 配置文件 — 注释保留\r\n"
                              "[Setting]\r\n"
                              "Language=CHS\r\n"
                              "SoftwareDescription=伺服调试软件\r\n"
                              "Copyright=版权所有\r\n"
                              "\r\n"
                              "[数据库]\r\n"
                              "DSN=KV620R.mdb\r\n")) +
        QByteArray("Odd=\x81\x5B\x81\x5D\r\n"); // two characters with bracket trail bytes
    const QString path = WriteFile("roundtrip", original);

    EXPECT_EQ(Get(path, "Setting", "Copyright"), QString::fromUtf8("版权所有"));
    // Both writes set the value the file already has. Any byte that differs afterwards would come
    // from decoding and encoding the rest of the file, including the comment, the blank line and
    // the odd characters.
    EXPECT_TRUE(WritePrivateProfileString("Setting", "Copyright", QString::fromUtf8("版权所有"), path));
    EXPECT_TRUE(WritePrivateProfileString(QString::fromUtf8("数据库"), "DSN", "KV620R.mdb", path));
    EXPECT_EQ(ReadBytes(path), original);
}

TEST(Ini, WritingKeepsEveryOtherLine)
{
    // Each case gives the whole file before and after one write. A replaced line takes the
    // caller's spelling of the key and loses the blanks around '='. A new key goes after the last
    // filled line of the first matching section, before any blank line that follows. Line ends
    // follow the file, and an empty file gets "\r\n".
    struct Case
    {
        // Also names the scratch folder and file, so it must be unique and valid in a path.
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"replace", "; c\r\n[A]\r\nx=1\r\n; keep\r\ny = 2\r\n[B]\r\ny=3\r\n", "a", "Y", "9",
         "; c\r\n[A]\r\nx=1\r\n; keep\r\nY=9\r\n[B]\r\ny=3\r\n"},
        {"add_to_section", "[A]\r\nx=1\r\n\r\n[B]\r\ny=3\r\n", "A", "z", "5",
         "[A]\r\nx=1\r\nz=5\r\n\r\n[B]\r\ny=3\r\n"},
        {"first_of_twin_sections", "[A]\r\nx=1\r\n[A]\r\nz=2\r\n", "A", "z", "7",
         "[A]\r\nx=1\r\nz=7\r\n[A]\r\nz=2\r\n"},
        {"add_section", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"no_final_line_end", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"lf_file", "[A]\nx=1\n", "A", "x", "2", "[A]\nx=2\n"},
        {"lf_file_new_key", "[A]\nx=1\n", "B", "x", "2", "[A]\nx=1\n[B]\nx=2\n"},
        {"empty_section_last", "[A]\r\n", "A", "x", "1", "[A]\r\nx=1\r\n"},
        {"empty_file", "", "A", "x", "1", "[A]\r\nx=1\r\n"},
        // The caller's names are trimmed as the file's are: " S " is section S, never added again.
        {"spaced_names_found", "[S]\r\nk=1\r\n", " S ", " K ", "2", "[S]\r\nK=2\r\n"},
        {"spaced_names_added_trimmed", "", " S ", " k ", "2", "[S]\r\nk=2\r\n"},
    };
    for (const Case& c : cases) {
        const QString path = WriteFile(c.name, c.before);
        // Stops the test at the first write that fails, as the checks below would compare an
        // unchanged file.
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path)) << c.name;
        EXPECT_EQ(ReadBytes(path), QByteArray(c.after)) << c.name;
        // Written again, the file stays as it is; the value reads back under either spelling.
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path)) << c.name;
        // A name that was stored but not found again would add a second line or section here.
        EXPECT_EQ(ReadBytes(path), QByteArray(c.after)) << c.name;
        EXPECT_EQ(Get(path, c.section, c.key), QString(c.value)) << c.name;
        EXPECT_EQ(Get(path, QString(c.section).trimmed(), QString(c.key).trimmed()), QString(c.value))
            << c.name;
    }

    // A missing file is created, with "\r\n" line ends. A missing folder is not, and the write
    // below returns FALSE.
    const QString created = testenv::ScratchDir("ini_created") + "/new.ini";
    ASSERT_TRUE(WritePrivateProfileString("SerialPort", "ComNum", "2", created));
    EXPECT_EQ(ReadBytes(created), QByteArray("[SerialPort]\r\nComNum=2\r\n"));

    EXPECT_FALSE(
        WritePrivateProfileString("A", "x", "1", testenv::ScratchDir("ini_nodir") + "/no/such/dir.ini"));
}

TEST(Ini, SectionListsAndTheirCut)
{
    const QString path =
        WriteFile("lists", "[One]\r\na = 1\r\n;c\r\nbare\r\n\r\n[Two]\r\nb=2\r\n[one]\r\nc=3\r\n");
    QString names;
    // Three names of three characters, each with its null, make 12. A section name that occurs
    // twice is listed twice, in its own spelling.
    EXPECT_EQ(GetPrivateProfileSectionNames(names, 100, path), 12u);
    // The length is given because the text contains nulls, at which a plain literal would end.
    EXPECT_EQ(names, QString::fromLatin1("One\0Two\0one\0", 12));

    // Two places are kept for the double null that closes a list, so size 6 leaves 4: "One" and
    // its null.
    EXPECT_EQ(GetPrivateProfileSectionNames(names, 6, path), 4u); // cut: size - 2
    EXPECT_EQ(names.left(4), QString::fromLatin1("One\0", 4));

    QString section;
    // "a=1" and "bare" with their nulls make 4 + 5 = 9. The blanks around '=', the comment and the
    // empty line are dropped, while a line without '=' stays. The second [one] adds nothing, so
    // "c=3" is absent.
    EXPECT_EQ(GetPrivateProfileSection("ONE", section, 100, path), 9u);
    EXPECT_EQ(section, QString::fromLatin1("a=1\0bare\0", 9));
    EXPECT_EQ(GetPrivateProfileSection("none", section, 100, path), 0u);
}
