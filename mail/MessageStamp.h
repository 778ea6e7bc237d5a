#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace bexa::MessageStamp {

// The moment in RFC 5322 form in the local time zone, "Thu, 17 Dec 2026 19:05:09 +0100",
// with English names whatever the locale.
std::string Date(std::time_t moment);
// A new "<...@domain>" that no other message carries: the time and 128 random bits.
std::string MessageId(std::string_view domain);

} // namespace bexa::MessageStamp
