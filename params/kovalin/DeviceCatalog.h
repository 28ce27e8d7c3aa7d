#pragma once
// The drive series and models the program can connect to, read from "RoruZiza/Devices.xml".
#include <QByteArray>
#include <QString>

#include "platform/TemplateList.h"
#include "platform/WinTypes.h"

namespace kovalin {

struct Series;

enum DriveTypeValue
{
    DRIVE_TYPE_UNKNOWN = -1,
    DRIVE_TYPE_NORMAL = 0,
    DRIVE_TYPE_DDL = 1,
    DRIVE_TYPE_DDR = 2
};
enum CommTypeValue
{
    COMM_TYPE_UNKNOWN = -1,
    COMM_TYPE_ECAT = 0,
    COMM_TYPE_PN = 1,
    COMM_TYPE_485 = 2,
    COMM_TYPE_PULSE = 3,
    COMM_TYPE_CANOPEN = 4,
};

class DeviceModel
{
public:
    int m_nModelID = 0;
    int m_nMappingID = 0;
    QString m_strName;
    QString m_strEnName;
    int m_nDriveType = DRIVE_TYPE_NORMAL; // DriveTypeValue; DRIVE_TYPE_UNKNOWN for a text not listed
    int m_nCommType = COMM_TYPE_ECAT;     // CommTypeValue; COMM_TYPE_UNKNOWN for a text not listed
    BOOL m_bAI = FALSE;
    BOOL m_bAO = FALSE;
    Series* m_pSeries = nullptr;
};

struct Series
{
    Series() = default;
    Series(const Series&) = delete;
    Series& operator=(const Series&) = delete;
    ~Series() { m_Models.RemoveAll(TRUE); }

    QString m_strName;
    CTemplateList<DeviceModel*> m_Models; // file order; owned
};

struct NoStandardDevice
{
    int m_nID = 0;
    QString m_strName;
    QString m_strEnName;
};

class CDeviceCatalog
{
public:
    CDeviceCatalog() = default;
    CDeviceCatalog(const CDeviceCatalog&) = delete;
    CDeviceCatalog& operator=(const CDeviceCatalog&) = delete;
    ~CDeviceCatalog() { Clear(); }

    // Empties the lists, then reads the file. A missing or malformed file leaves both lists empty
    // (false is returned then).
    bool Load(const QString& path);
    // The same over the file's bytes in memory; Load reads the file and calls it.
    bool Parse(const QByteArray& bytes);
    void Clear();

    // The first model of that ModelID / Name in file order, or null.
    DeviceModel* FindModel(int nModelID) const;
    DeviceModel* FindModelByName(const QString& name) const;

    CTemplateList<Series*> m_SeriesList;                  // file order; owned
    CTemplateList<NoStandardDevice*> m_NoStandardDevices; // file order; owned
};

} // namespace kovalin
