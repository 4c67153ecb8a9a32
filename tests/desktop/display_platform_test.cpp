#include "app/platform/display_platform.h"

#include <gtest/gtest.h>

// Under Wayland the player runs on XWayland, unless the user chose a platform or there
// is no X server to run on.
TEST(DisplayPlatform, waylandSessionsAskForXcbUnlessTheUserChoseOrNoXServerRuns) {
    struct Case {
        DisplayEnvironment environment;
        QByteArray expected;
    };
    const Case cases[] = {
        {{"", "wayland-0", "wayland", ":0"}, "xcb"},
        {{"", "", "wayland", ":0"}, "xcb"},
        {{"", "wayland-0", "", ":1"}, "xcb"},
        {{"wayland", "wayland-0", "wayland", ":0"}, ""},
        {{"", "wayland-0", "wayland", ""}, ""},
        {{"", "", "x11", ":0"}, ""},
        {{"", "", "", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseQtPlatform(c.environment), c.expected)
            << c.environment.waylandDisplay.constData() << "/"
            << c.environment.sessionType.constData() << "/" << c.environment.x11Display.constData();
}
