// Tessvane's parameter definitions, value records and settings rules.
#include "params/tessvane/SysParam.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tessvane;

namespace {
// The caller owns the result, and either wraps it or hands it to a module. min and max are raw
// values: with one decimal, a max of 1000 means 100.0.
CGlobalVariable* Def(int decimals, int showType = 0, const char* unit = "", std::int64_t min = 0,
                     std::int64_t max = 0)
{
    auto* v = new CGlobalVariable;
    v->m_nDecimalPlaces = decimals;
    v->m_nShowType = showType;
    v->m_strUnit = QString::fromUtf8(unit);
    v->m_nMin = min;
    v->m_nMax = max;
    return v;
}
} // namespace

TEST(TvSlaveModel, ScalingAndTexts)
{
    std::unique_ptr<CGlobalVariable> d2(Def(2));
    EXPECT_DOUBLE_EQ(d2->RawToValue(12345), 123.45);
    EXPECT_EQ(d2->FormatRawValue(12345), QStringLiteral("123.45"));
    // 123.45 has no exact binary form, yet scaling by 100 must give back the exact integer for
    // either sign.
    EXPECT_EQ(d2->ValueToRaw(123.45), 12345);
    EXPECT_EQ(d2->ValueToRaw(-123.45), -12345);
    EXPECT_DOUBLE_EQ(d2->ParseValueText(QStringLiteral("1.5")), 1.5);

    // Show type 1 means hexadecimal text. Parsing takes both notations, and a negative number
    // becomes its unsigned 32-bit pattern, so -1 gives 4294967295.
    std::unique_ptr<CGlobalVariable> hex(Def(0, 1));
    EXPECT_EQ(hex->FormatRawValue(0x1F), QStringLiteral("0x1F"));
    EXPECT_DOUBLE_EQ(hex->ParseValueText(QStringLiteral("0x1F")), 31);
    EXPECT_DOUBLE_EQ(hex->ParseValueText(QStringLiteral("31")), 31);
    EXPECT_DOUBLE_EQ(hex->ParseValueText(QStringLiteral("-1")), 4294967295.0);

    // A negative count of decimals multiplies instead of dividing: raw 12 stands for 120, and the
    // text has no decimal point.
    std::unique_ptr<CGlobalVariable> neg(Def(-1));
    EXPECT_DOUBLE_EQ(neg->RawToValue(12), 120);
    EXPECT_EQ(neg->ValueToRaw(120), 12);
    EXPECT_EQ(neg->FormatValue(120), QStringLiteral("120"));

    std::unique_ptr<CGlobalVariable> list(Def(0));
    list->m_nInput = 1;
    auto* item = new CVariableItem{3, QStringLiteral("three")};
    list->m_SelectList.Add(item, item);
    EXPECT_EQ(list->GetValueText(3), QStringLiteral("three"));
    EXPECT_EQ(list->GetValueText(4), QString()) << "no entry: empty, not the number";

    struct Unit
    {
        const char* unit;
        const char* plain;
    };
    // The leading number in a unit is its scale and is cut off for display; a unit that is only a
    // number leaves nothing.
    for (const Unit& u :
         {Unit{"0.1ms", "ms"}, Unit{"1rpm", "rpm"}, Unit{"0.01%", "%"}, Unit{"Hz", "Hz"}, Unit{"0.1", ""}}) {
        std::unique_ptr<CGlobalVariable> v(Def(0, 0, u.unit));
        EXPECT_EQ(v->GetPlainUnit(), QString::fromUtf8(u.plain)) << u.unit;
    }
    std::unique_ptr<CGlobalVariable> range(Def(1, 0, "0.1ms", 0, 1000));
    EXPECT_EQ(range->GetRangeText(), QStringLiteral("ms [0.0, 100.0]"));
    // A "-" stands for no unit, but the blank before the bracket stays.
    range->m_strUnit = QStringLiteral("-");
    EXPECT_EQ(range->GetRangeText(), QStringLiteral(" [0.0, 100.0]"));
}

TEST(TvSlaveModel, ModulesAndKeys)
{
    CGlobalModuleAgent globals;
    auto* g = new CGlobalModule;
    g->m_strName = QStringLiteral("KV620E_2.1.mdb");
    for (const char* code : {"P0001", "P0002"}) {
        CGlobalVariable* v = Def(0);
        v->m_strCode = QString::fromLatin1(code);
        g->m_Variables.Add(v->m_strCode, v);
    }
    EXPECT_TRUE(globals.AddModule(g));
    // The duplicate lives on the stack, so this also relies on a refused AddModule() not taking
    // ownership.
    CGlobalModule dup;
    dup.m_strName = g->m_strName;
    EXPECT_FALSE(globals.AddModule(&dup));
    EXPECT_FALSE(globals.AddModule(nullptr));
    EXPECT_NE(g->FindVariable(QStringLiteral("P0001")), nullptr);
    // Parameter codes are matched with case, unlike project module names, which are found below as
    // "SLAVE1" for "Slave1".
    EXPECT_EQ(g->FindVariable(QStringLiteral("p0001")), nullptr);

    CProjectModuleAgent projects;
    CProjectModule* m = CreateProjectModule(g, QStringLiteral("Slave1"));
    ASSERT_NE(m, nullptr);
    projects.m_Modules.Add(m, m);
    EXPECT_EQ(CreateProjectModule(nullptr, QStringLiteral("2")), nullptr);
    EXPECT_EQ(projects.FindModule(QStringLiteral("SLAVE1")), m);
    // Creating the project module makes one value record for each definition, and each record
    // points back to its definition through m_pGlobal.
    ASSERT_EQ(m->m_Variables.GetCount(), 2);
    CProjectVariable* first = m->FindVariable(QStringLiteral("P0001"));
    EXPECT_EQ(first->m_pGlobal, g->FindVariable(QStringLiteral("P0001")));
    EXPECT_EQ(m->FindVariable(QStringLiteral("p0001")), nullptr);
    auto* second = new CProjectVariable;
    second->m_strCode = QStringLiteral("P0001");
    EXPECT_FALSE(m->AddVariable(second));
    // A refused record still belongs to the caller, and the first record under that code stays in
    // place.
    delete second;
    EXPECT_EQ(m->FindVariable(QStringLiteral("P0001")), first);
}

TEST(TvSysParam, ConfigIniByLanguageAndRangeCheck)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("tv_sysparam")) + QLatin1Char('/');
    QDir().mkpath(dir + QStringLiteral("RoruZiza"));
    QFile f(dir + QStringLiteral("RoruZiza/config.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each language has its own section for DSN, while the slave address is shared. Baud rate,
    // protocol and reconnect are left out on purpose of the checks below, which expect their
    // defaults.
    f.write("[Database]\r\nDSN=zh\r\n[DatabaseT]\r\nDSN=tw\r\n[DatabaseE]\r\nDSN=en\r\n[SerialPort]"
            "\r\nModAddr=3\r\n");
    f.close();
    struct Lang
    {
        int id;
        const char* dsn;
    };
    for (const Lang& l : {Lang{2052, "zh"}, Lang{1028, "tw"}, Lang{1033, "en"}, Lang{1041, ""}}) {
        // The language has to be set before Load(), since it selects the section read, and it must
        // stay unchanged until the destructor writes back.
        SetLanguageId(l.id);
        CSysParam s;
        s.Load(dir);
        EXPECT_EQ(s.m_strDatabase, QString::fromLatin1(l.dsn)) << l.id;
        EXPECT_EQ(int(s.m_nSlaveAddr), 3);
        EXPECT_EQ(s.m_nBaud, 57600);
        EXPECT_EQ(s.m_strProtocol, QStringLiteral("8-N-2"));
        EXPECT_EQ(s.m_bEnableReconnect, 1);
        // A different name per language shows in the file which section each destructor wrote.
        // Language 1041 has no section, so its name must not appear at all.
        s.m_strDatabase = QStringLiteral("new%1").arg(l.id);
    } // each destructor writes back its own key only
    SetLanguageId(2052);
    QFile back(dir + QStringLiteral("RoruZiza/config.ini"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(back.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("DSN=new2052")));
    EXPECT_TRUE(text.contains(QStringLiteral("DSN=new1028")));
    EXPECT_TRUE(text.contains(QStringLiteral("DSN=new1033")));
    EXPECT_FALSE(text.contains(QStringLiteral("new1041")));

    CSysParam s;
    auto* g = new CGlobalModule;
    CGlobalVariable* v = Def(1, 0, "0.1ms", 0, 1000);
    v->m_strCode = QStringLiteral("P0101");
    v->m_strName = QStringLiteral("加速时间");
    g->m_Variables.Add(v->m_strCode, v);
    s.m_pGlobalModuleAgent->AddModule(g);
    CProjectModule* m = CreateProjectModule(g, QStringLiteral("1"));
    s.m_pProjectModuleAgent->m_Modules.Add(m, m);
    // CheckParamRange() gets only a code, so the current module decides which definition applies.
    s.m_pCurModule = m;
    QString msg;
    // The upper limit is inclusive: 100.0 is raw 1000, equal to the maximum, while 100.1 is raw
    // 1001 and is refused.
    const double atMax = 100.0, above = 100.1;
    EXPECT_TRUE(s.CheckParamRange(QStringLiteral("P0101"), &atMax, &msg));
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_FALSE(s.CheckParamRange(QStringLiteral("P0101"), &above, &msg));
    EXPECT_EQ(msg, QStringLiteral("加速时间超出设定范围[0.0, 100.0]"));
    // A code without a definition has no range to break, so it passes, and its range text is
    // empty.
    EXPECT_TRUE(s.CheckParamRange(QStringLiteral("P9999"), &above, &msg));
    EXPECT_EQ(s.GetParamRangeText(QStringLiteral("P0101")), QStringLiteral("ms [0.0, 100.0]"));
    EXPECT_EQ(s.GetParamRangeText(QStringLiteral("P9999")), QString());

    // Only the part after the last dot is removed, so dots in a version survive. A name without a
    // dot gives an empty string, not the name itself.
    EXPECT_EQ(StripFileExtension(QStringLiteral("name.1.2.mdb")), QStringLiteral("name.1.2"));
    EXPECT_EQ(StripFileExtension(QStringLiteral("name")), QString());
}
