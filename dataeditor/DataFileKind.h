#pragma once

#include <filesystem>

namespace bexa {

enum class DataFileKind { None, Customer, Product, Csv };

// What the editor makes of a chosen file, by its extension with case ignored; the path
// itself keeps its case.
DataFileKind DataFileKindOf(const std::filesystem::path& file);
// True for the extensions of the suite's record files (.bwc, .bwp, .bwl, .bwi), which a
// backup or an export must never overwrite.
bool HasDataFileExtension(const std::filesystem::path& file);
// True when both names lead to one file on disk (device and inode); false when either is
// missing.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Turns down (EditorRefusal) a backup or export target that is the open data file or has
// a data-file extension.
void RequireExportTarget(const std::filesystem::path& target, const std::filesystem::path& dataFile);

} // namespace bexa
