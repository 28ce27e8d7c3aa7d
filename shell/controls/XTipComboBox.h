#pragma once
// A combo box and a list box that show a text they have to cut off in full, in a tooltip over it.
#include <QBasicTimer>
#include <QComboBox>
#include <QListView>

class QStandardItemModel;

class CXTipListBox : public QListView
{
    Q_OBJECT
public:
    static constexpr int kTimerId = 1001;
    static constexpr int kTimerMs = 80;

    explicit CXTipListBox(QWidget* parent = nullptr);
    // A standalone list box keeps its texts in its own model; a combo's list uses the combo's.
    int AddString(const QString& text);
    QString GetText(int row) const;
    int GetCount() const;
    // The text the tip shows, empty while it is hidden.
    QString TipText() const { return m_tip; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void HideTip();
    QStandardItemModel* m_own = nullptr;
    QBasicTimer m_timer;
    QString m_tip;
};

class CXTipComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kTimerId = 1000;
    static constexpr int kTimerMs = 80;

    explicit CXTipComboBox(QWidget* parent = nullptr);
    CXTipListBox* m_listbox = nullptr; // the drop-down list, owned by the combo
    QString TipText() const { return m_tip; }
    // The part of the control the text is drawn in.
    QRect TextArea() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void HideTip();
    QBasicTimer m_timer;
    QString m_tip;
};
