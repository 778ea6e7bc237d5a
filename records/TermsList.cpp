/*
 * Finds the term that suits a document type in the caller's list, ignoring case, and inserts it
 * when missing.
 */
#include "records/TermsList.h"

#include "records/TextList.h"

#include <optional>
#include <string_view>

namespace bexa::TermsList {

std::size_t completeForDocumentType(std::vector<std::string>& terms, std::size_t typePosition)
{
    const bool atTop = typePosition == 0 || typePosition == 2;
    const std::string_view wanted = typePosition == 0   ? "DUE ON RECEIPT"
                                    : typePosition == 2 ? "PAID"
                                                        : "NONE";
    if (const std::optional<std::size_t> found = TextList::indexOf(terms, wanted))
        return *found;
    // The insertion moves the other entries down by one, so positions taken before the call no
    // longer fit.
    if (atTop) {
        terms.insert(terms.begin(), std::string(wanted));
        return 0;
    }
    terms.emplace_back(wanted);
    return terms.size() - 1;
}

} // namespace bexa::TermsList
