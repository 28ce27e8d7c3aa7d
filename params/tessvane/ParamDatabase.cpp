// Reads one parameter database into a module of definitions.
#include "params/tessvane/ParamDatabase.h"

#include "params/ParamScaling.h"
#include "params/kovalin/ADODataBase.h"
#include "params/kovalin/ADORecordset.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"

namespace tessvane {

using kovalin::CADODataBase;
using kovalin::CADORecordset;

namespace {
// Shows the text in a box with no owner window and an empty caption. The readers below call it
// when a table does not open and then return, so loading goes on with the next table.
void Tell(const char* text)
{
    platform::MessageBox(nullptr, QString::fromLatin1(text), QString(), MB_OK);
}

// Fetches the column as a double, which holds whole numbers exactly up to 2^53, so limits and
// defaults beyond 32 bits still come through. A column that cannot be read gives 0, which the
// caller cannot tell from a stored 0.
std::int64_t Int64(CADORecordset& rs, const char* field)
{
    double d = 0;
    return rs.GetFieldValue(QString::fromLatin1(field), d) ? params::TruncToInt64(d) : 0;
}
// Like Int64, but for columns that fit a long. A failed read gives 0, so a flag that cannot be
// read counts as not set.
std::int32_t Int32(CADORecordset& rs, const char* field)
{
    long l = 0;
    return rs.GetFieldValue(QString::fromLatin1(field), l) ? std::int32_t(l) : 0;
}
// The result of the read is ignored: a text column that cannot be read raises no message and does
// not stop the row.
QString Text(CADORecordset& rs, const char* field)
{
    QString s;
    rs.GetFieldValue(QString::fromLatin1(field), s);
    return s;
}

// Turns each shown row into a definition on the heap and hands it to the module under its code.
// The choices of a parameter come from a second recordset on the same connection, opened while the
// outer one is still being walked.
void ReadParameters(CADODataBase& db, CGlobalModule& module)
{
    if (!db.IsOpen())
        return;
    auto connection = db.GetActiveConnection();
    CADORecordset rs(connection);
    // Text columns in the stored files' order, which ignored case (ASCII); ties in row order.
    if (!rs.Open(
            connection,
            QStringLiteral(
                "select * from parameter where isshow  = true order by NUM collate nocase asc, rowid asc"))) {
        Tell("table parameter open failed.");
        return;
    }
    // A table without shown rows is no error: it leaves the module without parameters and shows no
    // message.
    if (rs.GetRecordCount() <= 0)
        return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        auto* v = new CGlobalVariable;
        v->m_strCode = Text(rs, "NUM");
        v->m_strGroupNo = Text(rs, "GroupNO");
        v->m_strName = Text(rs, "Name");
        v->m_strUnit = Text(rs, "Unit");
        v->m_nAddress = Int32(rs, "Address");
        v->m_nUpperLmtFlag = Int32(rs, "UpperLmtFlag");
        v->m_nLowerLmtFlag = Int32(rs, "LowerLmtFlag");
        v->m_nWidth = Int32(rs, "Width");
        v->m_nInput = Int32(rs, "Input");
        v->m_nRW = Int32(rs, "RW");
        v->m_nEffect = Int32(rs, "Effect");
        v->m_nShowLevel = Int32(rs, "ShowLevel");
        v->m_nShowType = Int32(rs, "ShowType");
        v->m_nDecimalPlaces = Int32(rs, "DecimalPlaces");
        // Any nonzero number counts as set for these three columns, -1 as well as 1.
        v->m_nSign = Int32(rs, "Sign") != 0;
        v->m_bMotorParam = Int32(rs, "IsMotorParam") != 0;
        v->m_bNeedFactoryPassword = Int32(rs, "IsNeedFactoryPassword") != 0;
        v->m_nDefault = Int64(rs, "DefaultValue");
        // Both limits are read as 64 bits first, because the flags decide which member takes them.
        // With UpperLmtFlag 1 and Max 512, m_nMaxRef becomes 512 and m_nMax keeps its initial
        // value; with any other flag m_nMax becomes 512 and m_nMaxRef is left alone.
        const std::int64_t max = Int64(rs, "Max");
        const std::int64_t min = Int64(rs, "Min");
        if (v->m_nUpperLmtFlag == 1)
            v->m_nMaxRef = std::int32_t(max);
        else
            v->m_nMax = max;
        // The lower limit is chosen by its own flag, so one parameter can have a fixed minimum and
        // a referenced maximum.
        if (v->m_nLowerLmtFlag == 1)
            v->m_nMinRef = std::int32_t(min);
        else
            v->m_nMin = min;
        // Only parameters with Input 1 get a choice list; for the others the table "selects" is
        // not queried.
        if (v->m_nInput == 1) {
            v->m_SelectList.RemoveAll(TRUE);
            // The code is bound, never pasted into the statement.
            CADORecordset selects(connection);
            // The order by VALUE fixes the order in which the choices enter the list. A failed
            // open shows no message, and the parameter then simply has no choices.
            if (selects.Open(connection, QStringLiteral("select * from selects where NUM = ? order by VALUE"),
                             0, {v->m_strCode}) &&
                selects.GetRecordCount() > 0) {
                for (selects.MoveFirst(); !selects.IsEOF(); selects.MoveNext()) {
                    auto* item = new CVariableItem;
                    item->m_nValue = Int32(selects, "VALUE");
                    item->m_strText = Text(selects, "DESCRIPTION");
                    // The item is its own key, so two choices with the same VALUE do not collide.
                    v->m_SelectList.Add(item, item);
                }
            }
            selects.Close();
        }
        // The module owns v only once Add has taken it. As equal codes arrive in row order, the
        // row stored first wins and the later one is freed here.
        if (!module.m_Variables.Add(v->m_strCode, v, TRUE))
            delete v; // a second row of the same code
    }
    rs.Close();
}

// Loads the groups sorted without regard to case, ties in row order. Unlike parameters, groups are
// keyed by their own pointer, so two rows with the same number both stay.
void ReadGroups(CADODataBase& db, CGlobalModule& module)
{
    if (!db.IsOpen())
        return;
    auto connection = db.GetActiveConnection();
    CADORecordset rs(connection);
    if (!rs.Open(connection, QStringLiteral("select * from GROUPS order by GROUPNO collate nocase, rowid"))) {
        Tell("Open table Groups failed");
        return;
    }
    if (rs.GetRecordCount() > 0) {
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            auto* g = new CVariableGroup;
            // The number is put in upper case here, while ReadParameters keeps GroupNO as stored,
            // so the two can differ in case.
            g->m_strGroupNo = Text(rs, "GROUPNO").toUpper();
            g->m_strName = Text(rs, "GroupName");
            g->m_nShowLevel = Int32(rs, "ShowLevel");
            module.m_Groups.Add(g, g);
        }
    }
    rs.Close();
}

// Loads the channels in the order the database returns them, as the query names no sort column.
void ReadOscChanels(CADODataBase& db, CGlobalModule& module)
{
    if (!db.IsOpen())
        return;
    auto connection = db.GetActiveConnection();
    CADORecordset rs(connection);
    if (!rs.Open(connection, QStringLiteral("select * from OSCChanel"))) {
        Tell("Open table Osc failed");
        return;
    }
    if (rs.GetRecordCount() > 0) {
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            auto* c = new CGlobalOscChanel;
            c->m_nAddress = Int32(rs, "ChanelAddress");
            c->m_strName = Text(rs, "ChanelName");
            c->m_bSign = Int32(rs, "Sign");
            c->m_nPrecision = Int32(rs, "Precision");
            // Min and Max are assigned only when their read succeeds. Otherwise the channel keeps
            // its own initial limits instead of the 0 that Int32 would give.
            double d = 0;
            if (rs.GetFieldValue(QStringLiteral("Min"), d))
                c->m_dMin = d;
            if (rs.GetFieldValue(QStringLiteral("Max"), d))
                c->m_dMax = d;
            c->m_strNote = Text(rs, "Note");
            module.m_OscChanels.Add(c, c);
        }
    }
    rs.Close();
}
} // namespace

// Takes the password from the global settings; the other overload does not touch them.
CGlobalModule* LoadGlobalModule(const QString& name, const QString& path)
{
    return LoadGlobalModule(name, path, GetSysParam().DatabasePassword());
}

// The caller owns the returned module. The three readers need the database open, and each closes
// its recordset at the end of its walk, before the database itself is closed here.
CGlobalModule* LoadGlobalModule(const QString& name, const QString& path, const QString& password)
{
    CADODataBase db;
    // Both values go in with one arg call, so a "%2" inside the path is not replaced by the
    // password.
    const QString connection =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=%2;")
            .arg(path, password);
    if (!db.Open(connection))
        return nullptr;
    // Created only after the open succeeded, so the null return above has nothing to free.
    auto* module = new CGlobalModule;
    ReadParameters(db, *module);
    ReadGroups(db, *module);
    ReadOscChanels(db, *module);
    module->m_strName = name;
    db.Close();
    return module;
}

} // namespace tessvane
