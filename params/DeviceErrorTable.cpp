#include "params/DeviceErrorTable.h"

#include "params/SQLiteDatabase.h"

namespace params {

QString CDeviceError::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    return m_arrKeys[static_cast<size_t>(nIndex)];
}

QString CDeviceErrorTable::KeyFromCode(const QString& code)
{
    if (code.size() < 8)
        return {};
    QString text = code.toLower();
    int prefix = text.indexOf(QLatin1String("0x"));
    if (prefix >= 0)
        text = text.mid(prefix + 2);
    if (text.size() < 4)
        return {};
    QString head = text.left(4).toUpper();
    return head.mid(1, 3) + QLatin1Char('.') + head.at(0);
}

void CDeviceErrorTable::AttributesFromCode(const QString& code, int& nGrade, BOOL& bResettable)
{
    // Hexadecimal with or without the "0x" prefix; the attribute bits sit in the low word.
    QString text = code.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    int digits = 0;
    while (digits < text.size() && QStringLiteral("0123456789abcdefABCDEF").contains(text.at(digits)))
        ++digits;
    quint64 value = digits > 0 ? text.left(digits).right(8).toULongLong(nullptr, 16) : 0;

    bResettable = (value & 0x2000) ? TRUE : FALSE;
    bool b4000 = (value & 0x4000) != 0;
    bool b8000 = (value & 0x8000) != 0;
    nGrade = b8000 ? (b4000 ? 3 : 0) : (b4000 ? 2 : 1);
}

bool CDeviceErrorTable::LoadFromDatabase(const QString& path)
{
    CSQLiteDatabase db;
    QString error;
    if (!db.OpenReadOnly(path, error))
        return false;

    // A torn or damaged file is refused whole rather than read in part.
    CAbstractRecordset* rs = nullptr;
    if (!db.Prepare(QStringLiteral("PRAGMA quick_check"), error, rs))
        return false;
    bool intact = rs->MoveNext() && rs->GetText(0) == QLatin1String("ok");
    delete rs;
    rs = nullptr;
    if (!intact)
        return false;

    bool complete = true;
    if (!db.Prepare(QStringLiteral("SELECT * FROM Table_DeviceError"), error, rs)) {
        complete = false;
    } else {
        while (rs->MoveNext()) {
            QString key = KeyFromCode(rs->GetText(0));
            if (key.isEmpty())
                continue;
            QString device = rs->GetText(1);
            auto& entry = m_Devices[device];
            if (!entry) {
                entry = std::make_unique<CDeviceError>();
                entry->m_strDevice = device;
            }
            entry->m_arrKeys.push_back(key);
        }
        delete rs;
        rs = nullptr;
    }

    if (!db.Prepare(QStringLiteral("SELECT * FROM Table_GlbError"), error, rs)) {
        complete = false;
    } else {
        while (rs->MoveNext()) {
            QString code = rs->GetText(0);
            QString key = KeyFromCode(code);
            if (key.isEmpty())
                continue;
            CErrorItem item;
            item.m_strKey = key;
            item.m_strText1 = rs->GetText(1);
            item.m_strText2 = rs->GetText(2);
            AttributesFromCode(code, item.m_nGrade, item.m_bResettable);
            item.m_strText3 = rs->GetText(3);
            item.m_strText4 = rs->GetText(4);
            item.m_strText5 = rs->GetText(5);
            m_Faults[key] = item; // a later row of the same key replaces the earlier
        }
        delete rs;
    }
    db.Close();
    return complete;
}

BOOL CDeviceErrorTable::Lookup(const QString& key, CErrorItem& item) const
{
    auto it = m_Faults.find(key);
    if (it == m_Faults.end())
        return FALSE;
    item = it->second;
    return TRUE;
}

QString CDeviceErrorTable::Fault32Key(DWORD nFault)
{
    const QString hex = QStringLiteral("%1").arg(nFault, 8, 16, QLatin1Char('0')).toUpper();
    return hex.right(3) + QLatin1Char('.') + hex.at(0);
}

QString CDeviceErrorTable::Fault16Key(WORD nFault)
{
    const QString hex = QStringLiteral("%1").arg(nFault, 4, 16, QLatin1Char('0')).toUpper();
    return hex.left(3) + QLatin1Char('.') + hex.right(1);
}

QString CDeviceErrorTable::Fault16SwappedKey(WORD nFault)
{
    const QString hex = QStringLiteral("%1").arg(nFault, 4, 16, QLatin1Char('0')).toUpper();
    return hex.right(3) + QLatin1Char('.') + hex.at(0);
}

BOOL CDeviceErrorTable::LookupFault32(DWORD nFault, QString& strKey, CErrorItem& item) const
{
    strKey = Fault32Key(nFault);
    return Lookup(strKey, item);
}

BOOL CDeviceErrorTable::LookupFault16(WORD nFault, QString& strKey, CErrorItem& item) const
{
    strKey = Fault16Key(nFault);
    return Lookup(strKey, item);
}

BOOL CDeviceErrorTable::FindFault(const QString& key, CErrorItem& item) const
{
    if (Lookup(key, item))
        return TRUE;
    item = CErrorItem();
    item.m_strKey = key;
    return FALSE;
}

BOOL CDeviceErrorTable::LookupFault32(DWORD nFault, CErrorItem& item) const
{
    return FindFault(Fault32Key(nFault), item);
}

BOOL CDeviceErrorTable::LookupFault16(WORD nFault, CErrorItem& item) const
{
    return FindFault(Fault16Key(nFault), item);
}

BOOL CDeviceErrorTable::LookupFault16Swapped(WORD nFault, CErrorItem& item) const
{
    return FindFault(Fault16SwappedKey(nFault), item);
}

void CDeviceErrorTable::GetDeviceList(QStringList& list) const
{
    for (const auto& [device, entry] : m_Devices) {
        if (!device.trimmed().isEmpty())
            list.append(device);
    }
}

void CDeviceErrorTable::GetDeviceFaults(const QString& device, std::vector<CErrorItem>& list) const
{
    list.clear();
    auto it = m_Devices.find(device);
    if (it == m_Devices.end())
        return;
    for (const QString& key : it->second->m_arrKeys) {
        auto fault = m_Faults.find(key);
        if (fault != m_Faults.end())
            list.push_back(fault->second);
    }
}

} // namespace params
