#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QWidget;

namespace bexa {

// Keeps one running instance of a program per user. A lock file in the runtime folder
// decides the first instance, which then listens on a local socket; a later start asks
// the first to bring its window to the front and should end. The socket's name is short
// and of fixed length whatever the runtime folder's path, so it can always be made.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // name: the program's file name, which names its lock; title: the name the user knows
    // it by (the name when empty).
    explicit SingleInstance(QString name, QString title = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True in the first instance. In a later one, sends the request and returns false;
    // when the first cannot be reached, says so first.
    bool claim();
    // The window the first instance brings to the front on request.
    void setWindow(QWidget* window);
    // The socket the first instance listens on, as a later start reaches it.
    QString socketName() const;

    static void bringToFront(QWidget& window);

signals:
    void activationRequested();

private:
    QString runtimePath(const QString& suffix) const;
    void listen();
    void acceptConnection();
    void readRequest(QLocalSocket& socket);
    bool sendActivationRequest() const;

    QString m_name;
    QString m_title;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
};

} // namespace bexa
