// Tessvane's control and status word monitor: bits as fields, labels and caption unchanged.
#include "shell/tessvane/WordBitMonitorDlg.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QTest>

// Drives the dialog through its agent interface, as a sender of control and status words would,
// and reads the result back from its labels. The dialog stays hidden until the end, so the fields
// must update without being shown.
class WordMonitorTest : public QObject
{
    Q_OBJECT
private slots:
    void bitsOfBothWordsAndAnUnchangedCaption()
    {
        QWidget owner;
        tessvane::CWordBitMonitorDlg dialog(&owner);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.objectName(), QString("6172"));
        const QString caption = QString::fromUtf8("控制字&状态字通道BIT位监控");
        // Each label's object name is its control id in decimal.
        auto field = [&dialog](int id) { return dialog.findChild<QLabel*>(QString::number(id))->text(); };
        // Bit n has id first + n, so reading from 15 down gives the word as it is written: 0x1234
        // becomes 0001001000110100.
        auto row = [&field](int first) {
            QString bits;
            for (int bit = 15; bit >= 0; --bit)
                bits += field(first + bit);
            return bits;
        };
        shell::InterfaceWordDataAgent* agent = &dialog;
        agent->OnControlWord(TRUE, 0x8001);
        agent->OnStatusWord(TRUE, 0x1234);
        QCOMPARE(row(6784), QString("1000000000000001"));
        QCOMPARE(row(6800), QString("0001001000110100"));
        // With the valid flag FALSE the value is ignored and 16 dashes appear; the other word
        // keeps its bits.
        agent->OnStatusWord(FALSE, 0xFFFF);
        QCOMPARE(row(6800), QString(16, u'-'));
        QCOMPARE(row(6784), QString("1000000000000001"));
        agent->OnControlWord(FALSE, 0);
        QCOMPARE(row(6784), QString(16, u'-'));
        // A valid word after an invalid one must replace every dash.
        agent->OnControlWord(TRUE, 0x0003);
        QCOMPARE(row(6784), QString("0000000000000011"));
        QCOMPARE(dialog.windowTitle(), caption);
        QCOMPARE(field(6863), QString::fromUtf8("控制字"));
        QCOMPARE(field(6864), QString::fromUtf8("状态字"));

        // Only gives the saved picture some mixed bits; nothing is compared after it.
        agent->OnStatusWord(TRUE, 0x0237);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(testenv::BinDir() + "/../tessvane-word-monitor.png", "PNG"));
    }
};

QTEST_MAIN(WordMonitorTest)
#include "WordMonitorTest.moc"
