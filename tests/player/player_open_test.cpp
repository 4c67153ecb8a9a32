// Opening media through the real panel: drops, the recent list, the hand-over and every
// kind of bad input.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/settings/settings_store.h"
#include "player/command_ids.h"
#include "player/recent_files.h"
#include "tests/player/player_test_support.h"
#include "tests/support/media_fixtures.h"

using namespace player_test;

namespace {

// Tests that share this fixture start without a recent list or settings left by an earlier one.
class PlayerOpen : public ::testing::Test {
protected:
    void SetUp() override { FreshSettings(); }
};

// Drops `data` on the frame window as a file manager would.
void DropOn(QWidget* target, const QMimeData& data) {
    // sendEvent delivers each event before it returns, so both events and the caller's data may
    // live on the stack. The enter comes first because a widget is asked whether it takes the data
    // before it gets the drop.
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

TEST_F(PlayerOpen, threeDroppedFilesPlayInTurn) {
    Panel panel;
    const QStringList files{media_fixtures::Mpeg1System(), media_fixtures::VideoOnlyMpeg2(),
                            media_fixtures::MpegPsMpeg2Mpa()};
    QMimeData data;
    QList<QUrl> urls;
    // The order of the addresses in the drop is the order the play list must have.
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    DropOn(panel.Frame(), data);

    CBmdControlUnit& unit = *panel.Unit();
    EXPECT_EQ(unit.GetPlayList(), files);
    // Running is waited for before the name is compared, while the first film still plays. The
    // next wait has to outlast that whole film within its default bound of 20 seconds.
    ASSERT_TRUE(PumpUntil([&] { return unit.IsRunning(); }));
    EXPECT_EQ(unit.MediaName(), files[0]);
    // At the end of the first the second opens and plays.
    ASSERT_TRUE(PumpUntil([&] { return unit.MediaName() == files[1] && unit.IsRunning(); }))
        << "now " << unit.MediaName().toStdString();
    EXPECT_EQ(unit.GetPlayListIndex(), 1);
    EXPECT_EQ(panel.Dialog().MediaMode(), MEDIA_FILE);
    EXPECT_TRUE(panel.boxes.shown.empty());
}

TEST_F(PlayerOpen, aDeletedRecentFileLeavesTheListWhenChosen) {
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("soon gone.mpg"));
    ASSERT_TRUE(QFile::copy(media_fixtures::Mpeg1System(), copy));
    // The copy takes slot 1 of the four, counted from 0, which is why the command sent below is
    // ID_RECENT_FILE_FIRST + 1.
    WriteRecentFiles({QStringLiteral("/films/newest.mpg"), copy, QStringLiteral("/films/c.mpg"),
                      QStringLiteral("/films/d.mpg")});
    // The file goes only after the list is written, so the list holds a name that no longer opens.
    ASSERT_TRUE(QFile::remove(copy));

    Panel panel;
    panel.Dialog().DispatchCommand(ID_RECENT_FILE_FIRST + 1);
    // The entries behind the removed one move up and an empty name fills the fourth slot: newest,
    // copy, c, d becomes newest, c, d, empty.
    EXPECT_EQ(ReadRecentFiles(),
              (QStringList{QStringLiteral("/films/newest.mpg"), QStringLiteral("/films/c.mpg"),
                           QStringLiteral("/films/d.mpg"), QString()}));
    ASSERT_FALSE(panel.boxes.shown.empty());
    EXPECT_TRUE(panel.boxes.shown.back().text.contains(copy));
    EXPECT_EQ(panel.Dialog().MediaMode(), MEDIA_NONE);
}

TEST_F(PlayerOpen, anOpenedFileGoesToTheTopOfTheRecentList) {
    const QString file = media_fixtures::Mpeg1System();
    // The third entry is the same file in capitals. Opening it must leave one entry in the
    // spelling just opened, so a, b, FILE, empty becomes file, a, b, empty.
    WriteRecentFiles({QStringLiteral("/films/a.mpg"), QStringLiteral("/films/b.mpg"),
                      file.toUpper(), QString()});
    Panel panel({file});
    ASSERT_TRUE(PumpUntil([&] { return panel.Dialog().MediaMode() == MEDIA_FILE; }));
    EXPECT_EQ(ReadRecentFiles(), (QStringList{file, QStringLiteral("/films/a.mpg"),
                                              QStringLiteral("/films/b.mpg"), QString()}));
}

TEST_F(PlayerOpen, aRelativeNameOpensAsTheAbsoluteName) {
    const QString file = media_fixtures::Mpeg1System();
    const QString before = QDir::currentPath();
    // The old folder is back before the first wait, so the panel has to resolve the bare name
    // while it is being constructed. Resolved later, the name would point into the wrong folder.
    QDir::setCurrent(QFileInfo(file).path());
    Panel panel({QFileInfo(file).fileName()});
    QDir::setCurrent(before);
    ASSERT_TRUE(PumpUntil([&] { return panel.Dialog().MediaMode() == MEDIA_FILE; }));
    EXPECT_EQ(panel.Unit()->MediaName(), file);
    EXPECT_EQ(ReadRecentFiles().front(), file);
}

TEST_F(PlayerOpen, aHandOverReplacesThePlayListAndPlays) {
    Panel panel({media_fixtures::Mpeg1System()});
    ASSERT_TRUE(PumpUntil([&] { return panel.Dialog().MediaMode() == MEDIA_FILE; }));
    panel.Dialog().OnPlayerOpen({media_fixtures::MpegPsMpeg2Mpa()});
    // The mode is MEDIA_FILE already from the first film and would prove nothing here, so the wait
    // looks for the new name together with a running graph.
    ASSERT_TRUE(PumpUntil([&] {
        return panel.Unit()->MediaName() == media_fixtures::MpegPsMpeg2Mpa() &&
               panel.Unit()->IsRunning();
    }));
    // The list holds the handed-over file alone: the new names replace the old ones and are not
    // appended.
    EXPECT_EQ(panel.Unit()->GetPlayList(), QStringList{media_fixtures::MpegPsMpeg2Mpa()});
}

TEST_F(PlayerOpen, badInputGetsAMessageNamingItAndLeavesThePanelIdle) {
    QTemporaryDir folder;
    const QString plainFolder = folder.filePath(QStringLiteral("just a folder"));
    ASSERT_TRUE(QDir().mkpath(plainFolder));
    // With its folder and ending the name has 5009 characters, more than the 4096 bytes Linux
    // allows for a path.
    const QString longName =
        QStringLiteral("/tmp/") + QString(5000, QLatin1Char('x')) + QStringLiteral(".mpg");
    // A file its reader may not read (the super-user reads every file, so there the case
    // shows nothing and is left out).
    const QString unreadable = folder.filePath(QStringLiteral("locked.mpg"));
    ASSERT_TRUE(QFile::copy(media_fixtures::Mpeg1System(), unreadable));
    // An empty set of permissions takes away reading and writing for the owner too.
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    const bool canReadAll = ::geteuid() == 0;
    struct Case {
        const char* what;
        QString name;
        QString named;  // what the message must contain
    };
    // The long name is looked for by its first 40 characters, so the message may shorten it. An
    // empty name marks a case to skip, which is how the unreadable file drops out for the
    // super-user.
    const Case cases[] = {
        {"a missing file", media_fixtures::Missing(), media_fixtures::Missing()},
        {"a folder", plainFolder, plainFolder},
        {"a damaged file", media_fixtures::Garbage(), media_fixtures::Garbage()},
        {"a 5000-character name", longName, longName.left(40)},
        {"an unreadable file", canReadAll ? QString() : unreadable, unreadable},
    };
    for (const Case& c : cases) {
        if (c.name.isEmpty())
            continue;
        // A new panel for each case keeps the boxes and the state of one bad input out of the
        // checks of the next.
        Panel panel;
        panel.Dialog().OpenAsPlayList({c.name});
        // A refused file ends in no state that could be waited for, so a fixed time gives late
        // events the chance to arrive before the panel is checked.
        PumpFor(200);
        // This has to stop the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(panel.boxes.shown.empty()) << c.what;
        EXPECT_TRUE(panel.boxes.shown.back().text.contains(c.named))
            << c.what << ": " << panel.boxes.shown.back().text.left(200).toStdString();
        EXPECT_EQ(panel.Dialog().MediaMode(), MEDIA_NONE) << c.what;
        EXPECT_EQ(panel.Unit()->Graph(), nullptr) << c.what << ": nothing left running";
        EXPECT_FALSE(panel.Unit()->HasEventThread()) << c.what;
        EXPECT_EQ(panel.Dialog().GetEnableMask().low & MASK_STOP, 0u) << c.what;
    }
}

TEST_F(PlayerOpen, anEmptyDropOrAnUnknownSchemeOpensNothing) {
    Panel panel;
    QMimeData empty;
    // Data without addresses or text is passed over silently, while the unknown scheme below must
    // be reported.
    DropOn(panel.Frame(), empty);
    EXPECT_TRUE(panel.boxes.shown.empty());
    EXPECT_EQ(panel.Unit()->Graph(), nullptr);

    QMimeData gopher;
    gopher.setUrls({QUrl(QStringLiteral("gopher://example.org/film"))});
    DropOn(panel.Frame(), gopher);
    // The empty drop raised no box, so exactly one here means that the refused address was
    // reported once.
    ASSERT_EQ(panel.boxes.shown.size(), 1u);
    EXPECT_TRUE(panel.boxes.shown[0].text.contains(QStringLiteral("gopher://example.org/film")));
    EXPECT_EQ(panel.Unit()->Graph(), nullptr);
    EXPECT_EQ(panel.Dialog().MediaMode(), MEDIA_NONE);
}

TEST_F(PlayerOpen, playVideoCdWithoutADiscSaysSoAndStaysIdle) {
    Panel panel;
    panel.Dialog().DispatchCommand(ID_PLAY_VIDEO_CD);
    PumpFor(200);
    ASSERT_FALSE(panel.boxes.shown.empty());
    // The first box is the one compared; further boxes after it would not fail the test.
    EXPECT_EQ(panel.boxes.shown.front().stringId, 682);
    EXPECT_EQ(panel.Dialog().MediaMode(), MEDIA_NONE);
    EXPECT_EQ(panel.Unit()->Graph(), nullptr);
}

}  // namespace
