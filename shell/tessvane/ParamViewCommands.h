#pragma once
// The parameter view's drive commands, over the view's rows, its slave's module and the settings'
// link: reads and writes in the transfer dialogs, the stop-state and factory access guards, the
// motor parameters' EEPROM save, the comparison modes; the read-and-save commands hand the list
// read to the view's recipe save. The view holds one and hands it its rows; the commands repaint it through
// m_repaint.
#include "params/tessvane/ProjectModule.h"
#include "platform/WinTypes.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace tessvane {

class CSysParam;

// Menu 6170 of the compare button.
constexpr UINT ID_COMPARE_SET_CURRENT = 32881;     // "设定值 VS 当前值"
constexpr UINT ID_COMPARE_SET_FACTORY = 32882;     // "设定值 VS 出厂值"
constexpr UINT ID_COMPARE_CURRENT_FACTORY = 32883; // "当前值 VS 出厂值"

class CParamViewCommands
{
public:
    CParamViewCommands(CSysParam& settings, QWidget* parent);

    void OnWriteTicked();            // 2010, button 6697
    void OnReadTicked();             // 2011, button 6696
    void OnRestoreTicked();          // button 6698
    void OnFactoryReset();           // 32884
    void OnWriteTickedToAllSlaves(); // "下载勾选项至所有从站"
    void OnReadSaveAll();            // button 6699
    void OnReadSaveTicked();         // button 6702
    // The entry chosen in menu 6170, 0 when the menu was dismissed.
    void OnCompare(UINT entry);

    BOOL ObtainFactoryAccess(const std::vector<CProjectVariable*>& list);
    void ReadAllCurrentValues();

    // The compare button's face: "取消比较" on the highlight-text colour while a comparison is
    // active, "比较" on the window colour otherwise.
    QString CompareButtonText() const;
    bool CompareEntryChecked(UINT entry) const;

    std::vector<CProjectVariable*> m_ShownParams; // the rows, in row order
    CProjectModule* m_pModule = nullptr;
    int m_nLevel = 0;
    int m_nCompareMode = 1; // 1 none, 2 set/factory, 3 set/current, 4 current/factory
    BOOL m_bCompareActive = FALSE;
    std::function<void()> m_repaint;       // the list painted again
    std::function<void()> m_refreshFilter; // RefreshListFilter
    // The view's recipe save of a list just read (the read-and-save buttons).
    std::function<void(const std::vector<CProjectVariable*>&)> m_saveRecipe;

private:
    // Every variable of the module up to the level, in module order (only ticked ones when asked).
    std::vector<CProjectVariable*> LevelVariables(bool tickedOnly) const;
    void RunRead(const std::vector<CProjectVariable*>& list, BOOL storeAsSetValue);
    void ReadAndSave(bool tickedOnly);
    void Repaint();

    CSysParam& m_settings;
    QWidget* m_parent;
    UINT m_checked = 0; // the checked entry of menu 6170
};

} // namespace tessvane
