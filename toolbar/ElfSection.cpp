/*
 * Looks up a section by name in an ELF file and returns its bytes. The lookup goes from the file
 * header to the section table, then to the table of names, and then entry by entry until a name
 * matches. ElfFile does the file reads, and little turns the bytes it returns into numbers. Any
 * step that fails ends the lookup with nothing.
 */
#include "toolbar/ElfSection.h"

#include <cstdint>
#include <fstream>

namespace bexa::ElfSection {
namespace {

constexpr std::uint64_t maximumSectionSize = 1 << 20;
constexpr std::uint32_t sectionWithoutBytes = 8;

// Bounds-checked reads from an open file of known size.
class ElfFile {
public:
    explicit ElfFile(const std::filesystem::path& file)
        : m_in(file, std::ios::binary)
    {
        std::error_code error;
        // An unreadable size counts as 0, so any later request for at least one byte is refused.
        m_size = std::filesystem::file_size(file, error);
        if (error)
            m_size = 0;
    }

    std::optional<std::string> bytes(std::uint64_t offset, std::uint64_t count)
    {
        // Subtracting after the offset test cannot wrap, while offset + count could overflow and
        // pass.
        if (!m_in || offset > m_size || count > m_size - offset)
            return std::nullopt;
        std::string out(count, '\0');
        m_in.seekg(static_cast<std::streamoff>(offset));
        if (!m_in.read(out.data(), static_cast<std::streamsize>(count)))
            return std::nullopt;
        return out;
    }

private:
    std::ifstream m_in;
    std::uint64_t m_size = 0;
};

std::uint64_t little(std::string_view bytes, std::size_t offset, std::size_t width)
{
    std::uint64_t value = 0;
    // Starts at the highest byte: 34 12 gives 0x12, then 0x1234.
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

} // namespace

std::optional<std::string> read(const std::filesystem::path& file, std::string_view name)
{
    ElfFile elf(file);
    const std::optional<std::string> header = elf.bytes(0, 64);
    if (!header || header->compare(0, 4, "\x7F" "ELF") != 0 || (*header)[4] != 2 || (*header)[5] != 1)
        return std::nullopt;
    const std::uint64_t sectionTable = little(*header, 40, 8);
    const std::uint64_t entrySize = little(*header, 58, 2);
    const std::uint64_t count = little(*header, 60, 2);
    const std::uint64_t namesIndex = little(*header, 62, 2);
    // An entry is read up to its byte 39, so 64 bytes cover each field. The index test also
    // refuses a count of 0.
    if (entrySize < 64 || namesIndex >= count)
        return std::nullopt;
    const std::optional<std::string> table = elf.bytes(sectionTable, entrySize * count);
    if (!table)
        return std::nullopt;
    const auto field = [&](std::uint64_t index, std::size_t offset, std::size_t width) {
        return little(*table, static_cast<std::size_t>(index * entrySize) + offset, width);
    };
    const std::uint64_t namesSize = field(namesIndex, 32, 8);
    if (namesSize > maximumSectionSize)
        return std::nullopt;
    const std::optional<std::string> names = elf.bytes(field(namesIndex, 24, 8), namesSize);
    if (!names)
        return std::nullopt;
    for (std::uint64_t index = 0; index < count; ++index) {
        const std::uint64_t nameOffset = field(index, 0, 4);
        if (nameOffset >= names->size())
            continue;
        const std::string_view sectionName = std::string_view(*names).substr(nameOffset);
        // The whole name must match, up to its terminating zero.
        if (sectionName.substr(0, sectionName.find('\0')) != name)
            continue;
        const std::uint64_t size = field(index, 32, 8);
        // The first match decides, even when it has no bytes in the file or is too large.
        if (field(index, 4, 4) == sectionWithoutBytes || size > maximumSectionSize)
            return std::nullopt;
        return elf.bytes(field(index, 24, 8), size);
    }
    return std::nullopt;
}

} // namespace bexa::ElfSection
