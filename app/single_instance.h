#pragma once
// Makes sure one instance of the player runs per user. The first instance holds a
// lock and listens on a local socket; a later one hands its argument list over and
// ends.

#include "app/platform/file_lock.h"

#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` is the executable's base name; the user is added to it.
    explicit CSingleInstance(const QString& name, QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True when this process is the first instance; it then listens for hand-overs.
    bool Claim();

    // As a later instance: give `arguments` to the first one. Waits up to `timeoutMs`
    // for it to listen (it may still be starting). False when no first instance took
    // them.
    bool HandOver(const QStringList& arguments, int timeoutMs = 5000);

    QString ServerName() const { return serverName_; }

signals:
    // A later instance handed these arguments over (possibly none).
    void handOverReceived(const QStringList& arguments);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QString serverName_;
    CFileLock lock_;
    std::unique_ptr<QLocalServer> server_;
};

// The folder for the per-user instance socket and lock.
QString InstanceRuntimeFolder();
