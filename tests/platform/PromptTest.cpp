/*
 * Covers the prompt functions first without a handler, where defaults answer, then with a scripted
 * one.
 */
#include "platform/UserPrompt.h"

#include <gtest/gtest.h>

TEST(Prompt, DefaultsWithoutHandlerAndScriptedAnswers)
{
    platform::SetPromptHandler({});
    EXPECT_EQ(platform::MessageBox(nullptr, "q", "c", MB_YESNO), IDYES);
    EXPECT_EQ(platform::MessageBox(nullptr, "q", "c", MB_OK), IDOK);
    EXPECT_TRUE(platform::GetOpenFileName(nullptr, "t", "*.txt").isEmpty());
    COLORREF colour = RGB(1, 2, 3);
    EXPECT_FALSE(platform::ChooseColour(nullptr, colour));
    // A refused choice must leave the caller's colour unchanged.
    EXPECT_EQ(colour, RGB(1, 2, 3));

    QString asked;
    // One answer serves both kinds of prompt: MessageBox returns its button, GetSaveFileName its
    // path.
    platform::SetPromptHandler([&](const platform::PromptRequest& r) {
        asked = r.text;
        platform::PromptAnswer a;
        a.button = IDNO;
        a.path = "/tmp/x.txt";
        return a;
    });
    EXPECT_EQ(platform::MessageBox(nullptr, "Overwrite?", "c", MB_YESNO), IDNO);
    EXPECT_EQ(asked, "Overwrite?");
    EXPECT_EQ(platform::GetSaveFileName(nullptr, "Save", "*.txt"), "/tmp/x.txt");
    // The handler refers to the local asked, so it must not outlive this test.
    platform::SetPromptHandler({});
}
