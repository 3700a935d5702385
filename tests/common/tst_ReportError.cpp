/*
 * Checks that ReportError and Guarded each put up at most one message box, which Prompts records
 * rather than shows. The record is shared, so each test resets it before and after. Guarded runs a
 * callable, reports any error it throws and returns false.
 */
#include "Prompts.h"
#include "ReportError.h"

#include <gtest/gtest.h>

TEST(ReportError, OneBoxWithSixLines)
{
    Prompts::reset();
    EXPECT_TRUE(ReportError(QStringLiteral("Main"), QStringLiteral("Execute"), QStringLiteral("-53"), QString(), QString()));
    ASSERT_EQ(Prompts::shown().size(), 1);
    const auto &box = Prompts::shown().front();
    EXPECT_EQ(box.title, QStringLiteral("Quorvane:"));
    EXPECT_EQ(box.style, Prompts::Critical);
    // Empty source and description still get their labelled lines, joined by CRLF, and the number
    // text appears exactly as passed.
    EXPECT_EQ(box.prompt, QStringLiteral("Error occured:\r\nModule: Main\r\nFunction: Execute\r\n"
                                         "Number: -53\r\nSource: \r\nDescription: "));
    Prompts::reset();
}

TEST(ReportError, GuardedReportsAndSkipsTheRest)
{
    Prompts::reset();
    bool after = false;
    EXPECT_FALSE(Guarded(QStringLiteral("Module 2"), QStringLiteral("DeleteSection"), [&] {
        // The throw leaves the lambda here, so the assignment below never runs.
        raiseError(AppError::FileNotFound);
        after = true;
    }));
    EXPECT_FALSE(after);
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().front().prompt.contains(QStringLiteral("Number: 53\r\n")));
    EXPECT_TRUE(Prompts::shown().front().prompt.endsWith(QStringLiteral("Description: File not found")));

    // Error number 0 leaves without a box.
    Prompts::reset();
    EXPECT_FALSE(Guarded(QStringLiteral("M"), QStringLiteral("P"), [] { throw AppException(AppError{}); }));
    EXPECT_TRUE(Prompts::shown().isEmpty());
    // A callable that throws nothing makes Guarded return true.
    EXPECT_TRUE(Guarded(QStringLiteral("M"), QStringLiteral("P"), [] {}));
}
