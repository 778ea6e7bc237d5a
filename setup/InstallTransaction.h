#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace bexa {

// The files one step of an installation writes. Each is written first beside its target
// under a temporary name; commit() renames them all into place. Until then a failure or a
// cancel undoes the step: undo() (and the destructor) removes every temporary file and
// every folder made for them, and what the folder held before stays as it was.
class InstallTransaction {
public:
    // Appends a piece of a file's content.
    using Writer = std::function<void(std::string_view piece)>;

    InstallTransaction() = default;
    InstallTransaction(const InstallTransaction&) = delete;
    InstallTransaction& operator=(const InstallTransaction&) = delete;
    ~InstallTransaction();

    // The temporary name a target is written under.
    static std::filesystem::path stagedName(const std::filesystem::path& target);
    // Characters the temporary name adds to a target's name.
    static constexpr std::size_t stagedExtra = 8;

    // Makes a folder and the missing folders above it, each remembered for undo().
    void makeFolders(const std::filesystem::path& folder);
    // Writes target's temporary file through fill, then its mode and date. Throws IoError.
    void stage(const std::filesystem::path& target, std::uint32_t mode,
               std::optional<std::int64_t> date,
               const std::function<void(const Writer&)>& fill);
    // Renames every temporary file over its target. Throws IoError.
    void commit();
    void undo() noexcept;

private:
    struct Staged {
        std::filesystem::path temporary;
        std::filesystem::path target;
    };
    std::vector<std::filesystem::path> m_folders;
    std::vector<Staged> m_staged;
};

} // namespace bexa
