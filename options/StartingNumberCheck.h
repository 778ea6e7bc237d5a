#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bexa {

class SettingsCatalogue;

// The starting serial invoice number that the options dialog and the first-time setup take.
namespace StartingNumberCheck {

// The largest starting number: the next invoice gets the number after it.
inline constexpr long long largest = 9'223'372'036'854'775'806;

struct Refusal {
    std::string message;
    // The text that replaces the typed one: the last serial number filed.
    std::string replacement;
};

// Why a typed starting number cannot be used: no integer, below the last serial number
// filed, or a number with no successor. Nothing for a number that can be used.
std::optional<Refusal> refusal(std::string_view text, const SettingsCatalogue& settings);

} // namespace StartingNumberCheck
} // namespace bexa
