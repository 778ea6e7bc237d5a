#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace bexa {

// Mail addresses travel as the address, "|" and the display name.
struct AddressName {
    std::string address;
    std::string name;
};

// Splits at the first "|"; without one the whole text is the address.
AddressName SplitAddressName(std::string_view text);

// The text of a socket or resolver error number (errno, or a getaddrinfo EAI_ code);
// empty for 0, "Winsock Error No. " and the number for one the table lacks.
std::string WinsockErrorText(int number);

// Throws the failure of a socket call by its error number: EConnectionClosed for a
// connection the server closed or reset, else ESocketError.
[[noreturn]] void RaiseSocketError(int number);

// The text with A-Z made a-z; other bytes, 8-bit ones too, stay as they are.
std::string AsciiLower(std::string text);

// Bytes from the stream's position to its end; 0 when the stream cannot seek.
std::uint64_t RemainingSize(std::istream& stream);

} // namespace bexa
