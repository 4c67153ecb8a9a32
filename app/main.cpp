/*
 * Process entry: decodes the arguments, answers help and version requests on standard output, and
 * otherwise sets up Qt and runs the player. The printing actions return before a QApplication
 * exists, so they work without a display.
 */
#include "app/brenlo_dvd_app.h"
#include "app/command_line.h"
#include "app/desktop/termination_signals.h"
#include "app/platform/display_platform.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const QString executableName = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName();

    const CommandLine commandLine = ParseCommandLine(arguments);
    if (commandLine.action == CommandLineAction::PrintHelp) {
        std::fputs(HelpText(executableName).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (commandLine.action == CommandLineAction::PrintVersion) {
        std::fputs(VersionText().toLocal8Bit().constData(), stdout);
        return 0;
    }

    // The platform choice travels through the environment, which Qt reads while the next line
    // constructs the application.
    PrepareDisplayPlatform();
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("com.brenlo.BrenloDVD"));
    QApplication::setOrganizationName(QStringLiteral("Brenlo Technology Corp."));
    QApplication::setApplicationName(QStringLiteral("BrenloDVD Player"));
    QuitOnTerminationSignals();
    CBrenloDVDApp app(executableName, commandLine.media);
    app.SetStartMinimized(commandLine.startMinimized);
    // The result is false whether the player ran or handed over, so the exit code alone carries
    // the outcome.
    app.InitInstance();
    return app.ExitCode();
}
