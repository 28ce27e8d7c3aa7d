// The speed-profile chart: trapezoid and triangle arithmetic, labels, and a painted screenshot.
#include "motion/kovalin/SingleWaveChart.h"
#include "motion/tessvane/SingleWaveChart.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QTest>

using namespace kovalin;

// Checks the arithmetic of two speed-profile charts by calling SetMoveProfile and reading back the
// public times and label texts. Qt Test runs the private slots as tests and feeds Profiles from
// the rows that Profiles_data builds. The unit must be set on the chart before SetMoveProfile,
// because it decides between rotary and linear arithmetic. The last test renders the widget and
// looks for the colour of the profile line.
class SingleWaveChartTest : public QObject
{
    Q_OBJECT
private slots:
    void UnsetChartIsTheDefaultTrapezoid()
    {
        CSingleWaveChart c;
        QCOMPARE(c.m_bProfileSet, FALSE);
        QCOMPARE(c.m_dAccTime, 0.257);
        QCOMPARE(c.m_dCruiseTime, 5.743);
        QCOMPARE(c.m_dDecTime, 0.257);
        // The three phases add up to 6.257, so the expected total holds a tail of about 0.042857
        // after them.
        QVERIFY(std::abs(c.m_dTotalTime - 6.299857142857142) < 1e-12);
        QVERIFY(c.m_strSpeedText.isEmpty() && c.m_strAccText.isEmpty() && c.m_strDecText.isEmpty() &&
                c.m_strWaitText.isEmpty());
    }

    void Profiles_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("ramp");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("cruise");
        QTest::addColumn<double>("drawnRamp");
        QTest::addColumn<QString>("speedText");
        QTest::addColumn<QString>("accText");
        // 3000 rpm is 50 rev/s and the two ramps cover 0.5 × 0.2 × 50 = 5 revolutions, so the
        // other 5 take 0.1 s at full speed. The drawn ramp is longer than the real one by a
        // quarter of the cruise: 0.1 + 0.1 / 4 = 0.125.
        QTest::addRow("trapezoid") << "rpm" << 3000 << 100 << 10.0 << 0.1 << 0.125 << "速度:3000 rpm"
                                   << "加速时间:100 ms";
        // One revolution is less than the 5 the ramps need, so the peak is sqrt(500) ≈ 22.36 rev/s
        // ≈ 1342 rpm, reached after 44.7 ms at 500 rev/s². The label expects 44 here where the
        // linear rows expect 45, and the drawn ramp stays 0.1.
        QTest::addRow("triangle") << "rpm" << 3000 << 100 << 1.0 << 0.0 << 0.1 << "速度:1342 rpm"
                                  << "加速时间:44 ms";
        QTest::addRow("upper case rpm is rotary")
            << "RPM" << 3000 << 100 << 1.0 << 0.0 << 0.1 << "速度:1342 RPM"
            << "加速时间:44 ms";
        // 0.5 × (0.1 + 0.1) × 3000/60 = 5 revolutions exactly: no flat top, still a trapezoid
        QTest::addRow("c = 0") << "rpm" << 3000 << 100 << 5.0 << 0.0 << 0.1 << "速度:3000 rpm"
                               << "加速时间:100 ms";
        // linear: 100 mm/s, 100 ms ramps, 20 mm -> c = 0.2 - 0.1
        QTest::addRow("linear trapezoid") << "mm/s" << 100 << 100 << 20.0 << 0.1 << 0.125 << "速度:100 mm/s"
                                          << "加速时间:100 ms";
        // linear triangle: a = 1000 mm/s², peak = sqrt(2 × 2 × 1000 × 1000 / 2000) = sqrt(2000) ≈ 44.7
        QTest::addRow("linear triangle") << "mm/s" << 100 << 100 << 2.0 << 0.0 << 0.1 << "速度:45 mm/s"
                                         << "加速时间:45 ms";
        QTest::addRow("empty unit is linear") << "" << 100 << 100 << 2.0 << 0.0 << 0.1 << "速度:45 "
                                              << "加速时间:45 ms";
    }
    void Profiles()
    {
        // QFETCH looks a column up by name, so each name and type here must match an addColumn
        // call in Profiles_data.
        QFETCH(QString, unit);
        QFETCH(int, speed);
        QFETCH(int, ramp);
        QFETCH(double, distance);
        QFETCH(double, cruise);
        QFETCH(double, drawnRamp);
        QFETCH(QString, speedText);
        QFETCH(QString, accText);
        CSingleWaveChart c;
        c.m_strUnit = unit;
        QCOMPARE(c.SetMoveProfile(ramp, ramp, speed, 0, distance), TRUE);
        QCOMPARE(c.m_bProfileSet, TRUE);
        QVERIFY2(std::abs(c.m_dCruiseTime - cruise) < 1e-9, qPrintable(QString::number(c.m_dCruiseTime)));
        QVERIFY(std::abs(c.m_dAccTime - drawnRamp) < 1e-9);
        QVERIFY(std::abs(c.m_dDecTime - drawnRamp) < 1e-9);
        QCOMPARE(c.m_strSpeedText, speedText);
        QCOMPARE(c.m_strAccText, accText);
        QCOMPARE(c.m_strDecText, QString(accText).replace(QStringLiteral("加速"), QStringLiteral("减速")));
        QCOMPARE(c.m_strWaitText, QStringLiteral("等待时间:0 ms"));
        // a wait of 0 still leaves the tail
        QVERIFY(std::abs(c.m_dTotalTime - (cruise + 2 * drawnRamp + CSingleWaveChart::kTail)) < 1e-9);
    }

    void WaitTimeWidensTheTail()
    {
        CSingleWaveChart c;
        c.m_strUnit = "rpm";
        c.SetMoveProfile(100, 100, 3000, 500, 10.0);
        QCOMPARE(c.m_strWaitText, QStringLiteral("等待时间:500 ms"));
        // Cruise 0.1, two drawn ramps of 0.125, the fixed tail, and the 500 ms wait as 0.5 s.
        QVERIFY(std::abs(c.m_dTotalTime - (0.1 + 0.25 + CSingleWaveChart::kTail + 0.5)) < 1e-9);
    }

    // Tessvane's chart computes as Kovalin's and leaves the picture alone for a zero distance.
    void TessvaneChart()
    {
        tessvane::CSingleWaveChart c;
        c.m_strUnit = "rpm";
        // 600 rpm is 10 rev/s: the ramps cover 1 revolution and the other 9 take 0.9 s, a quarter
        // of which (0.225) is added to each drawn ramp.
        QCOMPARE(c.SetMoveProfile(100, 100, 600, 0, 10.0), TRUE);
        QVERIFY(std::abs(c.m_dCruiseTime - 0.9) < 1e-9);
        QVERIFY(std::abs(c.m_dAccTime - (0.1 + 0.225)) < 1e-9);
        QCOMPARE(c.m_strSpeedText, QStringLiteral("速度:600 rpm"));
        QCOMPARE(c.m_strAccText, QStringLiteral("加速时间:100 ms"));
        c.m_strUnit = "RPM";
        QCOMPARE(c.SetMoveProfile(200, 200, 3000, 0, 0.5), TRUE);
        QCOMPARE(c.m_dCruiseTime, 0.0);
        QCOMPARE(c.m_strSpeedText, QStringLiteral("速度:671 RPM"));
        QCOMPARE(c.m_strAccText, QStringLiteral("加速时间:44 ms"));
        QCOMPARE(c.m_strDecText, QStringLiteral("减速时间:44 ms"));
        const double total = c.m_dTotalTime;
        // A zero distance is refused before anything is stored: the 500 ms wait does not reach the
        // label, and the speed text and total stay those of the 671 RPM move.
        QCOMPARE(c.SetMoveProfile(100, 100, 600, 500, 0.0), FALSE);
        QCOMPARE(c.m_strSpeedText, QStringLiteral("速度:671 RPM"));
        QCOMPARE(c.m_strWaitText, QStringLiteral("等待时间:0 ms"));
        QCOMPARE(c.m_dTotalTime, total);
        // before the first profile: the default trapezoid, unset
        QCOMPARE(tessvane::CSingleWaveChart().m_bProfileSet, FALSE);
    }

    void PaintsTheProfile()
    {
        CSingleWaveChart c;
        c.m_strUnit = "rpm";
        c.resize(420, 220);
        c.SetMoveProfile(100, 100, 3000, 500, 1.0);
        const QImage img = c.grab().toImage();
        QVERIFY(img.save(testenv::ShotPath("single-wave-chart-triangle.png"), "PNG"));
        // the profile line is teal; the level of the peak is drawn at y = 60
        int teal = 0;
        // The colour must match exactly, so blended edge pixels do not count, and one full teal
        // pixel in the row is enough. The row is counted in image pixels, which equal widget units
        // at a device pixel ratio of 1.
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, 60) == QColor(0, 128, 128))
                ++teal;
        QVERIFY(teal > 0);
    }
};

// Supplies main() with the application object the widget needs; the moc include below is required
// because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(SingleWaveChartTest)
#include "SingleWaveChartTest.moc"
