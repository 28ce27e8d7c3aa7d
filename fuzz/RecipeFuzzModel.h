#pragma once
// The small drive model the recipe readers' targets read against: a decimal, two hexadecimal (one
// signed), a signed and a select-list parameter, 16 and 32 bits wide.
#include "params/kovalin/ParamMap.h"

inline kovalin::CParamMap RecipeFuzzModel()
{
    kovalin::CParamMap map;
    const struct
    {
        const char* code;
        int decimals, showType, sign, width;
    } rows[] = {{"P0101", 1, 0, 0, 32},
                {"P0A13", 0, 1, 0, 32},
                {"P0202", 0, 1, 1, 32},
                {"P0300", 0, 0, 1, 32},
                {"P0705", 2, 0, 0, 16}};
    for (const auto& r : rows) {
        kovalin::CDBPARAMETER p;
        p.m_strCode = r.code;
        p.m_nDecimalPlaces = r.decimals;
        p.m_nShowType = r.showType;
        p.m_nSign = r.sign;
        p.m_nWidth = r.width;
        // the register by the code: group byte, decimal index
        p.m_nAddress = QString(r.code).mid(1, 2).toInt(nullptr, 16) * 256 + QString(r.code).mid(3).toInt();
        if (p.m_strCode == QLatin1String("P0705")) {
            p.m_nInput = 1;
            p.m_arrSelects = {{0, QStringLiteral("off")}, {200, QStringLiteral("on")}};
        }
        map.SetAt(p.m_strCode, p);
    }
    return map;
}
