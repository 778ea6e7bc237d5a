#include "viewer/LogSearch.h"

#include "viewer/LogQueries.h"

#include <cstring>

namespace bexa::LogSearch {

namespace {

// Every text field lies inside the record's bytes, so a term that is not there cannot
// occur in any of them.
bool bytesMayHold(std::span<const std::byte> bytes, const SearchTerm& term)
{
    const std::string& text = term.text();
    return !text.empty() && ::memmem(bytes.data(), bytes.size(), text.data(), text.size()) != nullptr;
}

bool worthDecoding(std::span<const std::byte> bytes, const SearchTerm& term)
{
    return term.isSpecial() || term.mayOccurInNumber() || term.mayOccurInDate()
        || bytesMayHold(bytes, term);
}

} // namespace

std::vector<std::size_t> matchingInvoices(const LogFile& log, const SearchTerm& term,
                                          bool includeVoided)
{
    std::vector<std::size_t> found;
    log.scan([&](std::size_t index, std::span<const std::byte> bytes) {
        if (worthDecoding(bytes, term)
            && InvoiceMatches(InvoiceRecord::decode(bytes), term, includeVoided))
            found.push_back(index);
        return true;
    });
    return found;
}

std::unordered_set<std::string> numbersWithMatchingItems(const ItemFile& items,
                                                         const SearchTerm& term)
{
    std::unordered_set<std::string> numbers;
    items.scan([&](std::size_t, std::span<const std::byte> bytes) {
        if (worthDecoding(bytes, term) && !numbers.contains(std::string(InvoiceItemRecord::numberOf(bytes)))
            && ItemMatches(InvoiceItemRecord::decode(bytes), term))
            numbers.emplace(InvoiceItemRecord::numberOf(bytes));
        return true;
    });
    return numbers;
}

} // namespace bexa::LogSearch
