/*
 * Packs the suite's files into one archive and reads them back. write() builds the archive in
 * memory, with each file's header directly before its deflated content. index() walks the headers
 * with a Cursor, refuses names, kinds, rules and sizes that do not fit, and returns entries that
 * hold only the place of their content. unpack() later opens the archive again and inflates one
 * entry from that place, so the archive must stay unchanged between the two calls.
 */
#include "setup/SetupArchive.h"

#include "setup/ArchiveError.h"
#include "setup/EntryName.h"

#include <zlib.h>

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"
#include "platform/core/PositionalIo.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <set>
#include <span>
#include <sys/stat.h>

namespace bexa::SetupArchive {

namespace {

constexpr std::uint8_t kRegularFile = 0;
// Deflate never shrinks more than about 1032 to 1; a larger claimed size is damage.
constexpr std::uint64_t kMaxRatio = 1032;
// Bytes read or inflated at a time.
constexpr std::size_t kPiece = std::size_t(1) << 16;

// Writes the lowest byte first whatever the machine's own order: the 16-bit value 0x0102 becomes
// 02 01. Cursor::get() is its mirror. Negative dates keep their bits through the unsigned cast.
template <typename T>
void put(std::string& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff));
}

std::string deflated(std::string_view content)
{
    // compressBound() gives the largest size the result can have; compress2() then sets size to
    // the real one, to which the string is cut.
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(content.data()),
                  static_cast<uLong>(content.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw ArchiveError("The setup archive could not be compressed.");
    packed.resize(size);
    return packed;
}

// Reads an archive file's headers in order, stepping over each packed content.
class Cursor {
public:
    explicit Cursor(const std::filesystem::path& archive)
        : m_archive(archive)
        , m_fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat status {};
        if (!m_fd.isOpen() || ::fstat(m_fd.get(), &status) != 0)
            throw IoError("Cannot read", archive, errno);
        m_size = static_cast<std::uint64_t>(status.st_size);
    }

    std::uint64_t skip(std::uint64_t count)
    {
        // m_offset never passes m_size, so the subtraction cannot wrap, whereas m_offset + count
        // could with a huge count from a damaged header.
        if (count > m_size - m_offset)
            throw ArchiveError("The setup archive is truncated.");
        const std::uint64_t at = m_offset;
        m_offset += count;
        return at;
    }

    std::string take(std::uint64_t count)
    {
        std::string part(count, '\0');
        const std::uint64_t at = skip(count);
        if (PositionalIo::readAt(m_fd.get(), static_cast<off_t>(at),
                                 std::as_writable_bytes(std::span(part))) !=
            static_cast<ssize_t>(count))
            throw IoError("Cannot read", m_archive, errno ? errno : EIO);
        return part;
    }

    template <typename T>
    T get()
    {
        // The bytes are put together from the lowest up, so 02 01 read as a 16-bit value gives
        // 0x0102.
        const std::string part = take(sizeof(T));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(part[i])) << (8 * i);
        return static_cast<T>(value);
    }

    bool atEnd() const noexcept { return m_offset == m_size; }

private:
    std::filesystem::path m_archive;
    FileDescriptor m_fd;
    std::uint64_t m_size = 0;
    std::uint64_t m_offset = 0;
};

// Inflates one packed content piece by piece, each piece handed on as it comes.
void inflateInto(const std::filesystem::path& archive, const ArchiveEntry& entry,
                 const Sink& sink)
{
    const ArchiveEntry::Packed& packed = *entry.packed;
    const FileDescriptor fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen())
        throw IoError("Cannot read", archive, errno);
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        throw ArchiveError("The setup archive cannot be unpacked.");
    // Frees zlib's state on every way out, including an exception thrown by the sink.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, inflateEnd);
    std::vector<unsigned char> in(kPiece);
    std::vector<unsigned char> out(kPiece);
    std::uint64_t read = 0;
    std::uint64_t written = 0;
    std::uint32_t crc = 0;
    int result = Z_OK;
    const auto damaged = [&entry] {
        return ArchiveError("The setup archive is damaged: " + entry.name + " does not unpack.");
    };
    while (result != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            // The input is used up and the stream has not ended, so the content was cut short.
            // Without this test, want would be 0 and the loop could not move on.
            if (read == packed.packedSize)
                throw damaged();
            const std::size_t want = std::min<std::uint64_t>(kPiece, packed.packedSize - read);
            const ssize_t got = PositionalIo::readAt(
                fd.get(), static_cast<off_t>(packed.offset + read),
                std::as_writable_bytes(std::span(in.data(), want)));
            if (got != static_cast<ssize_t>(want))
                throw IoError("Cannot read", archive, got < 0 ? errno : EIO);
            read += want;
            stream.next_in = in.data();
            stream.avail_in = static_cast<uInt>(want);
        }
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        result = ::inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            throw damaged();
        const std::size_t made = out.size() - stream.avail_out;
        written += made;
        // Tested before the piece is handed on, so the sink never gets more bytes than the header
        // claims.
        if (written > packed.size)
            throw damaged();
        const std::string_view piece(reinterpret_cast<const char*>(out.data()), made);
        crc = checksum(piece, crc);
        if (!piece.empty())
            sink(piece);
    }
    // The deflate stream must end exactly where the packed content does; bytes left over count as
    // damage too. These last tests run after the sink has had its pieces, so what it received may
    // be used only once the call has returned without throwing.
    if (written != packed.size || read != packed.packedSize || stream.avail_in != 0)
        throw damaged();
    if (crc != packed.crc)
        throw ArchiveError("The setup archive is damaged: " + entry.name +
                           " fails its checksum.");
}

} // namespace

// Can be run in pieces: passing one piece's result as previous for the next gives the same value
// as one call over the whole, as inflateInto() does, starting from 0. Empty content returns
// previous unchanged.
std::uint32_t checksum(std::string_view content, std::uint32_t previous)
{
    uLong crc = previous;
    std::size_t offset = 0;
    while (offset < content.size()) {
        // zlib takes the length as a uInt, which a large content could exceed; 2.5 GiB goes
        // through in three parts of 1, 1 and 0.5 GiB.
        const std::size_t part = std::min<std::size_t>(content.size() - offset, 1U << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(content.data() + offset),
                    static_cast<uInt>(part));
        offset += part;
    }
    return static_cast<std::uint32_t>(crc);
}

// The order and width of the fields here must match what index() reads, since nothing in the
// archive marks where a field begins. A change to either needs the same change in the other and a
// new format number.
std::string write(const std::vector<ArchiveEntry>& entries)
{
    std::string out(magic);
    put<std::uint32_t>(out, format);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(entries.size()));
    for (const ArchiveEntry& entry : entries) {
        // The lengths go into 16 and 8 bits. A name of 65536 bytes would be stored as length 0,
        // and everything after it would be read from the wrong place.
        if (!EntryName::isSafe(entry.name) || entry.name.size() > 0xffff ||
            entry.version.size() > 0xff)
            throw ArchiveError("An entry cannot be packed: " + entry.name);
        const std::string packed = deflated(entry.content);
        put<std::uint16_t>(out, static_cast<std::uint16_t>(entry.name.size()));
        out += entry.name;
        put<std::uint8_t>(out, kRegularFile);
        put<std::uint8_t>(out, static_cast<std::uint8_t>(entry.rule));
        put<std::uint32_t>(out, entry.mode);
        put<std::int64_t>(out, entry.date);
        put<std::uint8_t>(out, static_cast<std::uint8_t>(entry.version.size()));
        out += entry.version;
        put<std::uint64_t>(out, entry.content.size());
        put<std::uint32_t>(out, checksum(entry.content));
        put<std::uint64_t>(out, packed.size());
        out += packed;
    }
    return out;
}

std::vector<ArchiveEntry> index(const std::filesystem::path& archive)
{
    Cursor cursor(archive);
    if (cursor.take(magic.size()) != magic)
        throw ArchiveError("This is not a setup archive.");
    if (cursor.get<std::uint32_t>() != format)
        throw ArchiveError("The setup archive has a format this setup cannot read.");
    const auto count = cursor.get<std::uint32_t>();
    std::vector<ArchiveEntry> entries;
    std::set<std::string, std::less<>> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        ArchiveEntry entry;
        entry.name = cursor.take(cursor.get<std::uint16_t>());
        if (!EntryName::isSafe(entry.name))
            throw ArchiveError("The setup archive holds an entry outside the destination: " +
                               entry.name);
        if (cursor.get<std::uint8_t>() != kRegularFile)
            throw ArchiveError("The setup archive holds an entry that is not a file: " +
                               entry.name);
        const auto rule = cursor.get<std::uint8_t>();
        // Seed is taken as the highest rule: a rule numbered above it would be refused here until
        // this limit is moved.
        if (rule > static_cast<std::uint8_t>(OverwriteRule::Seed))
            throw ArchiveError("The setup archive is damaged: " + entry.name +
                               " has an unknown rule.");
        entry.rule = static_cast<OverwriteRule>(rule);
        // Keeps the permission bits alone, dropping set-user-ID, set-group-ID, sticky and file
        // type bits: 0104755 becomes 0755.
        entry.mode = cursor.get<std::uint32_t>() & 0777;
        entry.date = cursor.get<std::int64_t>();
        entry.version = cursor.take(cursor.get<std::uint8_t>());
        ArchiveEntry::Packed packed;
        packed.size = cursor.get<std::uint64_t>();
        packed.crc = cursor.get<std::uint32_t>();
        packed.packedSize = cursor.get<std::uint64_t>();
        // skip() comes before the size test because it proves that packedSize fits in the file,
        // which keeps the multiplication below from overflowing on an absurd value.
        packed.offset = cursor.skip(packed.packedSize);
        // 100 packed bytes may claim at most 100 * 1032 + 64 = 103264 bytes. This stops a false
        // size before any content is unpacked.
        if (packed.size > packed.packedSize * kMaxRatio + 64)
            throw ArchiveError("The setup archive is damaged: " + entry.name +
                               " has an impossible size.");
        entry.packed = packed;
        names.insert(entry.name);
        entries.push_back(std::move(entry));
    }
    // Two entries of one name, or a file where another entry needs a folder, could not
    // both be installed.
    if (names.size() != entries.size())
        throw ArchiveError("The setup archive is damaged: it holds a file twice.");
    // Looks up each folder above a name: for Help/a/4.html, first Help and then Help/a. Neither
    // may be an entry itself.
    for (const std::string& name : names) {
        for (std::size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1)) {
            if (names.contains(std::string_view(name).substr(0, slash)))
                throw ArchiveError("The setup archive is damaged: " + name.substr(0, slash) +
                                   " is both a file and a folder.");
        }
    }
    // The entry count and the file's end must agree, so an archive with something appended is
    // refused as well.
    if (!cursor.atEnd())
        throw ArchiveError("The setup archive is damaged: it has data past its last entry.");
    return entries;
}

void unpack(const std::filesystem::path& archive, const ArchiveEntry& entry, const Sink& sink)
{
    // Entries from index() have packed set; one that carries its content in memory is handed to
    // the sink in a single piece, even when empty.
    if (entry.packed)
        inflateInto(archive, entry, sink);
    else
        sink(entry.content);
}

std::string content(const std::filesystem::path& archive, const ArchiveEntry& entry)
{
    std::string whole;
    // Gathers the whole content in memory, and a damaged entry throws out of here before any part
    // of it is returned.
    unpack(archive, entry, [&whole](std::string_view piece) { whole += piece; });
    return whole;
}

} // namespace bexa::SetupArchive
