#pragma once
// Definitions of a drive model's digital inputs and outputs ("RoruZiza/IOConfig/<ModelID>.xml"):
// each terminal with the codes of the parameters that select its function and polarity.
#include <QByteArray>
#include <QString>
#include <vector>

namespace kovalin {

class DeviceModel;

struct IOConfigParam
{
    QString m_strName;         // "Name"
    QString m_strPin;          // "Pin"
    QString m_strFuncName;     // "FuncName": code of the function parameter
    QString m_strPolarityName; // "PolarityName": code of the polarity parameter
    int m_nForceIndex = 0;     // "ForceIndex"
};

using IOConfigArray = std::vector<IOConfigParam>;

// Appends the file's DIs and DOs in file order; a missing file or element adds nothing there.
// False when the file cannot be read as XML or has no "Version" root.
bool LoadIOConfigFile(const QString& path, IOConfigArray& arrDIs, IOConfigArray& arrDOs);
// The same over the file's bytes in memory; LoadIOConfigFile reads the file and calls it.
bool ParseIOConfig(const QByteArray& bytes, IOConfigArray& arrDIs, IOConfigArray& arrDOs);

// The first input whose polarity parameter is `code` (case ignored); null when none is.
const IOConfigParam* FindDIDefinition(const QString& code, const IOConfigArray& inputs);

// program folder + "RoruZiza/IOConfig/<ModelID>.xml"
QString IOConfigPath(const QString& programDir, const DeviceModel& model);

// Empties both arrays, so one model's terminals never show for another, then reads the model's
// file. Without a model nothing is read.
bool LoadModelIOConfig(const QString& programDir, const DeviceModel* model, IOConfigArray& arrDIs,
                       IOConfigArray& arrDOs);

} // namespace kovalin
