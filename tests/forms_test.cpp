// The window's outer size set from code: whatever size is stored, the window keeps room for its caption bar.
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

TEST(FormSize, TheLargestSizeIsTheToolkitsLargest) {
    TForm form(QStringLiteral("Form1"));
    form.SetWidth(INT_MAX);
    form.SetHeight(INT_MAX);
    EXPECT_EQ(form.size(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}
