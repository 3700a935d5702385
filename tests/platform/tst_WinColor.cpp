/*
 * Checks WinColor's conversions: numbers hold red in the low byte, text reads signed or unsigned
 * decimals into 32 bits, and a system colour is looked up in a given palette.
 */
#include "WinColor.h"

#include <gtest/gtest.h>

TEST(WinColor, NumbersAndColours)
{
    EXPECT_EQ(WinColor::Magenta, 16711935u);
    EXPECT_EQ(WinColor::toQColor(255), QColor(255, 0, 0));
    EXPECT_EQ(WinColor::toQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(WinColor::fromQColor(QColor(1, 2, 3)), 0x030201u);
    EXPECT_EQ(WinColor::fromText(QStringLiteral("16777215")), 0xFFFFFFu);
    // A negative number wraps to 32 bits: 4294967296 - 2147483643 = 2147483653, which is
    // 0x80000005.
    EXPECT_EQ(WinColor::fromText(QStringLiteral("-2147483643")), 0x80000005u);
    EXPECT_EQ(WinColor::fromText(QStringLiteral("abc"), 7), 7u);
    EXPECT_EQ(WinColor::toText(0x80000008u), QStringLiteral("2147483656"));
    QPalette pal;
    pal.setColor(QPalette::Base, QColor(9, 8, 7));
    EXPECT_EQ(WinColor::toQColor(WinColor::WindowBackground, pal), QColor(9, 8, 7));
}
