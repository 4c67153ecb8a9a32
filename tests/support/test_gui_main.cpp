#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QApplication>

// Window tests run on a real X server: window masks and stacking need one.
int main(int argc, char** argv) {
    test_env::SetUpIsolatedFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no window system.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
