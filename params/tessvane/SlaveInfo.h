#pragma once
// The slaves a scan finds and the parameter database chosen for each by its firmware version;
// the probe of the adapters on which slaves answer, the scan of one adapter, and the slave
// modules the main frame builds from a scan.
#include "params/tessvane/ProjectModule.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tessvane {

class CSysParam;

enum : int
{
    kSlaveHasDatabase = 0,  // a database was found
    kSlaveNoDatabase = 1,   // the firmware version has no database
    kSlaveForeign = 2,      // not a device of this maker
    kSlaveConfigFailed = 3, // the master could not configure it (its mailbox never answered)
};

class CSlaveInfo
{
public:
    // The database's file name (state 0), or why the slave cannot be worked with.
    QString GetStateText() const;

    int position = 0; // on the bus, from 1
    // Firmware version times ten (register 0x0200), -1 when it did not answer; after a database
    // was found, that database's version.
    int version = -1;
    int state = kSlaveForeign;
    QString name;    // the chosen database file, with its extension
    QString failure; // state 3: the master's reason
};

// Chooses the newest database of m_strDatabaseDir that is not newer than the firmware, within
// its thousand block and at most 254 tenths below it; among equal versions the first file in
// name order. -1: not our device.
void FindSlaveDatabase(CSlaveInfo& slave, int version);
void FindSlaveDatabase(CSlaveInfo& slave, int version, const QString& databaseDir);
// The version of a database file: the text after the first '_' of its name without extension,
// as a decimal number, times ten, truncated; 0 when it is no number.
int DatabaseFileVersion(const QString& fileName);

// The descriptions of the adapters on which at least one slave answers, in enumeration order;
// each adapter is opened once by a temporary link, which is closed again. `socketFailure`
// receives why the first adapter whose port could not be opened failed ("<adapter>: <reason>").
void ProbeAdapters(QStringList& out, QString* socketFailure = nullptr);
// Opens a temporary link on the adapter and lists its slaves with their databases; false (and
// nothing listed) when the adapter does not open. The link is closed before it returns.
bool ScanAdapter(const QString& description, const QString& databaseDir, std::vector<CSlaveInfo>& out);

// One slave the selector lists.
struct SlaveEntry
{
    int position = 0;
    QString text; // "从站[%d] - %s"
    CProjectModule* module = nullptr;
};
// Lets go of every slave module and definition module (the current module too).
void ReleaseSlaveModules(CSysParam& settings);
// For each slave with a database, in scan order: its definitions (one module per database file,
// loaded once; a slave whose database cannot be loaded is skipped) and its own module named
// after its position.
std::vector<SlaveEntry> LoadSlaveModules(CSysParam& settings, const std::vector<CSlaveInfo>& slaves);

} // namespace tessvane
