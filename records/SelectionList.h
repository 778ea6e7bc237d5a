#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// A list the options dialog and the first-time setup edit (terms in dueItems.txt,
// carriers in shipItms.txt): loaded once, changed by add and delete, saved on request.
// A missing file is an empty list; a file that exists but cannot be read leaves the list
// empty and is never saved over, so the user's entries survive a failed read.
class SelectionList {
public:
    enum class Action { Add, Delete };

    explicit SelectionList(std::filesystem::path file);

    const std::filesystem::path& fileName() const noexcept { return m_file; }
    // Reads the file; throws IoError after emptying the list when it cannot be read.
    void load();
    bool isLoaded() const noexcept { return m_loaded; }
    const std::vector<std::string>& entries() const noexcept { return m_entries; }

    // What the list's button does for the typed text: delete when it is listed (compared
    // without regard to case), else add.
    Action actionFor(std::string_view text) const;
    // Appends a non-empty text that is not listed; false otherwise.
    bool add(std::string_view text);
    // Removes the entry at index; false when there is none.
    bool remove(std::size_t index);
    // Writes the list to its file when it was read and has changed since, so an unchanged
    // list is left on disk as it is.
    void save();

private:
    std::filesystem::path m_file;
    std::vector<std::string> m_entries;
    std::vector<std::string> m_saved;
    bool m_loaded = false;
};

} // namespace bexa
