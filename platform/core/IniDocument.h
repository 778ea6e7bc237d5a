#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bexa {

// The bytes of one INI file, parsed the way the Windows private-profile functions read
// them. Edits return the whole new content and leave every untouched line as it was.
// Names are compared with ASCII case folding; the first section and the first key of a
// name win; a line that is neither a section, a key nor blank (comments, stray text) is
// kept but never read.
class IniDocument {
public:
    explicit IniDocument(std::string content);
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    const std::string& content() const noexcept { return m_content; }

    // Blanks trimmed, one pair of enclosing double or single quotes removed, cut to
    // 1023 characters.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    // First occurrences, in file order.
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // Throws IniError for a name or value that cannot be stored.
    static void checkEntry(std::string_view section, std::string_view key, std::string_view value);

    // The key's line is rewritten in place, a new key goes after the last line of its
    // section, a new section at the end of the file. New lines end in CR LF.
    std::string withValue(std::string_view section, std::string_view key,
                          std::string_view value) const;
    std::string withoutKey(std::string_view section, std::string_view key) const;
    std::string withoutSection(std::string_view section) const;

    static constexpr std::size_t maxValueLength = 1023;

private:
    struct FoldedHash {
        std::size_t operator()(std::string_view text) const noexcept;
    };
    struct FoldedEqual {
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    using NameIndex = std::unordered_map<std::string_view, std::size_t, FoldedHash, FoldedEqual>;

    struct Line {
        std::size_t begin;
        std::size_t end; // before the line break
        std::size_t next;
        bool blank;
    };
    struct Key {
        std::string_view name;
        std::string_view value;
        std::size_t line;
    };
    struct Section {
        std::string_view name;
        std::size_t headerLine;
        std::size_t endLine; // first line after the section
        std::vector<Key> keys;
        NameIndex firstKeys;
    };
    using Range = std::pair<std::size_t, std::size_t>;

    void parse();
    const Section* findSection(std::string_view name) const;
    const Key* findKey(std::string_view section, std::string_view key) const;
    std::string spliced(std::size_t begin, std::size_t end, std::string_view replacement) const;
    std::string withoutRanges(const std::vector<Range>& ranges) const;

    std::string m_content;
    std::vector<Line> m_lines;
    std::vector<Section> m_sections;
    NameIndex m_firstSections;
};

} // namespace bexa
