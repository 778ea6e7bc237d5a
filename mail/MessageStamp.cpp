/*
 * Makes the date text and the unique identifier for a message's header, each call working on its
 * own with no shared state.
 */
#include "mail/MessageStamp.h"

#include "mail/MailErrors.h"

#include <array>
#include <cstdio>

#include <openssl/rand.h>

namespace bexa::MessageStamp {

std::string Date(std::time_t moment)
{
    static constexpr std::array<const char*, 7> days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&moment, &local);
    // tm_gmtoff counts seconds east of UTC: -12600 gives -210 minutes, a magnitude of 210 and the
    // text "-0330". The sign is split off because both the quotient and the remainder would
    // otherwise carry it.
    const long offset = local.tm_gmtoff / 60;
    const long magnitude = offset < 0 ? -offset : offset;
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                  days[static_cast<std::size_t>(local.tm_wday)], local.tm_mday,
                  months[static_cast<std::size_t>(local.tm_mon)], local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec, offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text.data();
}

std::string MessageId(std::string_view domain)
{
    std::array<unsigned char, 16> random{};
    // Only 1 means success. Going on after a failure would build the identifier from the zero
    // fill.
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw EMailError("No random number for the Message-ID");
    std::string id = "<" + std::to_string(std::time(nullptr)) + ".";
    static constexpr char hex[] = "0123456789abcdef";
    for (const unsigned char byte : random) {
        // High half first, so the byte 0x3f adds "3f" and the 16 bytes make 32 digits.
        id += hex[byte >> 4];
        id += hex[byte & 0x0f];
    }
    id += "@";
    id += domain;
    id += ">";
    return id;
}

} // namespace bexa::MessageStamp
