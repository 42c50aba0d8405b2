// The window's outer placement set from code: whatever size is stored, the window keeps room for its caption
// bar, and no position or size goes beyond what X11 carries.
#include "platform/Forms.h"

#include <climits>
#include <gtest/gtest.h>

TEST(FormSize, ASizeTooSmallOrOutOfRangeKeepsRoomForTheCaption) {
    for (const int stored : {INT_MIN, -5, 0, 2, 25}) {
        SCOPED_TRACE(stored);
        TForm form(QStringLiteral("Form1"));
        form.SetWidth(stored);
        form.SetHeight(stored);
        // Room for the close box and the first letters of the title, and an inner area to map.
        EXPECT_GE(form.width(), 160);
        EXPECT_GE(form.height(), 1);
        EXPECT_EQ(form.Width(), form.width());
    }
}

// X11 wraps a coordinate past 16 bits with a sign, and a length past 16 bits without: a Top of 40000 would
// open the window above the screen. Ordinary positions off the screen stay as they are.
TEST(FormPlacement, WhatX11CannotCarryIsBroughtWithinIt) {
    const struct {
        int stored, position, width, height;
    } cases[] = {
        {40000, 32767, 40000, 40000}, {-40000, -32768, 160, 1},     {32767, 32767, 32767, 32767},
        {-32768, -32768, 160, 1},     {32768, 32767, 32768, 32768}, {-32769, -32768, 160, 1},
        {65535, 32767, 65535, 65535}, {65536, 32767, 65535, 65535}, {INT_MAX, 32767, 65535, 65535},
        {INT_MIN, -32768, 160, 1},    {-500, -500, 160, 1},         {5000, 5000, 5000, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TForm form(QStringLiteral("Form1"));
        form.SetLeft(c.stored);
        form.SetTop(c.stored);
        form.SetWidth(c.stored);
        form.SetHeight(c.stored);
        EXPECT_EQ(form.Left(), c.position);
        EXPECT_EQ(form.Top(), c.position);
        EXPECT_EQ(form.Width(), c.width);
        EXPECT_EQ(form.Height(), c.height);
    }
}

TEST(FormSize, TheLargestSizeIsTheLargestX11Carries) {
    TForm form(QStringLiteral("Form1"));
    form.SetWidth(INT_MAX);
    form.SetHeight(INT_MAX);
    EXPECT_EQ(form.size(), QSize(65535, 65535));
}
