// The motor overload page as a window, made by the function view's page registration, over the
// simulated drive on a pseudo-terminal with its curve store: a .mto file loaded into the table and
// the chart, a time edited in place, the curve downloaded and uploaded again, the selection read.
#include "setup/kovalin/MotorOverloadPage.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/kovalin/MtDlg.h"
#include "shell/kovalin/MainFrame.h"
#include "sim/drive/OverloadCurveResponder.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <qcustomplot.h>

using namespace kovalin;

// Runs one long scenario against a single page, and each stage leaves the state the next one
// needs: a loaded curve is edited, the edited curve is downloaded, and the upload has to bring the
// edit back. Buttons and fields are found by object names that are their control numbers. The
// prompt handler ties the stages together, because it records each prompt text in m_prompts and
// answers with m_path, so file choosers need no user.
class MotorOverloadWindowTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    std::shared_ptr<sim::OverloadCurveResponder> m_curve;
    QStringList m_prompts;
    // Given as the path in each prompt answer; it stays empty until the test has written its curve
    // file.
    QString m_path;

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        QString error;
        QVERIFY2(m_program.Start("motor-overload", &error), qPrintable(error));
        m_curve = sim::OverloadCurveResponder::Attach(m_program.drive);
        m_program.drive.SetRegister(0x000C, 75); // P0012: 0.75 kW
        // The handler captures this, so it must be removed before the test object goes away.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            a.path = m_path;
            return a;
        });
    }
    void cleanupTestCase()
    {
        // Removed before the program stops, so nothing raised while stopping reaches this object.
        platform::SetPromptHandler({});
        m_program.Stop();
    }

    void curveRoundTripThroughTheDrive()
    {
        CMainFrameRegistry windows;
        RegisterMotorWindows(windows);
        QWidget host;
        host.resize(1100, 700);
        // Declared after host and therefore destroyed before it; a host destroyed first would
        // itself delete a child card, and the unique_ptr would then delete it again.
        std::unique_ptr<TCard> card(windows.Pages().Create(CMotorOverloadSettingDialog::IDD, &host));
        QVERIFY(card);
        QVERIFY(card->Create(CMotorOverloadSettingDialog::IDD, &host));
        auto* page = static_cast<CMotorOverloadSettingDialog*>(card.get());
        page->resize(1100, 700);
        page->show();
        host.show();

        QByteArray mto = "MotorType:1234\r\nPower:75\r\nData\r\n";
        // Writes 55 points: k = 0 gives 115 and 300, k = 54 gives 460.6 and 30.
        for (int k = 0; k < 55; ++k)
            mto += QByteArray::number(115 + 6.4 * k, 'f', 6) + " " + QByteArray::number(300 - 5 * k, 'f', 6) +
                   "\r\n";
        m_path = testenv::ScratchDir("overload-window") + "/curve.mto";
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(mto);
        // Closing flushes the buffered bytes, which the page needs because it opens the same path
        // itself.
        file.close();
        page->findChild<QPushButton*>("6703")->click();
        QCOMPARE(page->Points()->rowCount(), 55);
        QCOMPARE(page->Points()->item(0, 2)->text(), QString("300.0"));
        // The point number is padded to three characters, hence the two leading blanks.
        QCOMPARE(page->Points()->item(0, 0)->text(), QString("  1"));
        QCOMPARE(page->Chart()->graph(0)->dataCount(), 55);
        QCOMPARE(page->findChild<QLineEdit*>("6928")->text(), QString("1234"));
        QCOMPARE(page->findChild<QLineEdit*>("6925")->text(), QString("0.75"));

        // a time typed into the table, taken when the editor loses the focus
        page->Points()->cellClicked(1, 2);
        // Calling cellClicked directly needs no mouse position; the editor opens over the second
        // point, whose time is 295 until now.
        QVERIFY(page->Points()->m_edit && page->Points()->m_edit->isVisible());
        page->Points()->m_edit->setText("297.5");
        // The focus loss is sent by hand, so the result does not depend on the window system
        // activating the window.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(page->Points()->m_edit, &leave);
        QCOMPARE(page->Points()->item(1, 2)->text(), QString("297.5"));
        // The edit must reach the page's points as well as the table text.
        QCOMPARE(page->Page().m_points[1].time, 297.5);
        QVERIFY(page->grab().save(testenv::ShotPath("kovalin-motor-overload-page.png"), "PNG"));

        m_prompts.clear();
        page->findChild<QPushButton*>("6623")->click(); // download, restart asked (Yes)
        QCOMPARE(m_prompts, (QStringList{LoadResString(44026), LoadResString(44006)}));
        // With the points emptied, the values checked after the upload have to come from the
        // drive.
        page->Page().m_points.clear();
        m_prompts.clear();
        page->findChild<QPushButton*>("6630")->click(); // upload
        QCOMPARE(m_prompts, QStringList{LoadResString(44008)});
        QCOMPARE(page->Points()->rowCount(), 55);
        QCOMPARE(page->Points()->item(1, 2)->text(), QString("297.5"));
        // The last point is 300 - 5 * 54 = 30, so the curve came back to its end.
        QCOMPARE(page->Page().m_points[54].time, 30.0);

        m_program.drive.SetRegister(0x0825, 2);
        page->findChild<QPushButton*>("6948")->click();
        QCOMPARE(page->findChild<QComboBox*>("6946")->currentIndex(), 2);
    }
};

QTEST_MAIN(MotorOverloadWindowTest)
#include "MotorOverloadWindowTest.moc"
