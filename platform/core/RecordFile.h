#pragma once

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"
#include "platform/core/RecordJournal.h"

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>
#include <sys/types.h>

namespace bexa {

class HolderNote;

// A file of fixed-size records. Opened read-write and created when missing, never
// truncated; or opened for reading only, where it must exist and read access is enough
// (a change through such a handle throws EBADF). Records are addressed by index; a partial trailing record is ignored.
// Several programs may have the same file open: every change takes an fcntl write lock,
// so an append lands at the end as it is then and two appenders never overwrite each
// other; its holder notes itself beside the file (HolderNote) for those who wait. Changes are on disk when they return. A rewrite in place goes through the undo
// journal beside the file, and opening the file puts back a record whose rewrite was cut
// off, so a record reads wholly old or wholly new after a crash.
// Every failure throws IoError with the OS error code.
class RecordFile {
public:
    // Keeps the write lock of a file across several changes, so that they reach the file
    // together (a filing that is all or nothing): the changes made through the same
    // RecordFile meanwhile take no lock of their own, other handles and programs wait.
    // A record whose rewrite was cut off is put back first, so what is read meanwhile is
    // what the changes apply to.
    class Hold {
    public:
        explicit Hold(RecordFile& file);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        RecordFile& m_file;
    };

    // ToBeHeld opens for writing a file an operation holds (Hold) before it reads or writes
    // it: putting back a change cut off in another program is left to that hold, rather
    // than done twice.
    enum class Access { ReadWrite, ReadOnly, ToBeHeld };

    RecordFile(const std::filesystem::path& file, std::size_t recordSize,
               Access access = Access::ReadWrite);
    ~RecordFile();
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;

    const std::filesystem::path& file() const noexcept { return m_file; }
    std::size_t recordSize() const noexcept { return m_recordSize; }
    Access access() const noexcept { return m_access; }
    bool writable() const noexcept { return m_access != Access::ReadOnly; }

    // Whole records in the file now (size / record size).
    std::size_t count() const;
    // Which file this is on its device, and its whole records now: one look at the file
    // tells whether it was replaced or cut back since it was last read.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        std::size_t count = 0;
    };
    Identity identity() const;
    // Reads record index into buffer (recordSize bytes); false past the last whole record.
    bool read(std::size_t index, std::span<std::byte> buffer) const;
    // Reads whole records from first into buffer (a multiple of recordSize bytes) in one
    // sweep; returns how many it read, 0 past the end.
    std::size_t readRecords(std::size_t first, std::span<std::byte> buffer) const;
    // Rewrites record index in place; an index at or past the end throws (EINVAL), so a
    // record is only ever added by append. On failure the old record stays.
    void write(std::size_t index, std::span<const std::byte> record);
    // Appends whole records (a multiple of recordSize bytes) at the end; returns the index
    // of the first. On failure none of them stays.
    std::size_t append(std::span<const std::byte> records);
    // Rewrites record index in place from the record as it is under the write lock:
    // change(bytes) -> bool gets its bytes as read and edits them, so what another program
    // wrote meanwhile to other fields stays; when it returns false nothing is written.
    // Returns what change returned. Throws (EINVAL) for an index at or past the end.
    template <class Change>
    bool update(std::size_t index, Change&& change)
    {
        const Hold hold(*this);
        std::vector<std::byte> record(m_recordSize);
        if (!read(index, record))
            throw IoError("Record index past the end of", m_file, EINVAL);
        if (!change(std::span<std::byte>(record)))
            return false;
        write(index, record);
        return true;
    }
    // Cuts the file to count records (used by pack and rewrite, never on open).
    void truncate(std::size_t count);
    // While part of an operation (OperationJournal), changes take neither a flush nor an
    // undo journal of their own: the operation's journal undoes them and its commit flushes.
    void joinOperation(bool joined) noexcept { m_inOperation = joined; }
    // Puts what was written to each file on disk, the files' flushes overlapping. Throws
    // IoError for the first file, in the order given, whose flush failed.
    static void flushTogether(std::span<RecordFile* const> files);
    // Writes records (a multiple of recordSize bytes) over the file from record index on
    // and cuts the file after them, in one flush to disk; index may be at most count().
    // written(records) is told after each slice that reached the file. On failure the
    // records from index on may be part old, part new: the caller keeps a copy of them.
    void replaceFrom(std::size_t index, std::span<const std::byte> records,
                     const std::function<void(std::size_t)>& written = {});
    // The same with the records given as runs, written one after another.
    void replaceFrom(std::size_t index, std::span<const std::span<const std::byte>> runs,
                     const std::function<void(std::size_t)>& written = {});

private:
    class WriteLock;

    // Puts back the record of a cut-off rewrite and drops the journal. Under the lock.
    void recover();
    off_t offsetOf(std::size_t index) const noexcept;

    std::filesystem::path m_file;
    std::size_t m_recordSize = 0;
    Access m_access = Access::ReadWrite;
    FileDescriptor m_fd;
    // Holds alive on this handle; while there is one, changes do not lock again.
    int m_holds = 0;
    std::unique_ptr<WriteLock> m_holdLock;
    RecordJournal m_journal;
    // Who holds the write lock, for programs that wait for it; kept at one place when the
    // file is moved, as a lock taken may outlive the move.
    std::unique_ptr<HolderNote> m_holderNote;
    bool m_inOperation = false;
};

} // namespace bexa
