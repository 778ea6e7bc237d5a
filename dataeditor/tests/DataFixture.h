#pragma once

#include "tests/TestCaseFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace bexa::test {

// Runs one of the Python oracles beside this file (data_fixture.py, the independent encoder
// and decoder of customer and product files, or csv_oracle.py); returns what it printed.
inline std::string runOracle(const std::string& script, const std::string& arguments)
{
    const std::string command = std::string(std::getenv("BEXA_PYTHON")) + " "
                                + std::getenv("BEXA_SOURCE_DIR") + "/dataeditor/tests/" + script
                                + " " + arguments;
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    std::array<char, 4096> buffer{};
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return output;
}

inline std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// Writes text to file byte for byte.
inline void writeText(const std::filesystem::path& file, std::string_view text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// Writes the records (JSON, see data_fixture.py) to file.
inline void writeDataFile(const std::filesystem::path& file, const std::string& json)
{
    runOracle("data_fixture.py", "write " + quoted(file.string()) + " " + quoted(json));
}

// The records of file as the Python decoder reads them, as JSON.
inline std::string dumpDataFile(const std::filesystem::path& file)
{
    return runOracle("data_fixture.py", "dump " + quoted(file.string()));
}

} // namespace bexa::test
