#pragma once
// A private D-Bus session bus for one test process: a dbus-daemon of its own, and
// DBUS_SESSION_BUS_ADDRESS pointing at it before anything asks for the session bus.

#include <QProcess>
#include <QString>

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    bool IsRunning() const { return !address_.isEmpty(); }
    QString Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};
