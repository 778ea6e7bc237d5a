#pragma once

#include "platform/core/IoError.h"

#include <cstddef>
#include <filesystem>

namespace bexa {

// The flush of a folder failed: what was created, renamed or removed in it is made, but a
// power failure may still undo it.
class FolderNotFlushed : public IoError {
public:
    using IoError::IoError;
};

// Puts a folder's entries on disk, so that a file created, renamed or removed in it stays
// so after a power failure. Throws IoError when the folder cannot be opened, and
// FolderNotFlushed when its flush fails.
void syncFolder(const std::filesystem::path& folder);

// A test seam: the call-th folder flush from now on fails with error, as on a folder
// whose disk refuses it (0 turns it off).
namespace FolderFlushSeam {
void failAt(std::size_t call, int error) noexcept;
}

} // namespace bexa
