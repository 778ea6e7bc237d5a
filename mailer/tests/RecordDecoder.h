#pragma once

#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bexa {

// The lines record_decoder.py prints for a log ("log") or item file ("items"): the records
// as read independently of the suite's decoders.
inline std::vector<std::string> decodedRecords(const std::filesystem::path& file, const char* kind)
{
    const std::string command = std::string(std::getenv("BEXA_PYTHON")) + " " + std::getenv("BEXA_SOURCE_DIR")
        + "/mailer/tests/record_decoder.py " + file.string() + " " + kind;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::vector<std::string> lines;
    std::string line;
    for (int c = std::fgetc(pipe.get()); c != EOF; c = std::fgetc(pipe.get())) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    return lines;
}

// A double as Python's repr prints it.
inline std::string pythonRepr(double value)
{
    return Format::floatToStrF(value, FloatFormat::General, 17, 0, LocaleInfo::us());
}

} // namespace bexa
