// Tessvane's language table, time stamps and the shipped language files.
#include "platform/tessvane/LangText.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessvane;

TEST(TvLangText, LanguageNamesAreMatchedWithCase)
{
    struct Case
    {
        const char* name;
        bool known;
        const char* file;
        int id;
    } cases[] = {
        {"ChineseS", true, "RoruZiza/Default.ini", 2052},
        {"ChineseT", true, "RoruZiza/chinese_T.ini", 1028},
        {"EnglishUS", true, "RoruZiza/english_US.ini", 1033},
        {"chineses", false, "", 0},
        {"English", false, "", 0},
        {"", false, "", 0},
    };
    // The outputs start out empty and 0, so for a refused name the check holds if the function
    // leaves them alone or clears them, but not if it fills in a file or an id.
    for (const Case& c : cases) {
        QString file;
        int id = 0;
        EXPECT_EQ(LanguageFileOf(QString::fromLatin1(c.name), &file, &id), c.known) << c.name;
        EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST(TvLangText, TimeStampRunsMonthAndDayTogether)
{
    // Month and day are padded to two digits and joined, so 2 April becomes 0402, while hours,
    // minutes and seconds are parted by hyphens.
    EXPECT_EQ(FormatTimeStamp(QDateTime(QDate(2024, 4, 2), QTime(6, 37, 47))), "2024_0402_06-37-47");
    EXPECT_EQ(FormatTimeStamp(QDateTime(QDate(1999, 12, 31), QTime(23, 5, 0))), "1999_1231_23-05-00");
}

// A lookup that finds nothing returns the text "Not found" and does not fail, so a key absent from
// a language file would reach the screen as that text. Each key is therefore looked up in all
// three files.
TEST(TvLangText, ShippedFilesHoldEveryKeyTheEditionReads)
{
    QStringList strings{"IDS_MainFrm_8",         "IDS_MainFrm_10",           "IDS_MainFrm_14",
                        "IDS_MainFrm_35",        "IDS_MainFrm_57",           "IDS_MainFrm_58",
                        "IDS_MainFrm_59",        "IDS_MainFrm_61",           "IDS_DlgParamDownload_3",
                        "IDS_DlgParamUpload_3",  "IDS_DlgParamUploadList_2", "IDS_DlgParamCompare_8",
                        "IDS_DlgParamCompare_9", "IDS_DlgParamRealData_1",   "IDS_MyListCtrl_2",
                        "IDS_MyListCtrl_5",      "IDS_MyListCtrl_6",         "IDS_ColourPicker_1"};
    for (int n = 1; n <= 10; ++n)
        strings << QStringLiteral("IDS_ParaFrame_%1").arg(n);
    for (int n : {3, 5, 6, 18, 19, 20, 21, 22, 23, 37, 38, 51, 52, 63, 64, 68, 69, 70, 72, 85, 95})
        strings << QStringLiteral("IDS_ParaView_%1").arg(n);
    for (int n = 1; n <= 40; ++n)
        strings << QStringLiteral("IDS_ColourPopup_%1").arg(n);
    for (int n : {46, 47, 48, 49, 112, 113, 114, 115, 118})
        strings << QStringLiteral("IDS_NewScopeView_%1").arg(n);
    // Menu texts have their own lookup, GetLangMenuString, so they are kept apart from the string
    // keys.
    const QStringList menus{"ID_COM_CONNECT",   "ID_COM_DISCONN",     "ID_PARA_EDIT",
                            "ID_SERVO_ERRHELP", "ID_SERVOONLINEHELP", "IDM_NEWSCOPE"};
    for (const char* name : {"ChineseS", "ChineseT", "EnglishUS"}) {
        QString file;
        int id = 0;
        // An assertion, not an expectation: without a path and an existing file each lookup below
        // would fail and bury the real cause.
        ASSERT_TRUE(LanguageFileOf(QString::fromLatin1(name), &file, &id));
        const QString path = testenv::BinDir() + QStringLiteral("/tessvane/") + file;
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        // The language file is process-wide state. Each pass replaces the one before, and the last
        // lines of the test take the file away again.
        platform::SetLanguageTextFile(path);
        for (const QString& key : strings)
            EXPECT_NE(GetLangString(key), "Not found") << name << " " << key.toStdString();
        for (const QString& key : menus)
            EXPECT_NE(GetLangMenuString(key), "Not found") << name << " " << key.toStdString();
        // Keyed formats take their arguments through the safe formatter.
        EXPECT_TRUE(FormatText(GetLangString("IDS_DlgParamDownload_3"), {"P0001", "x"}).contains("P0001"));
        // The argument must turn up in the result, so a translation that lost its placeholder
        // fails here even though its key exists.
        EXPECT_TRUE(FormatText(GetLangString("IDS_ParaView_85"), {"/r.txt"}).contains("/r.txt"));
        EXPECT_TRUE(FormatText(GetLangString("IDS_NewScopeView_112"), {"42"}).contains("42"));
    }
    // The loop ended on the English file, so the Traditional Chinese one is selected anew for the
    // lookups by section and key.
    platform::SetLanguageTextFile(testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/chinese_T.ini"));
    EXPECT_EQ(GetLangIniText("MENU", "ID_PARA_EDIT"), QString::fromUtf8("參數視圖"));
    EXPECT_EQ(GetLangIniText("String", "missing"), "Not found");
    platform::SetLanguageTextFile(QString());
    // This key was found in all three files a moment ago; getting "Not found" now shows that no
    // text of the former file is kept.
    EXPECT_EQ(GetLangString("IDS_MainFrm_8"), "Not found");
}
