/*
 * Builds tax field captions by cutting each tax name after its first blank, with a fallback to the
 * whole names when two captions would collide.
 */
#include "dataeditor/TaxFieldLabel.h"

namespace bexa {

namespace {

std::string whole(std::string_view taxName)
{
    return std::string(taxName) + " %";
}

} // namespace

std::string TaxFieldLabel(std::string_view taxName)
{
    const std::size_t blank = taxName.find(' ');
    return blank == std::string_view::npos ? whole(taxName) : whole(taxName.substr(0, blank + 1));
}

std::array<std::string, 2> TaxFieldLabels(std::string_view tax1Name, std::string_view tax2Name)
{
    std::array<std::string, 2> labels{TaxFieldLabel(tax1Name), TaxFieldLabel(tax2Name)};
    // Identical names keep their cut labels, since whole names would not tell them apart either.
    if (labels[0] == labels[1] && tax1Name != tax2Name)
        labels = {whole(tax1Name), whole(tax2Name)};
    return labels;
}

} // namespace bexa
