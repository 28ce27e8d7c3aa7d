// Language texts: the string table, the shipped language files and the safe formatter.
#include "platform/kovalin/LangText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

using namespace kovalin;

namespace {
// Text file and UI language outlive a single test, so TearDown puts both back. Tests here may
// therefore start with no file chosen and English active.
class LangText : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetLanguageTextFile(QString());
        SetUILanguage(LANG_ENGLISH_US);
    }
    QString WriteLanguageFile(const QString& name, const QString& text)
    {
        QString path = testenv::ScratchDir("langtext_" + name) + "/lang.ini";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds GBK bytes, so the Chinese value read back later also exercises the
        // decoding. QFile closes on return, which flushes the text before the caller uses the
        // path.
        QStringEncoder gbk("GBK");
        file.write(gbk(text));
        return path;
    }
};
} // namespace

TEST_F(LangText, LanguageSettingPicksTheTableAndFile)
{
    struct Case
    {
        const char* setting;
        LANGID language;
        const char* file;
    } cases[] = {
        {"CHS", LANG_CHINESE_SIMPLIFIED, "/p/RoruZiza/Language/CHS.ini"},
        {"EN", LANG_ENGLISH_US, "/p/RoruZiza/Language/EN.ini"},
        {"", LANG_ENGLISH_US, "/p/RoruZiza/Language/EN.ini"},
        {"chs", LANG_ENGLISH_US, "/p/RoruZiza/Language/EN.ini"},
        {"CHT", LANG_ENGLISH_US, "/p/RoruZiza/Language/EN.ini"},
    };
    // The setting is matched exactly: lower-case "chs", an empty string and the unlisted "CHT" all
    // fall back to English.
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromSetting(c.setting), c.language) << c.setting;
        EXPECT_EQ(LanguageTextFileFor("/p", c.language), c.file) << c.setting;
    }

    // Without a language argument the lookup follows the current UI language, so the same id 35307
    // gives two texts. An unknown id gives an empty string, unlike a missing key in the language
    // file.
    SetUILanguage(LANG_CHINESE_SIMPLIFIED);
    EXPECT_EQ(LoadResString(35307), QString::fromUtf8("急停"));
    EXPECT_EQ(LoadResString(35323), QString::fromUtf8("参数视图"));
    SetUILanguage(LANG_ENGLISH_US);
    EXPECT_EQ(LoadResString(35307), "E-Stop");
    EXPECT_EQ(LoadResString(35305), "[Double click to view details >>]%s");
    EXPECT_EQ(LoadResString(99999), "");
    EXPECT_EQ(LoadResString(6329, LANG_ENGLISH_US).count('\n'), 1); // escapes of the table file
}

TEST_F(LangText, LookupsReplaceEscapesAndMissingKeysSayNotFound)
{
    // The doubled backslashes put a literal \t and \r\n into the file, so it is the lookup that
    // must turn them into control characters.
    const QString path = WriteLanguageFile(
        "escapes", QString::fromUtf8("[String]\r\nTab=a\\tb\r\nLines=one\\r\\ntwo\r\nChinese=设备通信异常\r\n"
                                     "Long=") +
                       QString(1200, 'x') + "\r\n[MENU]\r\nID_JOG=Jog\r\n");
    // Must come before SetLanguageTextFile, as it checks the state with no file.
    EXPECT_EQ(GetLangString("Tab"), "Not found"); // no file chosen yet
    SetLanguageTextFile(path);
    EXPECT_EQ(GetLangString("Tab"), "a\tb");
    EXPECT_EQ(GetLangString("Lines"), "one\r\ntwo");
    EXPECT_EQ(GetLangString("Chinese"), QString::fromUtf8("设备通信异常"));
    // The value has 1200 characters and is cut to 999.
    EXPECT_EQ(GetLangString("Long").size(), 999);
    // Keys match regardless of case. Sections are kept apart: Tab exists under [String], yet the
    // menu lookup doesn't find it.
    EXPECT_EQ(GetMenuText("id_jog"), "Jog");
    EXPECT_EQ(GetMenuText("Tab"), "Not found");
    EXPECT_EQ(GetLangText("Nothing", "Tab"), "Not found");
    EXPECT_EQ(GetDialogText("IDD100_DLG", false), "");
}

TEST_F(LangText, ShippedFilesCarryTheKeysTheProgramReads)
{
    const QStringList menuKeys{"ID_PARA_DISCONN_VIEW", "ID_JOG",        "ID_SERVO_ERRHELP",  "ID_APP_EXIT",
                               "ID_CHINESE_RPC",       "ID_ENGLISH_US", "ID_VIEW_STATUS_BAR"};
    const QStringList stringKeys{"IDS_MainFrm_14",  "IDS_MainFrm_34", "IDS_MainFrm_35",
                                 "IDS_MainFrm_36",  "IDS_MainFrm_37", "IDS_DlgParamRealData_1",
                                 "IDS_MyListCtrl_5"};
    for (LANGID language : {LANG_CHINESE_SIMPLIFIED, LANG_ENGLISH_US}) {
        const QString file = LanguageTextFileFor(testenv::BinDir(), language);
        // Fatal, because without the file each key below would fail as well and hide the real
        // cause.
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        SetLanguageTextFile(file);
        for (const QString& key : menuKeys)
            EXPECT_NE(GetMenuText(key), "Not found") << key.toStdString();
        for (const QString& key : stringKeys)
            EXPECT_NE(GetLangString(key), "Not found") << key.toStdString();
    }
    // The loop ends on the English file, so the Chinese one has to be chosen again.
    SetLanguageTextFile(LanguageTextFileFor(testenv::BinDir(), LANG_CHINESE_SIMPLIFIED));
    EXPECT_EQ(GetMenuText("ID_APP_EXIT"), QString::fromUtf8("退出"));
}

TEST(FormatText, FillsOnlyPlaceholdersItUnderstands)
{
    // Widths count characters: "%11d" puts 8 spaces before "-42", and "%-5s" puts 3 after "ab".
    // Filling is all or nothing: with one argument, "%s and %s" keeps even its first placeholder.
    struct Case
    {
        const char* format;
        QStringList args;
        const char* expected;
    } cases[] = {
        {"Torque：%11d ", {"-42"}, "Torque：        -42 "},
        {"Speed：%11d %s", {"3000", "rpm"}, "Speed：       3000 rpm"},
        {"[Double click >>]%s",
         {"[Can Reset] E001 Overcurrent"},
         "[Double click >>][Can Reset] E001 Overcurrent"},
        {"%5d|%-5s|", {"7", "ab"}, "    7|ab   |"},
        {"100%% done %d", {"3"}, "100% done 3"},
        {"plain", {}, "plain"},
        {"error %d", {}, "error %d"},        // too few arguments: left as it is
        {"%s and %s", {"one"}, "%s and %s"}, // likewise
        {"%n%s", {"x"}, "%n%s"},             // a form we do not fill
        {"%x", {"1"}, "%x"},
        {"%d", {"abc"}, "%d"}, // a number was promised
        {"trailing %", {}, "trailing %"},
        {"%s", {"100%s"}, "100%s"}, // arguments are never read as formats
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}
