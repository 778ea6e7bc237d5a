#include "platform/core/DateText.h"

#include "platform/core/Formatting.h"

#include <stdexcept>

namespace bexa {

std::string DateText(std::string_view format, DateTimeValue value)
{
    try {
        return Format::formatDateTime(format, value);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

} // namespace bexa
