/*
 * Judges a data file by its type and size before it is used, and words the messages about it. The
 * caller asks state first, then takes problem for a wrong file or createQuestion for a missing
 * one; none of these changes the disk.
 */
#include "wizard/DataFileCheck.h"

#include "platform/core/AnsiPath.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace bexa {

DataFileCheck::DataFileCheck(std::filesystem::path file, std::size_t recordSize,
                             std::string_view kind)
    : m_file(std::move(file))
    , m_recordSize(recordSize)
    , m_kind(kind)
{
}

DataFileCheck::State DataFileCheck::state() const
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(m_file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return State::Missing;
    // Folders and devices end here, and so does a path whose status cannot be read.
    if (status.type() != std::filesystem::file_type::regular)
        return State::WrongKind;
    const std::uintmax_t size = std::filesystem::file_size(m_file, error);
    // With records of 100 bytes, a file of 300 is usable and one of 250 is not; an empty file
    // passes. The record size must not be 0.
    if (error || size % m_recordSize != 0)
        return State::WrongKind;
    return State::Usable;
}

bool DataFileCheck::writable(const std::filesystem::path& file)
{
    // The effective account decides, as for the open that would write.
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // Creating a file takes a folder that can be written and entered. A bare file name has no
    // parent, so the current folder is tested.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string DataFileCheck::problem() const
{
    return AnsiPath::fromPath(m_file) + " is not a " + m_kind + " file or is damaged (its size is not a whole "
        + "number of " + m_kind + " records). It is left as it is: choose another file.";
}

std::string DataFileCheck::createQuestion() const
{
    return AnsiPath::fromPath(m_file) + " does not exist yet. Create a new, empty " + m_kind + " file?";
}

} // namespace bexa
