#pragma once
// A window holding each of Tessvane's periphery controls, so they can be tried before the windows
// that use them exist: two colour pickers, the folder tree, every Ovra button shape and the word
// monitor fed from two spin boxes.
#include "platform/WindowMessage.h"

#include <QTemporaryDir>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class CDirTreeCtrl;

namespace tessvane {
class CColourPicker;
class CWordBitMonitorDlg;
} // namespace tessvane

class CGalleryWindow : public QWidget, public platform::MessageReceiver
{
    Q_OBJECT
public:
    // The language file is set before (the pickers read their texts when they open).
    explicit CGalleryWindow(QWidget* parent = nullptr);
    ~CGalleryWindow() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    tessvane::CWordBitMonitorDlg* WordMonitor() const { return m_monitor; }
    QSpinBox* ControlWordBox() const { return m_controlWord; }
    QSpinBox* StatusWordBox() const { return m_statusWord; }
    QListWidget* Log() const { return m_log; }

private:
    QWidget* MakePickers();
    QWidget* MakeTree();
    QWidget* MakeButtons();
    QWidget* MakeWords();
    void AddLog(const QString& line);
    void FeedWords();
    void OpenClosingDialog();

    QTemporaryDir m_bitmaps;
    tessvane::CColourPicker* m_bkPicker = nullptr;
    tessvane::CColourPicker* m_textPicker = nullptr;
    CDirTreeCtrl* m_tree = nullptr;
    QLineEdit* m_path = nullptr;
    QLabel* m_treeState = nullptr;
    QSpinBox* m_controlWord = nullptr;
    QSpinBox* m_statusWord = nullptr;
    QCheckBox* m_controlValid = nullptr;
    QCheckBox* m_statusValid = nullptr;
    tessvane::CWordBitMonitorDlg* m_monitor = nullptr;
    QListWidget* m_log = nullptr;
};
