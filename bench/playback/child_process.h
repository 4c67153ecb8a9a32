#pragma once
// Runs a program as a child process pinned to one processor, with its standard error
// going to a file, and reports the processor time it used.

#include <QString>
#include <QStringList>

struct ChildResult {
    bool ok = false;        // started and exited with status 0
    double cpuSeconds = 0;  // user + system time of the child
    double wallSeconds = 0;
    QString stderrPath;        // what it wrote to standard error
    QByteArray markerLine;     // the first line of standard error holding the marker
    double markerSeconds = 0;  // from the fork to when that line was read (within 1 ms)
};

// `env` entries are "NAME=value" pairs added to this process's environment. With a
// marker, the child is ended as soon as a line of its standard error holds it (and the
// run counts as good when the marker came).
ChildResult RunPinnedChild(const QString& program, const QStringList& args, const QStringList& env,
                           int cpu, int timeoutSeconds, const char* marker = nullptr);
