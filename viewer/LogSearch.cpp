/*
 * Finds the invoices and item lines that match a search term by scanning raw record bytes,
 * decoding a whole record just when the cheaper tests cannot settle it. matchingInvoices gives
 * record indexes in scan order, while numbersWithMatchingItems gives the set of invoice numbers
 * that have a matching line.
 */
#include "viewer/LogSearch.h"

#include "viewer/LogQueries.h"

#include <string_view>

namespace bexa::LogSearch {

template <class Log>
std::vector<std::size_t> matchingInvoices(const Log& log, const SearchTerm& term, bool includeVoided)
{
    std::vector<std::size_t> found;
    // Without the term in the bytes only the amounts and the date remain to hold it.
    const bool amountsOnly = !term.isSpecial() && !term.mayOccurInDate();
    log.scan([&](std::size_t index, std::span<const std::byte> bytes) {
        // The short way reads the amounts, and the terms if those match, without decoding the
        // rest. A special term, or one that may occur in a date, sends each record through the
        // full decode.
        const bool matches =
            amountsOnly && !term.mayOccurInBytes(bytes)
                ? term.mayOccurInNumber()
                      && InvoiceAmountsMatch(InvoiceRecord::amountsOf(bytes), term)
                      && !LeftOutAsVoided(InvoiceRecord::termsOf(bytes), includeVoided)
                : InvoiceMatches(InvoiceRecord::decode(bytes), term, includeVoided);
        if (matches)
            found.push_back(index);
        return true;
    });
    return found;
}

template <class Items>
std::unordered_set<std::string> numbersWithMatchingItems(const Items& items, const SearchTerm& term)
{
    std::unordered_set<std::string> numbers;
    items.scan([&](std::size_t, std::span<const std::byte> bytes) {
        const std::string_view number = InvoiceItemRecord::numberOf(bytes);
        // Item texts can hold the term only when the bytes do; the amounts read apart.
        if (term.mayOccurInBytes(bytes)) {
            // One matching line is enough, so further lines of a number already found are not
            // decoded here.
            if (!numbers.contains(std::string(number))
                && ItemMatches(InvoiceItemRecord::decode(bytes), term))
                numbers.emplace(number);
        } else if (term.mayOccurInNumber()
                   && ItemAmountsMatch(InvoiceItemRecord::storedAmountsOf(bytes), term)) {
            numbers.emplace(number);
        }
        return true;
    });
    return numbers;
}

// The templates are defined in this source file, so a further log or item type needs its own
// instantiation here.
template std::vector<std::size_t> matchingInvoices(const LogFile&, const SearchTerm&, bool);
template std::vector<std::size_t> matchingInvoices(const RecordImage<InvoiceRecord>&,
                                                   const SearchTerm&, bool);
template std::unordered_set<std::string> numbersWithMatchingItems(const ItemFile&, const SearchTerm&);
template std::unordered_set<std::string> numbersWithMatchingItems(const RecordImage<InvoiceItemRecord>&,
                                                                  const SearchTerm&);

} // namespace bexa::LogSearch
