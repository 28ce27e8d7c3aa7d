// The parameter group files: sections in file order, codes in ordinal order, only values of "1".
#include "setup/kovalin/GroupTune.h"
#include "params/kovalin/IniHelpers.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kovalin;

namespace {

// Plain copy of one loaded section, so that results can be compared after the loader's own objects
// are freed.
struct Group
{
    QString name;
    QStringList codes;
    bool operator==(const Group&) const = default;
};

// Writes text as the group file into a scratch folder, loads it and returns copies. A null text
// writes no file at all, which is how the missing-file case is made.
std::vector<Group> Load(const QByteArray& text, const char* folder)
{
    const QString dir = testenv::ScratchDir(folder);
    if (!text.isNull()) {
        QFile f(dir + "/Groups.ini");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The loader looks for the file under the executable directory, so that is redirected for the
    // load and reset straight after, before later tests can see it.
    SetExeDirectory(dir);
    CGroupTuneList groups;
    LoadGroupTuneIni(groups, "Groups.ini");
    SetExeDirectory(QString());
    std::vector<Group> out;
    for (CGroupTune* g : groups) {
        Group r{g->GetName(), {}};
        for (TuneResultItem* item : *g) {
            EXPECT_EQ(item->m_strValue3, "--");
            EXPECT_EQ(item->m_nFlag, 0);
            r.codes.append(item->m_strCode);
        }
        out.push_back(r);
    }
    // The list owns its groups and items; names and codes must be copied out before this call.
    FreeGroupTuneList(groups);
    EXPECT_EQ(groups.GetCount(), 0);
    return out;
}

} // namespace

TEST(GroupTune, SectionsInFileOrderCodesSortedOnlyOnes)
{
    const auto groups =
        Load("[Zeta]\r\nP0102=1\r\nP0101=1\r\nP0103=0\r\n"
             "[Alpha]\r\nP0005=0\r\nP0005=1\r\nP0007= 1 \r\nP0008=01\r\nP0009=yes\r\nnoequals\r\n"
             "[Empty]\r\nP0001=0\r\n",
             "grouptune_main");
    // P0005 is absent because its first line, 0, wins over the later 1. " 1 " counts once trimmed,
    // while "01" fails as the comparison is by text. A section without a chosen code still gives
    // an empty group.
    const std::vector<Group> expected = {{"Zeta", {"P0101", "P0102"}}, {"Alpha", {"P0007"}}, {"Empty", {}}};
    EXPECT_EQ(groups, expected);
}

TEST(GroupTune, MissingFileAndLongSections)
{
    EXPECT_TRUE(Load(QByteArray(), "grouptune_missing").empty());
    // Beyond the 32768 characters of a profile buffer: read whole all the same.
    QByteArray big = "[Big]\r\n";
    QStringList codes;
    for (int i = 0; i < 4000; ++i) {
        // Padding to four digits makes ordinal order equal counting order, so the codes can serve
        // as the expected list. 4000 lines of 13 bytes make 52000.
        codes.append("PARAM" + QString::number(i).rightJustified(4, u'0'));
        big += codes.back().toLatin1() + "=1\r\n";
    }
    big += "[Small]\r\nP0001=1\r\n";
    // The small section behind the big one proves that reading goes on past it.
    const std::vector<Group> expected = {{"Big", codes}, {"Small", {"P0001"}}};
    EXPECT_EQ(Load(big, "grouptune_big"), expected);
}

TEST(GroupTune, ShippedOscParamFileLoads)
{
    SetExeDirectory(testenv::SourceDir() + "/data/");
    CGroupTuneList groups;
    LoadGroupTuneIni(groups, "RoruZiza/OscParam.ini");
    SetExeDirectory(QString());
    // Stops here on a failed load, since the lines below use the first group directly.
    ASSERT_GE(groups.GetCount(), 2);
    EXPECT_EQ(groups.GetAt(0)->GetName(), QString::fromUtf8("基本参数"));
    EXPECT_NE(groups.GetAt(0)->Find("P0001"), nullptr);
    EXPECT_EQ(groups.GetAt(0)->Find("P0012"), nullptr);
    FreeGroupTuneList(groups);
}
