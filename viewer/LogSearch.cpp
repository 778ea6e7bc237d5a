#include "viewer/LogSearch.h"

#include "viewer/LogQueries.h"

#include <string_view>

namespace bexa::LogSearch {

namespace {

// Every text field lies inside the record's bytes, so a term that is not there cannot
// occur in any of them. find, not memmem: memmem's setup per call outweighs a record.
bool bytesMayHold(std::span<const std::byte> bytes, const SearchTerm& term)
{
    const std::string& text = term.text();
    const std::string_view record(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return !text.empty() && record.find(text) != std::string_view::npos;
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
        const std::string_view number = InvoiceItemRecord::numberOf(bytes);
        // Item texts can hold the term only when the bytes do; the amounts read apart.
        if (bytesMayHold(bytes, term)) {
            if (!numbers.contains(std::string(number))
                && ItemMatches(InvoiceItemRecord::decode(bytes), term))
                numbers.emplace(number);
        } else if (term.mayOccurInNumber()
                   && ItemAmountsMatch(InvoiceItemRecord::amountsOf(bytes), term)) {
            numbers.emplace(number);
        }
        return true;
    });
    return numbers;
}

} // namespace bexa::LogSearch
