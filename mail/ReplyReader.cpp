/*
 * Gathers a server reply piece by piece until its last line settles the outcome. The caller writes
 * into FreeSpace and reports the count to Received, which moves finished lines out of the buffer
 * and has Examine judge the newest one. Once the state leaves Incomplete it stays, so each reply
 * needs a fresh reader.
 */
#include "mail/ReplyReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace bexa {

std::span<char> ReplyReader::FreeSpace()
{
    return std::span<char>(m_buffer).subspan(m_used);
}

ReplyReader::State ReplyReader::Received(std::size_t n)
{
    if (m_state != State::Incomplete)
        return m_state;
    m_used += std::min(n, kBufferSize - m_used);
    m_total += n;
    if (m_used > 0 && m_buffer[m_used - 1] == '\n') {
        MoveCompleteLines(m_used);
        // The buffer ended in a line feed, so at least one line was just added and back() is
        // valid.
        Examine(m_lines.back());
    } else if (m_used == kBufferSize) {
        // Keep only the unfinished line in the buffer.
        const std::string_view text(m_buffer.data(), m_used);
        const auto lastBreak = text.rfind('\n');
        // A single line filled all 1024 bytes, and no room is left to receive its end.
        if (lastBreak == std::string_view::npos)
            m_state = State::TooLong;
        else
            MoveCompleteLines(lastBreak + 1);
    }
    if (m_state == State::Incomplete && m_total > kMaxReply)
        m_state = State::TooLong;
    return m_state;
}

void ReplyReader::MoveCompleteLines(std::size_t end)
{
    std::size_t start = 0;
    while (start < end) {
        // Always finds a line feed, because both callers pass an end just behind one.
        const auto* lineEnd = static_cast<const char*>(std::memchr(m_buffer.data() + start, '\n', end - start));
        std::size_t stop = static_cast<std::size_t>(lineEnd - m_buffer.data());
        const std::size_t next = stop + 1;
        if (stop > start && m_buffer[stop - 1] == '\r')
            --stop;
        m_lines.emplace_back(m_buffer.data() + start, stop - start);
        start = next;
    }
    std::memmove(m_buffer.data(), m_buffer.data() + end, m_used - end);
    m_used -= end;
}

void ReplyReader::Examine(const std::string& line)
{
    // Too short for a code; the line is kept but decides nothing, and reading goes on.
    if (line.size() < 3)
        return;
    const bool continued = line.size() > 3 && line[3] == '-';
    if (line.front() == '2' || line.starts_with("354") || line.starts_with("334")) {
        if (!continued)
            m_state = State::Positive;
    } else {
        m_state = State::Negative;
        m_errorCode = line.substr(0, 3);
        // "550 No such user" gives the code "550" and the text "No such user". A bare "550" gives
        // an empty text.
        const std::size_t text = line.find_first_not_of(' ', 4);
        m_errorText = text == std::string::npos ? std::string() : line.substr(text);
    }
}

} // namespace bexa
