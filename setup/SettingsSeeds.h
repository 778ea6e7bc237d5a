#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// The default settings an installation gives a folder. Every seed goes only where the
// target lacks the key: a key the user has, even with an empty value, is kept.
namespace SettingsSeeds {

// The folder's bexawiz.ini with the seed file's keys merged in and the [DataFiles] seeds
// pointing at the folder's customers.bwc and products.bwp; nothing when it would not change.
std::optional<std::string> seededSettings(const std::filesystem::path& folder,
                                          std::string_view seeds);
// Stores the verifier of the default data-file password, made now with a fresh salt, in
// system.ini when it holds none; returns whether it did.
bool seedDataFilePassword(const std::filesystem::path& folder, const std::filesystem::path& systemIni);

} // namespace SettingsSeeds
} // namespace bexa
