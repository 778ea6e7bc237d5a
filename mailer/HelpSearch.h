#pragma once

class QWidget;

namespace bexa::HelpSearch {

// Help, Search Keywords: opens the topic of a heading of the help, typed or chosen.
void searchKeywords(QWidget* parent);
// Help, Find a Word: opens the first help page that holds a typed word.
void findWord(QWidget* parent);

} // namespace bexa::HelpSearch
