#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QApplication>

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {

// A loaded X server now and then refuses a connection (many test processes connecting at
// once): Qt would end the process at once, so the test first waits until one is accepted.
void WaitForTheXServer() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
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
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        WaitForTheXServer();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
