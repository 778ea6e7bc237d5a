/*
 * Reads and writes typed values in an INI file, with IniDocument doing the parsing and editing.
 * Reads go through document(), which gives either the snapshot's own document or the one the
 * process-wide cache holds for the path, read again when the file may have changed. Writes go
 * through update(), which locks the file's folder, reads the file afresh, applies the change and
 * replaces the file only if the bytes differ. Reads take an unreadable file as empty, but writes
 * throw IniError for it, so its content is not replaced by a nearly empty one.
 */
#include "platform/core/IniFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/IniDocument.h"
#include "platform/core/IoError.h"
#include "platform/core/WholeFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace bexa {

namespace {

// What changes when a file is replaced or rewritten.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch

    static FileStamp of(const struct stat& status)
    {
        return {status.st_dev, status.st_ino, status.st_size,
                std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
    }
    bool operator==(const FileStamp&) const = default;
};

std::int64_t nanosecondsNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Parsed files by path, so the hundreds of reads between two writes parse a file once.
// A file whose stamp is unchanged is taken as unchanged only once its modification time
// lies further back than its file system's timestamp granularity: a rewrite within the
// same tick could keep size and time, and a rename may reuse the inode, so until then
// the bytes are compared.
class ParsedFileCache {
public:
    static ParsedFileCache& instance()
    {
        static ParsedFileCache cache;
        return cache;
    }

    std::shared_ptr<const IniDocument> document(const std::filesystem::path& file)
    {
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0)
            return empty();
        // A copy of the entry, so the mutex is not held while the file is read. Two threads may
        // then parse the same file at once; the later one's entry stays, and both documents remain
        // valid.
        const std::optional<Entry> cached = entry(file);
        if (cached && cached->settled && cached->stamp == FileStamp::of(status))
            return cached->document;

        // Taken before the read: a clock read after a slow one could call a file settled although
        // it was rewritten, within the same tick, after its bytes were fetched.
        const std::int64_t now = nanosecondsNow();
        std::optional<WholeFile> content;
        try {
            content = WholeFile::readIfExists(file);
        } catch (const IoError&) {
            // Unreadable reads as empty, as the private-profile functions do.
            return empty();
        }
        if (!content)
            return empty();
        const FileStamp stamp = FileStamp::of(content->status);
        // A file stamped at 12 s sharp settles after 15 s; one stamped at 12.345 s settles after
        // 12.445 s. A modification time in the future stays unsettled until the clock passes it,
        // so the file is read each time until then.
        const bool settled = stamp.modified + settleTime(stamp) < now;
        // Equal bytes keep the parsed document, so an unsettled file costs a read and a comparison
        // but no new parse.
        std::shared_ptr<const IniDocument> document =
            cached && cached->document->content() == content->bytes
                ? cached->document
                : std::make_shared<const IniDocument>(std::move(content->bytes));
        const std::lock_guard lock(m_mutex);
        // Keyed by the path as spelled: a relative and an absolute path to one file have separate
        // entries.
        m_entries.insert_or_assign(file.native(), Entry{stamp, settled, document});
        return document;
    }

private:
    // Whole seconds hint at a file system that keeps only seconds (or FAT's two); any
    // finer stamp comes from a clock that ticks in milliseconds.
    static std::int64_t settleTime(const FileStamp& stamp)
    {
        constexpr std::int64_t second = 1'000'000'000;
        return stamp.modified % second == 0 ? 3 * second : second / 10;
    }

    struct Entry {
        FileStamp stamp;
        bool settled;
        std::shared_ptr<const IniDocument> document;
    };

    static std::shared_ptr<const IniDocument> empty()
    {
        static const auto document = std::make_shared<const IniDocument>(std::string());
        return document;
    }

    std::optional<Entry> entry(const std::filesystem::path& file)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(file.native());
        if (found == m_entries.end())
            return std::nullopt;
        return found->second;
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};

std::shared_ptr<const IniDocument> currentDocument(const std::filesystem::path& file)
{
    return ParsedFileCache::instance().document(file);
}

// An exclusive flock on the file's folder, held while a write reads, changes and replaces
// the file. The folder outlives the file's inode, which every write replaces, and a
// read-only descriptor takes the lock: any account that may write the file may take it,
// and no lock file is left behind.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file)
    {
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        m_fd = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!m_fd.isOpen())
            throw IoError("Cannot open the folder of", file, errno);
        // Waits as long as another holder has the lock; a signal only restarts the wait. Each
        // WriteLock opens the folder anew, so it also shuts out other threads of this process, and
        // writes to different files in one folder wait for each other.
        while (::flock(m_fd.get(), LOCK_EX) != 0) {
            if (errno != EINTR)
                throw IoError("Cannot lock the folder of", file, errno);
        }
    }

private:
    FileDescriptor m_fd;
};

// The file's content after the change.
std::string updateFile(const std::filesystem::path& file,
                       const std::function<std::string(const IniDocument&)>& change)
{
    try {
        // Locked before the read, so that a change made by another writer in between is not lost.
        // change runs under the lock and must not write an INI file of the same folder, which
        // would wait for this lock forever.
        const WriteLock lock(file);
        // Read directly, not through the cache, because here a read error must throw instead of
        // giving an empty document. A missing file does count as empty.
        std::optional<WholeFile> content = WholeFile::readIfExists(file);
        const IniDocument document(content ? std::move(content->bytes) : std::string());
        std::string changed = change(document);
        // A change without effect, such as deleting a key that is not there, leaves the file and
        // its time alone and does not create a missing file.
        if (changed != document.content())
            AtomicFile::write(file, changed);
        return changed;
    } catch (const IoError& error) {
        throw IniError(error.what());
    }
}

std::optional<int> parseInteger(std::string_view text)
{
    const char* end = text.data() + text.size();
    // Hex is read as 32 bits and then taken as signed: "0xFFFFFFFF" gives -1 and "0x1F" gives 31.
    // More bits than that give no number.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t bits = 0;
        const auto [stop, error] = std::from_chars(text.data() + 2, end, bits, 16);
        if (error != std::errc() || stop != end)
            return std::nullopt;
        return static_cast<int>(bits);
    }
    // from_chars takes no plus sign, so one is dropped; "+-5" keeps it and fails. The whole text
    // must be a number: "12 px" gives none, and "010" is ten, not octal.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    int number = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || text.empty())
        return std::nullopt;
    return number;
}

std::optional<double> parseFloat(std::string_view text)
{
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars accepts "inf" and "nan", which isfinite turns away. It always takes "." as the
    // decimal separator, so "1,5" stops at the comma and gives no number.
    if (error != std::errc() || stop != end || text.empty() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

template <typename Number>
std::string numberText(Number number)
{
    // to_chars writes the shortest text that reads back as the same double, such as "0.1". The
    // longest double takes 24 characters and an int 11, so the buffer suffices.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

} // namespace

IniFile::IniFile(std::filesystem::path file)
    : m_file(std::move(file))
{
}

IniFile IniFile::snapshot() const
{
    IniFile copy(m_file);
    // The extra pointer level lets update put a new document in place, seen by whoever shares the
    // outer pointer. Until then the snapshot keeps its content, whatever happens to the file.
    copy.m_snapshot = std::make_shared<std::shared_ptr<const IniDocument>>(document());
    return copy;
}

std::shared_ptr<const IniDocument> IniFile::document() const
{
    return m_snapshot ? *m_snapshot : currentDocument(m_file);
}

void IniFile::update(const std::function<std::string(const IniDocument&)>& change)
{
    std::string content = updateFile(m_file, change);
    // Takes the content that was written, so the snapshot shows its own change and also what
    // others had written to the file before it.
    if (m_snapshot)
        *m_snapshot = std::make_shared<const IniDocument>(std::move(content));
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const
{
    // The fallback is for a missing key only: "name=" gives an empty text.
    return document()->value(section, key).value_or(std::string(fallback));
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const
{
    const std::optional<std::string> text = document()->value(section, key);
    return text ? parseInteger(*text).value_or(fallback) : fallback;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const
{
    // Any integer but 0 is true. A word such as "true" is not an integer and gives the fallback.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double fallback) const
{
    const std::optional<std::string> text = document()->value(section, key);
    return text ? parseFloat(*text).value_or(fallback) : fallback;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    // Checked here as well as in withValue, so that a bad name throws before the folder is locked
    // and the file read.
    IniDocument::checkEntry(section, key, value);
    update([&](const IniDocument& document) {
        return document.withValue(section, key, value);
    });
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, numberText(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

void IniFile::writeFloat(std::string_view section, std::string_view key, double value)
{
    // "inf" or "nan" would be stored as text that readFloat turns away.
    if (!std::isfinite(value))
        throw IniError("Value of key \"" + std::string(key) + "\" is not a finite number");
    writeString(section, key, numberText(value));
}

void IniFile::checkReadable() const
{
    try {
        // Reads the whole file and drops the result, since the other reads would show an
        // unreadable file as empty. A missing file passes.
        WholeFile::readIfExists(m_file);
    } catch (const IoError& error) {
        throw IniError(error.what());
    }
}

bool IniFile::sectionExists(std::string_view section) const
{
    return document()->hasSection(section);
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const
{
    return document()->value(section, key).has_value();
}

std::vector<std::string> IniFile::readSection(std::string_view section) const
{
    return document()->keyNames(section);
}

std::vector<std::string> IniFile::readSections() const
{
    return document()->sectionNames();
}

std::vector<std::string> IniFile::readSectionValues(std::string_view section) const
{
    // One document for names and values, so a rewrite of the file meanwhile cannot mix two states.
    // The lines are rebuilt from the parsed parts: "k = 'x'" comes out as "k=x".
    const std::shared_ptr<const IniDocument> content = document();
    std::vector<std::string> lines;
    for (const std::string& key : content->keyNames(section))
        lines.push_back(key + "=" + content->value(section, key).value_or(""));
    return lines;
}

void IniFile::eraseSection(std::string_view section)
{
    update([&](const IniDocument& document) { return document.withoutSection(section); });
}

void IniFile::deleteKey(std::string_view section, std::string_view key)
{
    update([&](const IniDocument& document) {
        return document.withoutKey(section, key);
    });
}

} // namespace bexa
