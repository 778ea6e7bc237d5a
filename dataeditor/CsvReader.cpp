/*
 * Turns CSV bytes into records by pulling: next() runs a state machine over the characters get()
 * hands out, get() takes them from m_pending, and refill() loads another block once that view is
 * empty. A reader built on a text has no open file, so the same path simply ends with the text. On
 * the way get() counts lines and feeds the UTF-8 check, which is why lookedLikeUtf8() has its
 * answer only after next() has returned nothing.
 */
#include "dataeditor/CsvReader.h"

#include "platform/core/Cp1252.h"
#include "platform/core/IoError.h"
#include "platform/core/PositionalIo.h"
#include "records/StringHelpers.h"

#include <cerrno>
#include <fcntl.h>

namespace bexa {

namespace {

constexpr std::size_t BlockSize = 256 * 1024;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

} // namespace

CsvError::CsvError(std::size_t line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what)
    , m_line(line)
{
}

CsvReader::CsvReader(const std::filesystem::path& file, Encoding encoding)
    : m_file(file)
    , m_encoding(encoding)
{
    int fd = -1;
    // A signal can interrupt the open, which says nothing about the file, so EINTR tries again.
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw IoError("Cannot open", file, errno);
    m_fd = FileDescriptor(fd);
}

// The text is not copied: m_pending views the caller's characters, which must outlive the reader.
CsvReader::CsvReader(std::string_view text, Encoding encoding)
    : m_pending(text)
    , m_encoding(encoding)
{
}

// Overwrites m_buffer, which m_pending views, so it may run only when m_pending is used up. A read
// shorter than the block does no harm, since m_offset moves on by the bytes really read.
bool CsvReader::refill()
{
    if (!m_fd.isOpen())
        return false;
    m_buffer.resize(BlockSize);
    const ssize_t got = PositionalIo::readAt(
        m_fd.get(), static_cast<off_t>(m_offset),
        std::as_writable_bytes(std::span(m_buffer.data(), m_buffer.size())));
    if (got < 0)
        throw IoError("Cannot read", m_file, errno);
    m_offset += static_cast<std::size_t>(got);
    m_pending = std::string_view(m_buffer.data(), static_cast<std::size_t>(got));
    return got > 0;
}

void CsvReader::noteUtf8(unsigned char byte) noexcept
{
    if (!m_utf8Valid)
        return;
    // Bytes still owed to a started character must look like 10xxxxxx. C3 A9 passes: C3 asks for
    // one more and A9 masks to 80. E9 followed by a comma (2C) fails, because 2C masks to 00.
    if (m_continuations > 0) {
        m_utf8Valid = (byte & 0xC0) == 0x80;
        --m_continuations;
        return;
    }
    if (byte < 0x80)
        return;
    m_nonAscii = true;
    if (byte >= 0xC2 && byte <= 0xDF)
        m_continuations = 1;
    else if (byte >= 0xE0 && byte <= 0xEF)
        m_continuations = 2;
    else if (byte >= 0xF0 && byte <= 0xF4)
        m_continuations = 3;
    else
        m_utf8Valid = false;
}

std::optional<char> CsvReader::get()
{
    if (m_pending.empty() && !refill())
        return std::nullopt;
    if (!m_started) {
        // Set before the test, so the mark's bytes count as a mark only at the very start and are
        // text later on.
        m_started = true;
        // A mark split over two blocks cannot happen: the first block holds 256 KiB.
        if (m_pending.starts_with(byteOrderMark)) {
            m_bom = true;
            m_encoding = Encoding::Utf8;
            m_pending.remove_prefix(byteOrderMark.size());
            if (m_pending.empty() && !refill())
                return std::nullopt;
        }
    }
    const char c = m_pending.front();
    m_pending.remove_prefix(1);
    noteUtf8(static_cast<unsigned char>(c));
    if (c == '\0')
        throw CsvError(m_line, "a byte that is not text (NUL); this is no CSV file");
    // Lines are counted as they end: LF, CR, or CR LF once.
    const bool lineFeedAfterReturn = c == '\n' && m_skipLineFeed;
    // Each byte overwrites the flag, so it must be read first, and only an LF directly behind a CR
    // goes uncounted: CR LF LF makes two lines.
    m_skipLineFeed = c == '\r';
    if ((c == '\n' && !lineFeedAfterReturn) || c == '\r')
        ++m_line;
    return c;
}

void CsvReader::endField(Record& record)
{
    std::string field(Trim(m_field));
    m_field.clear();
    // Must come before the conversion, since it reads the field as UTF-8. The field is not yet in
    // the list, so the list's size is the index it will get.
    if (std::string letters = Cp1252::unstorableLetters(field); !letters.empty())
        record.unstorable.emplace_back(record.fields.size(), std::move(letters));
    if (m_encoding == Encoding::Utf8)
        field = Cp1252::fromUtf8(field);
    record.fields.push_back(std::move(field));
}

std::optional<CsvReader::Record> CsvReader::next()
{
    Record record;
    State state = State::FieldStart;
    bool content = false;
    std::size_t quoteOpenedOn = 0;
    m_field.clear();
    while (true) {
        // Moves along until the record has content, so blank lines in front of it do not count as
        // its start.
        if (state == State::FieldStart && !content)
            record.line = m_line;
        const std::size_t lineBefore = m_line;
        const std::optional<char> got = get();
        if (!got) {
            if (state == State::Quoted)
                throw CsvError(quoteOpenedOn, "a quoted field is not closed");
            // Content, not text, decides: a last line "a," without a line break still gives two
            // fields, the second empty.
            if (!content)
                return std::nullopt;
            endField(record);
            return record;
        }
        const char c = *got;
        const bool lineEnd = c == '\r' || c == '\n';
        switch (state) {
        case State::Quoted:
            if (c == '"')
                state = State::QuoteSeen;
            else
                m_field += c;
            continue;
        // The quote before this one either closed the field or was the first of a pair. Any
        // character but a second quote leaves the switch and is handled as outside quotes, so "a"b
        // reads as ab.
        case State::QuoteSeen:
            if (c == '"') {
                m_field += c;
                state = State::Quoted;
                continue;
            }
            break;
        case State::FieldStart:
            if (c == '"') {
                // Drops the blanks gathered before the opening quote.
                m_field.clear();
                quoteOpenedOn = lineBefore;
                state = State::Quoted;
                content = true;
                continue;
            }
            break;
        case State::Unquoted:
            break;
        }
        if (c == ',') {
            endField(record);
            content = true;
            state = State::FieldStart;
        } else if (lineEnd) {
            // get() did not count this LF, so the CR before it has already ended the record, in
            // the previous call.
            if (c == '\n' && lineBefore == m_line)
                continue; // the LF of a CR LF
            if (!content) {
                m_field.clear();
                state = State::FieldStart;
                continue; // a blank line
            }
            endField(record);
            return record;
        } else {
            m_field += c;
            // Leading blanks are kept but leave the state alone, so a quote behind them can still
            // open a quoted field.
            if (c != ' ' || state != State::FieldStart) {
                content = true;
                state = State::Unquoted;
            }
        }
    }
}

} // namespace bexa
