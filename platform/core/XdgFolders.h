#pragma once

#include <filesystem>

namespace bexa {

// The user's base folders of the freedesktop base-directory rules; a relative value in
// the environment is invalid and ignored. Throws IoError when there is no home folder.
namespace XdgFolders {

std::filesystem::path home();
// $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path configHome();
// $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path dataHome();

} // namespace XdgFolders
} // namespace bexa
