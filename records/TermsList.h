#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bexa {

// The payment terms and status words of dueItems.txt.
namespace TermsList {

// Completes the terms for the document type at typePosition in the wizard's type list
// and returns the position of the terms to select: the first type (an invoice) takes
// "DUE ON RECEIPT", put at the top when missing; the third (a receipt) "PAID", put at the
// top when missing; every other type "NONE", added at the end when missing.
std::size_t completeForDocumentType(std::vector<std::string>& terms, std::size_t typePosition);

} // namespace TermsList
} // namespace bexa
