/*
 * Calls OpenWebPage with an opener of the test's own, so no browser starts, and checks which
 * addresses reach it and what the user is told when it fails.
 */
#include "player/menus/web_links.h"
#include "player/menus/command_ids.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

TEST(WebLinks, theHelpPopupsPagesOpenTheirAddresses) {
    QList<QUrl> opened;
    const auto open = [&](const QUrl& url) {
        opened.append(url);
        return true;
    };
    EXPECT_TRUE(OpenWebPage(cmd::kHomePage, nullptr, open));
    EXPECT_TRUE(OpenWebPage(cmd::kDvdSupport, nullptr, open));
    // A command without a page returns false before the opener is called, so the list stays at
    // two.
    EXPECT_FALSE(OpenWebPage(cmd::kAbout, nullptr, open));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl("https://www.brenlo.example/"));
    EXPECT_EQ(opened[1], QUrl("https://www.brenlo.example/support/dvd/"));
}

TEST(WebLinks, aPageTheDesktopCannotOpenIsReported) {
    QString shown;
    // Queued before the call because the message box runs its own event loop and OpenWebPage
    // returns only once it is closed. The timer fires inside that loop, reads the text and closes
    // the box.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    EXPECT_FALSE(OpenWebPage(cmd::kHomePage, nullptr, [](const QUrl&) { return false; }));
    EXPECT_TRUE(shown.contains("https://www.brenlo.example/")) << shown.toStdString();
}

}  // namespace
