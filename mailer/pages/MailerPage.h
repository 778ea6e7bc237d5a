#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QSettings;
class QVBoxLayout;

namespace bexa {

// A page of the mailer's window: the rotated caption "BexaMailer 98" on top, the page's
// controls below it.
class MailerPage : public QWidget {
    Q_OBJECT
public:
    explicit MailerPage(QWidget* parent);

protected:
    // Texts as the files hold them (Windows-1252) and as the controls show them.
    static QString q(const std::string& text);
    static std::string a(const QString& text);
    QVBoxLayout* pageLayout() const;
    // "What's This ?" on each of these controls shows its hint, or else its field's caption.
    static void addWhatsThis(std::initializer_list<QWidget*> controls);
    // The memo's lines as the files hold them; none for an empty memo.
    static std::vector<std::string> linesOf(const QPlainTextEdit& memo);
    // Asks for a text file in the program folder and writes lines to it, saying when it cannot.
    void saveLines(const QString& title, const std::vector<std::string>& lines);
    // Hands the text stored under key to setText; nothing when none is stored.
    static void restoreText(const QSettings& store, const QString& key, const std::function<void(const QString&)>& setText);
};

} // namespace bexa
