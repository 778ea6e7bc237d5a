#include "logs/LogSearch.h"

#include "logs/LogQueries.h"

#include <string_view>

namespace bexa::LogSearch {

namespace {

// visit(index, bytes, holdsTerm) over every record, holdsTerm telling whether the record's
// raw bytes hold the term: each block is searched once, not record by record.
template <class Records, class Visit>
void scanForTerm(const Records& records, std::size_t recordSize, const SearchTerm& term, Visit&& visit)
{
    records.scanBlocks([&](std::size_t first, std::span<const std::byte> block) {
        std::size_t hit = term.findIn(block, 0);
        for (std::size_t at = 0; at < block.size(); at += recordSize) {
            // An occurrence that ran over the last record's end may still start in this one.
            if (hit != std::string_view::npos && hit < at)
                hit = term.findIn(block, at);
            const bool holdsTerm = hit != std::string_view::npos && hit + term.text().size() <= at + recordSize;
            visit(first + at / recordSize, block.subspan(at, recordSize), holdsTerm);
        }
        return true;
    });
}

} // namespace

template <class Log>
std::vector<std::size_t> matchingInvoices(const Log& log, const SearchTerm& term, bool includeVoided)
{
    std::vector<std::size_t> found;
    // Without the term in the bytes only the amounts and the date remain to hold it.
    const bool amountsOnly = !term.isSpecial() && !term.mayOccurInDate();
    scanForTerm(log, InvoiceRecord::Size, term, [&](std::size_t index, std::span<const std::byte> bytes, bool holdsTerm) {
        const bool matches =
            amountsOnly && !holdsTerm
                ? term.mayOccurInNumber()
                      && InvoiceAmountsMatch(InvoiceRecord::amountsOf(bytes), term)
                      && !LeftOutAsVoided(InvoiceRecord::termsOf(bytes), includeVoided)
                : InvoiceMatches(InvoiceRecord::decode(bytes), term, includeVoided);
        if (matches)
            found.push_back(index);
    });
    return found;
}

template <class Items>
std::unordered_set<std::string> numbersWithMatchingItems(const Items& items, const SearchTerm& term)
{
    std::unordered_set<std::string> numbers;
    scanForTerm(items, InvoiceItemRecord::Size, term, [&](std::size_t, std::span<const std::byte> bytes, bool holdsTerm) {
        const std::string_view number = InvoiceItemRecord::numberOf(bytes);
        // Item texts can hold the term only when the bytes do; the amounts read apart.
        if (holdsTerm) {
            if (!numbers.contains(std::string(number))
                && ItemMatches(InvoiceItemRecord::decode(bytes), term))
                numbers.emplace(number);
        } else if (term.mayOccurInNumber()
                   && ItemAmountsMatch(InvoiceItemRecord::storedAmountsOf(bytes), term)) {
            numbers.emplace(number);
        }
    });
    return numbers;
}

template std::vector<std::size_t> matchingInvoices(const LogFile&, const SearchTerm&, bool);
template std::vector<std::size_t> matchingInvoices(const RecordImage<InvoiceRecord>&,
                                                   const SearchTerm&, bool);
template std::unordered_set<std::string> numbersWithMatchingItems(const ItemFile&, const SearchTerm&);
template std::unordered_set<std::string> numbersWithMatchingItems(const RecordImage<InvoiceItemRecord>&,
                                                                  const SearchTerm&);

} // namespace bexa::LogSearch
