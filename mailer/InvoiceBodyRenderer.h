#pragma once

#include "mailer/RenderSettings.h"
#include "mailer/RenderedBody.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

struct LoadedInvoice;

// Renders a filed invoice as the plain text the mailer sends: lines for a fixed-pitch
// font, amounts right-aligned so their last character stands in column 50. The totals
// come from the suite's one invoice calculator, so the mail shows what the printed
// invoice shows.
class InvoiceBodyRenderer {
public:
    static constexpr int AmountColumn = 50;
    static inline const std::string rule = std::string(55, '_');

    // carriers: the suite's carrier list, which completes the logged (cut) carrier name.
    InvoiceBodyRenderer(RenderSettings settings, std::vector<std::string> carriers);
    // With the settings of the file and the carrier list of the program folder.
    static InvoiceBodyRenderer FromSettings(const IniFile& settings);

    // Told each step reached, 1 to 17 (7, the ship-to block, only when it is shown), for a
    // progress window.
    using Progress = std::function<void(int step)>;
    // Throws when the invoice's amounts cannot be computed.
    RenderedBody render(const LoadedInvoice& invoice, const Progress& progress = {}) const;
    const RenderSettings& settings() const { return m_settings; }

    // The label, blanks, then the amount, so the amount ends in column width; no blank
    // when they do not fit.
    static std::string PadBetween(std::string_view label, std::string_view amount, int width);
    // The first line holding "@"; empty when none does.
    static std::string FindEmailLine(const std::vector<std::string>& lines);
    // The logged carrier, or the first carrier of the list whose upper-cased name holds
    // it, upper-cased.
    static std::string CompleteCarrier(std::string_view logged, const std::vector<std::string>& carriers);

private:
    class Body;

    RenderSettings m_settings;
    std::vector<std::string> m_carriers;
};

} // namespace bexa
