#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/OperationJournal.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bexa {

// Combines the listed invoices of one customer into one new invoice in their log: one
// record appended with the summed shipping and credits, all their lines moved to the new
// number, the listed records voided; optionally the merged invoice transferred into this
// month's log. The files stay locked for the whole merge, and a failure in any step puts
// every file written back as it was.
class InvoiceMerger {
public:
    struct Request {
        std::filesystem::path log;
        std::filesystem::path items;
        std::vector<std::string> numbers;
        std::string newNumber;
        // This month's log and item file to transfer the merged invoice into, if any.
        std::optional<std::filesystem::path> monthLog;
        std::optional<std::filesystem::path> monthItems;
    };
    enum class Step { Summing, Appending, Renumbering, Voiding, Transferring };
    // Told before each listed invoice is summed (with "Merging Invoice " and its number) and
    // before each writing step; an exception from it ends the merge as a failure does.
    using Progress = std::function<void(Step step, const std::string& text)>;

    // Why the merge cannot be made, or nothing: the log or this month's log damaged (a
    // partial record, no item file); the new number empty, longer than 25 characters or
    // already in the log merged into or in this month's log; a listed invoice voided,
    // missing or with amounts that cannot be computed.
    static std::optional<std::string> refusal(const Request& request);

    // What the user is told of the listed invoices' copies in the other logs they were filed
    // into (FiledCopies): the merge leaves them as they are. Nothing when there are none.
    static std::optional<std::string> copiesNotMerged(const Request& request);

    // The merged invoice's number "yyyymmdd-hhnn-" and the initials of its company.
    static std::string proposedNumber(DateTimeValue now, const std::string& company);

    // Merges; throws what a step threw, after the files are put back. Returns how the
    // merge, once made, reached the disk.
    static OperationJournal::Completion merge(const Request& request, const std::string& dateFormat,
                                              const Progress& progress);
};

} // namespace bexa
