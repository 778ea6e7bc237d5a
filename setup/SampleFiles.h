#pragma once

#include <filesystem>

namespace bexa {

// The sample customer and product files an installation brings, so a new user can try the
// wizard before typing a customer of their own.
namespace SampleFiles {

inline constexpr const char* customersName = "sample.bwc";
inline constexpr const char* productsName = "sample.bwp";

// Writes sample.bwc (three customers) and sample.bwp (two products) into folder, replacing
// any there.
void write(const std::filesystem::path& folder);

} // namespace SampleFiles
} // namespace bexa
