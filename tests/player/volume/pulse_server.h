#pragma once
// A sound server of the test's own, with one null output, that the test can stop and
// start again; and pactl pointed at it.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();

    // False when the server program is not installed.
    static bool Installed();

    // Starts the server and waits until it answers; false when it did not.
    bool Start();
    // Ends the server and waits until it is gone.
    void Stop();

    // The address clients are given (PULSE_SERVER).
    QString Address() const;
    // Runs pactl against this server; its standard output, or nothing when it failed.
    QString Pactl(const QStringList& arguments, bool* ok = nullptr) const;
    // The default sink's volume per channel, as pactl reports it.
    QList<unsigned> SinkVolumes() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> server_;
};
