#pragma once

#include "platform/core/FileDescriptor.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bexa {

// A CSV text that cannot be read as records; what() names the line.
class CsvError : public std::runtime_error {
public:
    CsvError(std::size_t line, const std::string& what);
    std::size_t line() const noexcept { return m_line; }

private:
    std::size_t m_line;
};

// Reads CSV records one at a time, as Python's csv module and spreadsheets read them: a
// double quote opens a quoted field only at the start of a field (leading blanks aside),
// inside it a doubled quote is one quote and commas and line breaks are text; a quote
// anywhere else is an ordinary character. Fields are trimmed of blanks; a line holding
// only blanks gives no record. A file is read in blocks, so memory stays flat whatever
// its size.
class CsvReader {
public:
    enum class Encoding { Ansi, Utf8 };

    struct Record {
        std::vector<std::string> fields;
        std::size_t line = 0; // 1-based, where the record begins
        // The fields that, read as UTF-8, hold letters Windows-1252 lacks: each field's
        // index and those letters (UTF-8). Noted whatever the encoding, since a first read
        // learns only at the end whether the text was UTF-8.
        std::vector<std::pair<std::size_t, std::string>> unstorable;
    };

    // encoding: Utf8 converts every field to Windows-1252. A text that starts with a UTF-8
    // byte-order mark is read as UTF-8 whatever is asked.
    CsvReader(const std::filesystem::path& file, Encoding encoding);
    CsvReader(std::string_view text, Encoding encoding);

    // The next record, or nothing after the last. Throws CsvError for a quoted field that
    // is never closed or a byte that is no text (NUL), IoError when the file cannot be read.
    std::optional<Record> next();

    // After the last record: the bytes read were valid UTF-8 holding non-ASCII characters,
    // or started with a byte-order mark.
    bool lookedLikeUtf8() const noexcept { return m_bom || (m_utf8Valid && m_nonAscii); }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteSeen };

    // The next byte, or nothing at the end of the text.
    std::optional<char> get();
    bool refill();
    void noteUtf8(unsigned char byte) noexcept;
    void endField(Record& record);

    FileDescriptor m_fd;
    std::filesystem::path m_file;
    std::size_t m_offset = 0;
    std::string m_buffer;
    std::string_view m_pending;
    Encoding m_encoding;
    bool m_started = false;
    bool m_bom = false;
    bool m_skipLineFeed = false;
    std::size_t m_line = 1;
    std::string m_field;
    // UTF-8 check over every byte read.
    bool m_utf8Valid = true;
    bool m_nonAscii = false;
    int m_continuations = 0;
};

} // namespace bexa
