/*
 * Finds the first record with a given invoice number by keeping, for each log path, a map from
 * number to record index. Both find() overloads take the mutex, work out the identity of the log
 * and give findIn() a way to read records. findIn() checks that the remembered log is still the
 * same one, indexes what is new and then looks the number up. The map is shared by all callers of
 * shared(), so the mutex is held through the file reading as well.
 */
#include "records/LogNumberIndex.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"
#include "records/InvoiceRecord.h"

#include <cerrno>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bexa {

namespace {

// Limits the buffer to 1024 records at a time, however long the log is.
constexpr std::size_t blockRecords = 1024;

// Reads count records from index first, whole or not at all.
void readRecords(int fd, const std::filesystem::path& log, std::size_t first, std::size_t count,
                 std::vector<std::byte>& buffer)
{
    buffer.resize(count * InvoiceRecord::Size);
    std::size_t done = 0;
    while (done < buffer.size()) {
        // pread may return fewer bytes than asked for, so the loop goes on from the bytes already
        // done.
        const ssize_t got = ::pread(fd, buffer.data() + done, buffer.size() - done,
                                    static_cast<off_t>(first * InvoiceRecord::Size + done));
        if (got < 0 && errno == EINTR)
            continue;
        // A result of 0 means the file ended before the records did; it sets no errno, so EIO is
        // reported.
        if (got <= 0)
            throw IoError("Cannot read", log, got < 0 ? errno : EIO);
        done += static_cast<std::size_t>(got);
    }
}

std::string numberAt(std::span<const std::byte> buffer, std::size_t record)
{
    return std::string(InvoiceRecord::numberOf(buffer.subspan(record * InvoiceRecord::Size, InvoiceRecord::Size)));
}

} // namespace

LogNumberIndex& LogNumberIndex::shared()
{
    static LogNumberIndex index;
    return index;
}

std::optional<std::size_t> LogNumberIndex::find(const std::filesystem::path& log, std::string_view number)
{
    const std::lock_guard lock(m_mutex);
    const FileDescriptor fd(openWithoutAccessTime(log.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT)
            return std::nullopt;
        throw IoError("Cannot open", log, errno);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        throw IoError("Cannot read", log, errno);
    // The division drops an incomplete record at the end; it is counted once its bytes are all
    // there.
    const RecordFile::Identity now{status.st_dev, status.st_ino,
                                   static_cast<std::size_t>(status.st_size) / InvoiceRecord::Size};
    return findIn(
        log, now,
        [&](std::size_t first, std::size_t count, std::vector<std::byte>& buffer) {
            readRecords(fd.get(), log, first, count, buffer);
        },
        number);
}

std::optional<std::size_t> LogNumberIndex::find(const RecordFile& log, std::string_view number)
{
    const std::lock_guard lock(m_mutex);
    return findIn(
        log.file(), log.identity(),
        [&](std::size_t first, std::size_t count, std::vector<std::byte>& buffer) {
            buffer.resize(count * InvoiceRecord::Size);
            if (log.readRecords(first, buffer) != count)
                throw IoError("Cannot read", log.file(), EIO);
        },
        number);
}

// The caller must hold m_mutex. It is not recursive, so this function must not lock it again.
std::optional<std::size_t> LogNumberIndex::findIn(const std::filesystem::path& log, const RecordFile::Identity& now,
                                                  const Reader& read, std::string_view number)
{
    Log& known = m_logs[log];
    std::vector<std::byte> buffer;
    // Fewer records than were indexed means the log was cut back, and the old positions no longer
    // count.
    bool sameLog = known.device == now.device && known.inode == now.inode && known.records <= now.count;
    // A file written over in place (a backup copied back) keeps its inode: its first and
    // last known records must still hold their numbers.
    if (sameLog && known.records > 0) {
        read(known.records - 1, 1, buffer);
        sameLog = numberAt(buffer, 0) == known.lastNumber;
        read(0, 1, buffer);
        sameLog = sameLog && numberAt(buffer, 0) == known.firstNumber;
    }
    // Starting from 0 records makes the loop below read the whole log.
    if (!sameLog)
        known = Log{now.device, now.inode, 0, {}, {}, {}};
    // With 1000 records known and 3000 present, this reads 1000 to 2023, then the remaining 976.
    for (std::size_t first = known.records; first < now.count; first += blockRecords) {
        const std::size_t count = std::min(blockRecords, now.count - first);
        read(first, count, buffer);
        if (first == 0)
            known.firstNumber = numberAt(buffer, 0);
        for (std::size_t i = 0; i < count; ++i)
            known.firstIndexes.try_emplace(numberAt(buffer, i), first + i);
        known.lastNumber = numberAt(buffer, count - 1);
        // Advanced after each block, so if a later read throws, the next look resumes after the
        // last finished block.
        known.records = first + count;
    }
    const auto found = known.firstIndexes.find(std::string(number));
    if (found == known.firstIndexes.end())
        return std::nullopt;
    return found->second;
}

void LogNumberIndex::preload(const std::filesystem::path& log)
{
    try {
        // The answer is dropped; the call is made for the indexing that happens on the way. find()
        // takes the lock, so it must not be held here.
        holds(log, {});
    } catch (const IoError&) {
        // The number check at Finish reads it again and says why it cannot.
    }
}

void LogNumberIndex::clear()
{
    const std::lock_guard lock(m_mutex);
    m_logs.clear();
}

} // namespace bexa
