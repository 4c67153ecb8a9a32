/*
 * Decides by a file lock which process is the first instance, and carries a later one's arguments
 * to it over a local socket. The first calls `Claim`, which takes the lock and listens; a later
 * one calls `HandOver`, which sends one length-prefixed message and waits for a single
 * acknowledgement byte. On the receiving side `OnNewConnection` filters the peers and
 * `OnReadyRead` gathers the message, then emits `handOverReceived`. Both entry points check the
 * folder first and reset `failure_`, which `FailureText` later turns into a sentence.
 */
#include "app/single_instance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kAck = '\x06';
// Bounds what `OnReadyRead` will wait for; a body of exactly this size is still accepted.
constexpr quint32 kMaxHandOverBytes = 16 * 1024 * 1024;

// The length counts the body only. An empty list has a 4-byte body (its element count), so the
// frame is 8 bytes: 00 00 00 04 00 00 00 00.
QByteArray Encode(const QStringList& arguments) {
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    stream << arguments;
    QByteArray framed;
    QDataStream out(&framed, QIODevice::WriteOnly);
    out << quint32(body.size());
    framed.append(body);
    return framed;
}

// A real folder (no link) of this user that nobody else may enter.
bool IsPrivateFolder(const QString& path) {
    // `lstat` does not follow a link, so a link to a private folder fails the directory test. The
    // mask covers group and others: 0700 passes, 0750 does not.
    struct stat entry {};
    return lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISDIR(entry.st_mode) &&
           entry.st_uid == ::getuid() && (entry.st_mode & 077) == 0;
}

QString UserId() {
    return QString::number(::getuid());
}

}  // namespace

QString InstanceRuntimeFolder() {
    // The runtime folder only when it is the user's own; the temporary folder is shared,
    // so the folder of our own below it must be private.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !IsPrivateFolder(base))
        base = QDir::tempPath();
    const QString folder = base + QStringLiteral("/brenlodvd-") + UserId();
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // The result of `mkdir` is not examined, since an existing folder makes it fail as well. The
    // returned path may therefore be unsuitable until `FolderIsSafe` has checked it.
    return folder;
}

// The kernel supplies the peer's user id, so it does not rest on anything the peer sends. A failed
// query or a negative descriptor counts as a different user.
bool PeerIsSameUser(qintptr peerDescriptor) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return peerDescriptor >= 0 &&
           getsockopt(int(peerDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::getuid();
}

// Each member is built from the one before, so the declaration order in the class matters. For the
// name "player" and user 1000 the socket is `player-1000` in the folder and the lock is
// `player-1000.lock`.
CSingleInstance::CSingleInstance(const QString& name, QObject* parent)
    : QObject(parent),
      folder_(InstanceRuntimeFolder()),
      serverName_(folder_ + QLatin1Char('/') + name + QLatin1Char('-') + UserId()),
      lock_(serverName_ + QLatin1String(".lock")) {}

CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::FolderIsSafe() {
    if (IsPrivateFolder(folder_))
        return true;
    failure_ = Failure::kUnsafeFolder;
    return false;
}

// A false result with `LastFailure` at kNone means the lock was not obtained; kUnsafeFolder means
// it was not even tried.
bool CSingleInstance::Claim() {
    failure_ = Failure::kNone;
    // The lock is only taken in a folder nobody else can reach: another user could
    // otherwise take it first and receive this user's file names.
    if (!FolderIsSafe() || !lock_.TryLock())
        return false;
    // We hold the lock: any socket left behind belongs to an instance that is gone.
    QLocalServer::removeServer(serverName_);
    server_ = std::make_unique<QLocalServer>();
    // Has to be set before `listen`, which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    if (!server_->listen(serverName_)) {
        struct stat entry {};
        failure_ = lstat(QFile::encodeName(serverName_).constData(), &entry) == 0 &&
                           !S_ISSOCK(entry.st_mode)
                       ? Failure::kNotASocket
                       : Failure::kNoAnswer;
        // The result is still true: this process holds the lock and is the first instance, only it
        // cannot receive hand-overs. The caller learns that from `LastFailure`.
        listenError_ = server_->errorString();
    }
    return true;
}

bool CSingleInstance::HandOver(const QStringList& arguments, int timeoutMs) {
    failure_ = Failure::kNone;
    if (!FolderIsSafe())
        return false;
    QDeadlineTimer deadline(timeoutMs);
    // Never below 1, because the Qt wait functions take -1 as "no time limit".
    const auto remaining = [&] { return int(std::max<qint64>(1, deadline.remainingTime())); };
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(remaining())) {
            // Nothing is sent to a server of another user.
            if (!PeerIsSameUser(socket.socketDescriptor())) {
                failure_ = Failure::kForeignServer;
                return false;
            }
            socket.write(Encode(arguments));
            socket.flush();
            // Ends on the first byte, on a disconnect or at the deadline. In the last two cases
            // the read below returns nothing, so they end as kNoAnswer like a wrong byte.
            while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState &&
                   !deadline.hasExpired())
                socket.waitForReadyRead(remaining());
            if (socket.read(1) == QByteArray(1, kAck))
                return true;
            failure_ = Failure::kNoAnswer;
            return false;
        }
        // The first instance holds the lock but does not listen yet.
        if (lock_.TryLock())
            return false;  // it has gone meanwhile
        // With the default 5000 ms this pause limits the loop to about 100 attempts.
        QThread::msleep(50);
    }
    // Time ran out without a connection; what lies at the path tells a foreign file from a silent
    // instance.
    struct stat entry {};
    failure_ =
        lstat(QFile::encodeName(serverName_).constData(), &entry) == 0 && !S_ISSOCK(entry.st_mode)
            ? Failure::kNotASocket
            : Failure::kNoAnswer;
    return false;
}

QString CSingleInstance::FailureText() const {
    switch (failure_) {
        case Failure::kNone:
            return {};
        case Failure::kUnsafeFolder:
            return QStringLiteral(
                       "The folder %1 is not a private folder of this user (it is a link, "
                       "belongs to another user or others may enter it); the player does not "
                       "use it.")
                .arg(folder_);
        case Failure::kNotASocket:
            return QStringLiteral(
                       "%1 is not the player's socket (it is a folder or another file); "
                       "remove it.")
                .arg(serverName_);
        case Failure::kNoAnswer:
            // `listenError_` is set only by this process's own `Claim`, so it separates a failure
            // to listen from a running instance that stays silent.
            return listenError_.isEmpty()
                       ? QStringLiteral("The running player does not answer.")
                       : QStringLiteral("The player cannot listen for other instances at %1: %2")
                             .arg(serverName_, listenError_);
        case Failure::kForeignServer:
            return QStringLiteral("%1 is served by another user; nothing was sent to it.")
                .arg(serverName_);
    }
    return {};
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Only this user's own processes may hand arguments over.
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            // Needed here because the `disconnected` connection that deletes accepted sockets is
            // made only further down.
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data may have arrived before `readyRead` was connected, and no further signal need
        // follow for it.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

// Runs again whenever more data arrives, and consumes nothing until the whole frame is there.
void CSingleInstance::OnReadyRead(QLocalSocket* socket) {
    if (socket->bytesAvailable() < qint64(sizeof(quint32)))
        return;
    quint32 size = 0;
    // Peeking leaves the length in place for the next call. If 6 of 8 bytes have come, the size
    // reads as 4, 6 is less than 4 + 4, and the function returns with the buffer intact.
    QDataStream header(socket->peek(sizeof size));
    header >> size;
    if (size > kMaxHandOverBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(sizeof size + size))
        return;
    socket->read(sizeof size);
    QStringList arguments;
    QDataStream in(socket->read(size));
    in >> arguments;
    // A length of 0 also ends here, since even an empty list needs four bytes.
    if (in.status() != QDataStream::Ok) {
        socket->abort();
        return;
    }
    // Acknowledged before the signal is emitted, so the sender's timeout does not include the time
    // that directly connected slots take.
    socket->write(QByteArray(1, kAck));
    socket->flush();
    socket->disconnectFromServer();
    emit handOverReceived(arguments);
}
