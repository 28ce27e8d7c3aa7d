// The whole-machine recipe (.ras) without a drive: the writer byte for byte against the fixture,
// the reader's INI rules on the sample file, a file refused whole, and a round trip of three
// slaves on two databases.
#include "params/tessvane/MachineRecipe.h"
#include "params/tessvane/SysParam.h"
#include "tests/tessvane/TvSegment.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessvane;

namespace {

// Slaves 1 and 2 on the fixture database, 3 on the shipped model.
class MachineRecipe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = tvtest::MakeFixtureDatabase(testenv::ScratchDir(QStringLiteral("tv_ras")),
                                                         QStringLiteral("Test_2.1.mdb"));
        ASSERT_FALSE(path.isEmpty());
        CGlobalModule* fixture = LoadGlobalModule(QStringLiteral("Test_2.1.mdb"), path, QString());
        CGlobalModule* shipped =
            LoadGlobalModule(QStringLiteral("KV620E_2.1.mdb"), tvtest::ShippedModel(), QString());
        ASSERT_TRUE(fixture && shipped);
        tvtest::AddModules(settings, fixture, {1, 2});
        tvtest::AddModules(settings, shipped, {3});
    }
    CProjectVariable* Var(int slave, const char* code)
    {
        CProjectModule* m = settings.m_pProjectModuleAgent->FindModule(QString::number(slave));
        return m ? m->FindVariable(QString::fromLatin1(code)) : nullptr;
    }
    // Parses and applies; false with the message when the file is refused.
    bool Import(const QByteArray& bytes, QString* error = nullptr)
    {
        std::vector<RecipeAssignment> values;
        QString why;
        if (!ParseMachineRecipe(bytes, *settings.m_pProjectModuleAgent, &values, &why)) {
            if (error)
                *error = why;
            return false;
        }
        ApplyMachineRecipe(values);
        return true;
    }

    CSysParam settings;
};

} // namespace

TEST_F(MachineRecipe, WriterMatchesTheFixture)
{
    Var(1, "P0001")->m_nRawValue = 5;
    Var(1, "P0917")->m_nRawValue = 12345;
    Var(1, "P0B10")->m_nRawValue = 31;
    Var(1, "P0934")->m_nRawValue = -70000;
    Var(1, "P0612")->m_nRawValue = 9; // hidden: never written
    Var(2, "P0001")->m_nRawValue = -5;
    // A module without definitions (its slave has no database) gets no section.
    CProjectModuleAgent machine;
    for (int slave : {1, 2}) {
        CProjectModule* m = settings.m_pProjectModuleAgent->FindModule(QString::number(slave));
        machine.m_Modules.Add(m, m);
    }
    CProjectModule bare;
    bare.m_strName = QStringLiteral("7");
    machine.m_Modules.Add(&bare, &bare);
    const QByteArray bytes = BuildMachineRecipe(machine);
    machine.m_Modules.RemoveAll(FALSE); // owned elsewhere
    QFile fixture(testenv::SourceDir() + QStringLiteral("/tests/tessvane/data/machine.ras"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.toStdString(), fixture.readAll().toStdString());
}

TEST_F(MachineRecipe, ReaderFollowsTheIniRules)
{
    // The sample: "[3-x]" changes slave 3 whatever its database, "[nodash]" matches none; then
    // blanks around '=', CR LF, a key twice, a code in another case, hidden and read-only codes.
    const QByteArray sample = "[1-Test_2.1.mdb]\nP0001=5\nP0917=123.45\nP0B10=0x1F\n[3-x]\nP0001=5\n"
                              "[nodash]\nP0001=9\n"
                              "[2-whatever]\r\n  P0001 =  -7 \r\nP0001=8\r\n\r\np0001=9\r\nP0612=400\r\n"
                              "P0A00=1\r\np0a00=1\r\n";
    ASSERT_TRUE(Import(sample));
    EXPECT_EQ(Var(1, "P0001")->m_nRawValue, 5);
    EXPECT_EQ(Var(1, "P0B10")->m_nRawValue, 31);
    EXPECT_TRUE(Var(1, "P0B10")->m_bChecked && Var(1, "P0B10")->m_bRawValid);
    EXPECT_EQ(Var(1, "P0917")->m_nRawValue, 12345); // read-only: stored, not ticked
    EXPECT_FALSE(Var(1, "P0917")->m_bChecked || Var(1, "P0917")->m_bRawValid);
    EXPECT_EQ(Var(3, "P0001")->m_nRawValue, 5);
    EXPECT_TRUE(Var(3, "P0001")->m_bChecked);
    EXPECT_EQ(Var(2, "P0001")->m_nRawValue, -7); // the first of the key, trimmed
    EXPECT_EQ(Var(2, "P0612")->m_nRawValue, 40); // tens, ShowType 4: stored, not ticked
    EXPECT_FALSE(Var(2, "P0612")->m_bChecked);
    EXPECT_EQ(Var(2, "p0a00")->m_nRawValue, 1);
    EXPECT_FALSE(Var(2, "P0B10")->m_bChecked); // missing from the file: as it was
}

TEST_F(MachineRecipe, ALongSectionIsReadWhole)
{
    QByteArray text = "[1-Test_2.1.mdb]\n";
    for (int i = 0; text.size() < 40000; ++i)
        text += "X" + QByteArray::number(i) + "=0\n";
    text += "P0001=42\n";
    ASSERT_TRUE(Import(text));
    EXPECT_EQ(Var(1, "P0001")->m_nRawValue, 42);
}

TEST_F(MachineRecipe, AValueThatIsNoNumberRefusesTheFile)
{
    Var(1, "P0001")->m_nRawValue = 3;
    QString error;
    EXPECT_FALSE(Import("[1-a]\nP0001=5\n[2-b]\nP0917=abc\n", &error));
    EXPECT_EQ(error, QStringLiteral("[2-b] P0917=abc"));
    EXPECT_EQ(Var(1, "P0001")->m_nRawValue, 3);
    EXPECT_FALSE(Var(1, "P0001")->m_bChecked);
    // An unknown key with any text is no value of this slave.
    EXPECT_TRUE(Import("[1-a]\nP9999=abc\n"));
}

TEST_F(MachineRecipe, ExportThenImportKeepsEveryValueOfThreeSlaves)
{
    std::map<CProjectVariable*, std::int64_t> written;
    for (CProjectModule* m : settings.m_pProjectModuleAgent->m_Modules)
        for (CProjectVariable* v : DefinedVariables(*m, true)) {
            const CGlobalVariable& d = *v->m_pGlobal;
            // A value inside the range, different per slave; limits by reference count as none.
            const std::int64_t low = d.m_nLowerLmtFlag ? 0 : d.m_nMin,
                               high = d.m_nUpperLmtFlag ? 100 : d.m_nMax;
            v->m_nRawValue = std::clamp<std::int64_t>(d.m_nDefault + ModuleSlave(*m) * 3, low, high);
            written[v] = v->m_nRawValue;
        }
    const QByteArray bytes = BuildMachineRecipe(*settings.m_pProjectModuleAgent);
    for (auto& [v, raw] : written)
        v->m_nRawValue = 0;
    ASSERT_TRUE(Import(bytes));
    ASSERT_GT(written.size(), 100u);
    for (const auto& [v, raw] : written)
        EXPECT_EQ(v->m_nRawValue, raw) << v->m_strCode.toStdString();
}
