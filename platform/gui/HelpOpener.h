#pragma once

#include <QString>

#include <filesystem>
#include <optional>

class QWidget;

namespace bexa {

// Help as local HTML pages: a help book is a folder holding index.html (the contents)
// and one page per topic number, "<topic>.html".
class HelpOpener {
public:
    static inline const QString notAvailableText = QStringLiteral("Help not available.");

    explicit HelpOpener(std::filesystem::path bookFolder);

    // The page of a topic (0 is the contents), or nothing when the book has none.
    std::optional<std::filesystem::path> pageFor(int topic) const;
    // Opens the topic's page in the browser, or says help is not available.
    void showTopic(int topic, QWidget* parent = nullptr) const;
    void showContents(QWidget* parent = nullptr) const;

private:
    std::filesystem::path m_bookFolder;
};

} // namespace bexa
