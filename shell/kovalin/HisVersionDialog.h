/*
 * Keeps the parsed versions beside the two widgets that show them; the constructor fills the list
 * and the combo box, and ShowVersion() links them by version name.
 */
#pragma once
// The version history: the user picks a version and reads its release notes.
#include "shell/kovalin/VersionHistory.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;

namespace kovalin {

class CHisVersionDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 809;
    explicit CHisVersionDialog(QWidget* parent = nullptr);

    void ShowVersion(int index);
    QComboBox* VersionBox() const { return m_combo; }
    QPlainTextEdit* NotesBox() const { return m_notes; }
    const QList<CVersionInfo>& Versions() const { return m_versions; }

public slots:
    // Both are empty so that Escape, which QDialog turns into reject(), cannot close the dialog.
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_strPath;
    QList<CVersionInfo> m_versions;
    QComboBox* m_combo = nullptr;      // 807
    QPlainTextEdit* m_notes = nullptr; // 1110
};

} // namespace kovalin
