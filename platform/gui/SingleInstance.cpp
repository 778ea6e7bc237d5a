#include "platform/gui/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace bexa {

namespace {

const QByteArray activateRequest = QByteArrayLiteral("activate\n");
// How long a later start keeps trying while the first one is still setting up its socket;
// a loaded machine may take seconds to start a program.
constexpr int connectPatienceMs = 15000;
constexpr int retryPauseMs = 50;

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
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

bool SingleInstance::claim()
{
    if (m_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(runtimePath(QStringLiteral(".lock")));
    // Only a lock whose owner has died is stale, however long the first instance runs.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return listen();
    }
    sendActivationRequest();
    return false;
}

bool SingleInstance::listen()
{
    const QString socketPath = runtimePath(QStringLiteral(".socket"));
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    // Without the socket this instance still runs; later starts then simply end.
    m_server->listen(socketPath);
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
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

void SingleInstance::sendActivationRequest() const
{
    const QString socketPath = runtimePath(QStringLiteral(".socket"));
    const QDeadlineTimer deadline(connectPatienceMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(retryPauseMs * 4)) {
            socket.write(activateRequest);
            socket.waitForBytesWritten(connectPatienceMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(retryPauseMs * 4);
            return;
        }
        QThread::msleep(retryPauseMs);
    }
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
