#pragma once

#include <cstddef>
#include <string_view>

namespace bexa {

// One line of a text file, where CR, LF and CR LF each end a line.
struct TextLine {
    std::size_t begin;
    std::size_t end;  // before the line break
    std::size_t next; // after the line break, or the text's size

    // The line that starts at begin (below text.size()).
    static TextLine at(std::string_view text, std::size_t begin);
};

} // namespace bexa
