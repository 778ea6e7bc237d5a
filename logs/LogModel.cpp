/*
 * Holds one opened log for the viewer: a snapshot of the log and its item file, and the numbers of
 * the invoices currently listed. open reads the snapshot, and the list methods refresh it when the
 * files on disk have changed, then refill m_numbers by scanning the log in file order. m_listing
 * remembers the last search, so relist can repeat it after a change. The methods that load
 * invoices or build texts read only the snapshot and never go back to the disk.
 */
#include "logs/LogModel.h"

#include "logs/LogQueries.h"
#include "logs/LogSearch.h"
#include "platform/core/DateText.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/OperationJournal.h"
#include "platform/core/OperationLock.h"
#include "records/CustomerRoutines.h"
#include "records/DataFile.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"

#include <unordered_set>

namespace bexa {

namespace {

bool hasLogExtension(std::string_view name)
{
    // The length is tested first, because for a shorter name size() - 4 would wrap round and
    // substr would throw.
    return name.size() >= 4 && SameTextIgnoringCase(name.substr(name.size() - 4), ".bwl");
}

std::string fileNamePart(std::string_view name)
{
    // Accepts DOS separators too: "C:\LOGS\UPPER.BWL" and "C:UPPER.BWL" both give "UPPER.BWL".
    const std::size_t separator = name.find_last_of("/\\:");
    return std::string(separator == std::string_view::npos ? name : name.substr(separator + 1));
}

// A log that another program's crash left half changed is put back before it is read; where
// this program may not write it is shown as it is.
void putBackLeftOver(const LogFiles& files)
{
    // While this process holds the operation lock, a journal on disk may belong to its own
    // unfinished operation and must not be rolled back.
    if (OperationLock::heldHere())
        return;
    try {
        if (OperationJournal::leftOverFor(files.log) || OperationJournal::leftOverFor(files.items))
            OperationJournal::recoverLeftOver(files.log.parent_path());
    } catch (const IoError&) {
        // The next program that writes the log puts it back.
    }
}

} // namespace

LogModel::OpenResult LogModel::open(const std::string& logName)
{
    // Closing first means that a failed open leaves nothing of the earlier log behind. The new
    // name is kept even then, so messages can mention it.
    close();
    m_logName = logName;
    if (!hasLogExtension(logName))
        return {OpenOutcome::NotALog, {}};
    const LogFiles files = LogFiles::beside(ExpandDataFileName(logName));
    putBackLeftOver(files);
    try {
        // Stamps are taken before the files are read. A write that falls in between leaves an
        // older stamp, so the next refresh reads again; the other order could miss that write for
        // good.
        m_stamps = {stampOf(files.log), stampOf(files.items)};
        m_snapshot = LogSnapshot(files.log, files.items);
    } catch (const IoError&) {
        return {OpenOutcome::CannotAccess, {}};
    }
    // An empty log is refused like an unreadable one, which also makes the reads of the first and
    // last record below valid.
    if (m_snapshot.log().count() == 0)
        return {OpenOutcome::CannotAccess, {}};

    m_open = true;
    m_damage = files.damage();
    m_logPath = files.log;
    m_itemPath = files.items;
    const OpenResult result{OpenOutcome::Opened, m_damage};
    m_firstDate = m_snapshot.log().readOne(0).InvoiceDate;
    m_lastDate = m_snapshot.log().readOne(m_snapshot.log().count() - 1).InvoiceDate;
    return result;
}

// m_logName stays, so a log lost in refresh can still be named. The stamps may stay too, as
// refresh does not look at them while m_open is false.
void LogModel::close()
{
    m_open = false;
    m_damage.clear();
    m_logPath.clear();
    m_itemPath.clear();
    m_snapshot = LogSnapshot();
    m_numbers.clear();
    m_listing = Listing();
    m_firstDate = 0;
    m_lastDate = 0;
}

// Stricter than LogFiles::writeRefusal: m_damage includes a missing item file, so a log opened
// without one is read only.
std::optional<std::string> LogModel::writeRefusal() const
{
    if (std::optional<std::string> why = LogFiles::refusal(m_logPath, m_damage))
        return why;
    return LogFiles::notWritable(m_logPath);
}

bool LogModel::isRecurring() const
{
    return IsRecurringLog(m_logName);
}

bool LogModel::isAnnual() const
{
    return IsAnnualLogName(m_logName);
}

LogModel::FileStamp LogModel::stampOf(const std::filesystem::path& file)
{
    std::error_code error;
    FileStamp stamp;
    // On an error both calls return fixed values instead of throwing. A missing file therefore has
    // a steady stamp that differs as soon as the file appears.
    stamp.size = std::filesystem::file_size(file, error);
    stamp.time = std::filesystem::last_write_time(file, error);
    return stamp;
}

// True means the snapshot matches the files as last stamped. When they can no longer be read, the
// model closes itself and leaves the reason in m_lostText.
bool LogModel::refresh()
{
    if (!m_open)
        return false;
    const std::array<FileStamp, 2> now{stampOf(m_logPath), stampOf(m_itemPath)};
    if (now == m_stamps)
        return true;
    try {
        m_snapshot = LogSnapshot(m_logPath, m_itemPath);
    } catch (const IoError& error) {
        m_lostText = cannotAccessText + " " + m_logName + ": " + error.what();
        close();
        return false;
    }
    m_stamps = now;
    return true;
}

bool LogModel::hasVoided() const
{
    bool found = false;
    m_snapshot.log().scan([&](std::size_t, std::span<const std::byte> bytes) {
        // Looks for VOID anywhere in the terms, in either letter case; returning false ends the
        // scan at the first hit.
        found = Contains(UpCaseString(InvoiceRecord::termsOf(bytes)), "VOID");
        return !found;
    });
    return found;
}

std::string LogModel::list(const SearchTerm& term, bool includeVoided, bool titleByMonth)
{
    // Comes before the log is taken from m_snapshot, as it may replace the snapshot or, when the
    // files are lost, empty it. In that case the count below is 0 and the list stays empty.
    refresh();
    m_numbers.clear();
    const LogImage& log = m_snapshot.log();
    if (log.count() == 0)
        return term.text();
    const DateTimeValue firstDate = log.read(0).InvoiceDate;
    const std::string month = DateText("mmmm", firstDate);
    std::string title = term.text();
    // In a log whose first invoice is from March 1998, the term "March" gives the title "Month of
    // March, 1998"; other terms are their own title unless titleByMonth is set.
    if (!month.empty() && (titleByMonth || term.text() == month))
        title = "Month of " + DateText("mmmm, yyyy", firstDate);
    else if (month.empty() && titleByMonth)
        // A damaged log's first date may be no date at all: its list is titled by the log's name.
        title = LogTitle(logName());

    const bool all = term.text().empty();
    std::unordered_set<std::size_t> matchingInvoices;
    std::unordered_set<std::string> numbersWithItems;
    // An invoice is listed when its own record matches or when one of its lines does. Records are
    // matched by index and lines by invoice number, since the number is all that ties a line to
    // its invoice.
    if (!all) {
        for (const std::size_t index : LogSearch::matchingInvoices(log, term, includeVoided))
            matchingInvoices.insert(index);
        numbersWithItems = LogSearch::numbersWithMatchingItems(m_snapshot.items(), term);
    }
    const auto progress = [this, count = log.count()](std::size_t read) {
        if (m_listProgress)
            m_listProgress(read, count);
    };
    progress(0);
    log.scan([&](std::size_t index, std::span<const std::byte> bytes) {
        progress(index + 1);
        // Needed here as well as in the search, because the numbers found through the item file
        // say nothing about whether the invoice is voided.
        if (LeftOutAsVoided(InvoiceRecord::termsOf(bytes), includeVoided))
            return true;
        const std::string_view number = InvoiceRecord::numberOf(bytes);
        if (all || matchingInvoices.contains(index) || numbersWithItems.contains(std::string(number)))
            m_numbers.emplace_back(number);
        return true;
    });
    return title;
}

std::string LogModel::listMatching(const std::string& term, SearchTerm::LetterCase letterCase,
                                   bool includeVoided)
{
    const std::string title = list(SearchTerm(term, letterCase), includeVoided, false);
    m_listing = {term, letterCase, includeVoided, title};
    return title;
}

// Recurring and annual logs are titled by the log's name, not by the month of their first invoice.
std::string LogModel::listAll(bool includeVoided)
{
    const bool byLogTitle = isRecurring() || isAnnual();
    std::string title = list(SearchTerm(""), includeVoided, !byLogTitle);
    if (byLogTitle)
        title = LogTitle(m_logName);
    m_listing = {"", SearchTerm::LetterCase::Exact, includeVoided, title};
    return title;
}

// Lists anew but leaves m_listing.title alone, so matchesText goes on showing the earlier title.
void LogModel::listAfterMerge(const std::string& term, bool includeVoided)
{
    list(SearchTerm(term), includeVoided, false);
    m_listing.term = term;
    m_listing.letterCase = SearchTerm::LetterCase::Exact;
    m_listing.includeVoided = includeVoided;
}

void LogModel::relist()
{
    // Copied because list can close the model when the files are lost, and close clears m_listing.
    // Putting the copy back also keeps the title, which list would work out anew.
    const Listing listing = m_listing;
    list(SearchTerm(listing.term, listing.letterCase), listing.includeVoided, false);
    m_listing = listing;
}

void LogModel::relist(const Listing& listing)
{
    m_listing = listing;
    relist();
}

// The record's index goes along with the invoice, so that a later write can check that the same
// record is still there.
std::optional<LoadedInvoice> LogModel::load(const std::string& number) const
{
    const std::optional<std::size_t> index = m_snapshot.findInvoice(number);
    if (!index)
        return std::nullopt;
    LoadedInvoice invoice;
    invoice.index = *index;
    invoice.record = m_snapshot.log().read(*index);
    invoice.lines = m_snapshot.itemsOf(number);
    invoice.shipToLines = AddressBlockToLines(invoice.record.SoldTo);
    invoice.billToLines = AddressBlockToLines(invoice.record.BillTo);
    return invoice;
}

bool LogModel::allSameCompany() const
{
    if (m_numbers.empty())
        return false;
    const std::optional<LoadedInvoice> first = load(m_numbers.front());
    if (!first)
        return false;
    const CustomerRecord& company = first->record.SoldTo;
    for (const std::string& number : m_numbers) {
        const std::optional<std::size_t> index = m_snapshot.findInvoice(number);
        if (!index)
            return false;
        const CustomerRecord soldTo = m_snapshot.log().read(*index).SoldTo;
        if (soldTo.Lines[0] != company.Lines[0])
            return false;
        // The first address line decides. Only when it is empty are the names compared, so two
        // customers without an address line are not taken for one.
        if (company.Lines[0].empty() && soldTo.Name != company.Name)
            return false;
    }
    return true;
}

std::string LogModel::logPanelText() const
{
    return "Log: " + fileNameText();
}

std::string LogModel::fileNameText() const
{
    return fileNamePart(m_logName);
}

std::string LogModel::createdBetweenText(const std::string& dateFormat) const
{
    const std::string count = Format::intToStr(static_cast<long long>(m_snapshot.log().count())) + " Invoices";
    const std::string first = DateText(dateFormat, m_firstDate);
    const std::string last = DateText(dateFormat, m_lastDate);
    // A damaged log's dates may be no dates at all: then the count stands alone.
    if (first.empty() || last.empty())
        return count;
    return count + " created between " + first + " and " + last;
}

// Only a count of exactly one gets the singular; an empty list reads "0 Invoices match".
std::string LogModel::matchesText() const
{
    if (m_numbers.size() == 1)
        return "One Invoice matches " + m_listing.title;
    return Format::intToStr(static_cast<long long>(m_numbers.size())) + " Invoices match "
        + m_listing.title;
}

std::string LogModel::customerText(const InvoiceRecord& record)
{
    // Name and ": " together get at most 32 characters, so a long name cannot crowd out the
    // address line; a name of 40 loses its end and the colon. The whole text is then cut to 72,
    // and trimming removes the blank left when the address line is empty.
    const std::string contact = RecordBytes::cut(record.SoldTo.Name + ": ", 32);
    return std::string(Trim(RecordBytes::cut(contact + record.SoldTo.Lines[0], 72)));
}

} // namespace bexa
