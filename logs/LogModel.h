#pragma once

#include "logs/LogFiles.h"
#include "logs/LogSnapshot.h"
#include "logs/SearchTerm.h"
#include "platform/core/DateTime.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bexa {

// A filed invoice as the viewer works on it: its log record, where it stands in the log,
// every one of its lines and its address blocks as lines.
struct LoadedInvoice {
    std::size_t index = 0;
    InvoiceRecord record;
    std::vector<InvoiceItemRecord> lines;
    std::vector<std::string> billToLines;
    std::vector<std::string> shipToLines;
};

// The archive viewer without its window: the open log and its item file, the list of
// invoices a search or a listing found, the chosen invoice and the texts the window shows.
// Logs are only read here; every query is served from a snapshot read in one pass.
class LogModel {
public:
    enum class OpenOutcome { Opened, NotALog, CannotAccess };
    struct OpenResult {
        OpenOutcome outcome = OpenOutcome::CannotAccess;
        // What is wrong with the log or its item file (LogFiles::damage); empty when both
        // are whole.
        std::string damage;
    };
    // How the current list was made, so that it can be made again.
    struct Listing {
        std::string term;
        SearchTerm::LetterCase letterCase = SearchTerm::LetterCase::Exact;
        bool includeVoided = false;
        std::string title;
    };

    static inline const std::string cannotAccessText = "Cannot access file";

    // Opens logName (a bare name lies in the program folder) and the item file beside it.
    // Anything but a readable log holding at least one whole record leaves no log open.
    OpenResult open(const std::string& logName);
    bool isOpen() const { return m_open; }
    const std::string& logName() const { return m_logName; }
    const std::filesystem::path& logPath() const { return m_logPath; }
    const std::filesystem::path& itemPath() const { return m_itemPath; }
    // What opening found wrong with the log or its item file; empty when both are whole.
    const std::string& damage() const { return m_damage; }
    // Why payments, edits and merges write nothing to this log: it opened with damage, or
    // this user may not write it.
    std::optional<std::string> writeRefusal() const;
    bool isRecurring() const;
    bool isAnnual() const;
    // Reads both files again when this or another program changed them since they were read.
    // A log that can no longer be read (moved, its share gone) is closed, and false says so.
    bool refresh();
    // Why the open log was closed by refresh.
    const std::string& lostText() const { return m_lostText; }
    const LogSnapshot& snapshot() const { return m_snapshot; }

    // Some record's status holds "VOID": the voided question is asked.
    bool hasVoided() const;
    // Lists the invoices matching the term (an empty term matches all) and returns the
    // title: "Month of ..." when the term is the first invoice's month name, else the term.
    std::string listMatching(const std::string& term, SearchTerm::LetterCase letterCase,
                             bool includeVoided);
    // Lists every invoice of the log; titled by the log's title for a recurring or annual
    // log, else "Month of " and the first invoice's month.
    std::string listAll(bool includeVoided);
    // Lists by the search with this term and keeps the title as it was (after a merge).
    void listAfterMerge(const std::string& term, bool includeVoided);
    // Makes the current list again from the files as they are now.
    void relist();
    // Makes the list of an earlier listing again, which becomes the current listing.
    void relist(const Listing& listing);
    const std::vector<std::string>& numbers() const { return m_numbers; }
    // Told of each record read while a list is built: (records read, records of the log),
    // from (0, count) to (count, count).
    using ListProgress = std::function<void(std::size_t read, std::size_t count)>;
    void setListProgress(ListProgress progress) { m_listProgress = std::move(progress); }
    const Listing& listing() const { return m_listing; }

    std::optional<LoadedInvoice> load(const std::string& number) const;
    // Every listed invoice has the first one's sold-to company line; where that line is
    // empty, its contact name too.
    bool allSameCompany() const;

    DateTimeValue firstDate() const { return m_firstDate; }
    DateTimeValue lastDate() const { return m_lastDate; }

    // Status texts.
    std::string logPanelText() const;
    std::string fileNameText() const;
    // "12 Invoices created between Dec, 01 1998 and Dec, 30 1998" in the given date format.
    std::string createdBetweenText(const std::string& dateFormat) const;
    std::string matchesText() const;
    // Contact name and company of the sold-to block, cut to fit the status bar.
    static std::string customerText(const InvoiceRecord& record);

private:
    std::string list(const SearchTerm& term, bool includeVoided, bool titleByMonth);
    void close();

    bool m_open = false;
    std::string m_logName;
    std::filesystem::path m_logPath;
    std::filesystem::path m_itemPath;
    std::string m_damage;
    LogSnapshot m_snapshot;
    // Size and modification time of both files when the snapshot was read.
    struct FileStamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    static FileStamp stampOf(const std::filesystem::path& file);
    std::array<FileStamp, 2> m_stamps;
    DateTimeValue m_firstDate = 0;
    DateTimeValue m_lastDate = 0;
    std::vector<std::string> m_numbers;
    Listing m_listing;
    std::string m_lostText;
    ListProgress m_listProgress;
};

} // namespace bexa
