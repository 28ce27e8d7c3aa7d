/*
 * Loads History.ini from the program's folder once, in the constructor, and keeps each version's
 * notes in memory, so picking another entry only rebuilds the text. Closing has its own handling
 * because accept() and reject() do nothing in this dialog.
 */
#include "shell/kovalin/HisVersionDialog.h"

#include "params/kovalin/IniHelpers.h"
#include "platform/WidgetKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kovalin {

CHisVersionDialog::CHisVersionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromUtf8("版本信息"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("807"));
    m_combo->setEditable(false);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("1110"));
    m_notes->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_combo);
    layout->addWidget(m_notes, 1);
    resize(520, 420);

    m_strPath = GetExeDirectory() + QStringLiteral("History.ini");
    QStringList lines;
    // A file that cannot be read leaves both boxes empty; the dialog still opens.
    if (ReadHistoryLines(m_strPath, lines)) {
        m_versions = ReadVersionHeaders(lines);
        for (CVersionInfo& version : m_versions) {
            version.m_lines = ReadVersionNotes(lines, version.m_strName);
            m_combo->addItem(version.m_strName);
        }
        if (m_combo->count() > 0) {
            m_combo->setCurrentIndex(0);
            // Setting the index in code does not emit activated, so the first version's notes need
            // this direct call.
            ShowVersion(0);
        }
    }
    connect(m_combo, &QComboBox::activated, this, [this](int index) { ShowVersion(index); });
}

void CHisVersionDialog::ShowVersion(int index)
{
    if (index < 0 || index >= m_combo->count())
        return;
    const QString name = m_combo->itemText(index);
    for (const CVersionInfo& version : m_versions) {
        // The match goes by name, not by row: of two versions with the same name, the first one's
        // notes appear for either row.
        if (version.m_strName != name)
            continue;
        QString text = version.m_strName + QStringLiteral("\r\n");
        for (const QString& line : version.m_lines)
            text += line + QStringLiteral("\r\n");
        m_notes->setPlainText(text);
        return;
    }
}

void CHisVersionDialog::keyPressEvent(QKeyEvent* event)
{
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

void CHisVersionDialog::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // QDialog's handler calls reject(), which is empty here, so the dialog would stay visible;
    // done() hides it and ends exec().
    done(QDialog::Rejected); // the close button is the only way out
}

} // namespace kovalin
