#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bexa::MoneyTable {

// The text an amount of cents must show under US conventions, built from the integer
// alone: every digit of the whole part, thousands separators when asked for, two decimals.
inline std::string expectedText(std::int64_t cents, bool thousands = true)
{
    const std::string whole = std::to_string(cents / 100);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (thousands && i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    const auto fraction = cents % 100;
    return grouped + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

// $0.01 to the largest amount asked for: the first cents one by one, a spread of amounts
// above them and the amounts where significant-digit formats went wrong.
inline std::vector<std::int64_t> cents(std::int64_t largest = 99'999'999'99LL, int firstCents = 1000,
                                       int spread = 1000)
{
    std::vector<std::int64_t> counts;
    for (std::int64_t count = 1; count <= firstCents && count <= largest; ++count)
        counts.push_back(count);
    std::uint64_t state = 12345;
    for (int i = 0; i < spread; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        counts.push_back(static_cast<std::int64_t>((state >> 20) % static_cast<std::uint64_t>(largest)) + 1);
    }
    for (const std::int64_t count : {99'999'999'99LL, 1'234'567'89LL, 1'234'567'90LL, 1'000'000'00LL,
                                     999'999'99LL, 12'345'678'99LL, 21'474'836'47LL, 1'234'967'88LL,
                                     10'000'000'01LL, 99'999'999'90LL})
        if (count <= largest)
            counts.push_back(count);
    counts.push_back(largest);
    return counts;
}

} // namespace bexa::MoneyTable
