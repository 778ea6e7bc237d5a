#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace bexa {

// A failure of the MIME encoders ("Paragraph is too large").
class EMIMEError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The MIME type of a file by its extension, from the system's mime.types table;
// "application/octet-stream" when the extension is not listed.
std::string GetContentType(const std::filesystem::path& fileName,
                           const std::filesystem::path& mimeTypes = "/etc/mime.types");

// A multipart boundary: 8 random decimal digits from 0 to 8.
std::string MakeBoundary();

} // namespace bexa
