/*
 * Builds the file name of a wizard step from its number and reads the text through TextFile. A
 * step outside 1 to stepCount throws std::out_of_range before a file is touched.
 */
#include "records/StepTexts.h"

#include "records/TextFile.h"

#include <stdexcept>

namespace bexa::StepTexts {

namespace {

std::string stepNumber(int step, bool twoDigits)
{
    if (step < 1 || step > stepCount)
        throw std::out_of_range("wizard step out of range");
    // Step 3 gives "03" with twoDigits and "3" without; step 10 gives "10" either way.
    std::string number;
    if (step >= 10 || twoDigits)
        number += static_cast<char>('0' + step / 10);
    number += static_cast<char>('0' + step % 10);
    return number;
}

} // namespace

std::filesystem::path sideTextFile(int step)
{
    return "inv" + stepNumber(step, true) + ".txt";
}

std::filesystem::path instructionsFile(int step)
{
    return "step" + stepNumber(step, false) + ".txt";
}

std::string sideText(int step)
{
    return TextFile::read(sideTextFile(step));
}

std::string instructions(int step)
{
    return TextFile::read(instructionsFile(step));
}

} // namespace bexa::StepTexts
