/*
 * Keeps text and end offsets in step: reserve counts on top of what is held, clear empties both.
 */
#include "mail/TextLines.h"

namespace bexa {

TextLines::TextLines(std::initializer_list<std::string_view> lines)
{
    for (const auto line : lines)
        push_back(line);
}

void TextLines::reserve(std::size_t lines, std::size_t characters)
{
    m_ends.reserve(m_ends.size() + lines);
    m_text.reserve(m_text.size() + characters);
}

void TextLines::clear()
{
    m_text.clear();
    m_ends.clear();
}

} // namespace bexa
