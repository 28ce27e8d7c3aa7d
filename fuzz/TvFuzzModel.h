#pragma once
// The generated parameter definitions Tessvane's file targets parse against, and raw values taken
// from the input inside each definition's range.
#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ProjectModule.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace kvfuzz {

struct TvVariableDef
{
    const char* code;
    int width, sign, decimals, showType, showLevel = 0, rw = 0;
};

// Each definition with the whole range its width and sign allow.
inline void AddTvVariables(tessvane::CGlobalModule& global, std::initializer_list<TvVariableDef> defs)
{
    global.m_strName = QStringLiteral("Fuzz_2.1.mdb");
    for (const TvVariableDef& d : defs) {
        auto* v = new tessvane::CGlobalVariable;
        v->m_strCode = QString::fromLatin1(d.code);
        v->m_nWidth = d.width;
        v->m_nSign = d.sign;
        v->m_nDecimalPlaces = d.decimals;
        v->m_nShowType = d.showType;
        v->m_nShowLevel = d.showLevel;
        v->m_nRW = d.rw;
        v->m_nMin = d.sign ? -(std::int64_t(1) << (d.width - 1)) : 0;
        v->m_nMax = d.sign ? (std::int64_t(1) << (d.width - 1)) - 1 : (std::int64_t(1) << d.width) - 1;
        global.m_Variables.Add(v->m_strCode, v);
    }
}

// The next four input bytes (zeros past the end) as a raw value within the variable's range; a
// hexadecimal text is unsigned, so such a value is made positive.
inline void SetRawFromInput(tessvane::CProjectVariable& v, const std::uint8_t* data, std::size_t size,
                            std::size_t& at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = (bits << 8) | (at < size ? data[at++] : 0u);
    const tessvane::CGlobalVariable& d = *v.m_pGlobal;
    v.m_nRawValue = d.m_nMin + std::int64_t(bits % std::uint64_t(d.m_nMax - d.m_nMin + 1));
    if (d.m_nShowType == 1 && v.m_nRawValue < 0)
        v.m_nRawValue = -v.m_nRawValue;
}

} // namespace kvfuzz
