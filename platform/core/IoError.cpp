/*
 * Builds one message from the failed action, file and strerror text, keeping file and code
 * separately.
 */
#include "platform/core/IoError.h"

#include <cstring>

namespace bexa {

IoError::IoError(const std::string& what, const std::filesystem::path& file, int errorCode)
    : std::runtime_error(what + " " + file.string() + ": " + std::strerror(errorCode))
    , m_file(file)
    , m_errorCode(errorCode)
{
}

} // namespace bexa
