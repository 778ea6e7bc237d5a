#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace bexa {

// Collects one SMTP reply from the bytes received into a bounded buffer. Each time the
// text received so far ends with a line feed its last line is examined: a line of three
// characters, or a longer one whose fourth character is not "-", ends the reply; the
// line is positive when it begins with "2", "354" or "334" (a login's challenge), so a
// negative continuation line fails at once.
class ReplyReader {
public:
    enum class State { Incomplete, Positive, Negative, TooLong };

    // Where the next received bytes go; never empty while the state is Incomplete.
    std::span<char> FreeSpace();
    // Takes n bytes written into FreeSpace and returns the new state.
    State Received(std::size_t n);

    State Current() const { return m_state; }
    // Every line received, without line ends (complete once the state is not Incomplete).
    const std::vector<std::string>& Lines() const { return m_lines; }
    // For a negative reply: the code of its last line and the text after the code.
    const std::string& ErrorCode() const { return m_errorCode; }
    const std::string& ErrorText() const { return m_errorText; }

    static constexpr std::size_t kBufferSize = 1024;
    // A reply longer than this is refused, so a server cannot fill memory.
    static constexpr std::size_t kMaxReply = 64 * 1024;

private:
    void MoveCompleteLines(std::size_t end);
    void Examine(const std::string& line);

    std::array<char, kBufferSize> m_buffer{};
    std::size_t m_used = 0;
    std::size_t m_total = 0;
    std::vector<std::string> m_lines;
    std::string m_errorCode;
    std::string m_errorText;
    State m_state = State::Incomplete;
};

} // namespace bexa
