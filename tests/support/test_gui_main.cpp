#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QApplication>

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {

// Qt ends the process at once when it cannot connect, so the test first waits until the
// server takes a connection (a server still starting, say). The connection stays open
// until Qt has its own: an X server started without -noreset resets when its last client
// leaves and refuses whoever connects during the reset.
Display* WaitForTheXServer() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

}  // namespace

// Window tests run on a real X server: window masks and stacking need one.
int main(int argc, char** argv) {
    test_env::SetUpIsolatedFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no window system.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    Display* probe = qgetenv("QT_QPA_PLATFORM") == "xcb" ? WaitForTheXServer() : nullptr;
    QApplication app(argc, argv);
    if (probe)
        XCloseDisplay(probe);
    return RUN_ALL_TESTS();
}
