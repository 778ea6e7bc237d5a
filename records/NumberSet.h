#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bexa {

// A set of invoice numbers, compared exactly, asked about once for every record of a large
// file: most records belong to none of them, and two bits per number (from its hash and that
// hash mixed again) turn those away before the table is probed, since a probe costs cache
// misses while the file streams through.
class NumberSet {
public:
    explicit NumberSet(std::span<const std::string> numbers);

    // How many distinct numbers; each has a place below this, in the order first given.
    std::size_t size() const noexcept { return m_places.size(); }
    // False for most numbers not in the set, true for every number in it: the quick test
    // that find makes first.
    bool mayHold(std::string_view number) const noexcept
    {
        const std::size_t hash = Hash{}(number);
        return m_filter.test(firstSlot(hash)) && m_filter.test(secondSlot(hash));
    }
    std::optional<std::size_t> find(std::string_view number) const
    {
        if (!mayHold(number))
            return std::nullopt;
        const auto found = m_places.find(number);
        if (found == m_places.end())
            return std::nullopt;
        return found->second;
    }

private:
    // A hash from the length and last eight characters, where the numbers of one log differ:
    // a few instructions per record, where a full string hash cost more than the summing.
    // The high bits mix best.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view number) const noexcept
        {
            std::uint64_t tail = 0;
            if (number.size() >= sizeof tail) {
                std::memcpy(&tail, number.data() + number.size() - sizeof tail, sizeof tail);
            } else {
                for (const char c : number)
                    tail = (tail << 8) | static_cast<unsigned char>(c);
            }
            constexpr std::uint64_t GoldenRatio = 0x9E3779B97F4A7C15;
            const std::uint64_t mixed = (tail ^ number.size()) * GoldenRatio;
            return static_cast<std::size_t>(mixed ^ (mixed >> 32));
        }
    };

    static constexpr int SlotBits = 16;
    static std::size_t firstSlot(std::size_t hash) noexcept { return hash >> (64 - SlotBits); }
    // The hash mixed again: its lower bits depend on only part of the number.
    static std::size_t secondSlot(std::size_t hash) noexcept
    {
        constexpr std::uint64_t OtherOddFactor = 0xC2B2AE3D27D4EB4F;
        return (hash * OtherOddFactor) >> (64 - SlotBits);
    }

    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_places;
    std::bitset<std::size_t{1} << SlotBits> m_filter;
};

} // namespace bexa
