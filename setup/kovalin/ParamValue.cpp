#include "setup/kovalin/ParamValue.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/kovalin/LangText.h"

#include <QByteArray>

#include <cctype>
#include <cstdint>

namespace kovalin {

double ParseParamValueText(const QString& text, const CDBPARAMETER& param)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (param.m_nShowType == 1) {
        bool negative = false;
        if (*p == '+' || *p == '-')
            negative = *p++ == '-';
        int base = 10;
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            base = 16;
            p += 2;
        }
        std::uint64_t v = 0;
        for (; *p; ++p) {
            const int c = std::tolower(static_cast<unsigned char>(*p));
            int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0)
                break;
            v = (v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d)) & 0xFFFFFFFFu;
        }
        const std::uint32_t word = static_cast<std::uint32_t>(negative ? (0 - v) : v);
        return static_cast<double>(word);
    }
    // a decimal number, not the locale's: "1.5" on every machine
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p, digits = true;
    }
    if (!digits)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (std::isdigit(static_cast<unsigned char>(*e))) {
            p = e;
            while (std::isdigit(static_cast<unsigned char>(*p)))
                ++p;
        }
    }
    return QByteArray(start, static_cast<int>(p - start)).toDouble();
}

CParamValue::CParamValue(Kind kind, CInterfaceModbusRtu* link, const CCodeResolver* codes)
    : m_kind(kind), m_link(link), m_codes(codes)
{
}

void CParamValue::BindParameter(const QString& code)
{
    CDBPARAMETER record;
    if (!m_codes || !m_codes->ResolveCode(code, record))
        return;
    m_record = record;
    m_strBoundCode = code;
    m_bBound = true;
    // what the control shows first: the value the parameter map held
    if (m_kind == Edit)
        SetText(m_record.GetValueText(m_record.m_nCurValue));
    else
        SelectValue(m_record.m_nCurValue);
}

QString CParamValue::ToolTip() const
{
    return QStringLiteral("%1\n%2").arg(m_record.m_strCode, FormatParamRangeText(m_record));
}

void CParamValue::SetText(const QString& text)
{
    m_strText = text;
    Changed();
}

bool CParamValue::ShowsNonDefault() const
{
    return m_strText.compare(m_record.GetValueText(m_record.m_nDefault), Qt::CaseInsensitive) != 0;
}

QStringList CParamValue::Entries() const
{
    QStringList entries;
    if (m_bBound)
        for (const CSelectVal& sel : m_record.m_arrSelects)
            entries.append(sel.m_strText);
    return entries;
}

void CParamValue::Select(int index)
{
    m_nSelection = index >= 0 && index < Entries().size() ? index : -1;
    Changed();
}

void CParamValue::SelectValue(std::int64_t value)
{
    int index = -1;
    if (m_bBound)
        for (int i = 0; i < m_record.m_arrSelects.size(); ++i)
            if (m_record.m_arrSelects[i].m_nValue == value) {
                index = i;
                break;
            }
    Select(index);
}

double CParamValue::GetValue() const
{
    if (m_kind == Combo)
        return m_nSelection >= 0 ? m_record.m_arrSelects[m_nSelection].m_nValue : -1.0;
    // an edit of a select parameter shows the choice's text: that stands for its value
    const QString text = m_strText.trimmed();
    for (const CSelectVal& sel : m_record.m_arrSelects)
        if (!text.isEmpty() && text.compare(sel.m_strText, Qt::CaseInsensitive) == 0)
            return sel.m_nValue;
    return ParseParamValueText(m_strText, m_record);
}

void CParamValue::SetValue(double value)
{
    if (m_kind == Combo) {
        SelectValue(static_cast<std::int64_t>(value));
        return;
    }
    SetText(m_record.GetValueText(m_record.ValueToRaw(value)));
}

QString CParamValue::WriteFailedText() const
{
    return FormatText(QString::fromUtf8("参数[%s]下载失败。"), {m_record.m_strName});
}

QString CParamValue::ReadFailedText() const
{
    return FormatText(QString::fromUtf8("参数[%s]上传失败。"), {m_record.m_strName});
}

BOOL CParamValue::WriteToDrive(QString& error)
{
    if (m_kind == Edit) {
        if (IsReadOnly())
            return TRUE;
        if (!WriteParamByCode(m_codes, m_record.m_strCode, m_link, GetValue())) {
            error = WriteFailedText();
            return FALSE;
        }
        return TRUE;
    }
    // a list without a choice has nothing to write: say which one stopped the pass
    if (m_nSelection < 0 || !WriteParamByCode(m_codes, m_record.m_strCode, m_link, GetValue())) {
        error = WriteFailedText();
        return FALSE;
    }
    return TRUE;
}

BOOL CParamValue::ReadFromDrive(QString& error)
{
    if (m_kind == Edit) {
        QString text;
        if (!ReadParamTextByCode(m_codes, m_record.m_strCode, m_link, &text, 10)) {
            error = ReadFailedText();
            return FALSE;
        }
        // a select parameter shows its choice's text after a read as when it was made
        if (m_record.m_nInput == 1) {
            const QString choice =
                m_record.GetValueText(m_record.ValueToRaw(ParseParamValueText(text, m_record)));
            if (!choice.isEmpty())
                text = choice;
        }
        SetText(text);
        return TRUE;
    }
    if (!m_bBound) {
        Select(-1);
        return TRUE;
    }
    // one register at the address, raw, whatever the width
    UINT raw = 0;
    if (!m_link || !m_link->ReadReg16(static_cast<UINT>(m_record.m_nAddress), &raw, 10)) {
        error = ReadFailedText();
        return FALSE;
    }
    SelectValue(raw);
    return TRUE;
}

void CParamValue::ShowDefaultValue()
{
    if (m_kind == Edit)
        SetText(m_record.GetValueText(m_record.m_nDefault));
    else
        SelectValue(m_record.m_nDefault);
}

void CParamValue::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    Changed();
}

void CParamValue::Changed()
{
    if (m_observer)
        m_observer();
}

} // namespace kovalin
