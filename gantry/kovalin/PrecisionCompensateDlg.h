/*
 * Declares one Qt dialog that owns a CPrecisionCompensate and acts as its view, plus three thin
 * subclasses that fix its axis kind and template number. Qt signals and posted window messages
 * come in through the dialog, go to the page object, and are followed by a refresh of the controls
 * from its public fields.
 */
#pragma once
// The precision compensation pages, the second tab of a precision management dialog: dialog 6816
// for a ball screw, 6083 for a linear direct drive, 6864 for a rotary table. One window for the
// three: the kind decides the table, units, texts and the ball screw's extra controls.
#include "gantry/kovalin/PrecisionCompensate.h"
#include "platform/WindowMessage.h"

#include <QDialog>

#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QTableView;

namespace kovalin {

class CCompensationTableModel;

class CPrecisionCompensatePage : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    // Without an environment: the program's drive link and settings.
    CPrecisionCompensatePage(CompensationAxis axis, int templateId, QWidget* parent,
                             std::optional<MotionEnv> env);
    ~CPrecisionCompensatePage() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The reference is valid as long as the dialog lives. Changes made through it show at the next
    // Refresh, not at once.
    CPrecisionCompensate& Page() { return *m_page; }
    QCustomPlot* Chart() const { return m_chart; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool UpdateData(bool fromControls);
    void Refresh();
    void RefreshStatus();
    void RedrawTable();
    void Destroy();
    void OnLoad();
    void OnSave();
    void Recompute();
    QLineEdit* Edit(int id);

    std::unique_ptr<CPrecisionCompensate> m_page;
    // Controls by id, for enabling and field lookup. The widgets belong to their Qt parents, not
    // to this map.
    std::map<int, QWidget*> m_ctrls;
    QTableView* m_list = nullptr;
    CCompensationTableModel* m_model = nullptr;
    QCustomPlot* m_chart = nullptr;
    QCheckBox* m_activate = nullptr;
    // This and the next three exist on a ball screw only and stay null for the other kinds, so
    // check IsBallScrew before using them.
    QCheckBox* m_invert = nullptr;
    QCheckBox* m_swap = nullptr;
    QComboBox* m_pitchMode = nullptr;
    QComboBox* m_backlashMode = nullptr;
    QLabel* m_lamp = nullptr;
    // The table version last drawn. The page counts from 0, so -1 makes the first Refresh draw
    // even an empty table.
    int m_nShownTable = -1;
    // Set once by Destroy, on close or destruction, and never cleared: a closed dialog doesn't
    // resume its status updates.
    bool m_destroyed = false;
};

class CBallScrewPrecisionCompensateDialog : public CPrecisionCompensatePage
{
    Q_OBJECT
public:
    // Passed on as the template id, which becomes the dialog's Qt object name, here "6816".
    static constexpr int IDD = 6816;
    explicit CBallScrewPrecisionCompensateDialog(QWidget* parent = nullptr,
                                                 std::optional<MotionEnv> env = std::nullopt)
        : CPrecisionCompensatePage(CompensationAxis::BallScrew, IDD, parent, std::move(env))
    {
    }
};

class CPrecisionCompensateDialog : public CPrecisionCompensatePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6083;
    explicit CPrecisionCompensateDialog(QWidget* parent = nullptr,
                                        std::optional<MotionEnv> env = std::nullopt)
        : CPrecisionCompensatePage(CompensationAxis::Linear, IDD, parent, std::move(env))
    {
    }
};

class CDDRPrecisionCompensateDialog : public CPrecisionCompensatePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6864;
    explicit CDDRPrecisionCompensateDialog(QWidget* parent = nullptr,
                                           std::optional<MotionEnv> env = std::nullopt)
        : CPrecisionCompensatePage(CompensationAxis::Rotary, IDD, parent, std::move(env))
    {
    }
};

} // namespace kovalin
