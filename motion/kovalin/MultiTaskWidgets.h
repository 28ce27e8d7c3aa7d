#pragma once
// The controls that the preset position task editor and the preset position page share: the
// table buttons, the segment list 6702, the segment editor and the run settings, kept in step with
// a CMultiTaskTable.
#include "motion/kovalin/MultiTask.h"

#include <QObject>

#include <functional>
#include <map>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kovalin {

class CMultiTaskWidgets : public QObject
{
    Q_OBJECT
public:
    // Builds the controls as children of owner; the owner lays out the groups. `edition`: another
    // edition's language.
    CMultiTaskWidgets(QWidget* owner, CMultiTaskTable* table, bool linearMotor,
                      const WindowEdition* edition = nullptr);

    // Controls into the table (the editor's integers and the combos); false (with a message)
    // when an editor text is not a number.
    bool UpdateData();
    // The table into the controls.
    void Refresh();
    QPushButton* AddButton(int id, const QString& text);

    QWidget* Ctrl(int id) const;
    QHBoxLayout* m_buttons = nullptr;
    QTableWidget* m_list = nullptr;
    QGroupBox* m_editor = nullptr;
    QGroupBox* m_run = nullptr;
    QLabel* m_speedRange = nullptr;
    QLabel* m_accRange = nullptr;
    // After any action of these controls (the owner mirrors its own controls).
    std::function<void()> m_onChanged;
    // Extra work when the distance text changes (the editor clears its converted distance).
    std::function<void()> m_onDistanceEdited;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    QComboBox* Combo(int id, const QStringList& items);
    QLineEdit* Edit(int id);
    void Done();

    QWidget* m_owner;
    CMultiTaskTable* m_table;
    const WindowEdition* m_edition;
    std::map<int, QWidget*> m_ctrls;
};

} // namespace kovalin
