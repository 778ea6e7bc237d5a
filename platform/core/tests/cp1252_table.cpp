// Prints the UTF-8 text of every byte 0x00..0xFF, one per line as hex, for the Python oracle.
#include "platform/core/Cp1252.h"

#include <cstdio>
#include <string>

int main()
{
    static const char* const kHex = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
        const std::string utf8 = bexa::Cp1252::toUtf8(std::string(1, static_cast<char>(b)));
        std::string line;
        for (const char c : utf8) {
            line += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            line += kHex[static_cast<unsigned char>(c) & 0xF];
        }
        std::fputs((line + "\n").c_str(), stdout);
    }
}
