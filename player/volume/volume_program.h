#pragma once
// The desktop's volume program, which the panel's Volume button starts.

#include <QString>
#include <QStringList>
#include <functional>

// The programs looked for, in order: pavucontrol first, then other known mixers.
QStringList KnownVolumePrograms();

// The first of `programs` that `find` locates (by default on PATH); empty when none.
QString FindVolumeProgram(const QStringList& programs = KnownVolumePrograms(),
                          const std::function<QString(const QString&)>& find = {});

// Starts the volume program, detached. False when none was found or it did not start;
// failure then holds the message for the user (naming the programs tried).
bool LaunchVolumeControl(QString* failure, const QStringList& programs = KnownVolumePrograms());
