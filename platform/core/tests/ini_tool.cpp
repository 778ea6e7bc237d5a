// Drives IniFile from the command line for the configparser oracle. Names and values
// are passed as raw bytes; dump prints every field as hex so any byte survives.
//   ini_tool write FILE SECTION KEY VALUE [SECTION KEY VALUE]...
//   ini_tool delete FILE SECTION KEY
//   ini_tool erase FILE SECTION
//   ini_tool dump FILE      lines "S <section>" and "K <key> <value>"
#include "platform/core/IniFile.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

std::string hex(std::string_view bytes)
{
    static constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

void print(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void dump(const bexa::IniFile& ini)
{
    for (const std::string& section : ini.readSections()) {
        print("S " + hex(section) + "\n");
        for (const std::string& key : ini.readSection(section))
            print("K " + hex(key) + " " + hex(ini.readString(section, key, "")) + "\n");
    }
}

int run(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string_view command = argv[1];
    bexa::IniFile ini(argv[2]);
    if (command == "write" && (argc - 3) % 3 == 0) {
        for (int i = 3; i < argc; i += 3)
            ini.writeString(argv[i], argv[i + 1], argv[i + 2]);
    } else if (command == "delete" && argc == 5) {
        ini.deleteKey(argv[3], argv[4]);
    } else if (command == "erase" && argc == 4) {
        ini.eraseSection(argv[3]);
    } else if (command == "dump" && argc == 3) {
        dump(ini);
    } else {
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int result = run(argc, argv);
        if (result == 2)
            std::fputs("usage: ini_tool write|delete|erase|dump FILE ...\n", stderr);
        return result;
    } catch (const bexa::IniError& error) {
        std::fputs((std::string(error.what()) + "\n").c_str(), stderr);
        return 1;
    }
}
