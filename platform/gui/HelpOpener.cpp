/*
 * Finds the pages of a help book on disk and hands them to the browser. The numbered pages are
 * read afresh on each call, and both the heading list and the word search work on those texts.
 * Opening the contents is opening topic 0: the page is looked up first, then turned into a file
 * address for the Launcher. The object keeps only the folder, so a page added later is found by
 * the next call.
 */
#include "platform/gui/HelpOpener.h"

#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"

#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include <string>
#include <system_error>

namespace bexa {

HelpOpener::HelpOpener(std::filesystem::path bookFolder)
    : m_bookFolder(std::move(bookFolder))
{
}

std::filesystem::path HelpOpener::folderIn(const std::filesystem::path& programFolder)
{
    return programFolder / "Help";
}

HelpOpener HelpOpener::suiteHelp()
{
    return HelpOpener(folderIn(ProgramFolder::path()));
}

std::optional<std::filesystem::path> HelpOpener::pageFor(int topic) const
{
    if (topic < 0)
        return std::nullopt;
    // Topic 0 becomes index.html and topic 12 becomes 12.html.
    const std::filesystem::path page
        = m_bookFolder / (topic == 0 ? std::string("index.html") : Format::intToStr(topic) + ".html");
    // With an error code, a missing folder or page gives false here instead of an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(page, error))
        return std::nullopt;
    return page;
}

std::vector<std::pair<int, QString>> HelpOpener::topicPages() const
{
    std::vector<std::pair<int, QString>> pages;
    // A folder that cannot be opened makes the loop empty, so the callers see a book without
    // topics.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_bookFolder, error)) {
        const std::string stem = entry.path().stem().string();
        // Only names of one to six digits pass, which keeps std::stoi within int: 120.html is
        // taken, index.html and 1234567.html are skipped.
        if (entry.path().extension() != ".html" || stem.empty()
            || stem.find_first_not_of("0123456789") != std::string::npos || stem.size() > 6)
            continue;
        QFile file(QString::fromStdString(entry.path().string()));
        if (file.open(QIODevice::ReadOnly))
            pages.emplace_back(std::stoi(stem), QString::fromUtf8(file.readAll()));
    }
    std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return pages;
}

namespace {

// The text of a piece of a page: tags dropped, the common entities read, blanks joined.
QString plainText(QString html)
{
    // Tags go before the entities are read, so an escaped &lt;b&gt; stays in the text as <b>.
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // The ampersand comes last, so &amp;lt; ends as the literal &lt; and is not read twice.
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.simplified();
}

} // namespace

std::vector<HelpOpener::Keyword> HelpOpener::keywords() const
{
    static const QRegularExpression heading(QStringLiteral("<h[1-6]([^>]*)>(.*?)</h[1-6]>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression id(QStringLiteral("id=\"([^\"]*)\""));
    std::vector<Keyword> found;
    for (const auto& [topic, page] : topicPages()) {
        for (auto match = heading.globalMatch(page); match.hasNext();) {
            const QRegularExpressionMatch next = match.next();
            // A heading without an id gets an empty anchor, which opens its page at the top.
            found.push_back({plainText(next.captured(2)), topic, id.match(next.captured(1)).captured(1)});
        }
    }
    return found;
}

std::optional<int> HelpOpener::topicHolding(const QString& word) const
{
    // Every text contains the empty string, so a blank word would match the first page.
    if (word.trimmed().isEmpty())
        return std::nullopt;
    for (const auto& [topic, page] : topicPages()) {
        if (plainText(page).contains(word.trimmed(), Qt::CaseInsensitive))
            return topic;
    }
    return std::nullopt;
}

void HelpOpener::showTopic(int topic, QWidget* parent, const QString& anchor) const
{
    const auto page = pageFor(topic);
    if (!page) {
        MessageBoxPort::information(parent, notAvailableText);
        return;
    }
    showPage(*page, parent, anchor);
}

void HelpOpener::showPage(const std::filesystem::path& page, QWidget* parent, const QString& anchor)
{
    const QString file = QString::fromStdString(page.string());
    QUrl url = QUrl::fromLocalFile(file);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    // The failure message captures parent, so parent is also the context: once it is destroyed the
    // message is dropped.
    QObject* context = parent ? static_cast<QObject*>(parent) : QCoreApplication::instance();
    Launcher::open(url.toString(), context,
                   [parent, file] { MessageBoxPort::error(parent, noBrowserText.arg(file)); });
}

void HelpOpener::showContents(QWidget* parent) const
{
    showTopic(0, parent);
}

} // namespace bexa
