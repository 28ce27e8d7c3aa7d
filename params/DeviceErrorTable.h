#pragma once
// The fault dictionary: the texts of every drive fault by key ("A12.1": three hexadecimal digits of
// the main code, a point, the sub code) and, per device, the faults it can raise. Both editions
// read it from "RoruZiza/InnerData.sqlite" (Kovalin has an English twin, "InnerData_En.sqlite").
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "platform/WinTypes.h"

namespace params {

struct CErrorItem
{
    QString m_strKey;
    QString m_strText1; // main fault name
    QString m_strText2; // sub fault name
    int m_nGrade = 0;   // 1 critical, 2 general, 3 warning, 0 neither attribute bit pattern
    BOOL m_bResettable = FALSE;
    QString m_strText3; // reason
    QString m_strText4; // check method
    QString m_strText5; // solution
};

class CDeviceError
{
public:
    QString GetAt(int nIndex) const; // empty when out of range
    int GetCount() const { return static_cast<int>(m_arrKeys.size()); }

    QString m_strDevice;
    std::vector<QString> m_arrKeys; // in table order, duplicates kept
};

class CDeviceErrorTable
{
public:
    // Reads both tables. The file is opened read-only: a missing dictionary is never created.
    // False when the file cannot be opened or is damaged (the dictionary stays empty) or a table cannot be
    // queried (that table's part stays unfilled).
    bool LoadFromDatabase(const QString& path);

    // The key and entry of a drive's fault code; on a miss the key is still formed and the entry
    // stays as it was.
    BOOL LookupFault32(DWORD nFault, QString& strKey, CErrorItem& item) const;
    BOOL LookupFault16(WORD nFault, QString& strKey, CErrorItem& item) const;
    // The entry of a key or a fault code; on a miss the entry holds the key that was looked for
    // and nothing else.
    BOOL FindFault(const QString& key, CErrorItem& item) const;
    BOOL LookupFault32(DWORD nFault, CErrorItem& item) const;
    BOOL LookupFault16(WORD nFault, CErrorItem& item) const;
    // A code whose sub code stands first ("1A12" gives "A12.1").
    BOOL LookupFault16Swapped(WORD nFault, CErrorItem& item) const;

    // The keys of drive fault codes: the last three hexadecimal digits of "%08X", a point, the
    // first; the first three of "%04X", a point, the last; the swapped form of the 16-bit key.
    static QString Fault32Key(DWORD nFault);
    static QString Fault16Key(WORD nFault);
    static QString Fault16SwappedKey(WORD nFault);
    void GetDeviceList(QStringList& list) const;
    void GetDeviceFaults(const QString& device, std::vector<CErrorItem>& list) const;

    // The key of a table code text ("0x1A12E000" and "1A12E000" give "A12.1"); empty when the text
    // is too short to hold one.
    static QString KeyFromCode(const QString& code);
    // Grade and resettable flag from the attribute bits of a table code text.
    static void AttributesFromCode(const QString& code, int& nGrade, BOOL& bResettable);

    int GetFaultCount() const { return static_cast<int>(m_Faults.size()); }

private:
    BOOL Lookup(const QString& key, CErrorItem& item) const;

    std::map<QString, CErrorItem> m_Faults;
    std::map<QString, std::unique_ptr<CDeviceError>> m_Devices;
};

} // namespace params
