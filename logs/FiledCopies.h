#pragma once

#include "logs/LogFiles.h"
#include "platform/core/DateTime.h"
#include "records/DataFile.h"
#include "records/InvoiceRecord.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The copies of a filed invoice in the other logs the wizard filed it into besides the
// open one: the log of its month and the log of its year, beside the open log. A change to
// the invoice (a payment, a status, a line) reaches every copy, so a digest of the year
// agrees with the month's. A recurring log's template is not a filed invoice and has none.
class FiledCopies {
public:
    // The logs besides openLog that hold the invoice with this number.
    static std::vector<LogFiles> of(const std::filesystem::path& openLog, const InvoiceRecord& invoice);
    // Why nothing is written: a copy's log or item file is damaged. Nothing when all are whole.
    static std::optional<std::string> refusal(const std::vector<LogFiles>& copies);

    // Which file of each copy an operation changes: a payment or a status changes the log,
    // a line the item file. Only that one is opened.
    enum class Changed { Log, Items };

    // The copies opened for a change. Their locks are taken by the operation that writes
    // them (OperationJournal::hold), after the operation lock: so this must outlive it.
    FiledCopies(const std::vector<LogFiles>& copies, Changed changed);
    FiledCopies(const FiledCopies&) = delete;
    FiledCopies& operator=(const FiledCopies&) = delete;

    struct Copy {
        // The file the operation changes; the other stays closed.
        std::optional<LogFile> log;
        std::optional<ItemFile> items;

        // Where the invoice with this number stands in the copy's log: found through the
        // number index, without reading a year's log again, and read back, since another
        // program may have changed the log since it was indexed.
        std::optional<std::size_t> find(std::string_view number) const;
    };
    std::vector<std::unique_ptr<Copy>>& copies() { return m_copies; }

private:
    std::vector<std::unique_ptr<Copy>> m_copies;
};

} // namespace bexa
