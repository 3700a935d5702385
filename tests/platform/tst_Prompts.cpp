/*
 * Checks the prompt seam that stands in for real dialogs in tests. With nothing queued, a box's
 * answer follows its style: Yes for a plain YesNo, empty text and cancelled for an input box.
 * Queued answers and typed text come back in turn, and each of the five calls is recorded with its
 * kind, title, style and default text.
 */
#include "Prompts.h"

#include <gtest/gtest.h>

TEST(Prompts, SeamAnswersAndRecords)
{
    Prompts::reset();
    EXPECT_EQ(Prompts::MsgBox(QStringLiteral("a"), Prompts::YesNo + Prompts::Exclamation, QStringLiteral("T")), Prompts::Yes);
    // With nothing queued, DefaultButton2 makes the expected answer No instead of Yes.
    EXPECT_EQ(Prompts::MsgBox(QStringLiteral("b"), Prompts::YesNo + Prompts::DefaultButton2), Prompts::No);
    Prompts::queueAnswer(Prompts::Cancel);
    EXPECT_EQ(Prompts::MsgBox(QStringLiteral("c"), Prompts::OKCancel), Prompts::Cancel);
    bool cancelled = false;
    EXPECT_EQ(Prompts::InputBox(QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("d"), &cancelled), QString());
    EXPECT_TRUE(cancelled);
    Prompts::queueInput(QStringLiteral("typed"));
    EXPECT_EQ(Prompts::InputBox(QStringLiteral("p"), QString(), QString(), &cancelled), QStringLiteral("typed"));
    EXPECT_FALSE(cancelled);
    // Index 3 is the first InputBox, the one that got no queued text.
    ASSERT_EQ(Prompts::shown().size(), 5);
    EXPECT_EQ(Prompts::shown()[0].title, QStringLiteral("T"));
    EXPECT_EQ(Prompts::shown()[0].style, Prompts::YesNo + Prompts::Exclamation);
    EXPECT_EQ(Prompts::shown()[3].kind, Prompts::Shown::Input);
    EXPECT_EQ(Prompts::shown()[3].defaultText, QStringLiteral("d"));
    Prompts::reset();
}
