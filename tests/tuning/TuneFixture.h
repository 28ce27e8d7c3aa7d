/*
 * Gives controller tests a surrounding they can steer through plain members. SetUp routes message
 * boxes to a handler that logs each text in prompts and returns answer for a Yes/No box, OK
 * otherwise. Env() binds link, clock, posts and connected to the environment a controller is built
 * on, after which the test reads the outcome from the link's log.
 */
#pragma once
// What the gain-tuning controller tests share: the fake link, a stepped clock, the posted
// messages and the message boxes answered from a script.
#include "motion/MotionFake.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <gtest/gtest.h>

namespace motiontest {

class TuneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kovalin::SetUILanguage(kovalin::LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            platform::PromptAnswer a;
            a.button = (r.style & MB_YESNO) == MB_YESNO ? answer : IDOK;
            return a;
        });
    }
    // The handler captures this, so it must go before the fixture does.
    void TearDown() override { platform::SetPromptHandler({}); }
    kovalin::MotionEnv Env()
    {
        kovalin::MotionEnv env = MakeEnv(link, clock, posts, connected);
        env.accessCode = QStringLiteral("4660");
        return env;
    }
    static QString Text(UINT id) { return kovalin::LoadResString(id); }
    // Keeps the log's order and repeats.
    std::vector<Write> WritesOf(std::initializer_list<UINT> regs)
    {
        std::vector<Write> out;
        for (const Write& w : link.Log())
            if (std::find(regs.begin(), regs.end(), w.first) != regs.end())
                out.push_back(w);
        return out;
    }

    FakeLink link;
    StepClock clock;
    Posts posts;
    std::atomic<bool> connected{true};
    std::vector<QString> prompts;
    int answer = IDYES;
};

} // namespace motiontest
