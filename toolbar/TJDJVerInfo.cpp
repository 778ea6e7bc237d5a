/*
 * Loads a program file's version details into text properties. SetFilename() chooses the file and
 * calls ReadVersionInfo(), which fetches the version section through ElfSection and passes its
 * bytes to ParseVersionInfo(). That method decodes them with VersionBlock, fixed numbers first and
 * named strings second. The remaining functions are plain conversions that touch no member.
 */
#include "toolbar/TJDJVerInfo.h"

#include "platform/core/ProgramFolder.h"
#include "toolbar/ElfSection.h"
#include "toolbar/VersionBlock.h"

#include <array>
#include <optional>
#include <utility>

namespace bexa {

// An empty name skips the resolving and leads straight to the running program. The error_code
// overload reports a path that cannot be examined as false instead of throwing, so a missing file
// and a directory both take the same fallback.
void TJDJVerInfo::SetFilename(const std::filesystem::path& name)
{
    const std::filesystem::path resolved = name.empty() ? name : ProgramFolder::resolve(name);
    std::error_code error;
    m_filename = !resolved.empty() && std::filesystem::is_regular_file(resolved, error)
        ? resolved
        : RunningProgram();
    ReadVersionInfo();
}

// Can be called without SetFilename(): an empty file name is first replaced by the running
// program's path.
void TJDJVerInfo::ReadVersionInfo()
{
    if (m_filename.empty())
        m_filename = RunningProgram();
    if (const std::optional<std::string> block = ElfSection::read(m_filename, sectionName))
        ParseVersionInfo(*block);
}

void TJDJVerInfo::ParseVersionInfo(const std::string& bytes)
{
    const VersionBlock block(bytes);
    const std::optional<FixedFileInfo> fixed = block.fixedFileInfo();
    // Leaves before any property is assigned, so without valid fixed information the string table
    // is not consulted either.
    if (!fixed)
        return;
    const auto text = [](std::uint16_t value) { return std::to_string(value); };
    m_major = text(fixed->fileVersion[0]);
    m_minor = text(fixed->fileVersion[1]);
    m_release = text(fixed->fileVersion[2]);
    m_build = text(fixed->fileVersion[3]);
    m_version = TrimmedVersion(m_major, m_minor, m_release, m_build);
    m_productVersion = text(fixed->productVersion[0]) + "." + text(fixed->productVersion[1]) + "."
        + text(fixed->productVersion[2]) + "." + text(fixed->productVersion[3]);
    m_os = OSText(fixed->fileOS);
    m_fileType = FileTypeText(fixed->fileType);

    // Pairs a key with the member it fills. VersionBlock compares keys without regard to ASCII
    // case, so "OriginalFileName" also finds an entry spelled "OriginalFilename".
    const std::array<std::pair<std::string_view, std::string*>, 10> strings{{
        {"Comments", &m_comments},
        {"CompanyName", &m_companyName},
        {"FileDescription", &m_fileDescription},
        {"InternalName", &m_internalName},
        {"LegalCopyright", &m_legalCopyright},
        {"LegalTradeMarks", &m_legalTradeMarks},
        {"OriginalFileName", &m_originalFileName},
        {"PrivateBuild", &m_privateBuild},
        {"ProductName", &m_productName},
        {"SpecialBuild", &m_specialBuild},
    }};
    for (const auto& [key, property] : strings) {
        // A key that is absent leaves its member alone, while one that is present with an empty
        // value clears it.
        if (std::optional<std::string> value = block.stringValue(stringTable, key))
            *property = std::move(*value);
    }
}

std::string TJDJVerInfo::TrimmedVersion(std::string_view major, std::string_view minor,
                                        std::string_view release, std::string_view build)
{
    std::array<std::string_view, 4> groups{major, minor, release, build};
    std::size_t kept = groups.size();
    // Stops at the first non-zero group from the right, so 1, 2, 0, 5 keeps its inner zero. The
    // major group stays even when it is "0".
    while (kept > 1 && groups[kept - 1] == "0")
        --kept;
    std::string version(groups[0]);
    for (std::size_t i = 1; i < kept; ++i)
        version.append(".").append(groups[i]);
    // With the major group alone left, a minor zero is put back: 3, 0, 0, 0 becomes "3.0".
    if (kept == 1)
        version.append(".0");
    return version;
}

std::string_view TJDJVerInfo::OSText(std::uint32_t fileOS)
{
    // Matches the whole value, not its bits: 0x10004 has its own text, but a combination not
    // listed, such as 0x10002, is "Unknown". The views point at string literals and stay valid.
    switch (fileOS) {
    case 0x1: return "Windows 3.xx";
    case 0x2: return "16-bit OS/2 Presentation Manager";
    case 0x3: return "32-bit OS/2 Presentation Manager";
    case 0x4: return "32-bit Windows";
    case 0x10000: return "MS-DOS";
    case 0x10001: return "Windows 3.xx with MS-DOS";
    case 0x10004: return "32-bit Windows with MS-DOS";
    case 0x20000: return "16-bit OS/2";
    case 0x20002: return "16-bit OS/2 with Presentation Manager";
    case 0x30000: return "32-bit OS/2";
    case 0x30003: return "32-bit OS/2 with Presentation Manager";
    case 0x40000: return "Windows NT";
    case 0x40004: return "Windows NT with 32 bit Windows";
    default: return "Unknown";
    }
}

std::string_view TJDJVerInfo::FileTypeText(std::uint32_t fileType)
{
    switch (fileType) {
    case 1: return "Application";
    case 2: return "Dynamic-Link Library";
    case 3: return "Device Driver";
    case 4: return "Font";
    case 5: return "Virtual Device Driver";
    case 7: return "Static-Link Library";
    default: return "Unknown";
    }
}

// Follows Linux's link to the running executable. On failure the error_code overload returns an
// empty path instead of throwing.
std::filesystem::path TJDJVerInfo::RunningProgram()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

} // namespace bexa
