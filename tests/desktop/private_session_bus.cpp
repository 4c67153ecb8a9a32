/*
 * Runs a dbus-daemon as a child process and publishes the address it prints. The address stays
 * empty if the daemon does not start or prints nothing in time, and IsRunning then reports false.
 */
#include "tests/desktop/private_session_bus.h"

#include <QDeadlineTimer>

PrivateSessionBus::PrivateSessionBus() {
    // With --nofork the daemon stays the direct child, so the destructor's terminate() reaches it.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(10000);
    QByteArray line;
    // The address may arrive in pieces, so output is gathered up to the line's end.
    while (!line.contains('\n') && !deadline.hasExpired()) {
        daemon_.waitForReadyRead(200);
        line += daemon_.readAllStandardOutput();
    }
    address_ = QString::fromUtf8(line).trimmed();
    if (!address_.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
}

PrivateSessionBus::~PrivateSessionBus() {
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000))
        daemon_.kill();
}
