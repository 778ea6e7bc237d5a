// Encodes every *.bin file of a folder with each encoder, writing name.b64, name.uu and
// name.qp beside it (one encoded line per text line), for the Python oracles.
#include "mail/TBase64.h"
#include "mail/TQuotedPrintable.h"
#include "mail/TUUCode.h"
#include "mail/TextLines.h"

#include <filesystem>
#include <fstream>

namespace {

template <typename Encoder>
void EncodeTo(const std::filesystem::path& input, const char* extension)
{
    std::ifstream source(input, std::ios::binary);
    bexa::TextLines lines;
    Encoder(source, lines).Encode();
    auto output = input;
    output.replace_extension(extension);
    std::ofstream out(output, std::ios::binary);
    for (const auto& line : lines) {
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.put('\n');
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".bin")
            continue;
        EncodeTo<bexa::TBase64>(entry.path(), ".b64");
        EncodeTo<bexa::TUUCode>(entry.path(), ".uu");
        EncodeTo<bexa::TQuotedPrintable>(entry.path(), ".qp");
    }
    return 0;
}
