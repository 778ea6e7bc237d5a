#pragma once

#include <filesystem>

namespace bexa {

// The folder of the running executable: every bare file name of the suite (settings,
// lists, logs, transcripts) lives there, never in the process's current folder.
class ProgramFolder {
public:
    static std::filesystem::path path();
    // A bare or relative name resolved against the program folder; absolute paths stay.
    static std::filesystem::path resolve(const std::filesystem::path& name);
    // Tests point the suite at a scratch folder.
    static void setForTesting(const std::filesystem::path& folder);
};

} // namespace bexa
