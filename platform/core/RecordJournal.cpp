/*
 * Keeps the old bytes of one record in a checksummed file, so that a rewrite cut off halfway can
 * be undone. save() builds the whole entry in memory, writes it, then flushes the file and its
 * folder. pending() reads it back and hands out the record only when length, magic, record size
 * and checksum all agree. clear() unlinks the file. The object itself holds just the path and the
 * record size, so an entry saved by one process can be read by another.
 */
#include "platform/core/RecordJournal.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/SyncFolder.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace bexa {

namespace {

// Layout: magic, record size (4 bytes), index (8 bytes), the record, then a CRC-32 of
// everything before it; numbers little-endian.
constexpr std::array<std::byte, 4> Magic{std::byte('B'), std::byte('W'), std::byte('J'),
                                         std::byte('1')};
constexpr std::size_t SizeOffset = Magic.size();
constexpr std::size_t SizeWidth = 4;
constexpr std::size_t IndexOffset = SizeOffset + SizeWidth;
constexpr std::size_t IndexWidth = 8;
constexpr std::size_t HeaderSize = IndexOffset + IndexWidth;
constexpr std::size_t ChecksumSize = 4;

// Lowest byte first: 300 in a width of 4 becomes 2C 01 00 00. Bytes of value beyond width are
// dropped.
void putNumber(std::byte* at, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i, value >>= 8)
        at[i] = static_cast<std::byte>(value & 0xFF);
}

std::uint64_t number(const std::byte* at, std::size_t width)
{
    std::uint64_t value = 0;
    // From the highest byte down: 2C 01 00 00 gives 0, 0, 1, then 1 * 256 + 44 = 300.
    for (std::size_t i = width; i > 0; --i)
        value = (value << 8) | std::to_integer<std::uint64_t>(at[i - 1]);
    return value;
}

std::uint32_t checksum(std::span<const std::byte> bytes)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

} // namespace

// For /srv/a.dat the journal is /srv/.a.dat.journal, in the same folder as the record file.
RecordJournal::RecordJournal(const std::filesystem::path& recordFile, std::size_t recordSize)
    : m_file(recordFile.parent_path() / ("." + recordFile.filename().string() + ".journal"))
    , m_recordSize(recordSize)
{
}

std::size_t RecordJournal::entrySize() const noexcept
{
    // A record of 100 bytes makes an entry of 16 + 100 + 4 = 120 bytes.
    return HeaderSize + m_recordSize + ChecksumSize;
}

RecordJournal::Pending RecordJournal::pending() const
{
    const FileDescriptor fd(::open(m_file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT)
            return {};
        throw IoError("Cannot open", m_file, errno);
    }
    // One byte more than an entry, so a longer file is told apart.
    std::vector<std::byte> bytes(entrySize() + 1);
    const ssize_t got = PositionalIo::readAt(fd.get(), 0, bytes);
    if (got < 0)
        throw IoError("Cannot read", m_file, errno);
    // Any other length is no whole entry; present stays true, so the caller can tell this from
    // having no journal.
    if (static_cast<std::size_t>(got) != entrySize())
        return {true, std::nullopt};
    const std::span<const std::byte> entry(bytes.data(), entrySize());
    const std::size_t checked = entrySize() - ChecksumSize;
    // The right length alone proves little: after a power failure the size may be on disk without
    // all the bytes, which the checksum catches.
    if (!std::equal(Magic.begin(), Magic.end(), entry.begin())
        || number(entry.data() + SizeOffset, SizeWidth) != m_recordSize
        || number(entry.data() + checked, ChecksumSize) != checksum(entry.first(checked)))
        return {true, std::nullopt};
    Entry saved;
    saved.index = static_cast<std::size_t>(number(entry.data() + IndexOffset, IndexWidth));
    saved.record.assign(entry.begin() + HeaderSize, entry.begin() + HeaderSize + m_recordSize);
    return {true, std::move(saved)};
}

void RecordJournal::save(std::size_t index, std::span<const std::byte> record)
{
    std::vector<std::byte> entry(entrySize());
    std::copy(Magic.begin(), Magic.end(), entry.begin());
    putNumber(entry.data() + SizeOffset, m_recordSize, SizeWidth);
    putNumber(entry.data() + IndexOffset, index, IndexWidth);
    std::copy(record.begin(), record.end(), entry.begin() + HeaderSize);
    const std::size_t checked = entrySize() - ChecksumSize;
    putNumber(entry.data() + checked, checksum(std::span(entry).first(checked)), ChecksumSize);

    FileDescriptor fd(::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.isOpen())
        throw IoError("Cannot create", m_file, errno);
    std::size_t done = 0;
    int error = PositionalIo::writeAt(fd.get(), 0, entry, done);
    // The first error is the one kept: a failed write skips the flush, and a failing close does
    // not replace it.
    if (error == 0 && ::fdatasync(fd.get()) != 0)
        error = errno;
    if (fd.close() != 0 && error == 0)
        error = errno;
    // A half-written journal is removed before throwing; error already holds the code, so unlink
    // may change errno.
    if (error != 0) {
        ::unlink(m_file.c_str());
        throw IoError("Cannot write", m_file, error);
    }
    // The new name must be on disk too, or a power failure during the rewrite could leave a torn
    // record with no journal to undo it.
    syncFolder(m_file.parent_path());
}

void RecordJournal::clear()
{
    if (::unlink(m_file.c_str()) != 0) {
        if (errno == ENOENT)
            return;
        throw IoError("Cannot remove", m_file, errno);
    }
    // Without this flush the journal could reappear after a power failure, and its old record
    // would be put back over a finished rewrite.
    syncFolder(m_file.parent_path());
}

} // namespace bexa
