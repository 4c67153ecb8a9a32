/*
 * Runs Google tests under a QCoreApplication, after the settings folders have been isolated.
 */
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv) {
    test_env::SetUpIsolatedFolders();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
