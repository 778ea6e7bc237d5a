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
// decides the first instance, which then listens on a local socket beside it; a later
// start asks the first to bring its window to the front and should end.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True in the first instance. In a later one, sends the request and returns false.
    bool claim();
    // The window the first instance brings to the front on request.
    void setWindow(QWidget* window);

    static void bringToFront(QWidget& window);

signals:
    void activationRequested();

private:
    QString runtimePath(const QString& suffix) const;
    bool listen();
    void acceptConnection();
    void readRequest(QLocalSocket& socket);
    void sendActivationRequest() const;

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
};

} // namespace bexa
