/*
 * Asks the user for a search text and opens the help topic that fits, or says that none does. One
 * search matches the start of the help's keywords, the other looks for a word in its pages; a
 * cancelled or blank entry ends either without a message.
 */
#include "mailer/HelpSearch.h"

#include "platform/gui/HelpOpener.h"
#include "platform/gui/MessageBoxPort.h"

#include <QInputDialog>

#include <algorithm>

namespace bexa::HelpSearch {

void searchKeywords(QWidget* parent)
{
    const HelpOpener help = HelpOpener::suiteHelp();
    const std::vector<HelpOpener::Keyword> keywords = help.keywords();
    QStringList texts;
    for (const HelpOpener::Keyword& keyword : keywords)
        texts << keyword.text;
    bool ok = false;
    // The list is editable, so the result may be free text and not one of the keywords.
    const QString typed = QInputDialog::getItem(parent, QStringLiteral("Search Keywords"),
                                                QStringLiteral("Type a keyword, or choose one:"), texts, 0, true, &ok)
                              .trimmed();
    if (!ok || typed.isEmpty())
        return;
    // The first keyword in list order that starts with the text wins, whatever its case: "inv"
    // finds "Invoice terms".
    const auto found = std::find_if(keywords.begin(), keywords.end(), [&](const HelpOpener::Keyword& keyword) {
        return keyword.text.startsWith(typed, Qt::CaseInsensitive);
    });
    if (found == keywords.end())
        MessageBoxPort::information(parent, QStringLiteral("No help topic for \"") + typed + QStringLiteral("\"."));
    else
        help.showTopic(found->topic, parent, found->anchor);
}

void findWord(QWidget* parent)
{
    const HelpOpener help = HelpOpener::suiteHelp();
    bool ok = false;
    const QString word = QInputDialog::getText(parent, QStringLiteral("Find a Word"),
                                               QStringLiteral("Word to find in the help:"), QLineEdit::Normal, QString(),
                                               &ok);
    if (!ok || word.trimmed().isEmpty())
        return;
    // The optional is tested and not the topic number, so a topic numbered 0 would still count as
    // found.
    if (const std::optional<int> topic = help.topicHolding(word))
        help.showTopic(*topic, parent);
    else
        MessageBoxPort::information(parent, QStringLiteral("No help page holds \"") + word.trimmed()
                                                + QStringLiteral("\"."));
}

} // namespace bexa::HelpSearch
