#pragma once

#include "logs/FiledCopies.h"
#include "logs/LogModel.h"
#include "logs/LogSnapshot.h"
#include "platform/core/OperationJournal.h"
#include "records/DataFile.h"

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

// Rewrites the line with the edited fields, and the same line of the invoice's copies in
// its other logs: the line at the same place among the invoice's lines, where it still is
// what the edited line was. Under the locks it checks first that the invoice is still in
// the log as shown (ShownInvoice: a payment, a void or a merge recorded meanwhile) and the
// line's record still as read. One operation (OperationJournal): all of it is written or
// none, also across a crash. The log is only read, so it may be open for reading only.
// Nothing, writing nothing, when either changed meanwhile.
std::optional<OperationJournal::Completion> write(const LogFile& log, ItemFile& items, const LoadedInvoice& shown,
                                                  const Line& line, const InvoiceItemRecord& edited,
                                                  const std::vector<LogFiles>& copies = {});

} // namespace ItemEditing
} // namespace bexa
