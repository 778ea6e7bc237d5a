#pragma once

#include <filesystem>
#include <string_view>

namespace bexa {

// The default settings an installation gives a folder. Every seed goes only where the
// target lacks the key: a key the user has, even with an empty value, is kept.
namespace SettingsSeeds {

// Merges the seed file's keys into the folder's bexawiz.ini and points the [DataFiles]
// seeds at the folder's customers.bwc and products.bwp; one write.
void seedSettings(const std::filesystem::path& folder, std::string_view seeds);
// Stores the verifier of the default data-file password, made now with a fresh salt, in
// system.ini when it holds none; returns whether it did.
bool seedDataFilePassword(const std::filesystem::path& folder, const std::filesystem::path& systemIni);

} // namespace SettingsSeeds
} // namespace bexa
