#include "tuning/kovalin/TuneResultTable.h"

#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"

#include <algorithm>
#include <set>

namespace kovalin {

namespace {
bool InParamMap(const CCodeResolver* codes, const QString& code, CDBPARAMETER* record = nullptr)
{
    CDBPARAMETER r;
    const bool found = codes && codes->ResolveCode(code, r);
    if (found && record)
        *record = r;
    return found;
}
} // namespace

CTuneResultTable::CTuneResultTable(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                   const QString& fileName)
    : m_link(link), m_codes(codes)
{
    LoadGroupTuneIni(m_groups, fileName);
}

CTuneResultTable::~CTuneResultTable()
{
    m_rows.clear();
    FreeGroupTuneList(m_groups);
}

std::vector<CTuneResultTable::Entry> CTuneResultTable::Entries() const
{
    std::vector<Entry> entries{{QString::fromLatin1(kAllEntry), nullptr}};
    for (CGroupTune* g : m_groups)
        entries.push_back({g->GetName(), g});
    // a sorted list box: case-insensitive order, equal texts in the order they were added
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

QStringList CTuneResultTable::GroupEntries() const
{
    QStringList out;
    for (const Entry& e : Entries())
        out.append(e.text);
    return out;
}

void CTuneResultTable::OnGroupChange(int index)
{
    const std::vector<Entry> entries = Entries();
    if (index < 0 || index >= static_cast<int>(entries.size()))
        index = 0;
    m_nChosen = index;
    m_rows.clear();
    std::set<QString> listed;
    const auto addGroup = [&](CGroupTune* g) {
        for (TuneResultItem* item : *g)
            if (InParamMap(m_codes, item->m_strCode) && listed.insert(item->m_strCode).second)
                m_rows.push_back(item);
    };
    if (CGroupTune* g = entries[static_cast<size_t>(index)].group)
        addGroup(g);
    else
        for (CGroupTune* each : m_groups)
            addGroup(each);
    Changed();
}

QString CTuneResultTable::RowCode(int row) const
{
    return row >= 0 && row < RowCount() ? m_rows[static_cast<size_t>(row)]->m_strCode : QString();
}

QString CTuneResultTable::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return QString();
    const TuneResultItem* item = m_rows[static_cast<size_t>(row)];
    CDBPARAMETER record;
    switch (column) {
    case 0:
        return QString::asprintf("%03d", row + 1);
    case 1:
        InParamMap(m_codes, item->m_strCode, &record);
        return QStringLiteral("[%1]%2").arg(item->m_strCode, record.m_strName);
    case 2:
        return item->m_strValue1;
    case 3:
        return item->m_strValue2;
    case 4:
        return item->m_strValue3;
    case 5:
        InParamMap(m_codes, item->m_strCode, &record);
        return record.GetPlainUnit();
    default:
        return QString();
    }
}

DWORD CTuneResultTable::CellColour(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return kPlain;
    if (column == 2) {
        const TuneResultItem* item = m_rows[static_cast<size_t>(row)];
        return QString::compare(item->m_strValue1, item->m_strValue2, Qt::CaseInsensitive) != 0
                   ? kManualChanged
                   : kPlain;
    }
    return row % 2 == 1 ? kOddRow : kEvenRow;
}

BOOL CTuneResultTable::ReadRawValues()
{
    for (CGroupTune* g : m_groups)
        for (TuneResultItem* item : *g) {
            if (!InParamMap(m_codes, item->m_strCode))
                continue;
            QString text;
            if (!ReadParamTextByCode(m_codes, item->m_strCode, m_link, &text, 10))
                return FALSE;
            item->m_strValue3 = text;
        }
    Changed();
    return TRUE;
}

void CTuneResultTable::ResetTunedValues()
{
    for (CGroupTune* g : m_groups)
        for (TuneResultItem* item : *g) {
            item->m_strValue1 = QStringLiteral("--");
            item->m_strValue2 = QStringLiteral("--");
        }
    Changed();
}

BOOL CTuneResultTable::ReadTunedValues()
{
    BOOL all = TRUE;
    for (CGroupTune* g : m_groups) {
        for (TuneResultItem* item : *g) {
            if (!InParamMap(m_codes, item->m_strCode))
                continue;
            QString text;
            if (!ReadParamTextByCode(m_codes, item->m_strCode, m_link, &text, 10)) {
                all = FALSE;
                break;
            }
            item->m_strValue2 = text;
            item->m_strValue1 = text;
        }
        if (!all)
            break;
    }
    OnGroupChange(m_nChosen);
    return all;
}

BOOL CTuneResultTable::OnValueChange(const QString& code, int value)
{
    CDBPARAMETER record;
    const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                  [&](const TuneResultItem* item) { return item->m_strCode == code; });
    if (row != m_rows.end() && InParamMap(m_codes, code, &record)) {
        (*row)->m_strValue1 = record.GetValueText(value);
        Changed();
    }
    return TRUE;
}

void CTuneResultTable::Changed()
{
    if (m_onChanged)
        m_onChanged();
}

} // namespace kovalin
