// The version history (History.ini rules, the dialog) and the word bit monitor.
#include "params/kovalin/IniHelpers.h"
#include "shell/kovalin/HisVersionDialog.h"
#include "shell/kovalin/WordBitMonitorDlg.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QtTest>

using namespace kovalin;

// Covers two small windows. For the version history it writes History.ini files in GBK, points the
// program directory at them and checks which lines become versions and which notes belong to them.
// For the bit monitor it sends control and status words through the agent interface and reads back
// the numbered labels. The program directory is a global setting, so it is set before a dialog is
// built and reset afterwards.
class SmallDialogsTest : public QObject
{
    Q_OBJECT

    static void WriteHistory(const QString& folder, const QString& text)
    {
        // The file is read as GBK, so the Chinese notes have to be encoded that way for the
        // comparison to hold.
        QStringEncoder gbk("GBK");
        QFile f(folder + "/History.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(gbk(text));
    }

private slots:
    void noFileLeavesBothBoxesEmpty()
    {
        SetExeDirectory(testenv::ScratchDir("history_none"));
        CHisVersionDialog dialog;
        QCOMPARE(dialog.VersionBox()->count(), 0);
        QCOMPARE(dialog.NotesBox()->toPlainText(), QString());
        SetExeDirectory(QString());
    }

    void headersAndNotes()
    {
        const QString folder = testenv::ScratchDir("history_rules");
        // Eight lines with four headers: a plain one, a lower-case one, an indented one and a
        // repeat of the first.
        WriteHistory(folder, QString::fromUtf8("VERSION V1.0.2\r\n"
                                               "修复：参数下载\r\n"
                                               "  indented note\r\n"
                                               "version v1.0.1\r\n"
                                               "first of two\r\n"
                                               "   VERSION V0.9\r\n"
                                               "VERSION V1.0.2\r\n"
                                               "second of two\r\n"));
        SetExeDirectory(folder);
        CHisVersionDialog dialog;
        QComboBox* box = dialog.VersionBox();
        // The repeated V1.0.2 header is listed again and not merged with the first.
        QCOMPARE(box->count(), 4);
        QCOMPARE(box->itemText(0), QString("VERSION V1.0.2"));
        QCOMPARE(box->itemText(1), QString("VERSION V1.0.1")); // a lower-case header, upper-cased
        QCOMPARE(box->itemText(2), QString("VERSION V0.9"));   // leading blanks: listed
        QCOMPARE(box->itemText(3), QString("VERSION V1.0.2"));
        // The first version is shown at once, its notes as they stand.
        QCOMPARE(dialog.NotesBox()->toPlainText(),
                 QString::fromUtf8("VERSION V1.0.2\n修复：参数下载\n  indented note\n"));
        QCOMPARE(dialog.NotesBox()->isReadOnly(), true);
        // The lower-case header's notes end at the indented header, which does not start a line
        // with "VERSION" as it stands.
        dialog.ShowVersion(1);
        // The top line is the name as listed, in upper case, not the raw line. The indented header
        // is kept as a note, and the notes stop at the next line that begins with VERSION, the
        // second V1.0.2 header.
        QCOMPARE(dialog.NotesBox()->toPlainText(),
                 QString("VERSION V1.0.1\nfirst of two\n   VERSION V0.9\n"));
        dialog.ShowVersion(2); // the raw line differs from the trimmed name: no notes
        QCOMPARE(dialog.NotesBox()->toPlainText(), QString("VERSION V0.9\n"));
        dialog.ShowVersion(3); // equal headers: the first one's notes
        QCOMPARE(dialog.NotesBox()->toPlainText(),
                 QString::fromUtf8("VERSION V1.0.2\n修复：参数下载\n  indented note\n"));
        dialog.ShowVersion(7); // outside the box: unchanged
        QCOMPARE(dialog.Versions().size(), 4);
        // Enter and Escape do not close it.
        dialog.show();
        // A plain QDialog is rejected by Escape, and Return presses its default button, so the
        // window has to intercept both keys to stay open.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        const QString shot = testenv::BinDir() + "/../kovalin-version-history.png";
        QVERIFY(dialog.grab().save(shot, "PNG"));
        SetExeDirectory(QString());
    }

    void shippedHistoryIsGbkWithCrLf()
    {
        QFile f(testenv::SourceDir() + "/data/History.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("\r\n"));
        // An empty line in a CR LF file reads \r\n\r\n, so two line feeds in a row would mean bare
        // LF endings.
        QVERIFY(!bytes.contains("\n\n"));
        QStringList lines;
        QVERIFY(ReadHistoryLines(f.fileName(), lines));
        const QList<CVersionInfo> versions = ReadVersionHeaders(lines);
        QVERIFY(!versions.isEmpty());
        // Looks up the first header by its listed name; an indented header would find no notes
        // here.
        QVERIFY(!ReadVersionNotes(lines, versions[0].m_strName).isEmpty());
    }

    void wordBits()
    {
        QWidget owner;
        CWordBitMonitorDlg dialog(&owner);
        QVERIFY(!dialog.isVisible());
        // The labels carry their control number as object name: 6784 to 6799 are the control
        // word's bits, 6800 to 6815 the status word's, both counted from bit 0.
        auto field = [&dialog](int id) { return dialog.findChild<QLabel*>(QString::number(id))->text(); };
        shell::InterfaceWordDataAgent* agent = &dialog;
        // 0x8001 sets the lowest and the highest bit, so a reversed or shifted bit order would go
        // wrong at one of the ends or in between, except for a plain mirror image; the status word
        // below settles that.
        agent->OnControlWord(TRUE, 0x8001);
        QCOMPARE(field(6863), QString::fromUtf8("控制字[0x8001]"));
        for (int bit = 0; bit < 16; ++bit)
            QCOMPARE(field(6784 + bit), QString(bit == 0 || bit == 15 ? "1" : "0"));
        agent->OnStatusWord(TRUE, 0x3ABCD); // bits above 15 are not shown
        QCOMPARE(field(6864), QString::fromUtf8("状态字[0xABCD]"));
        // The last hex digit D is 1101, so bit 0 is 1 and bit 1 is 0. Counted from the top, 0xABCD
        // also starts 1, 0, so these two checks test the mask more than the order.
        QCOMPARE(field(6800 + 0), QString("1"));
        QCOMPARE(field(6800 + 1), QString("0"));
        // A failed read turns the bits into dashes but leaves the last good value in the caption.
        agent->OnStatusWord(FALSE, 0);
        QCOMPARE(field(6864), QString::fromUtf8("状态字[0xABCD]"));
        for (int bit = 0; bit < 16; ++bit)
            QCOMPARE(field(6800 + bit), QString("-"));
        // The two words are independent: losing the status word must not touch the control word's
        // labels.
        QCOMPARE(field(6863), QString::fromUtf8("控制字[0x8001]"));
        QCOMPARE(field(6784 + 15), QString("1"));
        // Called directly, without the agent interface, it gives the same caption, padded to four
        // hex digits.
        dialog.ShowControlWordBits(TRUE, 0x00A5);
        QCOMPARE(field(6863), QString::fromUtf8("控制字[0x00A5]"));
    }
};

QTEST_MAIN(SmallDialogsTest)
#include "SmallDialogsTest.moc"
