/*
 * Splits text by position only, copying nothing: "ab\r\ncd" from 0 gives end 2 and next 4.
 */
#include "platform/core/TextLine.h"

#include <algorithm>

namespace bexa {

TextLine TextLine::at(std::string_view text, std::size_t begin)
{
    const std::size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
    std::size_t next = end;
    // CR before LF, so CR LF is one break.
    if (next < text.size() && text[next] == '\r')
        ++next;
    if (next < text.size() && text[next] == '\n')
        ++next;
    return {begin, end, next};
}

} // namespace bexa
