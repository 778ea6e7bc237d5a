#pragma once

#include "logs/RecordImage.h"
#include "logs/SearchTerm.h"
#include "records/DataFile.h"

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace bexa {

// Whole-file searches for the invoice lists of the viewer and the mailer: one pass over a
// file however many invoices it holds. A record whose raw bytes do not hold the term is
// passed over without decoding unless the term can match otherwise (a special term, or a
// number or date it could occur in).
namespace LogSearch {

// Indexes of the log records for which InvoiceMatches holds, in file order. Log is a
// LogFile or a LogImage.
template <class Log>
std::vector<std::size_t> matchingInvoices(const Log& log, const SearchTerm& term, bool includeVoided);
// The invoice numbers that have at least one item for which ItemMatches holds. Items is
// an ItemFile or an ItemImage.
template <class Items>
std::unordered_set<std::string> numbersWithMatchingItems(const Items& items, const SearchTerm& term);

} // namespace LogSearch
} // namespace bexa
