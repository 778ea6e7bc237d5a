#include "dataeditor/TaxFieldLabel.h"

namespace bexa {

std::string TaxFieldLabel(std::string_view taxName)
{
    const std::size_t blank = taxName.find(' ');
    const std::string_view kept = blank == std::string_view::npos ? taxName : taxName.substr(0, blank + 1);
    return std::string(kept) + " %";
}

} // namespace bexa
