/*
 * Feeds server replies to ReplyReader in pieces, as a socket would deliver them, and checks the
 * resulting state, the lines kept and the error text. Feed plays the receive loop: it copies into
 * the reader's free space, reports the count and stops once the state is no longer Incomplete.
 */
#include "mail/ReplyReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bexa {
namespace {

using State = ReplyReader::State;

// Feeds the chunks one receive each and returns the state after the last.
State Feed(ReplyReader& reader, const std::vector<std::string>& chunks)
{
    for (const auto& chunk : chunks) {
        std::string_view rest = chunk;
        while (!rest.empty()) {
            // Also keeps the loop finite: with no free space left, n would be 0 and rest would
            // never shrink.
            if (reader.Current() != State::Incomplete)
                return reader.Current();
            const auto space = reader.FreeSpace();
            // A chunk larger than the free space is handed over in several receives.
            const std::size_t n = std::min(space.size(), rest.size());
            std::memcpy(space.data(), rest.data(), n);
            reader.Received(n);
            rest.remove_prefix(n);
        }
    }
    return reader.Current();
}

// The lines are expected for unfinished replies too. The error text is that of the last line
// without its code and separator, and is empty unless the reply is negative.
struct ReplyCase {
    std::vector<std::string> chunks;
    State state;
    std::vector<std::string> lines;
    std::string errorText;
};

TEST(ReplyReader, Table)
{
    // A dash after the code announces more lines, but a 4xx or 5xx line is Negative even with one.
    // A bare LF ends a line as well.
    const ReplyCase cases[] = {
        {{"220 mail.example.com ready\r\n"}, State::Positive, {"220 mail.example.com ready"}, ""},
        {{"250\r\n"}, State::Positive, {"250"}, ""},
        {{"250 \r\n"}, State::Positive, {"250 "}, ""},
        {{"25\r\n"}, State::Incomplete, {"25"}, ""},
        {{"354 Start mail input\r\n"}, State::Positive, {"354 Start mail input"}, ""},
        {{"25", "0 o", "k\r", "\n"}, State::Positive, {"250 ok"}, ""},
        {{"250-first\r\n"}, State::Incomplete, {"250-first"}, ""},
        {{"250-first\r\n", "250 second\r\n"}, State::Positive, {"250-first", "250 second"}, ""},
        // Only the last line of what has arrived is examined.
        {{"250-first\r\n250 second\r\n"}, State::Positive, {"250-first", "250 second"}, ""},
        {{"550 5.1.1 No such user\r\n"}, State::Negative, {"550 5.1.1 No such user"}, "5.1.1 No such user"},
        {{"250-fine\r\n", "421-going away\r\n"}, State::Negative, {"250-fine", "421-going away"}, "going away"},
        {{"354\n"}, State::Positive, {"354"}, ""},
        {{"ok\r\n"}, State::Incomplete, {"ok"}, ""},
    };
    for (const auto& c : cases) {
        ReplyReader reader;
        EXPECT_EQ(Feed(reader, c.chunks), c.state) << c.chunks.front();
        EXPECT_EQ(reader.Lines(), c.lines) << c.chunks.front();
        EXPECT_EQ(reader.ErrorText(), c.errorText) << c.chunks.front();
    }
}

TEST(ReplyReader, ManyLinesPastTheBufferAreKept)
{
    std::string text;
    std::vector<std::string> expected;
    // 60 lines of 41 bytes and a last one of 10 make 2470 bytes, and every line must come back in
    // order, whichever receive it arrived in.
    for (int i = 0; i < 60; ++i) {
        expected.push_back("250-line " + std::string(30, static_cast<char>('a' + i % 26)));
        text += expected.back() + "\r\n";
    }
    expected.emplace_back("250 done");
    text += "250 done\r\n";
    ReplyReader reader;
    EXPECT_EQ(Feed(reader, {text}), State::Positive);
    EXPECT_EQ(reader.Lines(), expected);
}

TEST(ReplyReader, OverlongLineAndEndlessReplyAreRefused)
{
    ReplyReader oneLine;
    // No line end ever comes, so the line outgrows the buffer.
    EXPECT_EQ(Feed(oneLine, {std::string(ReplyReader::kBufferSize + 10, 'x')}), State::TooLong);

    // Each line is short and complete, but none ends the reply, so it is the total beyond
    // kMaxReply that must stop the reader.
    std::string endless;
    while (endless.size() <= ReplyReader::kMaxReply)
        endless += "250-more\r\n";
    ReplyReader manyLines;
    EXPECT_EQ(Feed(manyLines, {endless}), State::TooLong);
}

} // namespace
} // namespace bexa
