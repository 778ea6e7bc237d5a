#include "platform/core/RecordFile.h"

#include "platform/core/HolderNote.h"
#include "platform/core/OperationJournal.h"
#include "platform/core/OperationLock.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/WriteCallSeam.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bexa {

// Holds an fcntl write lock on the whole file while it is changed. An open-file-description
// lock, so two handles of one program exclude each other as two programs do, and closing
// another handle of the file does not drop it.
class RecordFile::WriteLock {
public:
    // An operation of another program cut off while it changed this file is put back
    // first, so nothing is written over what its undo will take away.
    explicit WriteLock(const RecordFile& owner)
        : m_fd(owner.m_holds > 0 ? -1 : owner.m_fd.get())
        , m_note(owner.m_holderNote.get())
    {
        if (m_fd < 0)
            return;
        const std::filesystem::path& file = owner.m_file;
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        lock(file);
        try {
            while (!OperationLock::heldHere() && OperationJournal::leftOverFor(file)) {
                unlock();
                // The operation lock comes before every file's lock.
                if (t_locksHeld > 0)
                    throw IoError("An interrupted operation must be put back before changing", file, EDEADLK);
                OperationJournal::recoverLeftOver(folder);
                lock(file);
            }
        } catch (...) {
            unlock();
            throw;
        }
        ++t_locksHeld;
    }
    ~WriteLock()
    {
        if (m_fd < 0)
            return;
        --t_locksHeld;
        unlock();
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    void lock(const std::filesystem::path& file) const
    {
        OperationLock::lockFile(m_fd, file);
        m_note->noteHeld();
    }
    void unlock() const noexcept
    {
        m_note->noteReleased();
        struct flock lock {};
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        fcntl(m_fd, F_OFD_SETLK, &lock);
    }

    // File locks this thread holds, so that putting back an interrupted operation, which
    // needs its files' locks, is never begun under one of them.
    static thread_local int t_locksHeld;
    int m_fd;
    HolderNote* m_note;
};

thread_local int RecordFile::WriteLock::t_locksHeld = 0;

RecordFile::~RecordFile() = default;
RecordFile::RecordFile(RecordFile&& other) noexcept = default;
RecordFile& RecordFile::operator=(RecordFile&& other) noexcept = default;

RecordFile::Hold::Hold(RecordFile& file)
    : m_file(file)
{
    if (m_file.m_holds == 0) {
        auto lock = std::make_unique<WriteLock>(m_file);
        m_file.recover();
        m_file.m_holdLock = std::move(lock);
    }
    ++m_file.m_holds;
}

RecordFile::Hold::~Hold()
{
    if (--m_file.m_holds == 0)
        m_file.m_holdLock.reset();
}

RecordFile::RecordFile(const std::filesystem::path& file, std::size_t recordSize, Access access)
    : m_file(file)
    , m_recordSize(recordSize)
    , m_access(access)
    , m_journal(file, recordSize)
    , m_holderNote(std::make_unique<HolderNote>(file))
{
    if (recordSize == 0)
        throw IoError("Record size zero for", file, EINVAL);
    // Not even made while a journal kept aside names it.
    if (access != Access::ReadOnly)
        OperationJournal::refuseIfKept(file);
    const int flags = access == Access::ReadOnly ? O_RDONLY | O_CLOEXEC : O_RDWR | O_CREAT | O_CLOEXEC;
    int fd = -1;
    do {
        fd = openWithoutAccessTime(file.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw IoError("Cannot open", file, errno);
    m_fd = FileDescriptor(fd);
    // A reader cannot put back a cut-off rewrite; the next program that writes does. A
    // journal whose writing never finished goes, as the writer's open below would see to.
    if (access == Access::ReadOnly) {
        OperationJournal::dropUnfinished(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
        return;
    }
    if (access == Access::ToBeHeld)
        return;
    const WriteLock lock(*this);
    recover();
}

off_t RecordFile::offsetOf(std::size_t index) const noexcept
{
    return static_cast<off_t>(index * m_recordSize);
}

std::size_t RecordFile::count() const
{
    return identity().count;
}

RecordFile::Identity RecordFile::identity() const
{
    struct stat info {};
    if (fstat(m_fd.get(), &info) != 0)
        throw IoError("Cannot read the size of", m_file, errno);
    return {info.st_dev, info.st_ino, static_cast<std::size_t>(info.st_size) / m_recordSize};
}

bool RecordFile::read(std::size_t index, std::span<std::byte> buffer) const
{
    if (buffer.size() != m_recordSize)
        throw IoError("Wrong buffer size reading", m_file, EINVAL);
    return readRecords(index, buffer) == 1;
}

std::size_t RecordFile::readRecords(std::size_t first, std::span<std::byte> buffer) const
{
    if (buffer.size() % m_recordSize != 0)
        throw IoError("Wrong buffer size reading", m_file, EINVAL);
    const ssize_t got = PositionalIo::readAt(m_fd.get(), offsetOf(first), buffer);
    if (got < 0)
        throw IoError("Cannot read", m_file, errno);
    // A partial trailing record is not counted.
    return static_cast<std::size_t>(got) / m_recordSize;
}

void RecordFile::write(std::size_t index, std::span<const std::byte> record)
{
    if (record.size() != m_recordSize)
        throw IoError("Wrong record size writing", m_file, EINVAL);
    const WriteLock lock(*this);
    // An operation's hold put back any cut-off rewrite under this lock, and a change made
    // in an operation leaves no undo journal of its own.
    if (!m_inOperation)
        recover();
    std::vector<std::byte> old(m_recordSize);
    if (!read(index, old))
        throw IoError("Record index past the end of", m_file, EINVAL);
    if (m_inOperation) {
        std::size_t done = 0;
        if (const int error = PositionalIo::writeAt(m_fd.get(), offsetOf(index), record, done))
            throw IoError("Cannot write", m_file, error);
        return;
    }
    m_journal.save(index, old);

    std::size_t done = 0;
    int error = PositionalIo::writeAt(m_fd.get(), offsetOf(index), record, done);
    if (error == 0 && ::fdatasync(m_fd.get()) != 0) {
        error = errno;
        done = m_recordSize;
    }
    if (error != 0) {
        // Put back what reached the file. Should that fail as well, the journal stays and
        // the next open puts the record back.
        std::size_t restored = 0;
        if (PositionalIo::writeAt(m_fd.get(), offsetOf(index), std::span(old).first(done), restored) == 0
            && ::fdatasync(m_fd.get()) == 0) {
            try {
                m_journal.clear();
            } catch (const IoError&) {
                // A journal left behind holds the record as it now is; the write's own
                // error is the one to report.
            }
        }
        throw IoError("Cannot write", m_file, error);
    }
    m_journal.clear();
}

std::size_t RecordFile::append(std::span<const std::byte> records)
{
    if (records.size() % m_recordSize != 0)
        throw IoError("Wrong record size writing", m_file, EINVAL);
    const WriteLock lock(*this);
    const std::size_t first = count();
    if (records.empty())
        return first;
    std::size_t done = 0;
    int error = PositionalIo::writeAt(m_fd.get(), offsetOf(first), records, done);
    if (error == 0 && !m_inOperation && ::fdatasync(m_fd.get()) != 0)
        error = errno;
    if (error != 0) {
        // Whole records that reached the file would count: cut them off again.
        static_cast<void>(::ftruncate(m_fd.get(), offsetOf(first)));
        throw IoError("Cannot write", m_file, error);
    }
    return first;
}

void RecordFile::truncate(std::size_t count)
{
    const WriteLock lock(*this);
    WriteCallSeam::reached();
    while (::ftruncate(m_fd.get(), offsetOf(count)) != 0) {
        if (errno != EINTR)
            throw IoError("Cannot resize", m_file, errno);
    }
    if (::fdatasync(m_fd.get()) != 0)
        throw IoError("Cannot flush", m_file, errno);
}

void RecordFile::replaceFrom(std::size_t index, std::span<const std::byte> records,
                             const std::function<void(std::size_t)>& written)
{
    const std::span<const std::byte> runs[] = {records};
    replaceFrom(index, runs, written);
}

void RecordFile::replaceFrom(std::size_t index, std::span<const std::span<const std::byte>> runs,
                             const std::function<void(std::size_t)>& written)
{
    for (const std::span<const std::byte> run : runs) {
        if (run.size() % m_recordSize != 0)
            throw IoError("Wrong record size writing", m_file, EINVAL);
    }
    const WriteLock lock(*this);
    recover();
    if (index > count())
        throw IoError("Record index past the end of", m_file, EINVAL);
    // Slices of whole records, each started on its way to disk once written, so the flush
    // at the end waits only for the last ones.
    const std::size_t slice =
        std::max<std::size_t>(1, PositionalIo::FlushSlice / m_recordSize) * m_recordSize;
    off_t offset = offsetOf(index);
    std::vector<std::span<const std::byte>> part;
    std::size_t partSize = 0;
    const auto writePart = [&] {
        if (partSize == 0)
            return;
        if (const int error = PositionalIo::writeGatheredAt(m_fd.get(), offset, part))
            throw IoError("Cannot write", m_file, error);
        PositionalIo::startFlush(m_fd.get(), offset, partSize);
        offset += static_cast<off_t>(partSize);
        if (written)
            written(partSize / m_recordSize);
        part.clear();
        partSize = 0;
    };
    for (std::span<const std::byte> run : runs) {
        while (!run.empty()) {
            const std::size_t take = std::min(run.size(), slice - partSize);
            part.push_back(run.first(take));
            partSize += take;
            run = run.subspan(take);
            if (partSize == slice)
                writePart();
        }
    }
    writePart();
    // Only the records past the new end are cut off: freeing blocks is slow on a disk
    // that discards them.
    WriteCallSeam::reached();
    while (::ftruncate(m_fd.get(), offset) != 0) {
        if (errno != EINTR)
            throw IoError("Cannot resize", m_file, errno);
    }
    if (!m_inOperation && ::fdatasync(m_fd.get()) != 0)
        throw IoError("Cannot flush", m_file, errno);
}

void RecordFile::flushTogether(std::span<RecordFile* const> files)
{
    std::vector<int> fds;
    for (const RecordFile* file : files)
        fds.push_back(file->m_fd.get());
    const std::vector<int> errors = PositionalIo::flushTogether(fds);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (errors[i] != 0)
            throw IoError("Cannot flush", files[i]->m_file, errors[i]);
    }
}

void RecordFile::recover()
{
    const RecordJournal::Pending pending = m_journal.pending();
    if (!pending.present)
        return;
    const std::optional<RecordJournal::Entry>& entry = pending.entry;
    if (entry && entry->index < count()) {
        std::size_t done = 0;
        const int error = PositionalIo::writeAt(m_fd.get(), offsetOf(entry->index), entry->record, done);
        if (error != 0)
            throw IoError("Cannot put back a record of", m_file, error);
        if (::fdatasync(m_fd.get()) != 0)
            throw IoError("Cannot flush", m_file, errno);
    }
    m_journal.clear();
}

} // namespace bexa
