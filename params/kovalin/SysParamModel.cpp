// The parameter-model queries of the settings object.
#include "params/kovalin/SysParam.h"

namespace kovalin {

BOOL CSysParam::GetParam(const QString& code, CDBPARAMETER& out) const
{
    return m_ParamMap.Lookup(code, out);
}

BOOL CSysParam::FindParamInArray(const QString& code, CDBPARAMETER& out) const
{
    return m_arrParams.FindByCode(code, out);
}

BOOL CSysParam::AnyNeedsFactoryPassword(const QList<CDBPARAMETER>& records)
{
    for (const CDBPARAMETER& record : records) {
        if (record.m_bNeedFactoryPassword)
            return TRUE;
    }
    return FALSE;
}

void CSysParam::ResetParamFlags()
{
    m_ParamMap.ForEachMutable([](CDBPARAMETER& record) {
        record.m_bChecked = 0;
        record.m_bValueValid = 0;
    });
}

QString CSysParam::GetParamRangeText(const QString& code) const
{
    CDBPARAMETER record;
    if (!GetParam(code, record))
        return QString();
    return FormatParamRangeText(record);
}

BOOL CSysParam::CheckParamRange(const QString& code, const double* value, QString& text) const
{
    text.clear();
    CDBPARAMETER record;
    if (!GetParam(code, record))
        return TRUE;
    return value ? CheckParamValueRange(record, *value, text) : FALSE;
}

BOOL CSysParam::HasParamP2268() const
{
    return m_ParamMap.Contains(QStringLiteral("P2268"));
}

QString CSysParam::GetCurrentFaultText() const
{
    std::lock_guard<std::mutex> g(m_textLock);
    return m_strCurrentFault;
}

void CSysParam::SetCurrentFaultText(const QString& text)
{
    std::lock_guard<std::mutex> g(m_textLock);
    m_strCurrentFault = text;
}

QString CSysParam::GetPortName() const
{
    std::lock_guard<std::mutex> g(m_textLock);
    return m_strPortName;
}

} // namespace kovalin
