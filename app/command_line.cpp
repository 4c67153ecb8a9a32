/*
 * Turns the argument list into an action, a media list and a start-minimised flag, and supplies
 * the texts for the two printing actions. Parsing is purely textual: no medium is looked up on
 * disk, and an unrecognised option is kept as a medium. The auto-play filter is a separate step
 * because it needs a setting and the drives, which parsing does not have.
 */
#include "app/command_line.h"

#include "app/version.h"

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine result;
    qsizetype first = 0;
    if (!arguments.isEmpty()) {
        const QString& option = arguments.front();
        // Compared with the first argument only, so "film.mpg --help" yields two media. A match
        // returns at once and drops whatever follows.
        if (option == QLatin1String("--help") || option == QLatin1String("-h"))
            return {CommandLineAction::PrintHelp, {}};
        if (option == QLatin1String("--version"))
            return {CommandLineAction::PrintVersion, {}};
    }
    // The start minimised, then the end of the options.
    while (first < arguments.size() && (arguments[first] == QLatin1String("--minimized") ||
                                        arguments[first] == QLatin1String("-iconic"))) {
        result.startMinimized = true;
        ++first;
    }
    // One "--" is consumed: "--minimized -- -iconic" leaves first at 2 and "-iconic" as the only
    // medium. A second "--" would itself be a medium.
    if (first < arguments.size() && arguments[first] == QLatin1String("--"))
        ++first;
    result.media = arguments.mid(first);
    return result;
}

QStringList FilterDiscAutoPlay(const QStringList& media, bool autoPlayDvd,
                               const IOpticalDrives& drives) {
    // With auto-play on, the drives are not consulted at all.
    if (autoPlayDvd)
        return media;
    QStringList kept;
    for (const QString& name : media) {
        if (!IsDvdVolumeRoot(drives, name))
            kept << name;
    }
    return kept;
}

QString HelpText(const QString& programName) {
    return QStringLiteral(
               "Usage: %1 [MEDIA...]\n"
               "Plays DVD-Video volumes, VideoCDs and media files.\n\n"
               "Each MEDIA is one play-list entry: a media file, a stream address, a DVD-Video\n"
               "volume (a VIDEO_TS folder, its VIDEO_TS.IFO, a disc image or a drive's mount\n"
               "point) or a VideoCD image (.cue). The first entry is opened. When the player\n"
               "is already running, the entries are handed to it and this process ends.\n\n"
               "  -h, --help     show this help and exit\n"
               "      --minimized, -iconic\n"
               "                 start with the player's window minimised\n"
               "      --version  show the version and exit\n"
               "      --         end of options\n")
        .arg(programName);
}

QString VersionText() {
    // Ends with a newline, as the help text does, because the caller's fputs adds none.
    return GetProductName() + QLatin1Char(' ') + GetFileVersion() + QLatin1Char('\n') +
           GetLegalCopyright() + QLatin1Char('\n');
}
