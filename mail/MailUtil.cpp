/*
 * Small helpers the mail code shares: splitting an address from its display name, turning error
 * numbers into fixed English text, lowering ASCII case and measuring what is left of a stream. A
 * failed socket call passes its number to RaiseSocketError, which picks the exception type while
 * WinsockErrorText supplies the words. Apart from the constant text table nothing is shared
 * between calls.
 */
#include "mail/MailUtil.h"

#include "mail/MailErrors.h"

#include "platform/core/Formatting.h"

#include <array>
#include <cerrno>
#include <netdb.h>
#include <utility>

namespace bexa {

AddressName SplitAddressName(std::string_view text)
{
    const auto bar = text.find('|');
    if (bar == std::string_view::npos)
        return {std::string(text), {}};
    return {std::string(text.substr(0, bar)), std::string(text.substr(bar + 1))};
}

namespace {

// Fixed English texts: strerror and gai_strerror follow the user's locale.
constexpr std::array<std::pair<int, const char*>, 32> kErrorTexts{{
    {EACCES, "Permission denied"},
    {EADDRINUSE, "Address already in use"},
    {EADDRNOTAVAIL, "Cannot assign requested address"},
    {EAFNOSUPPORT, "Address family not supported by protocol"},
    {EAGAIN, "Resource temporarily unavailable"},
    {EALREADY, "Operation already in progress"},
    {EBADF, "Bad file descriptor"},
    {ECONNABORTED, "Software caused connection abort"},
    {ECONNREFUSED, "Connection refused"},
    {ECONNRESET, "Connection reset by peer"},
    {EHOSTDOWN, "Host is down"},
    {EHOSTUNREACH, "No route to host"},
    {EINTR, "Interrupted system call"},
    {EINVAL, "Invalid argument"},
    {EMFILE, "Too many open files"},
    {ENETDOWN, "Network is down"},
    {ENETRESET, "Network dropped connection on reset"},
    {ENETUNREACH, "Network is unreachable"},
    {ENFILE, "Too many open files in system"},
    {ENOBUFS, "No buffer space available"},
    {ENOMEM, "Cannot allocate memory"},
    {ENOTCONN, "Transport endpoint is not connected"},
    {EPIPE, "Broken pipe"},
    {EPROTONOSUPPORT, "Protocol not supported"},
    {ESHUTDOWN, "Cannot send after transport endpoint shutdown"},
    {ETIMEDOUT, "Connection timed out"},
    {EAI_AGAIN, "Temporary failure in name resolution"},
    {EAI_FAIL, "Non-recoverable failure in name resolution"},
    {EAI_FAMILY, "Address family not supported"},
    {EAI_MEMORY, "Memory allocation failure"},
    {EAI_NONAME, "Host not found"},
    {EAI_SYSTEM, "System error during name resolution"},
}};

} // namespace

std::string WinsockErrorText(int number)
{
    if (number == 0)
        return {};
    // One table serves both kinds of number, because on Linux errno values are positive and the
    // EAI_ codes negative.
    for (const auto& [code, text] : kErrorTexts) {
        if (code == number)
            return text;
    }
    return "Winsock Error No. " + Format::intToStr(number);
}

std::string AsciiLower(std::string text)
{
    for (char& c : text) {
        // A plain range test, since tolower would follow the locale and could change 8-bit bytes.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::uint64_t RemainingSize(std::istream& stream)
{
    // tellg gives -1 on a failed or unseekable stream, which counts as nothing left.
    const auto start = stream.tellg();
    if (start < 0)
        return 0;
    stream.seekg(0, std::ios::end);
    const auto end = stream.tellg();
    // Puts the reader back where it stood: at 10 of 100 bytes the result is 90 and the next read
    // still starts at 10.
    stream.seekg(start);
    return end > start ? static_cast<std::uint64_t>(end - start) : 0;
}

void RaiseSocketError(int number)
{
    // Either number means the peer is gone, so a caller can catch that case by its type.
    if (number == EPIPE || number == ECONNRESET)
        throw EConnectionClosed(WinsockErrorText(number));
    throw ESocketError(WinsockErrorText(number));
}

} // namespace bexa
