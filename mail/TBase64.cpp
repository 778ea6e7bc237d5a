/*
 * Supplies the base64 line coder, which BlockEncoder uses for whole streams and Line for one short
 * piece of text. Both paths go through EncodeLine, so alphabet and padding are the same.
 */
#include "mail/TBase64.h"

#include <algorithm>
#include <array>

namespace bexa {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The block must be readable, and zero, from n up to the next multiple of 3, because whole groups
// are read. The line needs room for four characters per group.
std::size_t EncodeLine(const unsigned char* block, std::size_t n, char* line)
{
    const std::size_t groups = (n + 2) / 3;
    char* out = line;
    for (std::size_t i = 0; i < groups; ++i) {
        const unsigned char* in = block + i * 3;
        const unsigned bits = (unsigned(in[0]) << 16) | (unsigned(in[1]) << 8) | in[2];
        out[0] = kAlphabet[(bits >> 18) & 63];
        out[1] = kAlphabet[(bits >> 12) & 63];
        out[2] = kAlphabet[(bits >> 6) & 63];
        out[3] = kAlphabet[bits & 63];
        out += 4;
    }
    // The zero fill past n shows as "A"; those places are padding.
    const std::size_t kept = n % 3 == 0 ? n * 4 / 3 : n * 4 / 3 + 1;
    for (char* pad = line + kept; pad < out; ++pad)
        *pad = '=';
    return groups * 4;
}

} // namespace

std::string TBase64::Line(std::string_view bytes)
{
    std::array<unsigned char, kBlockSize> block{};
    // Bytes beyond kBlockSize are dropped, so a caller must cut longer text itself.
    const std::size_t n = std::min(bytes.size(), kBlockSize);
    std::copy_n(bytes.begin(), n, block.begin());
    std::array<char, BlockEncoder::LineRoom(kBlockSize)> line{};
    return std::string(line.data(), EncodeLine(block.data(), n, line.data()));
}

TBase64::TBase64(std::istream& source, TextLines& target)
    : m_encoder(source, target, kBlockSize, EncodeLine, BlockEncoder::Rounding::Nearest)
{
}

} // namespace bexa
