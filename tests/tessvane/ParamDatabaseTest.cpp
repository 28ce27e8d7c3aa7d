// Loading a parameter database into a module of definitions, from the fixture and the shipped model.
#include "params/tessvane/ParamDatabase.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestEnv.h"
#include "tests/tessvane/TvFixtures.h"

#include <gtest/gtest.h>

using namespace tessvane;

namespace {
using tvfixture::MakeDatabase;

struct Messages
{
    Messages()
    {
        previous = platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            texts << r.text;
            return platform::PromptAnswer{IDOK, {}};
        });
    }
    ~Messages() { platform::SetPromptHandler(previous); }
    QStringList texts;
    platform::PromptHandler previous;
};
} // namespace

TEST(TvParamDatabase, LoadsTheFixture)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("tv_paramdb"));
    const QString path = MakeDatabase(dir, QStringLiteral("Test_2.1.mdb"));
    Messages messages;
    std::unique_ptr<CGlobalModule> m(
        LoadGlobalModule(QStringLiteral("Test_2.1.mdb"), path, QStringLiteral("pw")));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(m->GetName(), QStringLiteral("Test_2.1.mdb"));
    QStringList codes;
    for (const CGlobalVariable* v : m->m_Variables)
        codes << v->m_strCode;
    // Ignoring case, as the stored files were ordered.
    EXPECT_EQ(codes,
              (QStringList{"P0001", "P0314", "P0320", "P0607", "P0612", "P0917", "P0934", "p0a00", "P0B10"}));
    const CGlobalVariable* first = m->FindVariable(QStringLiteral("P0001"));
    EXPECT_EQ(first->m_strName, QStringLiteral("First"));
    EXPECT_EQ(first->m_nSign, 1);
    EXPECT_EQ(first->m_nDefault, -5);
    EXPECT_EQ(first->m_nMin, -100);
    const CGlobalVariable* di = m->FindVariable(QStringLiteral("P0314"));
    ASSERT_EQ(di->m_SelectList.GetCount(), 3);
    EXPECT_EQ(di->m_SelectList.GetAt(0)->m_strText, QStringLiteral("none"));
    EXPECT_EQ(di->m_SelectList.GetAt(2)->m_nValue, 2);
    EXPECT_EQ(di->GetValueText(1), QStringLiteral("servo on"));
    EXPECT_EQ(m->FindVariable(QStringLiteral("P0320"))->m_SelectList.GetCount(), 0) << "Input 0: no list";
    const CGlobalVariable* ref = m->FindVariable(QStringLiteral("P0607"));
    EXPECT_EQ(ref->m_nMinRef, 0x0608);
    EXPECT_EQ(ref->m_nMin, 0);
    EXPECT_EQ(ref->m_nMax, 500);
    EXPECT_EQ(ref->m_nEffect, 1);
    EXPECT_EQ(ref->m_bMotorParam, 1);
    EXPECT_EQ(ref->m_bNeedFactoryPassword, 1);
    EXPECT_EQ(m->FindVariable(QStringLiteral("P0612"))->m_nDecimalPlaces, -1);
    EXPECT_EQ(m->FindVariable(QStringLiteral("P0917"))->FormatRawValue(12345), QStringLiteral("123.45"));
    EXPECT_EQ(m->FindVariable(QStringLiteral("P0934"))->m_nMin, -2147483648LL);
    EXPECT_EQ(m->FindVariable(QStringLiteral("P0999")), nullptr) << "isshow false";
    QStringList groups, names;
    for (const CVariableGroup* g : m->m_Groups) {
        groups << g->m_strGroupNo;
        names << g->m_strName;
    }
    // In GROUPNO order ignoring case, upper-cased after; a tie keeps the rows' order.
    EXPECT_EQ(groups, (QStringList{"1", "1A", "1A3", "1B", "1B"}));
    EXPECT_EQ(names, (QStringList{"Top", "Sub A", "Sub A3", "Sub B", "Sub B again"}));
    ASSERT_EQ(m->m_OscChanels.GetCount(), 1);
    EXPECT_DOUBLE_EQ(m->m_OscChanels.GetAt(0)->m_dMin, -6000.5);
}

TEST(TvParamDatabase, MissingTablesAndFiles)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("tv_paramdb_missing"));
    EXPECT_EQ(LoadGlobalModule(QStringLiteral("x"), dir + QStringLiteral("/none.mdb"), QString()), nullptr);
    const QString path = MakeDatabase(dir, QStringLiteral("NoOsc_2.1.mdb"), "OSCChanel");
    Messages messages;
    std::unique_ptr<CGlobalModule> m(LoadGlobalModule(QStringLiteral("NoOsc_2.1.mdb"), path, QString()));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Open table Osc failed")});
    EXPECT_EQ(m->m_Variables.GetCount(), 9);
    EXPECT_EQ(m->m_OscChanels.GetCount(), 0);
}
