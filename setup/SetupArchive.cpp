#include "setup/SetupArchive.h"

#include "setup/ArchiveError.h"
#include "setup/EntryName.h"

#include <zlib.h>

#include <limits>
#include <set>

namespace bexa::SetupArchive {

namespace {

constexpr std::uint8_t kRegularFile = 0;
// Deflate never shrinks more than about 1032 to 1; a larger claimed size is damage.
constexpr std::uint64_t kMaxRatio = 1032;

template <typename T>
void put(std::string& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff));
}

std::string deflated(std::string_view content)
{
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(content.data()),
                  static_cast<uLong>(content.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw ArchiveError("The setup archive could not be compressed.");
    packed.resize(size);
    return packed;
}

class Cursor {
public:
    explicit Cursor(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    std::string_view take(std::uint64_t count)
    {
        if (count > m_bytes.size() - m_offset)
            throw ArchiveError("The setup archive is truncated.");
        const std::string_view part = m_bytes.substr(m_offset, count);
        m_offset += count;
        return part;
    }

    template <typename T>
    T get()
    {
        const std::string_view part = take(sizeof(T));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(part[i])) << (8 * i);
        return static_cast<T>(value);
    }

    bool atEnd() const noexcept { return m_offset == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_offset = 0;
};

std::string inflated(std::string_view packed, std::uint64_t size, const std::string& name)
{
    if (size > packed.size() * kMaxRatio + 64 || size > std::numeric_limits<uLong>::max())
        throw ArchiveError("The setup archive is damaged: " + name + " has an impossible size.");
    std::string content(size, '\0');
    uLongf length = static_cast<uLongf>(size);
    uLong packedLength = static_cast<uLong>(packed.size());
    const int result = uncompress2(reinterpret_cast<Bytef*>(content.data()), &length,
                                   reinterpret_cast<const Bytef*>(packed.data()), &packedLength);
    if (result != Z_OK || length != size || packedLength != packed.size())
        throw ArchiveError("The setup archive is damaged: " + name + " does not unpack.");
    return content;
}

} // namespace

std::uint32_t checksum(std::string_view content)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t offset = 0;
    while (offset < content.size()) {
        const std::size_t part = std::min<std::size_t>(content.size() - offset, 1U << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(content.data() + offset),
                    static_cast<uInt>(part));
        offset += part;
    }
    return static_cast<std::uint32_t>(crc);
}

std::string write(const std::vector<ArchiveEntry>& entries)
{
    std::string out(magic);
    put<std::uint32_t>(out, format);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(entries.size()));
    for (const ArchiveEntry& entry : entries) {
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

std::vector<ArchiveEntry> read(std::string_view bytes)
{
    Cursor cursor(bytes);
    if (cursor.take(magic.size()) != magic)
        throw ArchiveError("This is not a setup archive.");
    if (cursor.get<std::uint32_t>() != format)
        throw ArchiveError("The setup archive has a format this setup cannot read.");
    const auto count = cursor.get<std::uint32_t>();
    std::vector<ArchiveEntry> entries;
    std::set<std::string, std::less<>> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        ArchiveEntry entry;
        entry.name = std::string(cursor.take(cursor.get<std::uint16_t>()));
        if (!EntryName::isSafe(entry.name))
            throw ArchiveError("The setup archive holds an entry outside the destination: " +
                               entry.name);
        if (cursor.get<std::uint8_t>() != kRegularFile)
            throw ArchiveError("The setup archive holds an entry that is not a file: " +
                               entry.name);
        const auto rule = cursor.get<std::uint8_t>();
        if (rule > static_cast<std::uint8_t>(OverwriteRule::Seed))
            throw ArchiveError("The setup archive is damaged: " + entry.name +
                               " has an unknown rule.");
        entry.rule = static_cast<OverwriteRule>(rule);
        entry.mode = cursor.get<std::uint32_t>() & 0777;
        entry.date = cursor.get<std::int64_t>();
        entry.version = std::string(cursor.take(cursor.get<std::uint8_t>()));
        const auto size = cursor.get<std::uint64_t>();
        const auto crc = cursor.get<std::uint32_t>();
        entry.content = inflated(cursor.take(cursor.get<std::uint64_t>()), size, entry.name);
        if (checksum(entry.content) != crc)
            throw ArchiveError("The setup archive is damaged: " + entry.name +
                               " fails its checksum.");
        names.insert(entry.name);
        entries.push_back(std::move(entry));
    }
    // Two entries of one name, or a file where another entry needs a folder, could not
    // both be installed.
    if (names.size() != entries.size())
        throw ArchiveError("The setup archive is damaged: it holds a file twice.");
    for (const std::string& name : names) {
        for (std::size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1)) {
            if (names.contains(std::string_view(name).substr(0, slash)))
                throw ArchiveError("The setup archive is damaged: " + name.substr(0, slash) +
                                   " is both a file and a folder.");
        }
    }
    if (!cursor.atEnd())
        throw ArchiveError("The setup archive is damaged: it has data past its last entry.");
    return entries;
}

} // namespace bexa::SetupArchive
