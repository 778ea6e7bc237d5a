#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// Whether a file chosen as a customer or product file can be one: a file of another
// kind (a log picked by mistake, a damaged copy) is never opened for writing.
class DataFileCheck {
public:
    enum class State { Usable, Missing, WrongKind };

    DataFileCheck(std::filesystem::path file, std::size_t recordSize, std::string_view kind);

    State state() const;
    // Whether this account may change the file, or create it where it is missing.
    static bool writable(const std::filesystem::path& file);
    // What to tell the user about a file of the wrong kind.
    std::string problem() const;
    std::string createQuestion() const;

private:
    std::filesystem::path m_file;
    std::size_t m_recordSize;
    std::string m_kind;
};

} // namespace bexa
