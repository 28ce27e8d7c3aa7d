// Plotmere's exported wrapper, used through the shared library as Kovalin uses it.
#include "frf/plotmere/ChartWrapper.h"
#include "frf/plotmereold/ChartWrapperOld.h"
#include "support/FakeDriveLink.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QWidget>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char arg0[] = "plotmere_wrapper_tests";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The dialog reads its two notch frequencies when it opens; it needs no more of a drive.
void SeedFrequencies(testsupport::FakeDriveLink& link, UINT freq3 = 5000)
{
    link.Set(0x0710, freq3);
    link.Set(0x0713, 5000);
}

} // namespace

TEST(CChartWrapper, CreateKeepsTheWindowUntilTheUserClosesIt)
{
    App();
    testsupport::FakeDriveLink first, second;
    SeedFrequencies(first, 111);
    SeedFrequencies(second, 222);
    plotmere::CChartWrapper wrapper;
    QWidget* a = wrapper.Create(&first, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isVisible()); // the caller shows it
    a->show();
    EXPECT_EQ(wrapper.Create(&second, nullptr), a);
    EXPECT_EQ(second.ReadCount(), 0); // the link is not applied again
    a->close();
    QWidget* b = wrapper.Create(&second, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(second.ReadCount(), 0);
    EXPECT_EQ(b->findChild<QWidget*>(QStringLiteral("4016"))->property("text").toString(),
              QStringLiteral("222"));
    wrapper.Destroy();
}

TEST(CChartWrapper, CopiesShareOneDialogDeletedOnce)
{
    App();
    testsupport::FakeDriveLink link;
    SeedFrequencies(link);
    QWidget parent;
    QWidget* dlg = nullptr;
    {
        plotmere::CChartWrapper a;
        dlg = a.Create(&link, &parent);
        {
            plotmere::CChartWrapper b;
            b = a;
            EXPECT_EQ(b.Create(&link, &parent), dlg);
        } // b goes: the dialog stays for a
        EXPECT_EQ(a.Create(&link, &parent), dlg);
        EXPECT_EQ(parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    }
    EXPECT_TRUE(parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

    // The parent going first is no double delete either.
    auto* host = new QWidget;
    plotmere::CChartWrapper c;
    c.Create(&link, host);
    delete host;
    c.Destroy();
}

TEST(CChartWrapperOld, LoadsBesidePlotmereWithItsOwnDialog)
{
    App();
    testsupport::FakeDriveLink link;
    SeedFrequencies(link);
    plotmere::CChartWrapper newer;
    plotmereold::CChartWrapperOld older;
    QWidget* a = newer.Create(&link, nullptr);
    QWidget* b = older.Create(&link, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    auto items = [](QWidget* w) { return w->findChild<QComboBox*>(QStringLiteral("4007"))->count(); };
    EXPECT_EQ(items(a), 2);
    EXPECT_EQ(items(b), 3);
    EXPECT_EQ(older.Create(&link, nullptr), b);
    plotmereold::CChartWrapperOld copy;
    copy = older;
    older.Destroy();
    EXPECT_EQ(copy.Create(&link, nullptr), b); // still shared by the copy
    copy.Destroy();
    newer.Destroy();
    EXPECT_TRUE(plotmereold::CPlotmereOldApp::LoadString(10021).contains(QStringLiteral("rpm")));
}
