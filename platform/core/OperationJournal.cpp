#include "platform/core/OperationJournal.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"
#include "platform/core/OperationFolder.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/SyncFolder.h"
#include "platform/core/WholeFile.h"
#include "platform/core/WriteCallSeam.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace bexa {

namespace {

// Layout: the magic, the operation's name and its program, the count of entries, each
// entry (kind, path, number, bytes), then a CRC-32 of all before it. Numbers are 8 bytes
// little-endian; a text is its length and its bytes.
constexpr std::string_view Magic = "BWOJ0001";

struct Journal {
    std::string what;
    std::string who;
    std::vector<OperationJournal::Entry> entries;
};

void putNumber(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i, value >>= 8)
        out.push_back(static_cast<char>(value & 0xFF));
}

void putText(std::string& out, std::string_view text)
{
    putNumber(out, text.size());
    out.append(text);
}

// sum is that of the bytes before these, to checksum a journal piece by piece.
std::uint32_t checksum(std::string_view bytes, std::uint32_t sum = 0)
{
    return static_cast<std::uint32_t>(
        crc32_z(sum, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The journal as pieces written one after another: the framing in one buffer sized
// before it is built, and the entries' bytes (whole file tails at times) written from
// where they are instead of being copied into it.
class Encoded {
public:
    Encoded(std::string_view what, std::string_view who, const std::vector<OperationJournal::Entry>& entries)
    {
        std::size_t size = Magic.size() + 8 + what.size() + 8 + who.size() + 8 + 8;
        for (const OperationJournal::Entry& entry : entries)
            size += 1 + 8 + entry.path.size() + 8 + 8;
        m_framing.reserve(size);
        m_framing.append(Magic);
        putText(m_framing, what);
        putText(m_framing, who);
        putNumber(m_framing, entries.size());
        for (const OperationJournal::Entry& entry : entries) {
            m_framing.push_back(static_cast<char>(entry.kind));
            putText(m_framing, entry.path);
            putNumber(m_framing, entry.number);
            putNumber(m_framing, entry.bytes.size());
            m_parts.push_back({m_framing.size(), &entry.bytes});
        }
        std::uint32_t sum = 0;
        for (const std::string_view piece : pieces())
            sum = checksum(piece, sum);
        putNumber(m_framing, sum);
    }

    // In file order.
    std::vector<std::string_view> pieces() const
    {
        std::vector<std::string_view> pieces;
        const std::string_view framing(m_framing);
        std::size_t at = 0;
        for (const Part& part : m_parts) {
            pieces.push_back(framing.substr(at, part.framingEnd - at));
            pieces.push_back(*part.bytes);
            at = part.framingEnd;
        }
        pieces.push_back(framing.substr(at));
        return pieces;
    }

private:
    // Entry bytes follow the framing up to framingEnd.
    struct Part {
        std::size_t framingEnd;
        const std::string* bytes;
    };
    std::string m_framing;
    std::vector<Part> m_parts;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool number(std::uint64_t& value)
    {
        if (m_bytes.size() - m_at < 8)
            return false;
        value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(m_bytes[m_at + static_cast<std::size_t>(i)]);
        m_at += 8;
        return true;
    }
    bool text(std::string& value)
    {
        std::uint64_t length = 0;
        if (!number(length) || m_bytes.size() - m_at < length)
            return false;
        value.assign(m_bytes.substr(m_at, length));
        m_at += length;
        return true;
    }
    bool byte(std::uint8_t& value)
    {
        if (m_at >= m_bytes.size())
            return false;
        value = static_cast<std::uint8_t>(m_bytes[m_at++]);
        return true;
    }
    std::size_t at() const { return m_at; }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// A journal not written whole belongs to an operation that had not changed anything yet.
std::optional<Journal> decode(std::string_view bytes)
{
    if (!bytes.starts_with(Magic) || bytes.size() < Magic.size() + 8)
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader sum(bytes.substr(body.size()));
    std::uint64_t stored = 0;
    if (!sum.number(stored) || stored != checksum(body))
        return std::nullopt;
    Reader in(body.substr(Magic.size()));
    Journal journal;
    std::uint64_t count = 0;
    if (!in.text(journal.what) || !in.text(journal.who) || !in.number(count))
        return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i) {
        OperationJournal::Entry entry;
        std::uint8_t kind = 0;
        if (!in.byte(kind) || !in.text(entry.path) || !in.number(entry.number) || !in.text(entry.bytes))
            return std::nullopt;
        entry.kind = static_cast<OperationJournal::Kind>(kind);
        journal.entries.push_back(std::move(entry));
    }
    return journal;
}

std::optional<Journal> readJournal()
{
    const std::filesystem::path path = OperationJournal::file();
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT)
            return std::nullopt;
        throw IoError("Cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw IoError("Cannot read the size of", path, errno);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t got = PositionalIo::readAt(fd.get(), 0, std::as_writable_bytes(std::span(bytes)));
    if (got < 0)
        throw IoError("Cannot read", path, errno);
    bytes.resize(static_cast<std::size_t>(got));
    return decode(bytes);
}

std::string pathKey(const std::filesystem::path& file)
{
    return std::filesystem::absolute(file).lexically_normal().string();
}

void removeJournal()
{
    const std::filesystem::path path = OperationJournal::file();
    WriteCallSeam::reached();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw IoError("Cannot remove", path, errno);
}

void lockWhole(int fd, const std::string& path)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR)
            throw IoError("Cannot lock", path, errno);
    }
}

// Puts the files back as the entries say: old bytes first, then the sizes, then the
// copies. The record files are locked here unless the caller holds them.
void putBack(const std::vector<OperationJournal::Entry>& entries, bool lockFiles)
{
    using Kind = OperationJournal::Kind;
    std::set<std::string> paths;
    for (const OperationJournal::Entry& entry : entries) {
        if (entry.kind == Kind::Size || entry.kind == Kind::Bytes)
            paths.insert(entry.path);
    }
    std::map<std::string, FileDescriptor> open;
    for (const std::string& path : paths) {
        FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
        if (!fd.isOpen()) {
            if (errno == ENOENT)
                continue;
            throw IoError("Cannot open", path, errno);
        }
        if (lockFiles)
            lockWhole(fd.get(), path);
        open.emplace(path, std::move(fd));
    }
    for (const OperationJournal::Entry& entry : entries) {
        const auto file = open.find(entry.path);
        if (entry.kind != Kind::Bytes || file == open.end())
            continue;
        std::size_t done = 0;
        const int error = PositionalIo::writeAt(file->second.get(), static_cast<off_t>(entry.number),
                                                std::as_bytes(std::span(entry.bytes)), done);
        if (error != 0)
            throw IoError("Cannot put back", entry.path, error);
    }
    for (const OperationJournal::Entry& entry : entries) {
        const auto file = open.find(entry.path);
        if (entry.kind != Kind::Size || file == open.end())
            continue;
        struct stat info {};
        if (::fstat(file->second.get(), &info) != 0)
            throw IoError("Cannot read the size of", entry.path, errno);
        if (static_cast<std::uint64_t>(info.st_size) <= entry.number)
            continue;
        WriteCallSeam::reached();
        if (::ftruncate(file->second.get(), static_cast<off_t>(entry.number)) != 0)
            throw IoError("Cannot resize", entry.path, errno);
    }
    for (const auto& [path, fd] : open) {
        if (::fdatasync(fd.get()) != 0)
            throw IoError("Cannot flush", path, errno);
    }
    for (const OperationJournal::Entry& entry : entries) {
        if (entry.kind == Kind::Copy) {
            AtomicFile::write(entry.path, entry.bytes);
        } else if (entry.kind == Kind::Missing) {
            WriteCallSeam::reached();
            if (::unlink(entry.path.c_str()) != 0 && errno != ENOENT)
                throw IoError("Cannot remove", entry.path, errno);
        }
    }
}

struct NoticeSetting {
    std::mutex guard;
    OperationJournal::RecoveryNotice notice = [](const std::string& text) { std::cerr << text << '\n'; };
};

NoticeSetting& noticeSetting()
{
    static NoticeSetting setting;
    return setting;
}

void tell(const Journal& journal)
{
    std::vector<std::string> names;
    for (const OperationJournal::Entry& entry : journal.entries) {
        const std::string name = std::filesystem::path(entry.path).filename().string();
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::string files;
    for (const std::string& name : names)
        files += (files.empty() ? "" : ", ") + name;
    const std::string text = journal.what + " by " + journal.who + " was interrupted before it was complete. "
        + "Its files were put back as they were before it: " + files + ".";
    OperationJournal::RecoveryNotice notice;
    {
        NoticeSetting& setting = noticeSetting();
        const std::lock_guard guard(setting.guard);
        notice = setting.notice;
    }
    if (notice)
        notice(text);
}

// Removes the journal of files put back. Should the folder flush fail, a power failure may
// bring the journal back, and putting the same bytes back once more changes nothing.
void removePutBackJournal()
{
    removeJournal();
    try {
        syncFolder(OperationJournal::file().parent_path());
    } catch (const FolderNotFlushed&) {
    }
}

// Under the operation lock: a journal there was left by a program that is gone.
void recoverUnderLock()
{
    const std::optional<Journal> journal = readJournal();
    if (journal)
        putBack(journal->entries, true);
    if (!std::filesystem::exists(OperationJournal::file()))
        return;
    removePutBackJournal();
    if (journal)
        tell(*journal);
}

} // namespace

OperationJournal::OperationJournal(std::string what)
    : m_what(std::move(what))
    , m_nested(OperationLock::heldHere())
{
    // One journal a folder: an operation never starts inside another.
    if (m_nested)
        throw IoError("An operation is already under way in", file().parent_path(), EDEADLK);
    recoverUnderLock();
}

OperationJournal::~OperationJournal()
{
    if (m_state != State::Done)
        rollBack();
}

void OperationJournal::hold(const std::vector<RecordFile*>& files)
{
    std::vector<RecordFile*> sorted = files;
    std::sort(sorted.begin(), sorted.end(),
              [](const RecordFile* a, const RecordFile* b) { return pathKey(a->file()) < pathKey(b->file()); });
    for (RecordFile* file : sorted) {
        if (std::find(m_files.begin(), m_files.end(), file) != m_files.end())
            continue;
        m_holds.push_back(std::make_unique<RecordFile::Hold>(*file));
        file->joinOperation(true);
        m_files.push_back(file);
    }
}

void OperationJournal::add(Entry entry)
{
    if (m_state != State::Noting)
        throw IoError("Operation journal already started for", file(), EINVAL);
    m_entries.push_back(std::move(entry));
}

void OperationJournal::noteSize(const RecordFile& file)
{
    add({Kind::Size, pathKey(file.file()), file.count() * file.recordSize(), {}});
}

void OperationJournal::noteRecord(const RecordFile& file, std::size_t index)
{
    std::string bytes(file.recordSize(), '\0');
    if (!file.read(index, std::as_writable_bytes(std::span(bytes))))
        throw IoError("Record index past the end of", file.file(), EINVAL);
    add({Kind::Bytes, pathKey(file.file()), index * file.recordSize(), std::move(bytes)});
}

std::string_view OperationJournal::noteTail(const RecordFile& file, std::size_t index)
{
    const std::size_t count = file.count();
    std::string bytes((count - std::min(index, count)) * file.recordSize(), '\0');
    file.readRecords(index, std::as_writable_bytes(std::span(bytes)));
    add({Kind::Size, pathKey(file.file()), count * file.recordSize(), {}});
    add({Kind::Bytes, pathKey(file.file()), index * file.recordSize(), std::move(bytes)});
    return m_entries.back().bytes;
}

void OperationJournal::noteCopy(const std::filesystem::path& copied)
{
    std::optional<WholeFile> old = WholeFile::readIfExists(copied);
    if (old)
        add({Kind::Copy, pathKey(copied), 0, std::move(old->bytes)});
    else
        add({Kind::Missing, pathKey(copied), 0, {}});
}

void OperationJournal::start()
{
    const Encoded journal(m_what, OperationLock::self(), m_entries);
    const std::filesystem::path path = file();
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.isOpen())
        throw IoError("Cannot create", path, errno);
    std::vector<std::span<const std::byte>> pieces;
    for (const std::string_view piece : journal.pieces())
        pieces.push_back(std::as_bytes(std::span(piece)));
    int error = PositionalIo::writeGatheredAt(fd.get(), 0, pieces);
    if (error == 0 && ::fdatasync(fd.get()) != 0)
        error = errno;
    if (fd.close() != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(path.c_str());
        throw IoError("Cannot write", path, error);
    }
    m_state = State::Started;
    syncFolder(path.parent_path());
}

OperationJournal::Completion OperationJournal::commit()
{
    for (RecordFile* held : m_files)
        held->flush();
    removeJournal();
    m_state = State::Done;
    release();
    try {
        syncFolder(file().parent_path());
    } catch (const IoError& error) {
        return {error.what()};
    }
    return {};
}

std::string OperationJournal::Completion::told(std::string_view made) const
{
    if (flushed())
        return std::string(made) + ".";
    return std::string(made) + ", but the folder could not be flushed to disk: " + flushFailure;
}

void OperationJournal::release() noexcept
{
    for (RecordFile* held : m_files)
        held->joinOperation(false);
    m_holds.clear();
    m_files.clear();
}

bool OperationJournal::rollBack() noexcept
{
    if (m_state == State::Done)
        return true;
    const bool started = m_state == State::Started;
    m_state = State::Done;
    try {
        if (started) {
            putBack(m_entries, false);
            removePutBackJournal();
        }
        release();
        return true;
    } catch (const std::exception&) {
        release();
        return false;
    }
}

bool OperationJournal::leftOverFor(const std::filesystem::path& recordFile)
{
    struct stat info {};
    if (::stat(file().c_str(), &info) != 0)
        return false;
    const std::optional<Journal> journal = readJournal();
    if (!journal)
        return !OperationLock::isHeld();
    const std::string key = pathKey(recordFile);
    return std::any_of(journal->entries.begin(), journal->entries.end(),
                       [&](const Entry& entry) { return entry.path == key; });
}

void OperationJournal::recoverLeftOver()
{
    const OperationLock lock;
    recoverUnderLock();
}

void OperationJournal::setRecoveryNotice(RecoveryNotice notice)
{
    NoticeSetting& setting = noticeSetting();
    const std::lock_guard guard(setting.guard);
    setting.notice = std::move(notice);
}

std::filesystem::path OperationJournal::file()
{
    return OperationFolder::path() / ".bexa-operation.journal";
}

} // namespace bexa
