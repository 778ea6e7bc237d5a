#include "platform/gui/SingleInstance.h"

#include "platform/gui/MessageBoxPort.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QtDebug>

#include <sys/socket.h>
#include <unistd.h>

namespace bexa {

namespace {

const QByteArray activateRequest = QByteArrayLiteral("activate\n");
// How long a later start keeps trying while the first one is still setting up its socket;
// a loaded machine may take seconds to start a program.
constexpr int connectPatienceMs = 15000;
constexpr int retryPauseMs = 50;
// Hex digits of the hash that names the socket.
constexpr int socketHashDigits = 32;

// The socket lives in the abstract namespace, which has no folder and no path limit but
// no file permissions either: each side checks that the other is this user.
bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::geteuid();
}

} // namespace

SingleInstance::SingleInstance(QString name, QString title, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_title(title.isEmpty() ? m_name : std::move(title))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::runtimePath(const QString& suffix) const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + m_name + suffix;
}

QString SingleInstance::socketName() const
{
    // The lock's folder and the user decide which instances meet, as the lock does.
    const QByteArray key = runtimePath(QString()).toUtf8() + '\0' + QByteArray::number(::geteuid());
    return QStringLiteral("bexa-")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(socketHashDigits));
}

bool SingleInstance::claim()
{
    if (m_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(runtimePath(QStringLiteral(".lock")));
    // Only a lock whose owner has died is stale, however long the first instance runs.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        listen();
        return true;
    }
    if (!sendActivationRequest())
        MessageBoxPort::error(nullptr, QStringLiteral("%1 is already running but does not answer. Close it, or "
                                                      "end it if it no longer responds, and start %1 again.")
                                           .arg(m_title));
    return false;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    // This instance runs without its socket too; a later start then says it cannot reach it.
    if (!m_server->listen(socketName()))
        qWarning().noquote() << m_title << "cannot listen for later starts:" << m_server->errorString();
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A later start writes its request and hangs up at once: the request may already
        // be waiting here, or arrive together with the hang-up.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(*socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readRequest(*socket);
            socket->deleteLater();
        });
        readRequest(*socket);
    }
}

void SingleInstance::readRequest(QLocalSocket& socket)
{
    while (socket.canReadLine()) {
        if (socket.readLine() != activateRequest)
            continue;
        if (m_window)
            bringToFront(*m_window);
        emit activationRequested();
    }
}

bool SingleInstance::sendActivationRequest() const
{
    const QString name = socketName();
    const QDeadlineTimer deadline(connectPatienceMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(name);
        if (socket.waitForConnected(retryPauseMs * 4) && peerIsThisUser(socket)) {
            socket.write(activateRequest);
            socket.waitForBytesWritten(connectPatienceMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(retryPauseMs * 4);
            return true;
        }
        QThread::msleep(retryPauseMs);
    }
    return false;
}

void SingleInstance::setWindow(QWidget* window)
{
    m_window = window;
}

void SingleInstance::bringToFront(QWidget& window)
{
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
    window.activateWindow();
}

} // namespace bexa
