#pragma once

#include "options/StartingNumberCheck.h"
#include "records/BusinessTypePresets.h"
#include "records/SelectionList.h"
#include "records/SettingsCatalogue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// What the first-time setup shows and what its Finish writes.
struct SetupValues {
    bool showCredits = false;
    bool showTax1 = false;
    bool showTax2 = false;
    bool showShipping = false;
    std::string notation;
    std::string statement;
    std::string tax1Name;
    std::string tax2Name;
    // Company and Address1 .. Address5.
    std::array<std::string, 6> header;
    std::string customerAlias;
    std::string shippedAlias;
    std::string termsAlias;
    // By the order of SettingsCatalogue::replaceableSteps.
    std::array<bool, 7> stepsReplaced{};
    std::string startingInvoice;
    std::string region;
    bool serialInvoices = false;
    std::string invoiceType;
    std::string dueItems;
    std::string shipItems;
    std::string shipCost;
    int deposit = 0;
    bool instructions = true;
    int businessType = 0;
};

// The first-time setup's reads and writes of bexawiz.ini and its two lists in the program
// folder; the window only shows them.
class FirstTimeSetup {
public:
    static constexpr std::array<std::string_view, 6> invoiceTypes{
        "INVOICE", "ESTIMATE", "RECEIPT", "QUOTE", "STATEMENT", "NOT A BILL"};
    // Terms that the setup's list never lets the user add or delete (compared exactly).
    static constexpr std::array<std::string_view, 3> protectedTerms{"DUE ON RECEIPT", "NONE", "PAID"};
    static constexpr int unitCostItems = 4;

    explicit FirstTimeSetup(IniFile settings);

    SettingsCatalogue& settings() { return m_settings; }
    SelectionList& terms() { return m_terms; }
    SelectionList& carriers() { return m_carriers; }

    SetupValues read() const;
    // Writes every page's values in the setup's order, [Company] Modified, then the lists.
    void finish(const SetupValues& values);

    // The date item of the stored format, matched by its format string.
    std::optional<std::size_t> dateFormatItem() const;
    void chooseDateFormat(std::size_t item);
    // The unit-cost item of the stored decimals (2 to 5), written back as chosen.
    int unitCostItem() const;
    void chooseUnitCost(int item);
    // Writes the business type's presets at once.
    void chooseBusinessType(BusinessType type);
    void setHeading(Heading heading, std::string_view text);
    std::string heading(Heading heading) const;

    // The checked starting invoice number: nothing when it may be used, else the error to
    // show and the text that replaces it.
    using NumberRejection = StartingNumberCheck::Refusal;
    std::optional<NumberRejection> checkStartingNumber(std::string_view text) const;

private:
    SettingsCatalogue m_settings;
    SelectionList m_terms;
    SelectionList m_carriers;
};

} // namespace bexa
