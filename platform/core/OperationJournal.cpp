#include "platform/core/OperationJournal.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/HolderNote.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/ProgramFolder.h"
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

// Layout: the magic, the identities of the folder and of the journal file, the operation's
// name and its program, the count of entries, each entry (kind, name, number, bytes), a
// CRC-32 of all before it, and last the seal, written and flushed once all before it is on
// disk: a journal without its seal was never finished, so its operation had not begun;
// one with its seal whose sum does not match was damaged later. Numbers are 8 bytes
// little-endian; a text is its length and its bytes.
constexpr std::string_view Magic = "BWOJ0002";
constexpr std::string_view Seal = "BWOJSEAL";

struct Journal {
    std::uint64_t folder = 0;
    std::uint64_t journal = 0;
    std::string what;
    std::string who;
    std::vector<OperationJournal::Entry> entries;
    // Whether every entry could be read, so the names are all of them.
    bool whole = false;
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
    // The head's own entries are left out: entries are written instead.
    Encoded(const Journal& journal, const std::vector<OperationJournal::Entry>& entries)
    {
        std::size_t size = Magic.size() + 8 + 8 + 8 + journal.what.size() + 8 + journal.who.size() + 8 + 8;
        for (const OperationJournal::Entry& entry : entries)
            size += 1 + 8 + entry.name.size() + 8 + 8;
        m_framing.reserve(size);
        m_framing.append(Magic);
        putNumber(m_framing, journal.folder);
        putNumber(m_framing, journal.journal);
        putText(m_framing, journal.what);
        putText(m_framing, journal.who);
        putNumber(m_framing, entries.size());
        for (const OperationJournal::Entry& entry : entries) {
            m_framing.push_back(static_cast<char>(entry.kind));
            putText(m_framing, entry.name);
            putNumber(m_framing, entry.number);
            putNumber(m_framing, entry.bytes.size());
            m_parts.push_back({m_framing.size(), &entry.bytes});
        }
        std::uint32_t sum = 0;
        for (const std::string_view piece : pieces())
            sum = checksum(piece, sum);
        putNumber(m_framing, sum);
    }

    // In file order, without the seal.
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

    std::size_t size() const
    {
        std::size_t size = 0;
        for (const std::string_view piece : pieces())
            size += piece.size();
        return size;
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

// What lies in a journal file.
enum class Found {
    // No journal: no file, or an empty one.
    Nothing,
    // Its writing never finished: its operation had not begun.
    Unfinished,
    // Sealed, but its sum does not match: changed after it was written.
    Damaged,
    // Made for another folder, or another journal file: a copy of the folder, or planted.
    Foreign,
    // Names something that is not a file of its folder.
    Unsafe,
    Sound,
};

// Reads as much of the journal's body as it can, the sum left aside.
Journal parse(std::string_view body)
{
    Journal journal;
    if (!body.starts_with(Magic))
        return journal;
    Reader in(body.substr(Magic.size()));
    std::uint64_t count = 0;
    if (!in.number(journal.folder) || !in.number(journal.journal) || !in.text(journal.what) || !in.text(journal.who)
        || !in.number(count))
        return journal;
    for (std::uint64_t i = 0; i < count; ++i) {
        OperationJournal::Entry entry;
        std::uint8_t kind = 0;
        if (!in.byte(kind) || !in.text(entry.name) || !in.number(entry.number) || !in.text(entry.bytes))
            return journal;
        entry.kind = static_cast<OperationJournal::Kind>(kind);
        journal.entries.push_back(std::move(entry));
    }
    journal.whole = in.at() == body.size() - Magic.size();
    return journal;
}

bool isSafe(const OperationJournal::Entry& entry)
{
    using Kind = OperationJournal::Kind;
    return entry.kind >= Kind::Size && entry.kind <= Kind::Missing && OperationFolder::isPlainName(entry.name);
}

struct Reading {
    Found found = Found::Nothing;
    Journal journal;
    std::string bytes;
};

// folder and file are the identities the journal must name.
Reading decode(std::string bytes, std::uint64_t folder, std::uint64_t file)
{
    Reading reading;
    if (bytes.empty())
        return reading;
    if (bytes.size() < Magic.size() + 8 + Seal.size() || !bytes.ends_with(Seal)) {
        reading.found = Found::Unfinished;
        return reading;
    }
    const std::string_view sealed = std::string_view(bytes).substr(0, bytes.size() - Seal.size());
    const std::string_view body = sealed.substr(0, sealed.size() - 8);
    Reader sum(sealed.substr(body.size()));
    std::uint64_t stored = 0;
    reading.journal = parse(body);
    if (!sum.number(stored) || stored != checksum(body) || !reading.journal.whole)
        reading.found = Found::Damaged;
    else if (reading.journal.folder != folder || reading.journal.journal != file)
        reading.found = Found::Foreign;
    else if (!std::all_of(reading.journal.entries.begin(), reading.journal.entries.end(), isSafe))
        reading.found = Found::Unsafe;
    else
        reading.found = Found::Sound;
    reading.bytes = std::move(bytes);
    return reading;
}

std::string readAll(int fd, const std::filesystem::path& path)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw IoError("Cannot read the size of", path, errno);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t got = PositionalIo::readAt(fd, 0, std::as_writable_bytes(std::span(bytes)));
    if (got < 0)
        throw IoError("Cannot read", path, errno);
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

std::uint64_t identityOf(int fd, const std::filesystem::path& path)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw IoError("Cannot read", path, errno);
    return info.st_ino;
}

Reading readJournal(const OperationFolder& folder)
{
    const FileDescriptor fd = folder.open(OperationJournal::fileName, O_RDONLY);
    if (!fd.isOpen())
        return {};
    const std::filesystem::path path = OperationJournal::file(folder.path());
    return decode(readAll(fd.get(), path), folder.identity(), identityOf(fd.get(), path));
}

// Empties the journal: the operation is made or put back. Throws while that is not so.
void clearJournal(const OperationFolder& folder)
{
    const std::filesystem::path path = OperationJournal::file(folder.path());
    const FileDescriptor fd = folder.open(OperationJournal::fileName, O_WRONLY);
    if (!fd.isOpen())
        return;
    WriteCallSeam::reached();
    if (::ftruncate(fd.get(), 0) != 0)
        throw IoError("Cannot empty", path, errno);
    if (::fdatasync(fd.get()) != 0)
        throw FolderNotFlushed("Cannot flush", path, errno);
}

// Empties the journal of files put back. Should its flush fail, a power failure may bring
// the journal back, and putting the same bytes back once more changes nothing.
void clearPutBackJournal(const OperationFolder& folder)
{
    try {
        clearJournal(folder);
    } catch (const FolderNotFlushed&) {
    }
}

// The names of the files a journal concerns, in the order it names them.
std::vector<std::string> namesIn(const Journal& journal)
{
    std::vector<std::string> names;
    for (const OperationJournal::Entry& entry : journal.entries) {
        if (std::find(names.begin(), names.end(), entry.name) == names.end())
            names.push_back(entry.name);
    }
    return names;
}

std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string operationOf(const Journal& journal)
{
    if (journal.what.empty())
        return "An operation";
    return journal.what + (journal.who.empty() ? "" : " by " + journal.who);
}

// The files a kept journal stops; every file of the folder when its names cannot all be read.
std::string stoppedFiles(const Journal& journal)
{
    if (!journal.whole)
        return "every file of this folder";
    std::vector<std::string> names;
    for (const OperationJournal::Entry& entry : journal.entries) {
        if (isSafe(entry) && std::find(names.begin(), names.end(), entry.name) == names.end())
            names.push_back(entry.name);
    }
    return names.empty() ? std::string("none") : listed(names);
}

// A journal names a file that is not there to put back, or something other than a file.
class NotAFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file name of folder to put back, opened with flags; refused as NotAFile when it is
// gone, a link or no regular file.
FileDescriptor openToPutBack(const OperationFolder& folder, const std::string& name, int flags)
{
    FileDescriptor fd;
    try {
        fd = folder.open(name, flags);
    } catch (const IoError& error) {
        if (error.errorCode() != ELOOP && error.errorCode() != EINVAL)
            throw;
        throw NotAFile("it names something that is not a plain file of this folder: " + name);
    }
    if (!fd.isOpen() && (flags & O_CREAT) == 0 && (flags & O_ACCMODE) != O_RDONLY)
        throw NotAFile("a file it names cannot be found: " + name);
    return fd;
}

// Puts the files back as the entries say: old bytes first, then the sizes, then the
// copies. Every file is reached by its name in folder, never through a link. The record
// files are locked here, in the order of their names, unless the caller holds them; a
// wait for one is shown and may be given up (WaitCancelled), before anything is written.
void putBack(const OperationFolder& folder, const std::vector<OperationJournal::Entry>& entries, bool lockFiles)
{
    using Kind = OperationJournal::Kind;
    std::set<std::string> names;
    for (const OperationJournal::Entry& entry : entries) {
        if (entry.kind == Kind::Size || entry.kind == Kind::Bytes)
            names.insert(entry.name);
    }
    std::map<std::string, FileDescriptor> open;
    for (const std::string& name : names) {
        const std::filesystem::path path = folder.path() / name;
        FileDescriptor fd = openToPutBack(folder, name, O_RDWR);
        if (lockFiles)
            OperationLock::lockFile(fd.get(), path);
        open.emplace(name, std::move(fd));
    }
    for (const OperationJournal::Entry& entry : entries) {
        if (entry.kind != Kind::Bytes)
            continue;
        std::size_t done = 0;
        const int error = PositionalIo::writeAt(open.at(entry.name).get(), static_cast<off_t>(entry.number),
                                                std::as_bytes(std::span(entry.bytes)), done);
        if (error != 0)
            throw IoError("Cannot put back", folder.path() / entry.name, error);
    }
    for (const OperationJournal::Entry& entry : entries) {
        if (entry.kind != Kind::Size)
            continue;
        const int fd = open.at(entry.name).get();
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            throw IoError("Cannot read the size of", folder.path() / entry.name, errno);
        if (static_cast<std::uint64_t>(info.st_size) <= entry.number)
            continue;
        WriteCallSeam::reached();
        if (::ftruncate(fd, static_cast<off_t>(entry.number)) != 0)
            throw IoError("Cannot resize", folder.path() / entry.name, errno);
    }
    for (const auto& [name, fd] : open) {
        if (::fdatasync(fd.get()) != 0)
            throw IoError("Cannot flush", folder.path() / name, errno);
    }
    for (const OperationJournal::Entry& entry : entries) {
        const std::filesystem::path path = folder.path() / entry.name;
        if (entry.kind == Kind::Copy) {
            // A file whose bytes are as noted is left alone: one made read-only meanwhile
            // must not hold the journal up.
            const FileDescriptor now = openToPutBack(folder, entry.name, O_RDONLY);
            if (!now.isOpen() || readAll(now.get(), path) != entry.bytes)
                AtomicFile::replace(path, entry.bytes);
        } else if (entry.kind == Kind::Missing) {
            WriteCallSeam::reached();
            if (::unlink(path.c_str()) != 0 && errno != ENOENT)
                throw IoError("Cannot remove", path, errno);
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

void tell(const std::string& text)
{
    OperationJournal::RecoveryNotice notice;
    {
        NoticeSetting& setting = noticeSetting();
        const std::lock_guard guard(setting.guard);
        notice = setting.notice;
    }
    if (notice)
        notice(text);
}

std::string keptText(const std::filesystem::path& kept, const Journal& journal)
{
    return "Until " + kept.string() + " is removed, these files are not changed: " + stoppedFiles(journal)
        + ". Look at them, and remove it once they are as they should be.";
}

// Under the operation lock: moves a journal that cannot be put back out of the way of
// other operations, into the kept journal, and tells the user. When that cannot be done
// (a journal is kept already, or this account may not create files in the folder) the
// journal stays where it is and stops every operation of the folder.
void keepAside(const OperationFolder& folder, const Reading& reading, const std::string& why)
{
    const std::filesystem::path kept = OperationJournal::keptFile(folder.path());
    const std::string told = operationOf(reading.journal) + " was interrupted before it was complete, and its files "
        + "were not put back: " + why + ". ";
    try {
        const FileDescriptor fd = folder.open(OperationJournal::keptName, O_WRONLY | O_CREAT | O_EXCL, 0644);
        // Every account's programs read it to know which files it stops.
        if (::fchmod(fd.get(), 0644) != 0)
            throw IoError("Cannot set the permissions of", kept, errno);
        std::size_t done = 0;
        if (const int error = PositionalIo::writeAtFlushing(fd.get(), 0, std::as_bytes(std::span(reading.bytes)), done))
            throw IoError("Cannot write", kept, error);
        if (::fsync(fd.get()) != 0)
            throw IoError("Cannot flush", kept, errno);
        syncFolder(folder.path());
    } catch (const IoError& error) {
        throw KeptJournal(OperationJournal::file(folder.path()),
                          told + "Its journal " + OperationJournal::file(folder.path()).string()
                              + " could not be kept aside (" + error.what() + "), so no file of this folder is "
                              + "changed until it is removed by hand.");
    }
    clearJournal(folder);
    tell(told + "Its journal was kept as " + kept.string() + ". " + keptText(kept, reading.journal));
}

// Under the operation lock: a journal there was left by a program that is gone.
void recoverUnderLock(const OperationFolder& folder)
{
    const Reading reading = readJournal(folder);
    // Whatever is found is cleared in the end: an account that may not write the journal
    // is told so before anything is put back.
    if (reading.found != Found::Nothing)
        static_cast<void>(folder.openShared(OperationJournal::fileName));
    switch (reading.found) {
    case Found::Nothing:
        return;
    case Found::Unfinished:
        clearPutBackJournal(folder);
        return;
    case Found::Damaged:
        keepAside(folder, reading, "its journal was damaged after it was written");
        return;
    case Found::Foreign:
        keepAside(folder, reading, "its journal was not made for this folder (a copy of another folder, or a file "
                                   "left by someone)");
        return;
    case Found::Unsafe:
        keepAside(folder, reading, "its journal names files outside this folder");
        return;
    case Found::Sound:
        break;
    }
    try {
        putBack(folder, reading.journal.entries, true);
    } catch (const NotAFile& why) {
        keepAside(folder, reading, why.what());
        return;
    }
    clearPutBackJournal(folder);
    tell(operationOf(reading.journal) + " was interrupted before it was complete. "
         + "Its files were put back as they were before it: " + listed(namesIn(reading.journal)) + ".");
}

// The journal kept aside in folder; nothing when there is none.
std::optional<Journal> keptJournal(const std::filesystem::path& folder)
{
    const std::filesystem::path kept = OperationJournal::keptFile(folder);
    struct stat info {};
    if (::lstat(kept.c_str(), &info) != 0)
        return std::nullopt;
    const FileDescriptor fd = OperationFolder(folder).open(OperationJournal::keptName, O_RDONLY);
    if (!fd.isOpen())
        return std::nullopt;
    const std::string bytes = readAll(fd.get(), kept);
    const std::size_t tail = bytes.ends_with(Seal) ? Seal.size() + 8 : 0;
    return parse(std::string_view(bytes).substr(0, bytes.size() - std::min(tail, bytes.size())));
}

void refuseWhenKept(const std::filesystem::path& folder, const std::string& name)
{
    const std::optional<Journal> kept = keptJournal(folder);
    if (!kept)
        return;
    const bool named = std::any_of(kept->entries.begin(), kept->entries.end(),
                                   [&](const OperationJournal::Entry& entry) { return entry.name == name; });
    if (named || !kept->whole) {
        const std::filesystem::path keptPath = OperationJournal::keptFile(folder);
        throw KeptJournal(keptPath, name + " is not changed: " + operationOf(*kept)
                                        + " was interrupted and could not be put back. "
                                        + keptText(keptPath, *kept));
    }
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

} // namespace

KeptJournal::KeptJournal(const std::filesystem::path& kept, std::string text)
    : IoError("Kept aside:", kept, EBUSY)
    , m_text(std::move(text))
{
}

const char* KeptJournal::what() const noexcept
{
    return m_text.c_str();
}

OperationJournal::OperationJournal(std::string what)
    : OperationJournal(std::move(what), ProgramFolder::path())
{
}

OperationJournal::OperationJournal(std::string what, const std::filesystem::path& folder)
    : m_what(std::move(what))
    , m_nested(OperationLock::heldHere())
    , m_folder(folder)
    , m_lock(m_folder)
{
    // One journal a folder: an operation never starts inside another.
    if (m_nested)
        throw IoError("An operation is already under way in", m_folder.path(), EDEADLK);
    recoverUnderLock(m_folder);
}

OperationJournal OperationJournal::beside(std::string what, const std::filesystem::path& file)
{
    return OperationJournal(std::move(what), std::filesystem::absolute(file).parent_path());
}

OperationJournal::~OperationJournal()
{
    if (m_state != State::Done)
        rollBack();
}

std::string OperationJournal::nameOf(const std::filesystem::path& file) const
{
    const std::optional<std::string> name = m_folder.nameOf(file);
    if (!name)
        throw IoError("Only files of one folder are changed together; not in " + m_folder.path().string() + ":", file,
                      EXDEV);
    refuseWhenKept(m_folder.path(), *name);
    return *name;
}

void OperationJournal::hold(const std::vector<RecordFile*>& files)
{
    std::vector<std::pair<std::string, RecordFile*>> named;
    for (RecordFile* file : files)
        named.emplace_back(nameOf(file->file()), file);
    // One order for every operation, whatever order its caller gives.
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, file] : named) {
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
        throw IoError("Operation journal already started for", file(m_folder.path()), EINVAL);
    m_entries.push_back(std::move(entry));
}

void OperationJournal::noteSize(const RecordFile& file)
{
    add({Kind::Size, nameOf(file.file()), file.count() * file.recordSize(), {}});
}

void OperationJournal::noteRecord(const RecordFile& file, std::size_t index)
{
    std::string bytes(file.recordSize(), '\0');
    if (!file.read(index, std::as_writable_bytes(std::span(bytes))))
        throw IoError("Record index past the end of", file.file(), EINVAL);
    add({Kind::Bytes, nameOf(file.file()), index * file.recordSize(), std::move(bytes)});
}

std::string_view OperationJournal::noteTail(const RecordFile& file, std::size_t index)
{
    const std::string name = nameOf(file.file());
    const std::size_t count = file.count();
    std::string bytes((count - std::min(index, count)) * file.recordSize(), '\0');
    file.readRecords(index, std::as_writable_bytes(std::span(bytes)));
    add({Kind::Size, name, count * file.recordSize(), {}});
    add({Kind::Bytes, name, index * file.recordSize(), std::move(bytes)});
    return m_entries.back().bytes;
}

void OperationJournal::noteCopy(const std::filesystem::path& copied)
{
    const std::string name = nameOf(copied);
    const FileDescriptor fd = m_folder.open(name, O_RDONLY);
    if (!fd.isOpen()) {
        add({Kind::Missing, name, 0, {}});
        return;
    }
    AtomicFile::refuseReadOnly(copied);
    add({Kind::Copy, name, 0, readAll(fd.get(), copied)});
}

void OperationJournal::start()
{
    const std::filesystem::path path = file(m_folder.path());
    const FileDescriptor fd = m_folder.openShared(fileName);
    const Journal head{m_folder.identity(), identityOf(fd.get(), path), m_what, HolderNote::self(), {}, true};
    const Encoded encoded(head, m_entries);
    std::vector<std::span<const std::byte>> pieces;
    for (const std::string_view piece : encoded.pieces())
        pieces.push_back(std::as_bytes(std::span(piece)));
    std::size_t done = 0;
    int error = ::ftruncate(fd.get(), 0) == 0 ? 0 : errno;
    if (error == 0)
        error = PositionalIo::writeGatheredAt(fd.get(), 0, pieces);
    if (error == 0 && ::fdatasync(fd.get()) != 0)
        error = errno;
    if (error == 0)
        error = PositionalIo::writeAt(fd.get(), static_cast<off_t>(encoded.size()), std::as_bytes(std::span(Seal)), done);
    if (error == 0 && ::fdatasync(fd.get()) != 0)
        error = errno;
    if (error != 0) {
        static_cast<void>(::ftruncate(fd.get(), 0));
        throw IoError("Cannot write", path, error);
    }
    m_state = State::Started;
    // The journal, and any file the operation made when it opened it, are in the folder on
    // disk before the first change relies on them.
    syncFolder(m_folder.path());
}

OperationJournal::Completion OperationJournal::commit()
{
    RecordFile::flushTogether(m_files);
    std::string flushFailure;
    try {
        clearJournal(m_folder);
    } catch (const FolderNotFlushed& error) {
        flushFailure = error.what();
    }
    m_state = State::Done;
    release();
    // A file the operation made is in the folder only once the folder is on disk.
    try {
        syncFolder(m_folder.path());
    } catch (const IoError& error) {
        if (flushFailure.empty())
            flushFailure = error.what();
    }
    return {flushFailure};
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
            putBack(m_folder, m_entries, false);
            clearPutBackJournal(m_folder);
        }
        release();
        return true;
    } catch (const std::exception&) {
        release();
        return false;
    }
}

void OperationJournal::refuseIfKept(const std::filesystem::path& file)
{
    refuseWhenKept(folderOf(file), file.filename().string());
}

bool OperationJournal::leftOverFor(const std::filesystem::path& recordFile)
{
    const std::filesystem::path folder = folderOf(recordFile);
    const std::string name = recordFile.filename().string();
    refuseWhenKept(folder, name);
    struct stat info {};
    if (::lstat(file(folder).c_str(), &info) != 0 || info.st_size == 0)
        return false;
    const OperationFolder opened(folder);
    const Reading reading = readJournal(opened);
    if (reading.found != Found::Sound)
        return reading.found != Found::Nothing && !OperationLock::isHeld(folder);
    return std::any_of(reading.journal.entries.begin(), reading.journal.entries.end(),
                       [&](const Entry& entry) { return entry.name == name; });
}

void OperationJournal::recoverLeftOver()
{
    recoverLeftOver(ProgramFolder::path());
}

void OperationJournal::recoverLeftOver(const std::filesystem::path& folder)
{
    const OperationFolder opened(folder);
    const OperationLock lock(opened);
    recoverUnderLock(opened);
}

void OperationJournal::dropUnfinished(const std::filesystem::path& folder) noexcept
{
    if (OperationLock::heldHere())
        return;
    try {
        struct stat info {};
        if (::lstat(file(folder).c_str(), &info) != 0 || info.st_size == 0)
            return;
        const OperationFolder opened(folder);
        const FileDescriptor lock = opened.open(OperationLock::fileName, O_RDWR);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (!lock.isOpen() || ::fcntl(lock.get(), F_OFD_SETLK, &whole) != 0)
            return;
        if (readJournal(opened).found == Found::Unfinished)
            clearJournal(opened);
    } catch (const std::exception&) {
    }
}

void OperationJournal::setRecoveryNotice(RecoveryNotice notice)
{
    NoticeSetting& setting = noticeSetting();
    const std::lock_guard guard(setting.guard);
    setting.notice = std::move(notice);
}

std::filesystem::path OperationJournal::file()
{
    return file(ProgramFolder::path());
}

std::filesystem::path OperationJournal::file(const std::filesystem::path& folder)
{
    return folder / fileName;
}

std::filesystem::path OperationJournal::keptFile(const std::filesystem::path& folder)
{
    return folder / keptName;
}

bool OperationJournal::isLeft()
{
    return isLeft(ProgramFolder::path());
}

bool OperationJournal::isLeft(const std::filesystem::path& folder)
{
    struct stat info {};
    return ::lstat(file(folder).c_str(), &info) == 0 && info.st_size > 0;
}

} // namespace bexa
