#pragma once

#include <filesystem>
#include <string>

namespace bexa {

// The texts of the ten wizard steps: the side text shown in the step panel (inv01.txt ..
// inv10.txt) and the step-by-step instructions (step1.txt .. step10.txt), in the program
// folder, shown whole and unchanged.
namespace StepTexts {

inline constexpr int stepCount = 10;

std::filesystem::path sideTextFile(int step);
std::filesystem::path instructionsFile(int step);
// Throw IoError when the file cannot be read.
std::string sideText(int step);
std::string instructions(int step);

} // namespace StepTexts
} // namespace bexa
