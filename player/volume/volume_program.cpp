/*
 * Looks for the first installed program in an ordered list and starts it as a process of its own,
 * or builds a message that names the candidates.
 */
#include "player/volume/volume_program.h"

#include "res/string_table.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int IDS_VOLUME_PROGRAM_FAILED = 736;

}  // namespace

QStringList KnownVolumePrograms() {
    return {"pavucontrol", "pavucontrol-qt", "pwvucontrol", "mate-volume-control", "kmix"};
}

QString FindVolumeProgram(const QStringList& programs,
                          const std::function<QString(const QString&)>& find) {
    for (const QString& name : programs) {
        const QString path = find ? find(name) : QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool LaunchVolumeControl(QString* failure, const QStringList& programs) {
    const QString program = FindVolumeProgram(programs);
    // Only the first program found is started; if that fails, the later names are not tried.
    if (!program.isEmpty() && QProcess::startDetached(program, {}))
        return true;
    if (failure)
        *failure = LoadString(IDS_VOLUME_PROGRAM_FAILED).arg(programs.join(", "));
    return false;
}
