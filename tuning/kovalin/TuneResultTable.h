#pragma once
// The data of the auto-tuning result table without its window: the groups of "RoruZiza/Tune.ini",
// the rows of the chosen group (codes the model's parameter map holds, each once), their raw,
// tuned and manual values read from the drive, and the cell texts and colours.
#include "setup/kovalin/GroupTune.h"
#include "shell/controls/kovalin/FuncodeLedCtrl.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kovalin {

class CCodeResolver;
class CInterfaceModbusRtu;

class CTuneResultTable : public INotifyValueChange
{
public:
    static constexpr const char* kAllEntry = "ALL";
    static constexpr DWORD kManualChanged = 0xA8A8A8; // COLORREF
    static constexpr DWORD kPlain = 0xFFFFFF;
    static constexpr DWORD kOddRow = 0xF0F0C8;
    static constexpr DWORD kEvenRow = 0xF5F9E4;

    // Loads the group file below the program folder; `codes` gives the drive's parameters.
    CTuneResultTable(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                     const QString& fileName = QStringLiteral("RoruZiza/Tune.ini"));
    ~CTuneResultTable() override;
    CTuneResultTable(const CTuneResultTable&) = delete;
    CTuneResultTable& operator=(const CTuneResultTable&) = delete;

    // The group list box in its sorted order: "ALL" and every group name.
    QStringList GroupEntries() const;
    // Fills the rows for entry `index` of GroupEntries (the first entry when out of range).
    void OnGroupChange(int index);
    int ChosenEntry() const { return m_nChosen; }

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    QString RowCode(int row) const;
    QString CellText(int row, int column) const;
    DWORD CellColour(int row, int column) const;

    BOOL ReadRawValues();
    void ResetTunedValues();
    BOOL ReadTunedValues();
    BOOL OnValueChange(const QString& code, int value) override;

    // Called whenever the rows or their texts changed (the window repaints).
    std::function<void()> m_onChanged;

private:
    struct Entry
    {
        QString text;
        CGroupTune* group; // null: all groups
    };
    std::vector<Entry> Entries() const;
    void Changed();

    CInterfaceModbusRtu* m_link;
    const CCodeResolver* m_codes;
    CGroupTuneList m_groups;
    std::vector<TuneResultItem*> m_rows; // not owned
    int m_nChosen = 0;
};

} // namespace kovalin
