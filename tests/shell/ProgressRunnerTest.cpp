// The motor-parameter save through the real progress dialog and a simulated drive.
#include "params/kovalin/SysParam.h"
#include "shell/kovalin/ProgressCustomDlg.h"

#include "link/kovalin/ModbusRTU2.h"
#include "platform/UserPrompt.h"
#include "sim/drive/DriveSim.h"

#include <gtest/gtest.h>

#include <QApplication>

using namespace kovalin;
using namespace std::chrono_literals;

// Drives RunProgress against a simulated drive through the three ways a wait can end: the register
// holds the done value, it holds the fail value, or neither shows up before the time limit. A case
// sets the register, sends a request and compares the button, the end code and the prompts raised.
// The runner, the port and the prompt handler outlive the loop, so they are put back at the end.
TEST(ProgressDialogRunner, EndCodesReachTheSave)
{
    int argc = 1;
    char name[] = "kv_progress_runner_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QStringList prompts;
    platform::SetPromptHandler([&](const platform::PromptRequest& r) {
        prompts << r.text;
        platform::PromptAnswer a;
        a.button = IDNO;
        return a;
    });
    sim::DriveSim drive;
    ASSERT_TRUE(drive.Start());
    drive.SeedStatusRegisters();
    CSysParam& sys = GetSysParam();
    sys.m_strPortName = QString::fromStdString(drive.SlavePath());
    ASSERT_TRUE(sys.Connect());
    // The progress dialog is a widget, so the QApplication above has to exist before a request
    // runs.
    InstallProgressDialogRunner(nullptr);

    struct Case
    {
        int reads; // what register 0x2006 holds
        int limit; // ms
        int button;
        int endCode;
        const char* message;
    } cases[] = {
        {0, 1000, IDOK, 1, nullptr},
        {3, 1000, IDCANCEL, -1, "操作失败"},
        {1, 300, IDCANCEL, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A value of 1 is neither doneValue 0 nor failValue 3, so in the third case just the 300
        // ms limit can end the wait.
        drive.SetRegister(0x2006, static_cast<uint16_t>(c.reads));
        prompts.clear();
        ProgressRequest request;
        request.caption = "Saving";
        request.reg = 0x2006;
        request.doneValue = 0;
        request.failValue = 3;
        request.timeLimitMs = c.limit;
        const ProgressResult result = RunProgress(request);
        EXPECT_EQ(result.button, c.button) << c.reads;
        EXPECT_EQ(result.endCode, c.endCode) << c.reads;
        EXPECT_EQ(prompts, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{}) << c.reads;
    }

    SetProgressRunner(nullptr);
    sys.m_pModbus->ClosePort();
    // The handler holds references to locals of this test and must be removed before they go out
    // of scope.
    platform::SetPromptHandler(nullptr);
}
