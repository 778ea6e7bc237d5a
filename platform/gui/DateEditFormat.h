#pragma once

#include <QString>

#include <string_view>

namespace bexa {

// The display format of a date picker for a date format in the original's letters
// ([Formats] Date): its months are Qt's upper-case M, quoted text Qt's single quotes; days,
// years and separators read the same in both.
QString DateEditFormat(std::string_view dateFormat);

} // namespace bexa
