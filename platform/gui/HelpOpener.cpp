#include "platform/gui/HelpOpener.h"

#include "platform/core/Formatting.h"

#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"

#include <QUrl>

#include <string>
#include <system_error>

namespace bexa {

HelpOpener::HelpOpener(std::filesystem::path bookFolder)
    : m_bookFolder(std::move(bookFolder))
{
}

std::optional<std::filesystem::path> HelpOpener::pageFor(int topic) const
{
    if (topic < 0)
        return std::nullopt;
    const std::filesystem::path page
        = m_bookFolder / (topic == 0 ? std::string("index.html") : Format::intToStr(topic) + ".html");
    std::error_code error;
    if (!std::filesystem::is_regular_file(page, error))
        return std::nullopt;
    return page;
}

void HelpOpener::showTopic(int topic, QWidget* parent) const
{
    const auto page = pageFor(topic);
    if (!page
        || !Launcher::open(QUrl::fromLocalFile(QString::fromStdString(page->string())).toString())) {
        MessageBoxPort::information(parent, notAvailableText);
    }
}

void HelpOpener::showContents(QWidget* parent) const
{
    showTopic(0, parent);
}

} // namespace bexa
