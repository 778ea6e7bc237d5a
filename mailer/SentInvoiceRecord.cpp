/*
 * Keeps the sent invoices as tab-separated lines of a text file that is read whole for a question
 * and rewritten whole for an addition. A lookup cuts the lines into fields and matches them
 * against the invoices asked about; an addition appends one line to what it has just read. Neither
 * takes the lock itself, so the caller holds a Lock around the check, the send and the addition,
 * or two programs could overwrite each other's lines.
 */
#include "mailer/SentInvoiceRecord.h"

#include "platform/core/Formatting.h"
#include "platform/core/HolderNote.h"
#include "platform/core/IoError.h"
#include "platform/core/LockWait.h"
#include "platform/core/ProgramFolder.h"
#include "records/DataFileNames.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <span>
#include <unistd.h>

namespace bexa {

namespace {

constexpr char separator = '\t';
// Used both to write a line and to compare with it. With another format here, lines already in the
// file would no longer match their invoices.
constexpr std::string_view invoiceDateFormat = "mm-dd-yyyy hh:nn:ss";

// Cuts the folder off, so a log named with its path and the same log named without it give one
// text.
std::string logFileName(std::string_view logName)
{
    return std::filesystem::path(logName).filename().string();
}

// A line of the record, cut at its tabs.
struct Line {
    // The three views point into the text given to parse and are good only as long as that text
    // lives.
    std::string_view log;
    std::string_view number;
    std::string_view invoiceDate;
};

// A text with fewer than two fields is no record and gives nothing, as an empty line does with its
// single empty field. Two or three fields give an empty invoice date, which sends names to the
// older way of matching. The third field, the time of sending, is not passed on.
std::optional<Line> parse(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        fields.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (fields.size() < 2)
        return std::nullopt;
    return Line{fields[0], fields[1], fields.size() > 3 ? fields[3] : std::string_view()};
}

// The file names of the logs an older line of the invoice may name: the log itself, and
// when it is the month's or the year's log of the invoice's date, both of them.
std::vector<std::string> logsOf(std::string_view logName, DateTimeValue invoiceDate)
{
    const std::string log = logFileName(logName);
    const std::string month = DataFileNames::monthlyLogName(invoiceDate);
    const std::string year = DataFileNames::annualLogName(invoiceDate);
    if (SameTextIgnoringCase(log, month) || SameTextIgnoringCase(log, year))
        return {month, year};
    return {log};
}

bool names(const Line& line, std::string_view logName, const SentInvoiceRecord::Invoice& invoice)
{
    if (!SameTextIgnoringCase(line.number, invoice.number))
        return false;
    // When the line has a date, the date settles the match and the log's name is not looked at.
    // Both sides are compared as formatted text, so no finer than a second.
    if (!line.invoiceDate.empty())
        return line.invoiceDate == Format::formatDateTime(invoiceDateFormat, invoice.date);
    const std::vector<std::string> logs = logsOf(logName, invoice.date);
    return std::ranges::any_of(logs, [&](const std::string& log) { return SameTextIgnoringCase(line.log, log); });
}

} // namespace

SentInvoiceRecord::Lock::Lock(const SentInvoiceRecord& record)
{
    const std::filesystem::path path = record.lockFile();
    // Opened without truncation, so the note of a program that holds the lock stays readable for
    // those who wait.
    m_fd = FileDescriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!m_fd.isOpen())
        throw IoError("Cannot open", path, errno);
    const int fd = m_fd.get();
    LockWait::lockWhole(fd, path, [fd] { return HolderNote::read(fd); });
    // Written only once the lock is held; earlier it would overwrite the holder's note with that
    // of a program still waiting.
    HolderNote::write(fd, HolderNote::self());
}

SentInvoiceRecord::SentInvoiceRecord()
    : SentInvoiceRecord(ProgramFolder::resolve(fileName))
{
}

SentInvoiceRecord::SentInvoiceRecord(std::filesystem::path file)
    : m_file(std::move(file))
{
}

std::filesystem::path SentInvoiceRecord::lockFile() const
{
    return ProgramFolder::path() / ".bexa-sentinv.lock";
}

std::vector<std::string> SentInvoiceRecord::sentOf(std::string_view logName, const std::vector<Invoice>& invoices) const
{
    std::vector<Line> lines;
    // The texts are kept in a variable of their own because the parsed lines are views into them.
    const std::vector<std::string> texts = TextList::readIfExists(m_file);
    for (const std::string& text : texts) {
        if (const std::optional<Line> line = parse(text))
            lines.push_back(*line);
    }
    std::vector<std::string> result;
    for (const Invoice& invoice : invoices) {
        if (std::ranges::any_of(lines, [&](const Line& line) { return names(line, logName, invoice); }))
            result.push_back(invoice.number);
    }
    return result;
}

void SentInvoiceRecord::add(std::string_view logName, const Invoice& invoice, DateTimeValue when) const
{
    // A missing file reads as an empty list, so the first addition creates it.
    std::vector<std::string> lines = TextList::readIfExists(m_file);
    lines.push_back(logFileName(logName) + separator + invoice.number + separator
                    + Format::formatDateTime("mm-dd-yyyy hh:nn", when) + separator
                    + Format::formatDateTime(invoiceDateFormat, invoice.date));
    TextList::write(m_file, lines);
}

std::string SentInvoiceRecord::notRecordedText(std::string_view number, std::string_view why) const
{
    return "Invoice " + std::string(number) + " was sent, but " + m_file.filename().string()
        + " could not record it.\n\r" + std::string(why);
}

std::string SentInvoiceRecord::notReadText(std::string_view number, std::string_view why) const
{
    return m_file.filename().string() + " could not be checked, so it is not known whether invoice " + std::string(number)
        + " was sent already; it is not sent.\n\r" + std::string(why);
}

} // namespace bexa
