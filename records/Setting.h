#pragma once

#include "records/SettingsReader.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace bexa {

// Where a setting lives in bexawiz.ini.
struct SettingKey {
    std::string_view section;
    std::string_view key;
};

template <typename T>
struct ReaderDefault {
    SettingsReader reader;
    T value;
};

// One setting of bexawiz.ini, declared once: where it lives, its type (std::string_view
// for a text, int or bool) and what a missing key reads as. Readers whose default differs
// from the common one are listed with their own.
template <typename T>
class Setting {
public:
    constexpr Setting(SettingKey where, T common,
                      std::initializer_list<ReaderDefault<T>> differing = {})
        : m_where(where)
        , m_common(common)
    {
        if (differing.size() > m_differing.size())
            throw std::length_error("too many reader defaults for one setting");
        for (const ReaderDefault<T>& entry : differing)
            m_differing[m_differingCount++] = entry;
    }

    constexpr const SettingKey& where() const noexcept { return m_where; }
    constexpr std::string_view section() const noexcept { return m_where.section; }
    constexpr std::string_view key() const noexcept { return m_where.key; }

    constexpr T defaultFor(SettingsReader reader) const
    {
        for (std::size_t i = 0; i < m_differingCount; ++i) {
            if (m_differing[i].reader == reader)
                return m_differing[i].value;
        }
        return m_common;
    }

private:
    SettingKey m_where;
    T m_common;
    std::array<ReaderDefault<T>, 4> m_differing{};
    std::size_t m_differingCount = 0;
};

using TextSetting = Setting<std::string_view>;
using IntegerSetting = Setting<int>;
using BoolSetting = Setting<bool>;

} // namespace bexa
