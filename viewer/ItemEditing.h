#pragma once

#include "records/DataFile.h"
#include "viewer/FiledCopies.h"
#include "viewer/LogSnapshot.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// Correcting one line of a filed invoice in the item file, in place.
namespace ItemEditing {

// One line of the invoice as the edit dialog lists it: its own record, so lines with the
// same product name each edit their own.
struct Line {
    std::size_t index = 0;
    InvoiceItemRecord item;
};
std::vector<Line> linesOf(const LogSnapshot& snapshot, std::string_view number);

// The boxes of the dialog as typed.
struct Texts {
    std::string productID;
    std::string productName;
    std::string description;
    std::string quantity;
    std::string unitCost;
    std::string tax1;
    std::string tax2;
};
// The line with the typed texts (cut to their fields) and numbers (as 6-byte reals);
// nothing when one of the four boxes is not a number a 6-byte real holds.
std::optional<InvoiceItemRecord> edited(const InvoiceItemRecord& line, const Texts& texts);

// Rewrites the record at index with the edited fields when it still belongs to the invoice
// with this number (re-read under the write lock), and the same line of the invoice's
// copies in its other logs: the line at the same place among the invoice's lines, where
// it still is what the edited line was. All of it is written or none. False, writing
// nothing, when the record at index is another invoice's now.
bool write(ItemFile& items, std::size_t index, std::string_view number, const InvoiceItemRecord& edited,
           FiledCopies* copies = nullptr);

} // namespace ItemEditing
} // namespace bexa
