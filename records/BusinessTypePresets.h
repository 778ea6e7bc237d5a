#pragma once

#include "platform/core/IniFile.h"
#include "records/SettingsDialog.h"

#include <array>
#include <string_view>

namespace bexa {

// The statement types the options dialog and the first-time setup offer; the value is
// what [Options] BusinessType stores.
enum class BusinessType { ProductInvoice = 0, ServiceInvoice = 1, PurchaseOrder = 2 };

// The settings a business type brings with it: captions of the first wizard steps, the
// title of a new document, the Bill To and Ship To headings, the invoice format and the
// six column headings.
class BusinessTypePresets {
public:
    using Headings = std::array<std::string_view, 6>;
    using LabelsOnTop = std::array<std::string_view, 4>;

    // Qty, Part No., Product, Description, Unit Cost and Total column headings.
    static Headings headings(BusinessType type);
    // Captions above wizard steps 1 to 4.
    static LabelsOnTop labelsOnTop(BusinessType type, SettingsDialog dialog);

    // Writes the presets of type to the settings file.
    static void apply(const IniFile& settings, BusinessType type, SettingsDialog dialog);
};

} // namespace bexa
