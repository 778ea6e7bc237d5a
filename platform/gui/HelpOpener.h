#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace bexa {

// Help as local HTML pages: a help book is a folder holding index.html (the contents)
// and one page per topic number, "<topic>.html".
class HelpOpener {
public:
    static inline const QString notAvailableText = QStringLiteral("Help not available.");
    static inline const QString noBrowserText
        = QStringLiteral("No web browser could open the page %1.\n\rOpen that file in a web browser to read it.");

    explicit HelpOpener(std::filesystem::path bookFolder);
    // The suite's one help folder in a program folder: the contents and every program's
    // topic pages.
    static std::filesystem::path folderIn(const std::filesystem::path& programFolder);
    // The help of the running program's folder.
    static HelpOpener suiteHelp();

    // The page of a topic (0 is the contents), or nothing when the book has none.
    std::optional<std::filesystem::path> pageFor(int topic) const;
    // A heading of a topic page: what a keyword search offers and where it leads.
    struct Keyword {
        QString text;
        int topic = 0;
        QString anchor;
    };
    // The headings of the book's topic pages, by topic number and then in page order.
    std::vector<Keyword> keywords() const;
    // The first topic page whose text holds the word, whatever its letter case.
    std::optional<int> topicHolding(const QString& word) const;

    // Opens the topic's page (at the anchor, when given) in the browser, or says help is
    // not available.
    void showTopic(int topic, QWidget* parent = nullptr, const QString& anchor = QString()) const;
    void showContents(QWidget* parent = nullptr) const;
    // Opens a page of the suite's own in the browser (at the anchor, when given); when no
    // browser can show it, says so and names the page's file.
    static void showPage(const std::filesystem::path& page, QWidget* parent = nullptr,
                         const QString& anchor = QString());

private:
    // The topic pages' numbers and texts, by topic number.
    std::vector<std::pair<int, QString>> topicPages() const;

    std::filesystem::path m_bookFolder;
};

} // namespace bexa
