#pragma once

#include <array>
#include <string>

namespace bexa {

class IniFile;

// The settings a mailed invoice body is rendered with, read anew for every rendering so
// that changed options take effect at once.
struct RenderSettings {
    std::string dateFormat = "mmm dd, yyyy";
    // LineFeeds of the company line and the five address lines.
    std::array<int, 6> headerLineFeeds{1, 1, 1, 1, 1, 1};
    std::string billToCaption = "Bill To";
    std::string shipToCaption = "Ship To";
    bool showShipTo = true;
    std::string tax1Name = "Tax 1";
    std::string tax2Name = "Tax 2";
    bool showTax1 = false;
    bool showTax2 = false;
    bool showShipping = false;
    bool showCredits = true;
    bool printPreview = false;

    static RenderSettings read(const IniFile& settings);
};

} // namespace bexa
