#include "setup/InstallManifest.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/WholeFile.h"
#include "setup/SetupArchive.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace bexa {

namespace {

std::string_view nextField(std::string_view& line)
{
    const std::size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

template <typename T>
bool parse(std::string_view text, T& value, int base)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string line(const std::string& name, const InstallManifest::Record& record)
{
    char crc[9];
    const auto crcEnd = std::to_chars(crc, crc + 8, record.crc, 16).ptr;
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

void refuseLink(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
        throw IoError("Setup does not read or write its record through the link", file, ELOOP);
}

} // namespace

bool InstallManifest::exists(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(folder / fileName, error));
}

InstallManifest InstallManifest::load(const std::filesystem::path& folder)
{
    InstallManifest manifest;
    refuseLink(folder / fileName);
    const std::optional<WholeFile> file = WholeFile::readIfExists(folder / fileName);
    if (!file)
        return manifest;
    std::string_view rest = file->bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        Record record;
        const bool valid = parse(nextField(line), record.crc, 16) &&
                           parse(nextField(line), record.size, 10);
        record.version = std::string(nextField(line));
        if (valid && !line.empty())
            manifest.m_records[std::string(line)] = record;
    }
    return manifest;
}

void InstallManifest::save(const std::filesystem::path& folder) const
{
    std::string text;
    for (const auto& [name, record] : m_records)
        text += line(name, record);
    refuseLink(folder / fileName);
    AtomicFile::write(folder / fileName, text);
}

void InstallManifest::append(const std::filesystem::path& folder, const std::string& name,
                             const Record& record)
{
    const std::filesystem::path file = folder / fileName;
    const FileDescriptor fd(
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.isOpen())
        throw IoError("Cannot write", file, errno);
    const std::string text = line(name, record);
    if (::write(fd.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw IoError("Cannot write", file, errno ? errno : ENOSPC);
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
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
        return false;
    const std::optional<WholeFile> whole = WholeFile::readIfExists(file);
    return whole && whole->bytes.size() == record.size &&
           SetupArchive::checksum(whole->bytes) == record.crc;
}

} // namespace bexa
