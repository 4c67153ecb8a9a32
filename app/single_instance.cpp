#include "app/single_instance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {

constexpr char kAck = '\x06';
constexpr quint32 kMaxHandOverBytes = 16 * 1024 * 1024;

QString UserName() {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(::getuid()) : user;
}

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

}  // namespace

QString InstanceRuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

CSingleInstance::CSingleInstance(const QString& name, QObject* parent)
    : QObject(parent),
      serverName_(InstanceRuntimeFolder() + QLatin1Char('/') + name + QLatin1Char('-') +
                  UserName()),
      lock_(serverName_ + QLatin1String(".lock")) {}

CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::Claim() {
    if (!lock_.TryLock())
        return false;
    // We hold the lock: any socket left behind belongs to an instance that is gone.
    QLocalServer::removeServer(serverName_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    if (!server_->listen(serverName_))
        qWarning("BrenloDVD Player: cannot listen for other instances: %s",
                 qPrintable(server_->errorString()));
    return true;
}

bool CSingleInstance::HandOver(const QStringList& arguments, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(Encode(arguments));
            socket.flush();
            while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState &&
                   !deadline.hasExpired())
                socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
            return socket.read(1) == QByteArray(1, kAck);
        }
        // The first instance holds the lock but does not listen yet.
        if (lock_.TryLock())
            return false;  // it has gone meanwhile
        QThread::msleep(50);
    }
    return false;
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* socket) {
    if (socket->bytesAvailable() < qint64(sizeof(quint32)))
        return;
    quint32 size = 0;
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
    if (in.status() != QDataStream::Ok) {
        socket->abort();
        return;
    }
    socket->write(QByteArray(1, kAck));
    socket->flush();
    socket->disconnectFromServer();
    emit handOverReceived(arguments);
}
