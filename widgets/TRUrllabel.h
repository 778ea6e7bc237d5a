#pragma once

#include <QColor>
#include <QLabel>

namespace bexa {

// A label that looks like a web link and opens its address in the desktop's default
// program: a web page, a mail message with a subject, an FTP site or a custom address.
class TRUrllabel : public QLabel {
    Q_OBJECT

public:
    enum class TUrlType { Http, Mail, Ftp, Custom };

    static inline const QString mailOnlyText = QStringLiteral("Must be only on MAIL type");
    static inline const QString openFailedText = QStringLiteral("Searching for alternate browser.");

    explicit TRUrllabel(QWidget* parent = nullptr);

    bool DetectMouse() const { return m_detectMouse; }
    void SetDetectMouse(bool value) { m_detectMouse = value; }
    TUrlType UrlType() const { return m_urlType; }
    void SetUrlType(TUrlType value) { m_urlType = value; }
    QString URL() const { return m_url; }
    void SetURL(const QString& value);
    QString CustomUrlType() const { return m_customUrlType; }
    void SetCustomUrlType(const QString& value) { m_customUrlType = value; }
    QColor ActiveColor() const { return m_activeColor; }
    void SetActiveColor(const QColor& value) { m_activeColor = value; }
    QString MailSubject() const { return m_mailSubject; }
    // Only a Mail label takes a subject; others say so and keep theirs.
    void SetMailSubject(const QString& value);

    // The address a click opens; the mail subject is percent-encoded.
    QString Address() const;
    // Opens the address, as a click does; says so when the opener fails to start or
    // ends in an error.
    void Open();

signals:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTextColor(const QColor& color);

    bool m_detectMouse = true;
    TUrlType m_urlType = TUrlType::Http;
    QString m_url;
    QString m_customUrlType;
    QColor m_activeColor = Qt::red;
    QString m_mailSubject;
};

} // namespace bexa
