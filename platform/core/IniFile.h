#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

class IniDocument;

// A key or value that would break the file, or a write that failed.
class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An INI file with the private-profile semantics the suite's programs share: section and
// key names compare without regard to case, the first occurrence wins, every read sees
// the file's current content and every write reaches the disk at once (temporary file
// and rename under an flock), keeping other lines, comments and order. Texts are
// Windows-1252 bytes; values are read up to 1023 characters.
class IniFile {
public:
    explicit IniFile(std::filesystem::path file);

    const std::filesystem::path& fileName() const noexcept { return m_file; }

    // A copy that reads the file as it stands now and never looks at the file again, for
    // a run of many reads. Its writes still reach the file at once, and it and its copies
    // read what they wrote.
    IniFile snapshot() const;

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // Decimal or "0x" hex; fallback when missing or not a number.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    // A non-zero integer is true.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;
    // "." decimals, independent of the locale; fallback when missing or not a number.
    double readFloat(std::string_view section, std::string_view key, double fallback) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    // Writes "1" or "0".
    void writeBool(std::string_view section, std::string_view key, bool value);
    void writeFloat(std::string_view section, std::string_view key, double value);

    // Throws IniError when the file exists but cannot be read (another account's file, a
    // folder in its place, an I/O error); a missing file counts as readable.
    void checkReadable() const;

    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    // Key names of a section in file order (first occurrence of each).
    std::vector<std::string> readSection(std::string_view section) const;
    std::vector<std::string> readSections() const;
    // "key=value" lines of a section.
    std::vector<std::string> readSectionValues(std::string_view section) const;
    void eraseSection(std::string_view section);
    void deleteKey(std::string_view section, std::string_view key);

private:
    std::shared_ptr<const IniDocument> document() const;
    void update(const std::function<std::string(const IniDocument&)>& change);

    std::filesystem::path m_file;
    // The content a snapshot reads, shared by its copies; null for the file itself.
    std::shared_ptr<std::shared_ptr<const IniDocument>> m_snapshot;
};

} // namespace bexa
