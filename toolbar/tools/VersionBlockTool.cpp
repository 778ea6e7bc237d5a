// Writes a C++ source that places a program's version block in its ELF section:
//   bexa_version_block OUTPUT.cpp VERSION [Key=Value]...
// VERSION is four dot-separated numbers, used as file and product version.
#include "toolbar/TJDJVerInfo.h"
#include "toolbar/VersionBlock.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Accepts exactly four groups. On failure the groups before the bad one are already stored, so the
// caller must not use the array.
bool parseVersion(std::string_view text, std::array<std::uint16_t, 4>& groups)
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::size_t dot = text.find('.');
        const std::string_view group = text.substr(0, dot);
        // An empty group, a sign or a number above 65535 is an error, and the end check refuses
        // trailing characters such as 7a.
        const auto [end, error] = std::from_chars(group.data(), group.data() + group.size(), groups[i]);
        if (error != std::errc() || end != group.data() + group.size())
            return false;
        // The dot must be missing at the fourth group and nowhere else: 3.2.0 fails at its third
        // group, 3.2.0.7.1 at its fourth.
        if ((dot == std::string_view::npos) != (i + 1 == groups.size()))
            return false;
        text.remove_prefix(dot == std::string_view::npos ? text.size() : dot + 1);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bexa::VersionBlockContents contents;
    if (argc < 3 || !parseVersion(argv[2], contents.fixed.fileVersion)) {
        std::fputs("usage: bexa_version_block OUTPUT.cpp MAJOR.MINOR.RELEASE.BUILD [Key=Value]...\n", stderr);
        return 2;
    }
    contents.fixed.productVersion = contents.fixed.fileVersion;
    contents.fixed.fileType = 1;
    contents.table = std::string(bexa::TJDJVerInfo::stringTable);
    contents.strings.emplace_back("FileVersion", argv[2]);
    contents.strings.emplace_back("ProductVersion", argv[2]);
    for (int i = 3; i < argc; ++i) {
        const std::string_view pair = argv[i];
        // Splits at the first equals sign, so a value may contain more of them: Comments=a=b
        // stores a=b.
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            std::fprintf(stderr, "not Key=Value: %s\n", argv[i]);
            return 2;
        }
        contents.strings.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    }

    const std::string block = bexa::VersionBlock::encode(contents);
    // Nothing refers to the static array, so the used attribute is what keeps the compiler from
    // dropping it.
    std::string source = "// Generated at build time: this program's version block.\n"
                         "__attribute__((used, section(\"";
    source.append(bexa::TJDJVerInfo::sectionName);
    source.append("\"))) static const unsigned char versionBlock[] = {");
    for (std::size_t i = 0; i < block.size(); ++i) {
        source.append(i % 16 == 0 ? "\n    " : " ");
        // The cast matters where char is signed: byte 0xE9 must be written as 233, not -23, which
        // an unsigned char initializer rejects.
        source.append(std::to_string(static_cast<unsigned char>(block[i]))).append(",");
    }
    source.append("\n};\n");

    // Opened only after all arguments have passed, so a bad one leaves an earlier output file
    // untouched.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << source;
    return out.good() ? 0 : 1;
}
