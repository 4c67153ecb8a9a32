/*
 * Checks that the context help of panel controls resolves to topics in the help book, and that a
 * book installed beside the program is found. The first test gathers the ids of the source tree's
 * HTML page into a set and looks up the anchor of each listed control in it. The second builds a
 * small install tree in a temporary directory and resolves a topic against its bin directory.
 */
#include "app/help/help_book.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// A page that can't be opened gives the same empty set as a page without ids, so the caller has to
// check for empty before it trusts a lookup.
QSet<QString> AnchorsOf(const QString& htmlPath) {
    QFile file(htmlPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    QSet<QString> ids;
    // Group 1 is the text between the double quotes: id="ctl-1016" adds ctl-1016 to the set.
    static const QRegularExpression idPattern(QStringLiteral("id=\"([^\"]+)\""));
    for (const auto& match : idPattern.globalMatch(html)) ids.insert(match.captured(1));
    return ids;
}

}  // namespace

// Every panel control that has context help leads to a topic that exists in the book.
TEST(HelpBook, everyControlWithContextHelpHasItsTopicInTheBook) {
    // A program directory that does not exist has no book beside it, so the lookup has to fall
    // back to the source tree.
    const QUrl book = HelpBookUrl(QStringLiteral("/nonexistent"));
    ASSERT_FALSE(book.isEmpty()) << "the source tree's help book is not found";
    const QSet<QString> anchors = AnchorsOf(book.toLocalFile());
    ASSERT_FALSE(anchors.isEmpty());
    const int controls[] = {1144, 1005, 1178, 1190, 1187, 1191, 1156, 1186, 1020, 1026,
                            1054, 1001, 1002, 1003, 1000, 1004, 1182, 1091, 1027, 1022,
                            1018, 1047, 1157, 1158, 1033, 1192, 1145, 1006, 1181, 1180,
                            1185, 1024, 1023, 1150, 1028, 1016, 1149, 1017};
    for (int id : controls) {
        const QString anchor = HelpAnchorForControl(id);
        EXPECT_FALSE(anchor.isEmpty()) << id;
        EXPECT_TRUE(anchors.contains(anchor)) << id << " -> " << anchor.toStdString();
    }
    EXPECT_TRUE(anchors.contains(HelpAnchorForControl(1147))) << "the performance note's topic";
    // An id without a topic gives an empty anchor, so the caller can tell that there is no help
    // for it.
    EXPECT_TRUE(HelpAnchorForControl(4711).isEmpty());
}

// An installed book beside the program wins over the source tree; a topic is the
// book's page with the anchor as fragment.
TEST(HelpBook, theInstalledBookBesideTheProgramIsFoundFirst) {
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/brenlodvd/help")));
    QFile page(prefix.filePath(QStringLiteral("share/brenlodvd/help/index.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    page.close();

    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QUrl topic = HelpTopicUrl(bin, QStringLiteral("ctl-1016"));
    // The expected path has its links and dot segments resolved; a result that still went through
    // bin/.. would not compare equal.
    EXPECT_EQ(topic.toLocalFile(), QFileInfo(page.fileName()).canonicalFilePath());
    EXPECT_EQ(topic.fragment(), QStringLiteral("ctl-1016"));
    EXPECT_TRUE(HelpTopicUrl(bin, QString()).fragment().isEmpty());
}
