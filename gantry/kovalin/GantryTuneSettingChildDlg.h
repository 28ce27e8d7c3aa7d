/*
 * Declares the tuning page as a card of the wizard that is also a step the wizard can question
 * before a tab change. It owns the windowless CGantryTune and keeps its widgets in a map by
 * control id, while the Qt parents own the widgets themselves. One class serves both drive
 * families and asks the wizard's family where they differ.
 */
#pragma once
// Step 6 of the gantry wizard (V1 6911, older 6890): the tuning parameters of both axes by group
// (expert mode) or the response level (easy mode), the sync gains and the trial run.
#include "gantry/kovalin/GantryPositionJogDlg.h"
#include "gantry/kovalin/GantryTune.h"
#include "shell/controls/TCard.h"

#include <QPointer>

#include <map>
#include <memory>

class QComboBox;
class QLineEdit;
class QSlider;

namespace kovalin {

class CGantryListCtrl;

class CGantryTuneSettingChildDlg : public TCard, public InterfaceGantryStepStatus
{
    Q_OBJECT
public:
    // The ids are keys of m_ctrls and have to be unique within the page. They are separate from
    // template numbers: 6911 is the gain edit here and also the V1 template.
    enum Ctrl
    {
        IDC_GROUP = 6900,
        IDC_LIST = 6695,
        IDC_COUPLED = 6270,
        IDC_READ = 6663,
        IDC_WRITE_MASTER = 6559,
        IDC_WRITE_SLAVE = 6560,
        IDC_SELECT_ALL = 6271,
        IDC_LOCAL = 6750,
        IDC_PLC = 6751,
        IDC_TRIAL_RUN = 6922,
        IDC_LEVEL_GROUP = 6906,
        IDC_LEVEL = 6745,
        IDC_LEVEL_DOWN = 6747,
        IDC_LEVEL_UP = 6748,
        IDC_LEVEL_SET = 1181,
        IDC_SLIDER = 6398,
        IDC_EASY = 6907,
        IDC_EXPERT = 6908,
        IDC_GAIN_LABEL = 6909,
        IDC_DIFF_LABEL = 6910,
        IDC_GAIN = 6911,
        IDC_DIFF = 6902,
        IDC_GAIN_UNIT = 6914,
        IDC_DIFF_UNIT = 6915,
        IDC_GAINS_READ = 6912,
        IDC_GAINS_WRITE = 6913,
    };

    CGantryTuneSettingChildDlg(QWidget* parent, CGantryWizard& wizard);
    ~CGantryTuneSettingChildDlg() override;

    UINT TemplateId() const;
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    // This page never holds the user back; the trial run happens in the jog window and is not
    // reported here.
    BOOL IsStepRunning() override { return FALSE; }

    CGantryTune& Tune() { return *m_tune; }
    CGantryListCtrl* List() const { return m_list; }
    QWidget* Control(int id) const;
    CGantryPositionJogDlg* JogWindow() const { return m_jog; }

    // The mode radios' and the command source's effects, and the level and gain buttons.
    void ApplyMode();
    void OnLevelSet();
    void OnGainsRead();
    void OnGainsWrite();
    void OnTrialRun();

private:
    QWidget* Keep(QWidget* w, int id);
    void ShowLevel();
    void ShowGains();

    // A reference that the handlers and the tuning object use throughout, so the wizard has to
    // outlive the page.
    CGantryWizard& m_wizard;
    std::unique_ptr<CGantryTune> m_tune;
    std::map<int, QWidget*> m_ctrls;
    CGantryListCtrl* m_list = nullptr;
    QComboBox* m_group = nullptr;
    QLineEdit* m_level = nullptr;
    QSlider* m_slider = nullptr;
    QLineEdit* m_gain = nullptr;
    QLineEdit* m_diff = nullptr;
    // Clears itself when the jog window is deleted elsewhere, so the page never keeps a dangling
    // pointer to it.
    QPointer<CGantryPositionJogDlg> m_jog;
};

// Adds no behaviour; it gives the V1 page a type of its own for GantryStepPageFactory, while the
// differences come from Family().v1.
class CGantryTuneSettingChildV1Dlg : public CGantryTuneSettingChildDlg
{
    Q_OBJECT
public:
    using CGantryTuneSettingChildDlg::CGantryTuneSettingChildDlg;
};

} // namespace kovalin
