// Feeds arbitrary server output to the SMTP reply reader in receives of varying size.
// The first byte of the input sets the receive size.
#include "mail/ReplyReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t step = 1 + data[0] % 64;
    ++data;
    --size;
    bexa::ReplyReader reader;
    std::size_t fed = 0;
    while (fed < size && reader.Current() == bexa::ReplyReader::State::Incomplete) {
        const auto space = reader.FreeSpace();
        if (space.empty())
            std::abort();
        const std::size_t n = std::min({step, space.size(), size - fed});
        std::memcpy(space.data(), data + fed, n);
        reader.Received(n);
        fed += n;
    }
    std::size_t total = 0;
    for (const auto& line : reader.Lines())
        total += line.size();
    if (total > fed)
        std::abort();
    // A refusal's text is the end of its last line after the code, without leading blanks.
    if (reader.Current() == bexa::ReplyReader::State::Negative) {
        const std::string& last = reader.Lines().back();
        const std::string& text = reader.ErrorText();
        if (!last.ends_with(text) || text.size() + 3 > last.size() || text.starts_with(' '))
            std::abort();
    }
    return 0;
}
