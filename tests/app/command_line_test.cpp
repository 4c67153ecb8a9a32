/*
 * Checks how an argument list is split into an action, a minimised start and media, how disc roots
 * are filtered from a media list, and what the help and version texts contain. The parser tests
 * run tables of cases and print the joined arguments on a failure. The filter test supplies its
 * own folders and mount table, so it needs no real optical drive.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

TEST(CommandLine, eachArgumentIsOneEntryAndOptionsOnlyComeFirst) {
    struct Case {
        QStringList arguments;
        CommandLineAction action;
        QStringList media;
    };
    // The first argument that is not an option ends the options, so "a.mpg" followed by
    // "--version" gives two media and the action stays Run. A "--" ends them too and is itself
    // dropped.
    const Case cases[] = {
        {{}, CommandLineAction::Run, {}},
        {{"/films/My Holiday 2026.mpg"}, CommandLineAction::Run, {"/films/My Holiday 2026.mpg"}},
        {{"a.mpg", "b c.vob"}, CommandLineAction::Run, {"a.mpg", "b c.vob"}},
        {{"--help"}, CommandLineAction::PrintHelp, {}},
        {{"-h", "a.mpg"}, CommandLineAction::PrintHelp, {}},
        {{"--version"}, CommandLineAction::PrintVersion, {}},
        {{"a.mpg", "--version"}, CommandLineAction::Run, {"a.mpg", "--version"}},
        {{"--", "--help"}, CommandLineAction::Run, {"--help"}},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.media, c.media) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(parsed.startMinimized) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, aMinimisedStartIsAskedForBeforeTheMedia) {
    struct Case {
        QStringList arguments;
        bool minimized;
        QStringList media;
    };
    // In the third case the first "--minimized" sets the flag, and the one after "--" is kept as a
    // medium.
    const Case cases[] = {
        {{"--minimized"}, true, {}},
        {{"-iconic", "a.mpg"}, true, {"a.mpg"}},
        {{"--minimized", "--", "--minimized"}, true, {"--minimized"}},
        {{"a.mpg", "--minimized"}, false, {"a.mpg", "--minimized"}},
        {{"--", "-iconic"}, false, {"-iconic"}},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, CommandLineAction::Run) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.startMinimized, c.minimized) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.media, c.media) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, aDvdDriveRootIsDroppedUnlessDiscAutoPlayIsOn) {
    QTemporaryDir disc, otherDisc;
    QDir(disc.path()).mkdir(QStringLiteral("VIDEO_TS"));
    QDir(otherDisc.path()).mkdir(QStringLiteral("MPEGAV"));
    // Laid out like Linux's mountinfo: the fifth field is the mount point, and the device follows
    // the file system type after the dash.
    const QString mountinfo = QStringLiteral(
                                  "36 25 11:0 / %1 ro,nosuid - udf /dev/sr0 ro\n"
                                  "37 25 11:1 / %2 ro,nosuid - iso9660 /dev/sr1 ro\n")
                                  .arg(disc.path(), otherDisc.path());
    const CFixedOpticalDrives drives({"/dev/sr0", "/dev/sr1"}, mountinfo);

    const QStringList line{disc.path(), QStringLiteral("/films/a.mpg"), otherDisc.path(),
                           disc.path() + "/"};
    // The VIDEO_TS disc goes in both spellings, with and without the closing slash; the MPEGAV
    // disc stays although it is on an optical drive too.
    EXPECT_EQ(FilterDiscAutoPlay(line, false, drives),
              (QStringList{"/films/a.mpg", otherDisc.path()}));
    EXPECT_EQ(FilterDiscAutoPlay(line, true, drives), line);
    // A VIDEO_TS folder that is not on an optical drive is an ordinary medium.
    EXPECT_EQ(FilterDiscAutoPlay({QDir::tempPath()}, false, drives), QStringList{QDir::tempPath()});
}

TEST(CommandLine, helpAndVersionSayWhatUsersExpect) {
    EXPECT_TRUE(HelpText("brenlodvd").contains("Usage: brenlodvd [MEDIA...]"));
    EXPECT_TRUE(VersionText().startsWith("BrenloDVD Player "));
}

}  // namespace
