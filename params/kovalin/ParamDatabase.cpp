// Loading the selected model's parameter database into the settings object.
#include "params/kovalin/SysParam.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"

#include <QDir>

#include <cmath>

namespace kovalin {

namespace {

std::int64_t Trunc64(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return INT64_MAX;
    if (v <= -9.2e18)
        return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

std::int32_t Trunc32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

void ShowLoadFailure(const char* text)
{
    platform::MessageBox(nullptr, QString::fromLatin1(text), QString(), MB_OK);
}

} // namespace

QString CSysParam::GetDatabasePath() const
{
    return m_strDatabaseDir + m_strDatabase;
}

BOOL CSysParam::OpenParamDatabase()
{
    return OpenDatabaseFile(QDir::cleanPath(GetDatabasePath()), true);
}

BOOL CSysParam::OpenDatabaseFile(const QString& path, bool reportFailure)
{
    const QString connection =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=%2;")
            .arg(path, m_Access.m_strDatabasePassword);
    if (!m_Database.Open(connection)) {
        m_strOpenedDatabase.clear();
        // The wrapper's report carries no password.
        if (reportFailure)
            platform::MessageBox(nullptr, m_Database.GetLastErrorString(), QString(), MB_OK);
        return FALSE;
    }
    m_strOpenedDatabase = path;
    return TRUE;
}

BOOL CSysParam::SwitchDatabase(const QString& fileName, QString* failure)
{
    struct Saved
    {
        QString name, opened, source;
        CParamArray params;
        CParamMap map;
        CGroupParamMap groupParams;
        QList<CGroupsVal> groups;
        QStringList customs;
        QList<COscChanel> channels;
    };
    const Saved saved{m_strDatabase, m_strOpenedDatabase, m_strParamSource, m_arrParams,    m_ParamMap,
                      m_GroupParams, m_arrGroups,         m_arrCustoms,     m_arrOscChanels};

    m_strDatabase = fileName;
    const char* step = nullptr;
    if (!OpenParamDatabase())
        step = "Init Database Connection failed.";
    else if (!LoadParameters())
        step = "Get Data of Database Parameter failed.";
    else if (!LoadGroups())
        step = "Get Data of Database Groups failed.";
    else if (!LoadCustomParams())
        step = "Get Data of Database Customs failed.";
    else if (!LoadScopeChannels())
        step = "Get Data of Database osc failed.";
    if (!step)
        return TRUE;
    if (failure)
        *failure = QString::fromLatin1(step);

    // Back to the previous database, so that the records, the name and the connection agree.
    m_strDatabase = saved.name;
    m_Recordset.Close();
    bool restored = saved.opened.isEmpty();
    if (restored)
        m_Database.Close();
    else
        restored = OpenDatabaseFile(saved.opened, false);
    if (restored) {
        m_strOpenedDatabase = saved.opened;
        m_strParamSource = saved.source;
        m_ParamMap = saved.map;
        m_arrParams = saved.params;
        m_GroupParams = saved.groupParams;
        m_arrGroups = saved.groups;
        m_arrCustoms = saved.customs;
        m_arrOscChanels = saved.channels;
    } else {
        // The previous file cannot be read any more: no model rather than a model without its file.
        platform::LogWarning(
            QStringLiteral("the model database %1 cannot be opened again; no parameters are loaded")
                .arg(saved.opened));
        m_strParamSource.clear();
        m_ParamMap.RemoveAll();
        m_arrParams.RemoveAll();
        m_GroupParams.RemoveAll();
        m_arrGroups.clear();
        m_arrCustoms.clear();
        m_arrOscChanels.clear();
    }
    return FALSE;
}

BOOL CSysParam::UpgradeParameterTable()
{
    if (!m_Database.IsOpen())
        return FALSE;
    CADORecordset rs(m_Database.GetActiveConnection());
    if (!rs.Open(m_Database.GetActiveConnection(),
                 QStringLiteral("select * from parameter order by address asc")))
        return FALSE;
    const int fields = rs.GetFieldCount();
    if (fields == 0) {
        rs.Close();
        return TRUE;
    }
    bool hasRW = false;
    bool hasEffect = false;
    for (int i = 0; i < fields; ++i) {
        CADOFieldInfo info;
        rs.GetFieldInfo(i, &info);
        hasRW = hasRW || info.m_strName == QLatin1String("RW");
        hasEffect = hasEffect || info.m_strName == QLatin1String("Effect");
    }
    const auto addColumn = [&](const char* alter, const char* update) {
        if (!rs.Open(m_Database.GetActiveConnection(), QString::fromLatin1(alter)))
            return false;
        rs.Open(m_Database.GetActiveConnection(), QString::fromLatin1(update));
        return true;
    };
    if (!hasRW &&
        !addColumn("alter table parameter add RW INTEGER default 0", "update parameter set RW = 0")) {
        rs.Close();
        return FALSE;
    }
    if (!hasEffect &&
        !addColumn("alter table parameter add Effect INTEGER default 0", "update parameter set Effect = 0")) {
        rs.Close();
        return FALSE;
    }
    rs.Close();
    return TRUE;
}

BOOL CSysParam::LoadParameters()
{
    if (!m_Database.IsOpen())
        return FALSE;
    if (!UpgradeParameterTable())
        return FALSE;
    // Another model's codes must not survive: a by-code access would use the old model's address
    // on the new drive. A reload of the same file may keep what it had.
    const bool sameFile = !m_strParamSource.isEmpty() && m_strParamSource == m_strOpenedDatabase;
    CParamMap map;
    if (sameFile)
        map = m_ParamMap;

    auto connection = m_Database.GetActiveConnection();
    m_Recordset = CADORecordset(connection);
    // Text columns in the stored files' order, which ignored case (ASCII); ties in row order.
    if (!m_Recordset.Open(
            connection,
            QStringLiteral(
                "select * from parameter where isshow  = true order by NUM collate nocase asc, rowid asc")))
        return FALSE;

    CParamArray array;
    CGroupParamMap groups;
    if (m_Recordset.GetRecordCount() != 0) {
        m_Recordset.MoveFirst();
        while (!m_Recordset.IsEOF()) {
            CDBPARAMETER p;
            double d = 0;
            long l = 0;
            int i = 0;
            m_Recordset.GetFieldValue(QStringLiteral("NUM"), p.m_strCode);
            m_Recordset.GetFieldValue(QStringLiteral("GroupNO"), p.m_strGroupNo);
            m_Recordset.GetFieldValue(QStringLiteral("Name"), p.m_strName);
            if (m_Recordset.GetFieldValue(QStringLiteral("Address"), l))
                p.m_nAddress = static_cast<std::int32_t>(l);
            if (m_Recordset.GetFieldValue(QStringLiteral("CurValue"), d))
                p.m_nCurValue = Trunc64(d);
            if (m_Recordset.GetFieldValue(QStringLiteral("DefaultValue"), d))
                p.m_nDefault = Trunc64(d);
            m_Recordset.GetFieldValue(QStringLiteral("UpperLmtFlag"), p.m_nUpperLmtFlag);
            m_Recordset.GetFieldValue(QStringLiteral("LowerLmtFlag"), p.m_nLowerLmtFlag);
            if (m_Recordset.GetFieldValue(QStringLiteral("Max"), d)) {
                if (p.m_nUpperLmtFlag == 1)
                    p.m_nMaxRef = Trunc32(d);
                else
                    p.m_nMax = Trunc64(d);
            }
            if (m_Recordset.GetFieldValue(QStringLiteral("Min"), d)) {
                if (p.m_nLowerLmtFlag == 1)
                    p.m_nMinRef = Trunc32(d);
                else
                    p.m_nMin = Trunc64(d);
            }
            m_Recordset.GetFieldValue(QStringLiteral("Unit"), p.m_strUnit);
            m_Recordset.GetFieldValue(QStringLiteral("Sign"), p.m_nSign);
            if (m_Recordset.GetFieldValue(QStringLiteral("Width"), l))
                p.m_nWidth = static_cast<std::int32_t>(l);
            if (m_Recordset.GetFieldValue(QStringLiteral("Input"), l))
                p.m_nInput = static_cast<std::int32_t>(l);
            if (m_Recordset.GetFieldValue(QStringLiteral("RW"), l))
                p.m_nRW = static_cast<std::int32_t>(l);
            if (m_Recordset.GetFieldValue(QStringLiteral("Effect"), l))
                p.m_nEffect = static_cast<std::int32_t>(l);
            m_Recordset.GetFieldValue(QStringLiteral("IsMotorParam"), p.m_bMotorParam);
            m_Recordset.GetFieldValue(QStringLiteral("ShowLevel"), p.m_nShowLevel);
            m_Recordset.GetFieldValue(QStringLiteral("IsNeedFactoryPassword"), p.m_bNeedFactoryPassword);
            if (m_Recordset.GetFieldValue(QStringLiteral("ShowType"), l))
                p.m_nShowType = static_cast<std::int32_t>(l);
            if (m_Recordset.GetFieldValue(QStringLiteral("DecimalPlaces"), i))
                p.m_nDecimalPlaces = i;

            if (p.m_nInput == 1) {
                CADORecordset selects(connection);
                if (selects.Open(connection,
                                 QStringLiteral("select * from selects where NUM = ? order by VALUE asc"), 0,
                                 {p.m_strCode}) &&
                    selects.GetRecordCount() != 0) {
                    for (selects.MoveFirst(); !selects.IsEOF(); selects.MoveNext()) {
                        CSelectVal sel;
                        selects.GetFieldValue(QStringLiteral("VALUE"), sel.m_nValue);
                        selects.GetFieldValue(QStringLiteral("DESCRIPTION"), sel.m_strText);
                        p.m_arrSelects.append(sel);
                    }
                }
                selects.Close();
            }
            array.Add(p);
            map.SetAt(p.m_strCode, p);
            groups.Append(p.m_strGroupNo, p);
            m_Recordset.MoveNext();
        }
    }
    m_Recordset.Close();
    // Publish whole: readers see the old model or the new one.
    m_ParamMap = map;
    m_arrParams = array;
    m_GroupParams = groups;
    m_strParamSource = m_strOpenedDatabase;
    return TRUE;
}

BOOL CSysParam::LoadGroups()
{
    if (!m_Database.IsOpen())
        return FALSE;
    m_arrGroups.clear();
    auto connection = m_Database.GetActiveConnection();
    m_Recordset = CADORecordset(connection);
    if (!m_Recordset.Open(connection,
                          QStringLiteral("select * from GROUPS order by GROUPNO collate nocase, rowid"))) {
        ShowLoadFailure("Open table Groups failed");
        return FALSE;
    }
    if (m_Recordset.GetRecordCount() != 0) {
        for (m_Recordset.MoveFirst(); !m_Recordset.IsEOF(); m_Recordset.MoveNext()) {
            CGroupsVal g;
            m_Recordset.GetFieldValue(QStringLiteral("GroupNO"), g.m_strGroupNo);
            g.m_strGroupNo = g.m_strGroupNo.toUpper();
            m_Recordset.GetFieldValue(QStringLiteral("GroupName"), g.m_strGroupName);
            m_Recordset.GetFieldValue(QStringLiteral("ShowLevel"), g.m_nShowLevel);
            m_arrGroups.append(g);
        }
    }
    m_Recordset.Close();
    return TRUE;
}

BOOL CSysParam::LoadCustomParams()
{
    if (!m_Database.IsOpen())
        return FALSE;
    m_arrCustoms.clear();
    auto connection = m_Database.GetActiveConnection();
    m_Recordset = CADORecordset(connection);
    if (!m_Recordset.Open(connection, QStringLiteral("select * from CUSTOMS"))) {
        ShowLoadFailure("Open table CUSTOMS failed");
        return FALSE;
    }
    if (m_Recordset.GetRecordCount() != 0) {
        for (m_Recordset.MoveFirst(); !m_Recordset.IsEOF(); m_Recordset.MoveNext()) {
            QString code;
            m_Recordset.GetFieldValue(QStringLiteral("NUM"), code);
            m_arrCustoms.append(code);
        }
    }
    m_Recordset.Close();
    return TRUE;
}

BOOL CSysParam::LoadScopeChannels()
{
    if (!m_Database.IsOpen())
        return FALSE;
    m_arrOscChanels.clear();
    auto connection = m_Database.GetActiveConnection();
    m_Recordset = CADORecordset(connection);
    if (!m_Recordset.Open(connection, QStringLiteral("select * from OSCChanel order by ChanelAddress"))) {
        ShowLoadFailure("Open table Osc failed");
        return FALSE;
    }
    if (m_Recordset.GetRecordCount() != 0) {
        for (m_Recordset.MoveFirst(); !m_Recordset.IsEOF(); m_Recordset.MoveNext()) {
            COscChanel c;
            long address = 0;
            if (m_Recordset.GetFieldValue(QStringLiteral("ChanelAddress"), address))
                c.m_nAddress = static_cast<std::int32_t>(address);
            m_Recordset.GetFieldValue(QStringLiteral("ChanelName"), c.m_strName);
            c.m_strName = c.m_strName.trimmed();
            m_Recordset.GetFieldValue(QStringLiteral("Sign"), c.m_nSign);
            m_Recordset.GetFieldValue(QStringLiteral("Precision"), c.m_nPrecision);
            m_Recordset.GetFieldValue(QStringLiteral("Min"), c.m_dMin);
            m_Recordset.GetFieldValue(QStringLiteral("Max"), c.m_dMax);
            m_Recordset.GetFieldValue(QStringLiteral("Note"), c.m_strNote);
            m_arrOscChanels.append(c);
        }
    }
    m_Recordset.Close();
    return TRUE;
}

int CSysParam::FindSelectIndex(const QString& code, std::int64_t value) const
{
    CDBPARAMETER p;
    if (!GetParam(code, p))
        return -1;
    for (int i = 0; i < p.m_arrSelects.size(); ++i) {
        if (p.m_arrSelects.at(i).m_nValue == value)
            return i;
    }
    return -1;
}

int FindSelectIndex(const QString& code, std::int64_t value)
{
    return GetSysParam().FindSelectIndex(code, value);
}

} // namespace kovalin
