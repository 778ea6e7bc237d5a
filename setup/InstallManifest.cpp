/*
 * Reads, writes and checks the record of installed files. parse and text turn the map of records
 * into tab-separated lines and back; load and save do so for a whole file, while append adds one
 * line to the file on disk without touching a manifest in memory. nameOf turns a path into the
 * name it is recorded under, and fileOf turns a recorded name back into a path only after checking
 * it, because the text may have been damaged.
 */
#include "setup/InstallManifest.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/WholeFile.h"
#include "setup/EntryName.h"
#include "setup/InstallTransaction.h"
#include "setup/MenuEntries.h"
#include "setup/SetupArchive.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bexa {

namespace {

// Cuts the text up to the next tab off the front of line. Without a tab the field is all of line,
// and line becomes empty, which parse then sees as a missing name.
std::string_view nextField(std::string_view& line)
{
    const std::size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

template <typename T>
bool parseNumber(std::string_view text, T& value, int base)
{
    // The whole field has to be digits: "12x" stops before its end and fails, and a number too
    // large for T is reported as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string line(const std::string& name, const InstallManifest::Record& record)
{
    char crc[9];
    const auto crcEnd = std::to_chars(crc, crc + 8, record.crc, 16).ptr;
    // to_chars writes no leading zeros, so they are put in front: 0x1a2b gives four digits and
    // four zeros, "00001a2b".
    std::string text(8 - static_cast<std::size_t>(crcEnd - crc), '0');
    text.append(crc, crcEnd);
    text += '\t';
    text += std::to_string(record.size);
    text += '\t';
    text += record.version;
    text += '\t';
    text += name;
    text += '\n';
    return text;
}

} // namespace

void InstallManifest::refuseLink(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
        throw IoError("Setup does not read or write its record through the link", file, ELOOP);
}

bool InstallManifest::exists(const std::filesystem::path& folder)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as a manifest here and load
    // then refuses it.
    return std::filesystem::exists(std::filesystem::symlink_status(folder / fileName, error));
}

InstallManifest InstallManifest::load(const std::filesystem::path& folder)
{
    refuseLink(folder / fileName);
    const std::optional<WholeFile> file = WholeFile::readIfExists(folder / fileName);
    return file ? parse(file->bytes) : InstallManifest();
}

InstallManifest InstallManifest::parse(std::string_view text)
{
    InstallManifest manifest;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // A last line without its end was cut short by a crash.
        if (end == std::string_view::npos)
            break;
        std::string_view line = rest.substr(0, end);
        rest = rest.substr(end + 1);
        Record record;
        // The fields have to be taken in this order, as each call moves line forward. When the
        // checksum fails, the size is not read and the later fields shift, which does no harm
        // because the record is dropped.
        const bool valid = parseNumber(nextField(line), record.crc, 16) &&
                           parseNumber(nextField(line), record.size, 10);
        record.version = std::string(nextField(line));
        // What is left after three tabs is the name, so a tab inside a name survives. When a name
        // occurs twice, the later line wins.
        if (valid && !line.empty())
            manifest.m_records[std::string(line)] = record;
    }
    return manifest;
}

std::string InstallManifest::text() const
{
    std::string text;
    for (const auto& [name, record] : m_records)
        text += line(name, record);
    return text;
}

void InstallManifest::save(const std::filesystem::path& folder) const
{
    refuseLink(folder / fileName);
    AtomicFile::write(folder / fileName, text());
}

void InstallManifest::append(const std::filesystem::path& folder, const std::string& name,
                             const Record& record)
{
    const std::filesystem::path file = folder / fileName;
    // O_NOFOLLOW makes the open fail when the record is a link, and O_CREAT starts a record for
    // the first file of an installation.
    const FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.isOpen())
        throw IoError("Cannot write", file, errno);
    // A line a crash cut short is written over: it named a file not yet made.
    const std::string before = WholeFile::readIfExists(file).value_or(WholeFile{}).bytes;
    // Writing starts after the last complete line: "abc\nde" has its line end at 3, so the new
    // line goes to offset 4, over "de".
    const std::size_t lineEnd = before.rfind('\n');
    const off_t offset = lineEnd == std::string::npos ? 0 : static_cast<off_t>(lineEnd + 1);
    const std::string text = line(name, record);
    std::size_t done = 0;
    const int error = PositionalIo::writeAt(fd.get(), offset,
                                            std::as_bytes(std::span(text.data(), text.size())), done);
    if (error != 0)
        throw IoError("Cannot write", file, error);
    // Cuts off what remains of a broken line that was longer than the new one.
    if (::ftruncate(fd.get(), offset + static_cast<off_t>(text.size())) != 0)
        throw IoError("Cannot write", file, errno);
}

std::optional<InstallManifest::Record> InstallManifest::find(const std::string& name) const
{
    const auto found = m_records.find(name);
    if (found == m_records.end())
        return std::nullopt;
    return found->second;
}

void InstallManifest::add(const std::string& name, Record record)
{
    m_records[name] = std::move(record);
}

void InstallManifest::remove(const std::string& name)
{
    m_records.erase(name);
}

bool InstallManifest::isUnchanged(const std::filesystem::path& file, const Record& record)
{
    std::error_code error;
    // A link is not a regular file here, even when it leads to identical content, so it counts as
    // changed.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
        return false;
    const std::optional<WholeFile> whole = WholeFile::readIfExists(file);
    return whole && whole->bytes.size() == record.size &&
           SetupArchive::checksum(whole->bytes) == record.crc;
}

std::string InstallManifest::nameOf(const std::filesystem::path& folder,
                                    const std::filesystem::path& file)
{
    // For the folder /opt/b, /opt/b/bin/x becomes "bin/x". A path that would have to climb out
    // with ".." keeps its full form, as menu files do.
    const std::filesystem::path relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
        return file.string();
    return relative.generic_string();
}

std::optional<std::filesystem::path> InstallManifest::fileOf(
    const std::filesystem::path& folder, const std::string& name,
    const std::optional<SuiteInstaller::MenuFolders>& menu)
{
    const std::filesystem::path path(name);
    // A temporary file is judged by the name of its target, so "bin/.x.bw2new" is checked as
    // "bin/x", but the path returned is still that of the temporary file.
    const std::filesystem::path checked =
        InstallTransaction::isStagedName(path) ? InstallTransaction::targetOf(path) : path;
    if (path.is_absolute()) {
        if (menu && MenuEntries::isMenuFile(checked, menu->dataHome, menu->configHome))
            return path;
        return std::nullopt;
    }
    if (!EntryName::isSafe(checked.generic_string()))
        return std::nullopt;
    std::filesystem::path inside = folder;
    // Checks each folder on the way but not the last part: for "a/b/x" it looks at a and a/b.
    // lstat does not follow links, so a link in place of a folder is refused, as is a missing
    // folder. The empty name was refused above, so there is a last part to stop at.
    for (auto part = path.begin(); std::next(part) != path.end(); ++part) {
        inside /= *part;
        struct stat status {};
        if (::lstat(inside.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return std::nullopt;
    }
    return folder / path;
}

} // namespace bexa
