#pragma once

#include <QString>

class QWidget;

namespace bexa {

// Keeps a window's position, size and state (and a main window's bars) between runs in
// the user's settings, under QSettings("HLV", application), group section.
class WindowStateStore {
public:
    static inline const QString wizardApplication = QStringLiteral("BexaWiz 98");
    static inline const QString mailerApplication = QStringLiteral("BexaMailer 98");

    WindowStateStore(QString application, QString section);

    void save(const QWidget& window) const;
    // False when nothing was stored yet; the window then keeps its own placement.
    bool restore(QWidget& window) const;
    // A window that has no stored place yet opens in the middle of its screen, not wherever
    // the window manager finds room.
    void restoreOrCentre(QWidget& window) const;

private:
    QString m_application;
    QString m_section;
};

} // namespace bexa
