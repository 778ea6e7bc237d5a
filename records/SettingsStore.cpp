/*
 * Forwards typed reads and writes to one settings file, taking section and key from the setting's
 * declaration. The reader fixed at construction decides which default a read passes along; writes
 * do not depend on it.
 */
#include "records/SettingsStore.h"

namespace bexa {

SettingsStore::SettingsStore(IniFile file, SettingsReader reader)
    : m_file(std::move(file))
    , m_reader(reader)
{
}

std::string SettingsStore::read(const TextSetting& setting) const
{
    // The default is chosen by reader, so two stores over one file can read the same missing key
    // differently.
    return m_file.readString(setting.section(), setting.key(), setting.defaultFor(m_reader));
}

int SettingsStore::read(const IntegerSetting& setting) const
{
    return m_file.readInteger(setting.section(), setting.key(), setting.defaultFor(m_reader));
}

bool SettingsStore::read(const BoolSetting& setting) const
{
    return m_file.readBool(setting.section(), setting.key(), setting.defaultFor(m_reader));
}

void SettingsStore::write(const TextSetting& setting, std::string_view value)
{
    m_file.writeString(setting.section(), setting.key(), value);
}

void SettingsStore::write(const IntegerSetting& setting, int value)
{
    m_file.writeInteger(setting.section(), setting.key(), value);
}

void SettingsStore::write(const BoolSetting& setting, bool value)
{
    m_file.writeBool(setting.section(), setting.key(), value);
}

} // namespace bexa
