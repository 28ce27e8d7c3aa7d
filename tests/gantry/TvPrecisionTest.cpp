// Tessvane's precision compensation without its window, over one slave of the EtherCAT line: the
// table pages through a line that moves blocks and the failure after the header registers on one
// that does not, the upload's interval in hundredths and its count bound, the switch written
// without a servo check.
#include "gantry/kovalin/PrecisionCompensate.h"
#include "motion/TvSlaveFixture.h"
#include "sim/drive/CompensationResponder.h"

using namespace kovalin;

namespace {

class TvCompensation : public tvtest::TvSlaveTest
{
protected:
    TvCompensation()
    {
        for (UINT r = 0x1A48; r <= 0x1A4E; ++r)
            drive.Set(r, 0);
        drive.Set(0x2004, 0);
        table = std::make_shared<sim::CompensationResponder>(true);
        drive.AddBehaviour(table);
    }
    std::unique_ptr<CPrecisionCompensate> Page()
    {
        auto page = std::make_unique<CPrecisionCompensate>(CompensationAxis::Linear, Env());
        page->m_bActivateChecksServo = false;
        return page;
    }
    static gantry::CompensationTable Rows(int n)
    {
        gantry::CompensationTable t;
        for (int i = 0; i < n; ++i)
            t.push_back({i + 1, 10.0 + 2.5 * i, (i % 7) - 3.25});
        return t;
    }
    // The block writes of the line: (first register, word count).
    std::vector<std::pair<uint16_t, uint16_t>> BlockWrites() const
    {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const auto& r : drive.Requests())
            if (r.function == 0x10 && r.address >= 0xFFE0)
                out.push_back({r.address, r.count});
        return out;
    }
    std::shared_ptr<sim::CompensationResponder> table;
};

TEST_F(TvCompensation, PagesThroughALineThatMovesBlocks)
{
    line.ServeBlocks(true);
    const std::string dir = testenv::ScratchDir(QStringLiteral("tv_precision")).toStdString();
    const QString file = QString::fromStdString(dir + "/table.cps");
    ASSERT_TRUE(gantry::WriteCompensationFile(file, Rows(250)));
    auto page = Page();
    ASSERT_TRUE(page->Load(file));
    EXPECT_EQ(page->m_settings.count, 250);
    EXPECT_DOUBLE_EQ(page->m_settings.interval, 2.5);
    drive.ClearRequests();
    page->Download();
    EXPECT_EQ(prompts, (std::vector<QString>{"下载补偿参数成功，软件将执行复位操作！"}));
    EXPECT_EQ(BlockWrites(),
              (std::vector<std::pair<uint16_t, uint16_t>>{{0xFFE0, 100}, {0xFFE1, 100}, {0xFFE2, 50}}));
    EXPECT_EQ(drive.Reg(0x1A49), 250u);
    EXPECT_EQ(drive.Reg(0x1A4C), 250u);
    EXPECT_EQ(table->Resets(), 1);
    EXPECT_EQ(table->Words(3), (std::vector<int16_t>{-325, -225, -125}));

    // Read back: the interval keeps its hundredths, the table its values.
    prompts.clear();
    auto again = Page();
    again->Upload();
    EXPECT_EQ(prompts, (std::vector<QString>{"上传补偿参数成功！"}));
    EXPECT_DOUBLE_EQ(again->m_settings.interval, 2.5);
    EXPECT_DOUBLE_EQ(again->m_settings.start, 10.0);
    const auto read = again->Table();
    ASSERT_EQ(read.size(), 250u);
    EXPECT_DOUBLE_EQ(read[249].position, 10.0 + 2.5 * 249);
    EXPECT_DOUBLE_EQ(read[6].compensation, 2.75);

    // A count beyond the drive's table fails like none, before any page is read.
    prompts.clear();
    drive.Set(0x1A49, 2001);
    drive.ClearRequests();
    again->Upload();
    EXPECT_EQ(prompts, (std::vector<QString>{"上传补偿参数失败！"}));
    for (const auto& r : drive.Requests())
        EXPECT_LT(r.address, 0xFFE0) << r.Text();
    EXPECT_EQ(again->Table().size(), 250u);
}

TEST_F(TvCompensation, TheEtherCATLineFailsAfterTheHeader)
{
    auto page = Page();
    for (int n : {1, 2001}) {
        prompts.clear();
        page->m_settings = {};
        page->m_settings.count = n;
        page->Download();
        EXPECT_EQ(prompts, (std::vector<QString>{"纠正点数设置超范围[2, 2000]"})) << n;
    }
    const std::string dir = testenv::ScratchDir(QStringLiteral("tv_precision_ecat")).toStdString();
    const QString file = QString::fromStdString(dir + "/t.cps");
    ASSERT_TRUE(gantry::WriteCompensationFile(file, Rows(3)));
    ASSERT_TRUE(page->Load(file));
    prompts.clear();
    drive.ClearRequests();
    page->Download();
    EXPECT_EQ(prompts, (std::vector<QString>{"下载补偿参数失败！"}));
    std::vector<UINT> written;
    for (const tvtest::Write& w : drive.Log())
        written.push_back(w.first);
    EXPECT_EQ(written, (std::vector<UINT>{0x1A4A, 0x1A49, 0x1A4C}));
    EXPECT_EQ(table->Resets(), 0);
    prompts.clear();
    page->Upload();
    EXPECT_EQ(prompts, (std::vector<QString>{"上传补偿参数失败！"}));
}

TEST_F(TvCompensation, SwitchWithoutServoCheck)
{
    auto page = Page();
    drive.Set(0x2028, 0x2000); // servo on
    page->OnActivate(true);
    EXPECT_TRUE(page->m_bActive);
    EXPECT_EQ(drive.Reg(0x1A48), 1u);
    EXPECT_TRUE(prompts.empty());
    drive.FailWrite(0x1A48);
    page->m_bActive = false;
    page->OnActivate(true);
    EXPECT_FALSE(page->m_bActive);
    EXPECT_TRUE(prompts.empty()); // a failed switch-on only clears the box
    page->m_bActive = true;
    page->OnActivate(false);
    EXPECT_TRUE(page->m_bActive);
    EXPECT_EQ(prompts, (std::vector<QString>{"设备不在线"}));
}

} // namespace
