#pragma once
// Parameter backup and restore without windows: the drive's parameters read into a list and
// written as a recipe file, a recipe file checked whole and written back in the drive's safe order
// (the brake and self-tuning switches first, the input polarity of the input that carries
// function 1 last). Runs on a worker; progress goes to a callback, a stop flag ends it early.
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/IOConfigParam.h"
#include "params/kovalin/Recipe.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace kovalin {

class CCodeResolver;
class CInterfaceModbusRtu;
class CParamMap;

struct ParamCodeValue
{
    QString code;
    double value = 0; // engineering value
};

// What a backup or restore works with, copied from the settings before the worker starts.
struct BackupContext
{
    CInterfaceModbusRtu* link = nullptr;
    const CCodeResolver* codes = nullptr;
    QList<CDBPARAMETER> params; // the model's rows in database order
    QString database;           // the parameter database's file name
    int commType = -1;          // the model's communication type
    IOConfigArray inputs;       // the DI definitions
    QString accessCode;         // the configured factory access code; empty: none
};

// The bus-address code of a communication type ("P0A13" EtherCAT, "P0A00" RS-485, "P0A10"
// CANopen); empty for the others.
QString BusAddressCode(int commType);

// Writes the configured factory access code to 0x0500; without one it is skipped and logged.
void WriteConfiguredAccessCode(CInterfaceModbusRtu* link, const QString& code, const char* context);

using BackupProgress = std::function<void(int position, int count)>;

struct BackupResult
{
    QList<ParamCodeValue> values; // read, in database order
    QStringList unread;           // the codes whose read failed
    RecipeHeader header;
};

// Reads every parameter (P0500 never; groups P00 and P01 only `withMotor`) while `stop` is clear.
BackupResult ReadAllParameters(const BackupContext& context, bool withMotor, const std::atomic<bool>& stop,
                               const BackupProgress& progress);
// The file text of a backup.
QByteArray BuildBackupText(const BackupContext& context, const BackupResult& result);

// A restore file checked whole against the map: false with the file, line and reason of the
// first bad line (nothing then is written).
bool ParseRestoreFile(const QByteArray& bytes, const QString& fileName, const CParamMap& map,
                      QList<RecipeValue>* values, QString* error);

struct RestoreResult
{
    QStringList failed; // the codes whose write failed, in write order (no repeats)
    int written = 0;
};

// Writes the values: P0512 and P1A00 first; then every other value in order (those two again,
// RW 2 and P0500 never) with the polarities of the digital inputs held back; then those, the
// polarity of the input whose function reads 1 last when it is to be 1.
RestoreResult WriteAllParameters(const BackupContext& context, const QList<RecipeValue>& values,
                                 const std::atomic<bool>& stop, const BackupProgress& progress);

} // namespace kovalin
