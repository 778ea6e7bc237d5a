// Windows-1252 round trips: every byte text survives UTF-8 and UTF-16 and back, and any
// UTF-8 input converts to a text that converts the same way again.
#include "platform/core/Cp1252.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace bexa;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(Cp1252::fromUtf8(Cp1252::toUtf8(bytes)) == bytes);
    check(Cp1252::fromUtf16(Cp1252::toUtf16(bytes)) == bytes);
    const std::string ansi = Cp1252::fromUtf8(bytes);
    check(Cp1252::fromUtf8(Cp1252::toUtf8(ansi)) == ansi);
    return 0;
}
