/*
 * Finds the slaves on an adapter, picks a parameter database for each by firmware version and
 * builds the modules that hold their values. ScanAdapter fills the slave list, and
 * LoadSlaveModules turns the entries with a database into modules owned by the agents in the
 * settings. Slaves with the same database file share one definition module. ReleaseSlaveModules
 * undoes the loading and makes the module pointers in earlier entries invalid.
 */
#include "params/tessvane/SlaveInfo.h"

#include "link/ethercat/Master.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/ParamDatabase.h"
#include "params/tessvane/SysParam.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tessvane {

QString CSlaveInfo::GetStateText() const
{
    switch (state) {
    case kSlaveHasDatabase:
        return name;
    case kSlaveNoDatabase:
        // The version is in tenths: 123 is shown as 12.3.
        return QString::fromUtf8("调试软件未集成软件版本：%1， 请联系厂家人员")
            .arg(QString::asprintf("%.1f", version / 10.0));
    case kSlaveConfigFailed:
        return QString::fromUtf8("从站配置失败：%1").arg(failure);
    default:
        return QString::fromUtf8("非我司设备");
    }
}

// "ABC_10.25.mdb" gives the text "10.25", then 102.5 and, truncated, 102. Only the first '_'
// splits: "A_B_1.0.mdb" leaves "B_1.0", which does not begin with a number and gives 0.
int DatabaseFileVersion(const QString& fileName)
{
    const QString stem = StripFileExtension(fileName);
    const qsizetype bar = stem.indexOf(QLatin1Char('_'));
    const QString text = bar < 0 ? stem : stem.mid(bar + 1);
    // The leading number of the text, as the C library reads one.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    // The C locale keeps the point as the decimal sign whatever the language of the system.
    const double value = QLocale::c().toDouble(m.captured(0).trimmed());
    const double tenths = std::trunc(value * 10);
    // Checked before the cast, as converting a double outside the range of int is undefined.
    if (!std::isfinite(tenths) || std::fabs(tenths) > 2e9)
        return 0;
    return int(tenths);
}

void FindSlaveDatabase(CSlaveInfo& slave, int version)
{
    FindSlaveDatabase(slave, version, GetSysParam().m_strDatabaseDir);
}

// For version 1234 and files of versions 1200, 1230, 1240 and 2230, the differences 34 and 4 are
// accepted in turn, 1240 is too new and 2230 is in another thousand block, so 1230 is chosen. If
// nothing fits, slave.version keeps what the caller put there.
void FindSlaveDatabase(CSlaveInfo& slave, int version, const QString& databaseDir)
{
    if (version == -1) {
        slave.state = kSlaveForeign;
        return;
    }
    slave.state = kSlaveNoDatabase;
    // One above the largest difference allowed. A candidate must be strictly closer than the best
    // so far, so a second file with the same version does not replace the first.
    int best = 255;
    // "*.mdb" in any case, in name order: of equal versions the first wins.
    QStringList files = QDir(databaseDir).entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Readable);
    // Compares by character code, so upper case letters sort before lower case ones.
    std::sort(files.begin(), files.end());
    for (const QString& file : files) {
        const int fileVersion = DatabaseFileVersion(file);
        const int difference = version - fileVersion;
        // The thousands name the product family.
        if (version / 1000 != fileVersion / 1000 || difference < 0 || difference >= best)
            continue;
        slave.state = kSlaveHasDatabase;
        slave.version = fileVersion;
        slave.name = file;
        best = difference;
    }
}

void ProbeAdapters(QStringList& out, QString* socketFailure)
{
    out.clear();
    if (socketFailure)
        socketFailure->clear();
    QStringList descriptions;
    ListAdapterDescriptions(descriptions);
    for (const QString& description : descriptions) {
        CECATMaster probe(description);
        if (!probe.Open()) {
            // Fetched right after the failed Open, before the next adapter's attempt can replace
            // it. An adapter that fails without a reason leaves socketFailure free for a later
            // one.
            const QString reason = QString::fromStdString(ecat::LastInitError());
            if (socketFailure && socketFailure->isEmpty() && !reason.isEmpty())
                *socketFailure = description + QStringLiteral(": ") + reason;
            continue;
        }
        out << description;
        probe.CloseLink();
    }
}

bool ScanAdapter(const QString& description, const QString& databaseDir, std::vector<CSlaveInfo>& out)
{
    out.clear();
    CECATMaster link(description);
    if (!link.Open())
        return false;
    std::vector<std::pair<int, int>> found;
    link.ScanSlaves(found);
    for (const auto& [position, value] : found) {
        CSlaveInfo slave;
        slave.position = position;
        slave.version = value;
        // This value is a marker and no version, so it is sorted out before FindSlaveDatabase
        // could compare it with the files.
        if (value == CECATMaster::kScanConfigFailed) {
            slave.version = -1;
            slave.state = kSlaveConfigFailed;
            // The reason comes from the link, so it is copied into the slave before the link is
            // closed.
            slave.failure = link.ConfigFailure(position);
        } else {
            FindSlaveDatabase(slave, value, databaseDir);
        }
        out.push_back(slave);
    }
    link.CloseLink();
    return true;
}

void ReleaseSlaveModules(CSysParam& settings)
{
    // Cleared first so that it does not point to a module deleted below.
    settings.m_pCurModule = nullptr;
    // The slave modules point into the definitions: they go first.
    settings.m_pProjectModuleAgent->m_Modules.RemoveAll(TRUE);
    settings.m_pGlobalModuleAgent->m_Modules.RemoveAll(TRUE);
}

std::vector<SlaveEntry> LoadSlaveModules(CSysParam& settings, const std::vector<CSlaveInfo>& slaves)
{
    std::vector<SlaveEntry> entries;
    for (const CSlaveInfo& slave : slaves) {
        if (slave.state != kSlaveHasDatabase)
            continue;
        const QString name = slave.GetStateText();
        // The file name is the key: a second slave with the same database finds the module loaded
        // for the first.
        CGlobalModule* global = settings.m_pGlobalModuleAgent->m_Modules.Find(name);
        if (!global) {
            // Directory and file name are joined as they are, so m_strDatabaseDir must end with a
            // separator.
            global = LoadGlobalModule(name, settings.m_strDatabaseDir + name, settings.DatabasePassword());
            if (!global)
                continue;
            // A module the agent did not take has no owner and is freed here.
            if (!settings.m_pGlobalModuleAgent->AddModule(global)) {
                delete global;
                continue;
            }
        }
        CProjectModule* module = CreateProjectModule(global, QString::number(slave.position));
        if (!module)
            continue;
        // The agent owns the module from here on; the entry only points to it.
        settings.m_pProjectModuleAgent->m_Modules.Add(module, module, TRUE);
        // The name is put in last, so a percent sign followed by a digit in it is not taken for a
        // place marker.
        entries.push_back(
            {slave.position, QString::fromUtf8("从站[%1] - %2").arg(slave.position).arg(name), module});
    }
    return entries;
}

} // namespace tessvane
