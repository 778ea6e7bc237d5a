/*
 * Finds the item file that belongs to a log and works out whether the pair may be written. beside
 * pairs the paths, and the other methods look at the disk again on each call, except for
 * itemsFound, which keeps what beside saw. The checks answer with a finished sentence for the
 * user, or with nothing when there is no objection.
 */
#include "logs/LogFiles.h"

#include "platform/core/Formatting.h"
#include "records/DataFileNames.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"
#include "records/LogNumberIndex.h"
#include "records/StringHelpers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bexa {

namespace {

// A file of 250 bytes with records of 100 gives 250 % 100 = 50, so the last 50 bytes are reported.
// A file whose size cannot be read gives no text here.
std::string partialRecordText(const std::filesystem::path& file, std::size_t recordSize)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size % recordSize == 0)
        return {};
    return "The last " + Format::intToStr(static_cast<long long>(size % recordSize)) + " bytes of "
        + file.filename().string() + " are not a whole record and were left out.";
}

// Puts line breaks only between sentences, so a text without findings stays empty, and callers
// take empty to mean whole.
void addLine(std::string& text, const std::string& line)
{
    if (!line.empty())
        text += (text.empty() ? "" : "\n") + line;
}

} // namespace

bool LogHoldsInvoice(const std::filesystem::path& log, std::string_view number)
{
    return LogNumberIndex::shared().holds(log, number);
}

std::optional<std::filesystem::path> existingIgnoringCase(const std::filesystem::path& file)
{
    std::error_code error;
    // An exact match wins, so the folder is searched only when the name as given is not there.
    if (std::filesystem::exists(file, error))
        return file;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string name = file.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // A bare name gets a bare name back, without the "./" the search in the current folder
        // would put before it. If several names differ only in case, the first one the folder
        // yields is taken.
        if (entry.is_regular_file(error) && SameTextIgnoringCase(entry.path().filename().string(), name))
            return file.has_parent_path() ? entry.path() : entry.path().filename();
    }
    return std::nullopt;
}

LogFiles LogFiles::beside(const std::filesystem::path& log)
{
    const std::filesystem::path expected = DataFileNames::itemFileOf(log);
    const std::optional<std::filesystem::path> items = existingIgnoringCase(expected);
    // itemsFound has to be stored, as the path alone does not tell a file that was found from the
    // place where one is expected.
    return {log, items.value_or(expected), items.has_value()};
}

std::string LogFiles::partialRecords() const
{
    std::string text;
    addLine(text, partialRecordText(log, InvoiceRecord::Size));
    if (itemsFound)
        addLine(text, partialRecordText(items, InvoiceItemRecord::Size));
    return text;
}

std::string LogFiles::damage() const
{
    std::string text = partialRecords();
    if (!itemsFound)
        addLine(text, "The item file " + items.filename().string() + " of " + log.filename().string()
                          + " was not found: its invoices show no lines.");
    return text;
}

std::optional<std::string> LogFiles::refusal(const std::filesystem::path& log, const std::string& damage)
{
    if (damage.empty())
        return std::nullopt;
    return "Nothing was written: " + log.filename().string() + " is opened for reading only, since it is damaged.\n"
        + damage;
}

// Goes by partialRecords and not by damage: a missing item file is no obstacle here, though damage
// reports it.
std::optional<std::string> LogFiles::writeRefusal() const
{
    if (std::optional<std::string> why = refusal(log, partialRecords()))
        return why;
    if (std::optional<std::string> why = notWritable(log))
        return why;
    return itemsFound ? notWritable(items) : std::nullopt;
}

std::optional<std::string> LogFiles::notWritable(const std::filesystem::path& file)
{
    // The effective user decides, as for the open that would follow.
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
        return std::nullopt;
    return "Nothing was written: you may not write " + file.string() + " (" + std::strerror(errno)
        + ").\nAsk whoever looks after the program folder to let you write it, then try again.";
}

} // namespace bexa
