#include "mail/TUUCode.h"

namespace bexa {

namespace {

std::size_t EncodeLine(const unsigned char* block, std::size_t n, char* line)
{
    // A full block keeps all 60 characters; a short one as many as its bits need plus one.
    const std::size_t kept = n == TUUCode::kBlockSize ? 60 : n * 4 / 3 + 1;
    line[0] = TUUCode::Character(static_cast<unsigned>(n));
    char* out = line + 1;
    for (std::size_t i = 0; i < (kept + 3) / 4; ++i) {
        const unsigned char* in = block + i * 3;
        const unsigned bits = (unsigned(in[0]) << 16) | (unsigned(in[1]) << 8) | in[2];
        out[0] = TUUCode::Character((bits >> 18) & 63);
        out[1] = TUUCode::Character((bits >> 12) & 63);
        out[2] = TUUCode::Character((bits >> 6) & 63);
        out[3] = TUUCode::Character(bits & 63);
        out += 4;
    }
    return 1 + kept;
}

} // namespace

TUUCode::TUUCode(std::istream& source, TextLines& target)
    : m_encoder(source, target, kBlockSize, EncodeLine, BlockEncoder::Rounding::Truncate)
{
}

} // namespace bexa
