/*
 * Parses the bytes of an INI file once, in the constructor, into lines, sections and keys, and
 * answers reads from hash indexes that point at the first section and first key of each name.
 * Names and values are views into m_content, which therefore must not change or move while the
 * object lives. Edits do not touch the object: they use the byte offsets of the parsed lines to
 * build a new content, which the caller stores and parses again. Reads look only in the first
 * section of a name, while removals go through all sections of that name.
 */
#include "platform/core/IniDocument.h"

#include "platform/core/IniFile.h"
#include "platform/core/TextLine.h"

#include <algorithm>

namespace bexa {

namespace {

constexpr std::string_view blanks = " \t\r\v\f";
constexpr std::string_view lineBreak = "\r\n";

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Windows folds the letters of the ANSI code page, not only A-Z: a user-typed name such
// as a carrier with accented letters matches in any case.
unsigned char folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Upper and lower case lie 0x20 apart in both ranges, so 0xC9 becomes 0xE9. 0xD7 is the
    // multiplication sign, which has no lower case.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<unsigned char>(byte + 0x20);
    switch (byte) {
    case 0x8A: return 0x9A; // S caron
    case 0x8C: return 0x9C; // OE
    case 0x8E: return 0x9E; // Z caron
    case 0x9F: return 0xFF; // Y diaeresis
    default: return byte;
    }
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of(lineBreak) != std::string_view::npos;
}

std::string_view unquoted(std::string_view value)
{
    // The size check keeps a value that is a single quote character from counting as its own pair.
    // Only the outermost pair goes: ""a"" becomes "a" with its inner quotes.
    if (value.size() >= 2 && value.front() == value.back()
        && (value.front() == '"' || value.front() == '\''))
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::size_t IniDocument::FoldedHash::operator()(std::string_view text) const noexcept
{
    // FNV-1a over the folded bytes. It must fold exactly as FoldedEqual does, or names that
    // compare equal would land in different buckets and not be found.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : text)
        hash = (hash ^ folded(c)) * 1099511628211ull;
    return hash;
}

bool IniDocument::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return folded(x) == folded(y); });
}

IniDocument::IniDocument(std::string content)
    : m_content(std::move(content))
{
    parse();
}

void IniDocument::parse()
{
    const std::string_view all = m_content;
    // A UTF-8 byte-order mark stays in the file but is not part of the first line.
    std::size_t begin = all.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    while (begin < all.size()) {
        const TextLine line = TextLine::at(all, begin);
        const std::string_view text = trimmed(all.substr(begin, line.end - begin));
        const std::size_t index = m_lines.size();
        // Every line is recorded, also those skipped below, so that line indexes in sections and
        // keys match m_lines and edits can find the bytes around them.
        m_lines.push_back({begin, line.end, line.next, text.empty()});
        begin = line.next;

        if (text.empty() || text.front() == ';')
            continue;
        if (text.front() == '[') {
            // The last bracket closes the name, so "[a]b]" is the section "a]b" and text after
            // that bracket is ignored. A line without one is skipped and the section before it
            // goes on.
            const std::size_t close = text.rfind(']');
            if (close == std::string_view::npos)
                continue;
            if (!m_sections.empty())
                m_sections.back().endLine = index;
            const std::string_view name = trimmed(text.substr(1, close - 1));
            // The end is provisional until the next header or the end of the file sets it. A
            // repeated name gets a Section of its own, needed for removals, but try_emplace leaves
            // the index at the first one.
            m_sections.push_back({name, index, index + 1, {}, {}});
            m_firstSections.try_emplace(name, m_sections.size() - 1);
            continue;
        }
        // The first equals sign splits the line: "a=b=c" is key "a" with value "b=c". Keys ahead
        // of the first header belong to no section and are skipped.
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos || m_sections.empty())
            continue;
        const std::string_view name = trimmed(text.substr(0, equals));
        if (name.empty())
            continue;
        Section& section = m_sections.back();
        section.keys.push_back({name, trimmed(text.substr(equals + 1)), index});
        section.firstKeys.try_emplace(name, section.keys.size() - 1);
    }
    if (!m_sections.empty())
        m_sections.back().endLine = m_lines.size();
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const
{
    const auto found = m_firstSections.find(trimmed(name));
    return found == m_firstSections.end() ? nullptr : &m_sections[found->second];
}

const IniDocument::Key* IniDocument::findKey(std::string_view section, std::string_view key) const
{
    const Section* inSection = findSection(section);
    if (!inSection)
        return nullptr;
    // A key that stands only in a later section of the same name is not found here.
    const auto found = inSection->firstKeys.find(trimmed(key));
    return found == inSection->firstKeys.end() ? nullptr : &inSection->keys[found->second];
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const Key* found = findKey(section, key);
    if (!found)
        return std::nullopt;
    // Quotes are removed before the cut, so they do not count towards the limit.
    return std::string(unquoted(found->value).substr(0, maxValueLength));
}

bool IniDocument::hasSection(std::string_view section) const
{
    return findSection(section) != nullptr;
}

std::vector<std::string> IniDocument::sectionNames() const
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        // Skips repeats: only the occurrence the index points at is listed. at() finds every name,
        // since parse indexed each one.
        if (m_firstSections.at(m_sections[i].name) == i)
            names.emplace_back(m_sections[i].name);
    }
    return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    if (const Section* found = findSection(section)) {
        for (std::size_t i = 0; i < found->keys.size(); ++i) {
            if (found->firstKeys.at(found->keys[i].name) == i)
                names.emplace_back(found->keys[i].name);
        }
    }
    return names;
}

void IniDocument::checkEntry(std::string_view section, std::string_view key, std::string_view value)
{
    if (trimmed(section).empty() || hasLineBreak(section))
        throw IniError("Section name cannot be stored in an INI file: \"" + std::string(section) + "\"");
    const std::string_view keyName = trimmed(key);
    // Refuses names that parse would read differently: "a=b" would come back as key "a", a leading
    // ";" as a comment and a leading "[" as a header. "[" is refused further inside the name too.
    if (keyName.empty() || hasLineBreak(key) || keyName.front() == ';'
        || keyName.find_first_of("=[") != std::string_view::npos)
        throw IniError("Key name cannot be stored in an INI file: \"" + std::string(key) + "\"");
    if (hasLineBreak(value))
        throw IniError("Value of key \"" + std::string(keyName) + "\" holds a line break");
}

std::string IniDocument::withValue(std::string_view section, std::string_view key,
                                   std::string_view value) const
{
    checkEntry(section, key, value);
    const std::string_view sectionName = trimmed(section);
    const std::string_view keyName = trimmed(key);

    const Section* found = findSection(sectionName);
    if (!found) {
        std::string added;
        if (!m_lines.empty()) {
            // Equal end and next mean the last line has no line break, so one is added first. A
            // last line with text gets one more, for a blank line before the header: "[a]", CR LF,
            // "x=1" is followed by CR LF, CR LF, "[b]".
            if (m_lines.back().end == m_lines.back().next)
                added += lineBreak;
            if (!m_lines.back().blank)
                added += lineBreak;
        }
        added.append("[").append(sectionName).append("]").append(lineBreak);
        added.append(keyName).append("=").append(value).append(lineBreak);
        return spliced(m_content.size(), m_content.size(), added);
    }

    if (const Key* existing = findKey(sectionName, keyName)) {
        // The key keeps the spelling it has in the file.
        const Line& line = m_lines[existing->line];
        std::string rewritten(existing->name);
        rewritten.append("=").append(value).append(lineBreak);
        return spliced(line.begin, line.next, rewritten);
    }

    std::size_t last = found->endLine - 1;
    while (last > found->headerLine && m_lines[last].blank)
        --last;
    const Line& line = m_lines[last];
    std::string added = line.end == line.next ? std::string(lineBreak) : std::string();
    added.append(keyName).append("=").append(value).append(lineBreak);
    return spliced(line.next, line.next, added);
}

std::string IniDocument::withoutKey(std::string_view section, std::string_view key) const
{
    const std::string_view sectionName = trimmed(section);
    const std::string_view keyName = trimmed(key);
    const FoldedEqual equal;
    // Takes every duplicate in every section of this name: removing just the first would make the
    // next one the value that is read. Without a match the content comes back unchanged.
    std::vector<Range> ranges;
    for (const Section& each : m_sections) {
        if (!equal(each.name, sectionName))
            continue;
        for (const Key& entry : each.keys) {
            if (equal(entry.name, keyName))
                ranges.emplace_back(m_lines[entry.line].begin, m_lines[entry.line].next);
        }
    }
    return withoutRanges(ranges);
}

std::string IniDocument::withoutSection(std::string_view section) const
{
    const std::string_view sectionName = trimmed(section);
    const FoldedEqual equal;
    std::vector<Range> ranges;
    for (const Section& each : m_sections) {
        // Runs from the header up to the next header, so comments and blank lines in between go
        // with the section.
        if (equal(each.name, sectionName))
            ranges.emplace_back(m_lines[each.headerLine].begin, m_lines[each.endLine - 1].next);
    }
    return withoutRanges(ranges);
}

std::string IniDocument::spliced(std::size_t begin, std::size_t end,
                                 std::string_view replacement) const
{
    std::string result;
    result.reserve(m_content.size() - (end - begin) + replacement.size());
    result.append(m_content, 0, begin).append(replacement).append(m_content, end);
    return result;
}

std::string IniDocument::withoutRanges(const std::vector<Range>& ranges) const
{
    std::string result;
    std::size_t kept = 0;
    // The ranges must be ascending and must not overlap, which the callers get by walking the
    // sections in file order. With 10 to 20 and 30 to 40, bytes 0 to 10, 20 to 30 and from 40 on
    // are kept.
    for (const auto& [begin, end] : ranges) {
        result.append(m_content, kept, begin - kept);
        kept = end;
    }
    result.append(m_content, kept);
    return result;
}

} // namespace bexa
