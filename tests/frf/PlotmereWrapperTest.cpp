// Plotmere's exported wrapper, used through the shared library as Kovalin uses it.
#include "frf/plotmere/ChartWrapper.h"
#include "frf/plotmereold/ChartWrapperOld.h"
#include "link/kovalin/InterfaceModbusRtu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <atomic>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char arg0[] = "plotmere_wrapper_tests";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A link that counts the dialog's reads; the dialog needs no more of a drive to open.
class CountingLink : public kovalin::CInterfaceModbusRtu
{
public:
    BOOL WriteReg32(UINT, UINT, BOOL, int) override { return FALSE; }
    BOOL WriteReg16(UINT, UINT, int) override { return TRUE; }
    BOOL ReadReg32(UINT, UINT*, BOOL, int) override { return FALSE; }
    BOOL ReadReg16(UINT reg, UINT* value, int) override
    {
        ++reads;
        *value = reg == 0x0710 ? freq3 : 5000;
        return TRUE;
    }
    BOOL ReadScopeBlock(WORD, BYTE*) override { return FALSE; }
    BOOL IsLinearMotor() override { return FALSE; }
    BOOL CheckPoleIdentify() override { return FALSE; }
    std::atomic<int> reads{0};
    UINT freq3 = 5000;
};

} // namespace

TEST(CChartWrapper, CreateKeepsTheWindowUntilTheUserClosesIt)
{
    App();
    CountingLink first, second;
    first.freq3 = 111;
    second.freq3 = 222;
    plotmere::CChartWrapper wrapper;
    QWidget* a = wrapper.Create(&first, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isVisible()); // the caller shows it
    a->show();
    EXPECT_EQ(wrapper.Create(&second, nullptr), a);
    EXPECT_EQ(second.reads, 0); // the link is not applied again
    a->close();
    QWidget* b = wrapper.Create(&second, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(second.reads, 0);
    EXPECT_EQ(b->findChild<QWidget*>(QStringLiteral("4016"))->property("text").toString(),
              QStringLiteral("222"));
    wrapper.Destroy();
}

TEST(CChartWrapper, CopiesShareOneDialogDeletedOnce)
{
    App();
    CountingLink link;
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
    CountingLink link;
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
