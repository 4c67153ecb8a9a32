#pragma once
// Makes sure one instance of the player runs per user. The first instance holds a
// lock and listens on a local socket; a later one hands its argument list over and
// ends.
//
// The lock and the socket live in a folder of the user's own (mode 0700, checked with
// lstat: no link, no other owner), named after the user id; both ends of a connection
// check that the other is the same user. Nothing falls back to a shared folder.

#include "app/platform/file_lock.h"

#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // Why a hand-over did not happen.
    enum class Failure {
        kNone,
        kUnsafeFolder,   // the instance folder is not the user's own private folder
        kNotASocket,     // something else (a folder) lies at the socket's path
        kNoAnswer,       // the first instance holds the lock but does not answer
        kForeignServer,  // the socket is served by another user
    };

    // `name` is the executable's base name; the user id is added to it.
    explicit CSingleInstance(const QString& name, QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True when this process is the first instance; it then listens for hand-overs.
    // False as well when the instance folder is unsafe (see LastFailure).
    bool Claim();

    // As a later instance: give `arguments` to the first one. Waits up to `timeoutMs`
    // for it to listen (it may still be starting) and answer. False when no first
    // instance took them; LastFailure says why (kNone: the first instance has ended).
    bool HandOver(const QStringList& arguments, int timeoutMs = 5000);

    Failure LastFailure() const { return failure_; }
    // A sentence for the user about the last failure, naming the path concerned.
    QString FailureText() const;

    QString ServerName() const { return serverName_; }

signals:
    // A later instance handed these arguments over (possibly none).
    void handOverReceived(const QStringList& arguments);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    bool FolderIsSafe();

    QString folder_;
    QString serverName_;
    CFileLock lock_;
    std::unique_ptr<QLocalServer> server_;
    Failure failure_ = Failure::kNone;
    QString listenError_;
};

// The user's private folder for the instance socket and lock: a folder of our own
// below the runtime folder, or below the temporary folder when there is no runtime
// folder of the user's. It is created with mode 0700 when missing.
QString InstanceRuntimeFolder();

// True when `peerDescriptor` (a connected local socket) belongs to this user.
bool PeerIsSameUser(qintptr peerDescriptor);
