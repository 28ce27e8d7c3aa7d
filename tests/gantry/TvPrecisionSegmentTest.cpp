// Tessvane's precision measurement page against the simulated EtherCAT segment, through the
// program's link and its selected slave (the drive's motion and homing behind its objects): enable,
// homing, an automatic back-and-forth run to its end, close.
#include "gantry/tessvane/PrecisionCompensate.h"
#include "gantry/tessvane/PrecisionMeasure.h"

#include "gantry/TvScaleCodes.h"
#include "motion/TvSegmentFixture.h"
#include "sim/ethercat/EcatResponders.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TvPrecisionSegmentTest : public QObject
{
    Q_OBJECT
    tvtest::TvSegment m_seg;
    tvtest::ScaleCodes m_codes;

private slots:
    void measurementRun()
    {
        std::string error;
        QVERIFY2(m_seg.Open(&error), error.c_str());
        sim::EcatDriveModel::SeedMissing(m_seg.Slave(), {{0x001E, 1, false}});
        sim::AttachHomingResponder(m_seg.Slave(), *m_seg.hook);
        {
            kovalin::MotionEnv env = tessvane::PrecisionPageEnv();
            env.codes = &m_codes;
            tessvane::CPrecisionMeasureDlg page(nullptr, env);
            page.resize(1200, 800);
            page.show();
            QCOMPARE(page.Page().m_dMmPerPulse, 0.001);
            const auto button = [&](const char* id) { return page.findChild<QPushButton*>(id); };
            const auto type = [&](const char* id, const QString& text) {
                auto* e = page.findChild<QLineEdit*>(id);
                e->setText(text);
            };
            type("6626", "0");
            type("6629", "2");
            type("6628", "1");
            type("6627", "3"); // as the focus loss would count it
            type("6633", "0.5");
            type("6636", "10");
            button("6797")->click();
            QVERIFY2(page.Page().m_bEnabled, qPrintable(m_seg.prompts.join('|')));
            QCOMPARE(m_seg.Object(0x3008), 1u);
            button("6802")->click();
            QTRY_VERIFY_WITH_TIMEOUT(m_seg.prompts.contains(QStringLiteral("回零完成")), 10000);
            QVERIFY(button("6801")->isEnabled());
            button("6801")->click();
            QCOMPARE(button("6801")->text(), QStringLiteral("停止"));
            QTRY_VERIFY_WITH_TIMEOUT(m_seg.prompts.contains(QStringLiteral("测量完成！")), 20000);
            QCOMPARE(button("6801")->text(), QStringLiteral("开始"));
            // back and forth over the three points: the axis ends on point 1 (0 mm)
            QTRY_COMPARE_WITH_TIMEOUT(int32_t(m_seg.Object(0x0924)), 0, 5000);
            // to the start point (already there), then -V, V, S, S, V, -V, -S, -S
            std::vector<int64_t> moves;
            int64_t distance = 0;
            for (const auto& [reg, value] : m_seg.Writes()) {
                if (reg == 0x3014)
                    distance = value;
                else if (reg == 0x3017 && value != 0)
                    moves.push_back(value == 1 ? distance : -distance);
            }
            QCOMPARE(moves, (std::vector<int64_t>{0, -500, 500, 1000, 1000, 500, -500, -1000, -1000}));
        }
        QCOMPARE(m_seg.Object(0x3008), 0u);
        QVERIFY(m_seg.Close());
    }
};

QTEST_MAIN(TvPrecisionSegmentTest)
#include "TvPrecisionSegmentTest.moc"
