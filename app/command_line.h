#pragma once
// The player's command line. Each argument is one play-list entry: the shell has
// already split them, so a path with blanks stays whole.

#include "app/platform/optical_drives.h"

#include <QStringList>

enum class CommandLineAction { Run, PrintHelp, PrintVersion };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    QStringList media;
    bool startMinimized = false;  // "--minimized" (or the X toolkits' "-iconic")
};

// `arguments` without the program name. "--help"/"-h" and "--version" are options
// when they come first; "--minimized" and "-iconic" may come before the media; "--" ends
// the options, so a medium may start with "-".
CommandLine ParseCommandLine(const QStringList& arguments);

// Drops the arguments that are an optical drive root holding VIDEO_TS unless disc
// auto-play is on: when the desktop starts the player for an inserted DVD-Video disc
// and the user has not asked for disc auto-play, nothing is opened.
QStringList FilterDiscAutoPlay(const QStringList& media, bool autoPlayDvd,
                               const IOpticalDrives& drives);

QString HelpText(const QString& programName);
QString VersionText();
