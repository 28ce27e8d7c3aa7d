#pragma once
// The gantry's tuning step without its window: tuning parameters of master and slave side by side
// by the groups of "RoruZiza/Gantry.ini", read from both and written to either; the response
// level and the two sync gains of both axes.
#include "gantry/kovalin/GantryParamList.h"
#include "gantry/kovalin/GantryWizard.h"
#include "platform/TemplateList.h"

#include <QStringList>

namespace kovalin {

// One listed parameter; besides the values it knows whether each side was read or edited since
// the group was last shown, so that a write never sends the defaults over tuned values.
struct GantrySettingParam : GantryMotorParam
{
    explicit GantrySettingParam(const QString& code) : GantryMotorParam{code, 0, 0, 0} {}
    bool masterSet = false;
    bool slaveSet = false;
};

// A group of the file: its items keyed by code, ordered by code; the group owns them.
class CGroupGantry : public CTemplateList<QString, GantrySettingParam*>
{
public:
    explicit CGroupGantry(const QString& name) : m_strName(name) {}
    ~CGroupGantry() override { RemoveAll(TRUE); }
    QString GetName() const { return m_strName; }

private:
    QString m_strName;
};

using CGroupGantryList = CTemplateList<CGroupGantry*, CGroupGantry*>;

// Appends one group per section of the program folder's "RoruZiza/Gantry.ini" (codes unknown to
// the map kept). A missing file adds none.
void LoadGantryIni(CGroupGantryList& groups);
void LoadGantryIni(CGroupGantryList& groups, const QString& path);
// Deletes every group with its items and empties the list.
void FreeGroupGantryList(CGroupGantryList& groups);

class CGantryTune : public InterfaceListValueUpdate
{
public:
    static constexpr int kMaxLevel = 40;

    explicit CGantryTune(CGantryWizard& wizard);
    ~CGantryTune() override;
    CGantryTune(const CGantryTune&) = delete;
    CGantryTune& operator=(const CGantryTune&) = delete;

    // "ALL" and then the group names, as the chooser lists them.
    QStringList ChooserEntries() const;
    // Chooser entry `entry` (0 "ALL", -1 none): the items of known codes, a code once, both values
    // their default and nothing counted as read or edited.
    void ShowGroup(int entry);

    // An accepted cell value: column 3 the master, else the slave; with coupling both.
    void OnListValueUpdate(int row, int column, std::int64_t value) override;
    void SelectAll(bool checked);
    void ToggleChecked(int row);

    // The checked rows from the master and the slave (after the access code to both); the codes
    // whose reads failed are listed in one message. FALSE when any failed.
    BOOL ReadChecked();
    // The checked rows read or edited on that side since the group was shown, to the master or the
    // slave; failures listed as with reading.
    BOOL WriteChecked(bool master);

    // "+" and "-" within [0, 40]; the level as the edit then shows it.
    int LevelUp();
    int LevelDown();
    // Register 0x1A01 of the master, then of the slave; `level` is checked against [0, 40] first.
    BOOL SetLevel(int level);

    // P2234 and P2235 from the master.
    BOOL ReadGains();
    // Both within [0.00, 655.35], then P2234 and P2235 to master and slave.
    BOOL WriteGains(double gain, double differentiation);

    bool m_bCoupled = true;
    int m_nLevel = 10;
    double m_dGain = 0.0;
    double m_dDifferentiation = 0.0;

    CGantryParamRows& Shown() { return m_shown; }
    CGantryParamListModel* Model() { return &m_model; }
    const CGroupGantryList& Groups() const { return m_groups; }

private:
    GantrySettingParam* Row(int row) const;
    void ReportFailed(const QString& what, const QStringList& codes) const;

    CGantryWizard& m_wizard;
    CGroupGantryList m_groups;
    CGantryParamRows m_shown{false};
    CGantryParamListModel m_model;
};

} // namespace kovalin
