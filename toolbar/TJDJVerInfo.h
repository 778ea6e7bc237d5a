#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bexa {

// Reads the version block of a program file and offers its numbers and texts. Each
// property keeps its value until a later reading overwrites it, so a file without a block
// (or with a damaged one) leaves them as they were.
class TJDJVerInfo {
public:
    // The ELF section that carries a program's version block.
    static constexpr std::string_view sectionName = "bexa_version";
    static constexpr std::string_view stringTable = "040904E4";

    const std::filesystem::path& Filename() const { return m_filename; }
    // A name that exists (a bare one in the program folder) becomes the file name, any
    // other the running program; then the block is read.
    void SetFilename(const std::filesystem::path& name);
    void ReadVersionInfo();

    const std::string& Major() const { return m_major; }
    const std::string& Minor() const { return m_minor; }
    const std::string& Release() const { return m_release; }
    const std::string& Build() const { return m_build; }
    const std::string& Version() const { return m_version; }
    const std::string& ProductVersion() const { return m_productVersion; }
    const std::string& OS() const { return m_os; }
    const std::string& FileType() const { return m_fileType; }
    const std::string& Comments() const { return m_comments; }
    const std::string& CompanyName() const { return m_companyName; }
    const std::string& FileDescription() const { return m_fileDescription; }
    const std::string& InternalName() const { return m_internalName; }
    const std::string& LegalCopyright() const { return m_legalCopyright; }
    const std::string& LegalTradeMarks() const { return m_legalTradeMarks; }
    const std::string& OriginalFileName() const { return m_originalFileName; }
    const std::string& PrivateBuild() const { return m_privateBuild; }
    const std::string& ProductName() const { return m_productName; }
    const std::string& SpecialBuild() const { return m_specialBuild; }

    // Major.Minor.Release.Build without its trailing zero groups, keeping at least two.
    static std::string TrimmedVersion(std::string_view major, std::string_view minor,
                                      std::string_view release, std::string_view build);
    static std::string_view OSText(std::uint32_t fileOS);
    static std::string_view FileTypeText(std::uint32_t fileType);
    static std::filesystem::path RunningProgram();

private:
    void ParseVersionInfo(const std::string& block);

    std::filesystem::path m_filename;
    std::string m_major;
    std::string m_minor;
    std::string m_release;
    std::string m_build;
    std::string m_version;
    std::string m_productVersion;
    std::string m_os;
    std::string m_fileType;
    std::string m_comments;
    std::string m_companyName;
    std::string m_fileDescription;
    std::string m_internalName;
    std::string m_legalCopyright;
    std::string m_legalTradeMarks;
    std::string m_originalFileName;
    std::string m_privateBuild;
    std::string m_productName;
    std::string m_specialBuild;
};

} // namespace bexa
