#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bexa {

// The version numbers and flags of a program file.
struct FixedFileInfo {
    static constexpr std::uint32_t signature = 0xFEEF04BD;

    std::array<std::uint16_t, 4> fileVersion{};
    std::array<std::uint16_t, 4> productVersion{};
    std::uint32_t fileOS = 0;
    std::uint32_t fileType = 0;
};

// What a program's version block holds: the fixed information and one string table.
struct VersionBlockContents {
    FixedFileInfo fixed;
    // The string table's language and code page, as eight hex digits.
    std::string table = "040904E4";
    // Key and Windows-1252 text, in file order.
    std::vector<std::pair<std::string, std::string>> strings;
};

// A version block in the layout of a Windows version resource: a tree of nodes, each a
// 16-bit total length, value length and type, a UTF-16 key and a value, children
// aligned to four bytes. The root "VS_VERSION_INFO" carries the fixed information;
// StringFileInfo holds the string tables, VarFileInfo the translation.
class VersionBlock {
public:
    explicit VersionBlock(std::string bytes);

    static std::string encode(const VersionBlockContents& contents);

    const std::string& bytes() const noexcept { return m_bytes; }
    // The root's fixed information, when the block holds a well-formed one.
    std::optional<FixedFileInfo> fixedFileInfo() const;
    // "\StringFileInfo\<table>\<key>" as Windows-1252 text; nothing when the path is
    // missing or the block is damaged there.
    std::optional<std::string> stringValue(std::string_view table, std::string_view key) const;

private:
    struct Node {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::u16string key;
        bool text = false;
        std::size_t valueBegin = 0;
        std::size_t valueEnd = 0;
        std::size_t childrenBegin = 0;
    };

    // The node at offset, every length checked against limit.
    std::optional<Node> nodeAt(std::size_t offset, std::size_t limit) const;
    std::optional<Node> child(const Node& parent, std::u16string_view key) const;
    std::uint16_t word(std::size_t offset) const;
    std::uint32_t dword(std::size_t offset) const;

    std::string m_bytes;
};

} // namespace bexa
