/*
 * Works out the settings a new or updated installation starts with. seededSettings() only returns
 * the merged text and leaves the writing to its caller, while seedDataFilePassword() stores its
 * result in system.ini itself. Both take the settings file's name from SettingsCatalogue, placed
 * directly in the folder.
 */
#include "setup/SettingsSeeds.h"

#include "platform/core/AnsiPath.h"
#include "platform/core/IniDocument.h"
#include "platform/core/PasswordVerifier.h"
#include "platform/core/WholeFile.h"
#include "records/GeneralSettingKeys.h"
#include "records/SettingsCatalogue.h"
#include "records/SettingsStore.h"
#include "records/SystemIni.h"

#include <memory>
#include <optional>

namespace bexa::SettingsSeeds {

namespace {

std::filesystem::path settingsFile(const std::filesystem::path& folder)
{
    return folder / SettingsCatalogue::defaultFileName().filename();
}

} // namespace

std::optional<std::string> seededSettings(const std::filesystem::path& folder,
                                          std::string_view seeds)
{
    const std::filesystem::path file = settingsFile(folder);
    const std::optional<WholeFile> current = WholeFile::readIfExists(file);
    auto target = std::make_unique<IniDocument>(current ? current->bytes : std::string());
    // Each added key replaces the whole document, so later seeds see the earlier ones and the
    // first seed for a key wins.
    const auto seed = [&target](std::string_view section, std::string_view key,
                                std::string_view value) {
        if (!target->value(section, key))
            target = std::make_unique<IniDocument>(target->withValue(section, key, value));
    };
    // These two come before the seed file's keys, so a path to this folder is kept even if the
    // seed file names the same key.
    seed(GeneralSettingKeys::customerFile.section(), GeneralSettingKeys::customerFile.key(),
         AnsiPath::fromPath(folder / "customers.bwc"));
    seed(GeneralSettingKeys::productFile.section(), GeneralSettingKeys::productFile.key(),
         AnsiPath::fromPath(folder / "products.bwp"));
    const IniDocument defaults{std::string(seeds)};
    for (const std::string& section : defaults.sectionNames()) {
        for (const std::string& key : defaults.keyNames(section))
            seed(section, key, defaults.value(section, key).value_or(""));
    }
    // Without a settings file the text is returned even when it is empty, so that the caller can
    // create the file.
    if (current && current->bytes == target->content())
        return std::nullopt;
    return target->content();
}

bool seedDataFilePassword(const std::filesystem::path& folder, const std::filesystem::path& systemIni)
{
    SystemIni system(systemIni);
    if (!system.password().empty())
        return false;
    // Reads the settings file as it is on disk, so a password seeded by seededSettings() counts
    // only once that text has been written.
    const SettingsStore settings(IniFile(settingsFile(folder)), SettingsReader::DataEditor);
    return system.seedPassword(
        PasswordVerifier::make(settings.read(GeneralSettingKeys::defaultDataFilePassword)));
}

} // namespace bexa::SettingsSeeds
