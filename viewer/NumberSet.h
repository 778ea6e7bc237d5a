#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bexa {

// A set of invoice numbers, compared exactly, asked about once for every record of a large
// file: a quick filter passes over most numbers that are not in it without a hash table
// lookup.
class NumberSet {
public:
    explicit NumberSet(const std::vector<std::string>& numbers);

    // How many distinct numbers; each has a place below this, in the order first given.
    std::size_t size() const noexcept { return m_places.size(); }
    std::optional<std::size_t> find(std::string_view number) const
    {
        if (!m_filter.test(slot(number)))
            return std::nullopt;
        const auto found = m_places.find(number);
        if (found == m_places.end())
            return std::nullopt;
        return found->second;
    }

private:
    static constexpr int SlotBits = 16;
    static std::size_t slot(std::string_view number) noexcept
    {
        // The last characters differ most from one number to the next.
        auto key = static_cast<std::uint32_t>(number.size());
        for (std::size_t at = number.size() > 4 ? number.size() - 4 : 0; at < number.size(); ++at)
            key = key * 131 + static_cast<unsigned char>(number[at]);
        return (key * 2654435761u) >> (32 - SlotBits);
    }

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view number) const noexcept { return std::hash<std::string_view>{}(number); }
    };
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_places;
    std::bitset<std::size_t{1} << SlotBits> m_filter;
};

} // namespace bexa
