#include "app/version.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

TEST(Version, theStoredVersionIsJoinedWithDots) {
    EXPECT_EQ(JoinVersionText("3, 1, 4, 15"), QStringLiteral("3.1.4.15"));
    EXPECT_EQ(JoinVersionText("7"), QStringLiteral("7"));
    // Only a comma followed by a blank is a separator, so this text comes back unchanged.
    EXPECT_EQ(JoinVersionText("1,2"), QStringLiteral("1,2"));
    EXPECT_EQ(JoinVersionText(""), QString());
}

TEST(Version, helpersGiveTheBuildsProductAndVersion) {
    EXPECT_EQ(GetProductName(), QStringLiteral("BrenloDVD Player"));
    EXPECT_TRUE(GetLegalCopyright().contains(QStringLiteral("Brenlo Technology Corp.")));
    const QStringList parts = GetFileVersion().split('.');
    ASSERT_EQ(parts.size(), 4);
    for (const QString& part : parts) {
        bool ok = false;
        part.toInt(&ok);
        EXPECT_TRUE(ok) << part.toStdString();
    }
}

}  // namespace
