// Feeds arbitrary server output to the SMTP reply reader in receives of varying size.
// The first byte of the input sets the receive size.
#include "mail/ReplyReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
    if (reader.Current() == bexa::ReplyReader::State::Negative
        && reader.ErrorText() != reader.Lines().back().substr(3))
        std::abort();
    return 0;
}
