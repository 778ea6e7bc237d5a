/*
 * Builds and reads a binary tree of version data. encode() works from the leaves up, because
 * node() needs its children as finished bytes. Reading goes from the root down: nodeAt() checks a
 * node's lengths and works out where its value and children lie, child() searches among siblings,
 * and the two public readers use these offsets to extract numbers or text. Both directions share
 * the same little-endian order and four-byte alignment, so a change to one needs the matching
 * change in the other.
 */
#include "toolbar/VersionBlock.h"

#include "platform/core/Cp1252.h"

#include <algorithm>

namespace bexa {
namespace {

constexpr std::u16string_view rootKey = u"VS_VERSION_INFO";
constexpr std::u16string_view stringFileInfoKey = u"StringFileInfo";
constexpr std::u16string_view varFileInfoKey = u"VarFileInfo";
// Thirteen 32-bit fields, as encode() writes them: 13 * 4 = 52 bytes.
constexpr std::size_t fixedInfoSize = 52;
// Three 16-bit words: total length, value length and type.
constexpr std::size_t headerSize = 6;

// Rounds up to a multiple of four by adding 3 and clearing the two lowest bits: 5 becomes 8, and 8
// stays 8.
std::size_t aligned(std::size_t offset)
{
    return (offset + 3) & ~std::size_t{3};
}

// Writes the low byte first by arithmetic, so the result does not depend on the machine's own byte
// order.
void putWord(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void putDword(std::string& out, std::uint32_t value)
{
    putWord(out, static_cast<std::uint16_t>(value & 0xFFFF));
    putWord(out, static_cast<std::uint16_t>(value >> 16));
}

void putUtf16(std::string& out, std::u16string_view text)
{
    for (char16_t unit : text)
        putWord(out, static_cast<std::uint16_t>(unit));
    putWord(out, 0);
}

// Counts from the start of this string. That agrees with the reader, which aligns offsets within
// the whole block, because a child is itself placed at a multiple of four.
void pad(std::string& out)
{
    out.resize(aligned(out.size()), '\0');
}

// One node: its value (binary, or text whose length counts UTF-16 units with the
// terminating zero) and its already encoded children.
std::string node(std::u16string_view key, bool text, std::string_view value,
                 std::uint16_t valueLength, const std::vector<std::string>& children)
{
    // Reserves room for the header, which can be filled in only when the total length is known.
    std::string out(headerSize, '\0');
    putUtf16(out, key);
    pad(out);
    out.append(value);
    for (const std::string& child : children) {
        // Padding goes before a child and not after it, so a node's length leaves out the gap that
        // follows it.
        pad(out);
        out.append(child);
    }
    std::string header;
    // The length field has 16 bits, so a node with all its children must fit in 65535 bytes. For
    // "Translation" the sum is 6 + 24 for the key with its zero, padded to 32, plus 4 of value:
    // 36.
    putWord(header, static_cast<std::uint16_t>(out.size()));
    putWord(header, valueLength);
    putWord(header, text ? 1 : 0);
    out.replace(0, headerSize, header);
    return out;
}

// The first number goes into the upper half: 2 and 1 give 0x00020001.
std::uint32_t highLow(std::uint16_t high, std::uint16_t low)
{
    return (std::uint32_t{high} << 16) | low;
}

// Widens the characters one by one without a code page, so the input must be plain ASCII.
std::u16string asciiUtf16(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Folds only A to Z, so the comparison does not depend on the locale; other characters must match
// exactly.
bool sameKey(std::u16string_view a, std::u16string_view b)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

} // namespace

VersionBlock::VersionBlock(std::string bytes)
    : m_bytes(std::move(bytes))
{
}

std::string VersionBlock::encode(const VersionBlockContents& contents)
{
    const FixedFileInfo& fixed = contents.fixed;
    std::string fixedBytes;
    putDword(fixedBytes, FixedFileInfo::signature);
    putDword(fixedBytes, 0x00010000);
    putDword(fixedBytes, highLow(fixed.fileVersion[0], fixed.fileVersion[1]));
    putDword(fixedBytes, highLow(fixed.fileVersion[2], fixed.fileVersion[3]));
    putDword(fixedBytes, highLow(fixed.productVersion[0], fixed.productVersion[1]));
    putDword(fixedBytes, highLow(fixed.productVersion[2], fixed.productVersion[3]));
    putDword(fixedBytes, 0x3F);
    putDword(fixedBytes, 0);
    putDword(fixedBytes, fixed.fileOS);
    putDword(fixedBytes, fixed.fileType);
    putDword(fixedBytes, 0);
    putDword(fixedBytes, 0);
    putDword(fixedBytes, 0);

    std::vector<std::string> strings;
    for (const auto& [key, value] : contents.strings) {
        const std::u16string text = Cp1252::toUtf16(value);
        std::string valueBytes;
        putUtf16(valueBytes, text);
        // The length counts UTF-16 units and includes the terminating zero: "Hi" gives 3, although
        // its value takes six bytes.
        strings.push_back(node(asciiUtf16(key), true, valueBytes,
                               static_cast<std::uint16_t>(text.size() + 1), {}));
    }
    const std::string table = node(asciiUtf16(contents.table), true, {}, 0, strings);
    const std::string stringFileInfo = node(stringFileInfoKey, true, {}, 0, {table});

    // The translation: language and code page of the one table.
    const unsigned long code = std::stoul(contents.table, nullptr, 16);
    std::string translation;
    putWord(translation, static_cast<std::uint16_t>(code >> 16));
    putWord(translation, static_cast<std::uint16_t>(code & 0xFFFF));
    // This value is binary, so its length of 4 is in bytes.
    const std::string var = node(u"Translation", false, translation, 4, {});
    const std::string varFileInfo = node(varFileInfoKey, true, {}, 0, {var});

    return node(rootKey, false, fixedBytes, fixedInfoSize, {stringFileInfo, varFileInfo});
}

// Going through unsigned char stops a byte such as 0xE4 from being sign-extended into the upper
// bits. There is no range check here: the caller must know that both bytes exist.
std::uint16_t VersionBlock::word(std::size_t offset) const
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(m_bytes[offset])
                                      | (static_cast<unsigned char>(m_bytes[offset + 1]) << 8));
}

std::uint32_t VersionBlock::dword(std::size_t offset) const
{
    return word(offset) | (std::uint32_t{word(offset + 2)} << 16);
}

std::optional<VersionBlock::Node> VersionBlock::nodeAt(std::size_t offset, std::size_t limit) const
{
    // The order of the tests matters: the subtraction is unsigned and would wrap if offset were
    // beyond limit.
    if (limit > m_bytes.size() || offset > limit || limit - offset < headerSize)
        return std::nullopt;
    Node result;
    result.begin = offset;
    const std::size_t length = word(offset);
    // A length below the header size is refused, which also guarantees that child() moves forward
    // with each node it passes.
    if (length < headerSize || length > limit - offset)
        return std::nullopt;
    result.end = offset + length;
    const std::size_t valueLength = word(offset + 2);
    result.text = word(offset + 4) == 1;
    std::size_t at = offset + headerSize;
    for (;;) {
        // Two bytes must remain before a unit is read, so a key without its terminating zero makes
        // the node invalid instead of running past the end.
        if (result.end - at < 2)
            return std::nullopt;
        const char16_t unit = static_cast<char16_t>(word(at));
        at += 2;
        if (unit == 0)
            break;
        result.key.push_back(unit);
    }
    // Rounding up can pass the end of a node without a value: one of 10 bytes at offset 0 would
    // give 12. The clamp to 10 keeps the unsigned subtraction below from wrapping.
    result.valueBegin = std::min(aligned(at), result.end);
    // Text lengths count 16-bit units and are doubled to get bytes; binary lengths are bytes
    // already.
    const std::size_t valueBytes = result.text ? valueLength * 2 : valueLength;
    if (valueBytes > result.end - result.valueBegin)
        return std::nullopt;
    result.valueEnd = result.valueBegin + valueBytes;
    result.childrenBegin = std::min(aligned(result.valueEnd), result.end);
    return result;
}

// Returns the first sibling whose key matches. A damaged sibling ends the search, because the
// position of the next one depends on its length.
std::optional<VersionBlock::Node> VersionBlock::child(const Node& parent, std::u16string_view key) const
{
    std::size_t at = parent.childrenBegin;
    while (at < parent.end) {
        const std::optional<Node> next = nodeAt(at, parent.end);
        if (!next)
            return std::nullopt;
        if (sameKey(next->key, key))
            return next;
        // The rounded position may lie beyond the parent's end when the last child is passed; the
        // loop condition then ends the search.
        at = aligned(next->end);
    }
    return std::nullopt;
}

std::optional<FixedFileInfo> VersionBlock::fixedFileInfo() const
{
    const std::optional<Node> root = nodeAt(0, m_bytes.size());
    // The size test makes the reads below valid, the furthest of which ends 40 bytes into the
    // value.
    if (!root || root->valueEnd - root->valueBegin < fixedInfoSize)
        return std::nullopt;
    const std::size_t at = root->valueBegin;
    if (dword(at) != FixedFileInfo::signature)
        return std::nullopt;
    FixedFileInfo info;
    const auto split = [](std::uint32_t value, std::uint16_t& high, std::uint16_t& low) {
        high = static_cast<std::uint16_t>(value >> 16);
        low = static_cast<std::uint16_t>(value & 0xFFFF);
    };
    // The offsets follow the order in which encode() writes the fields: 8 skips two of them, and
    // 32 and 36 are the ninth and tenth.
    split(dword(at + 8), info.fileVersion[0], info.fileVersion[1]);
    split(dword(at + 12), info.fileVersion[2], info.fileVersion[3]);
    split(dword(at + 16), info.productVersion[0], info.productVersion[1]);
    split(dword(at + 20), info.productVersion[2], info.productVersion[3]);
    info.fileOS = dword(at + 32);
    info.fileType = dword(at + 36);
    return info;
}

std::optional<std::string> VersionBlock::stringValue(std::string_view table, std::string_view key) const
{
    const std::optional<Node> root = nodeAt(0, m_bytes.size());
    if (!root)
        return std::nullopt;
    // Walks down the path one level at a time. A level that is not found passes its empty result
    // on, so one test at the end covers them all.
    const std::optional<Node> info = child(*root, stringFileInfoKey);
    const std::optional<Node> strings = info ? child(*info, asciiUtf16(table)) : std::nullopt;
    const std::optional<Node> entry = strings ? child(*strings, asciiUtf16(key)) : std::nullopt;
    if (!entry)
        return std::nullopt;
    std::u16string text;
    // Reads whole units and stops at the first zero, so the terminator stays out of the text, and
    // a value without one ends at its own boundary.
    for (std::size_t at = entry->valueBegin; at + 1 < entry->valueEnd; at += 2) {
        const char16_t unit = static_cast<char16_t>(word(at));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return Cp1252::fromUtf16(text);
}

} // namespace bexa
