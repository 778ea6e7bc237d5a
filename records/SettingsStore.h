#pragma once

#include "platform/core/IniFile.h"
#include "records/Setting.h"

#include <string>
#include <string_view>

namespace bexa {

// Reads and writes declared settings in one settings file on behalf of one reader, whose
// default a missing key reads as. Every write reaches the file at once.
class SettingsStore {
public:
    SettingsStore(IniFile file, SettingsReader reader);

    const IniFile& file() const noexcept { return m_file; }
    SettingsReader reader() const noexcept { return m_reader; }

    std::string read(const TextSetting& setting) const;
    int read(const IntegerSetting& setting) const;
    bool read(const BoolSetting& setting) const;

    void write(const TextSetting& setting, std::string_view value);
    void write(const IntegerSetting& setting, int value);
    // Written "1" or "0".
    void write(const BoolSetting& setting, bool value);

private:
    IniFile m_file;
    SettingsReader m_reader;
};

} // namespace bexa
