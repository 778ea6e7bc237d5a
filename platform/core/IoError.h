#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace bexa {

// A failed file operation, carrying the OS error code (errno).
class IoError : public std::runtime_error {
public:
    IoError(const std::string& what, const std::filesystem::path& file, int errorCode);

    const std::filesystem::path& file() const noexcept { return m_file; }
    int errorCode() const noexcept { return m_errorCode; }

private:
    std::filesystem::path m_file;
    int m_errorCode;
};

} // namespace bexa
