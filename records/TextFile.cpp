/*
 * Resolves a name against the program folder, reads the whole file and hands on its bytes; a
 * missing file is an error or nothing, as the caller chooses.
 */
#include "records/TextFile.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/WholeFile.h"

namespace bexa::TextFile {

std::string read(const std::filesystem::path& file)
{
    return WholeFile::read(ProgramFolder::resolve(file)).bytes;
}

std::optional<std::string> readIfExists(const std::filesystem::path& file)
{
    std::optional<WholeFile> content = WholeFile::readIfExists(ProgramFolder::resolve(file));
    if (!content)
        return std::nullopt;
    return std::move(content->bytes);
}

} // namespace bexa::TextFile
