/*
 * Applies business type presets to an ini file and reads the outcome back through
 * SettingsCatalogue and, for the statement type, straight from the file. The first test runs a
 * table of types and dialogs, with a new folder for each row. The second applies two presets to
 * the same file, to see that the later one replaces what the earlier one wrote.
 */
#include "records/BusinessTypePresets.h"

#include "records/SettingsCatalogue.h"
#include "records/tests/RecordTestFolder.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

// The order matters: entry i here is the column whose text stands at headings[i] in the table
// below.
constexpr std::array<Heading, 6> kColumns{Heading::Qty,         Heading::PartNumber,
                                          Heading::ProductName, Heading::Description,
                                          Heading::UnitCost,    Heading::Total};

// One row of the table: the preset to apply and the settings it must leave behind. The rows are
// filled by position, so a new or moved field means changing them all.
struct Expected {
    const char* what;
    BusinessType type;
    SettingsDialog dialog;
    int format;
    std::array<const char*, 6> headings;
    const char* statementType;
    const char* billTo;
    const char* newStatement;
    // The labels of steps 1 to 4 stand at 0 to 3.
    std::array<const char*, 4> labels;
};

constexpr std::array<const char*, 4> kProductLabels{
    "Customer Data filename (must have 'bwc' extension.):",
    "Product or Service Data filename (must have 'bwp' extension.):",
    "Name of the person who purchased the product or service:",
    "Name of the dept or person to bill for the product or service:"};
constexpr std::array<const char*, 6> kProductHeadings{"Qty",         "Part No.",  "Product",
                                                      "Description", "Unit Cost", "Extended"};

TEST(BusinessTypePresets, WriteTheSettingsOfTheChosenType)
{
    // The two purchase order rows differ in the title of a new statement and in the last two
    // labels, so the dialog matters as well as the type.
    const std::vector<Expected> cases{
        {"product, options", BusinessType::ProductInvoice, SettingsDialog::Options, 0, kProductHeadings,
         "Non-PO", "Bill To:", "New Invoice", kProductLabels},
        {"service, setup", BusinessType::ServiceInvoice, SettingsDialog::Setup, 3,
         {"Hours", "ID", "Date", "Description", "Hourly Rate", "Amount"}, "Non-PO", "Bill To:",
         "New Invoice", kProductLabels},
        {"purchase order, options", BusinessType::PurchaseOrder, SettingsDialog::Options, 0,
         kProductHeadings, "PO", "Vendor Information:", "New Purchase Order",
         {"Vendor Data filename (must have 'bwc' extension.):",
          "Product Data filename (must have 'bwp' extension.):",
          "Person (at my company) who will be receiving the order:",
          "Sales Department or Name of Sales Representative at Vendor:"}},
        {"purchase order, setup", BusinessType::PurchaseOrder, SettingsDialog::Setup, 0,
         kProductHeadings, "PO", "Vendor Information:", "New P.O.",
         {"Vendor Data filename (must have 'bwc' extension.):",
          "Product Data filename (must have 'bwp' extension.):", "Salesperson or Vendor Contact:",
          "Person (at my company) placing the order:"}},
    };
    for (const Expected& c : cases) {
        // A new folder for each row keeps the settings of one preset from hiding what the next one
        // fails to write.
        RecordTestFolder folder;
        const IniFile file(folder.file("bexawiz.ini"));
        BusinessTypePresets::apply(file, c.type, c.dialog);
        const SettingsCatalogue s(file, SettingsReader::Wizard);
        EXPECT_EQ(s.reportFormat(), c.format) << c.what;
        for (std::size_t i = 0; i < kColumns.size(); ++i)
            EXPECT_EQ(s.headingText(kColumns[i]), c.headings[i]) << c.what;
        EXPECT_EQ(file.readString("Statement", "Type", ""), c.statementType) << c.what;
        EXPECT_EQ(s.headingText(Heading::BillTo), c.billTo) << c.what;
        EXPECT_EQ(s.headingText(Heading::ShipTo), "Ship To:") << c.what;
        EXPECT_EQ(s.newStatementTitle(), c.newStatement) << c.what;
        for (int step = 1; step <= 4; ++step)
            EXPECT_EQ(s.labelOnTop(step), c.labels[std::size_t(step - 1)]) << c.what;
        // The stored type is the number of the enumerator, so reordering BusinessType would change
        // the meaning of existing files.
        EXPECT_EQ(s.businessType(), static_cast<int>(c.type)) << c.what;
    }
}

TEST(BusinessTypePresets, AProductPresetAfterAPurchaseOrderUndoesIt)
{
    RecordTestFolder folder;
    const IniFile file(folder.file("bexawiz.ini"));
    BusinessTypePresets::apply(file, BusinessType::PurchaseOrder, SettingsDialog::Options);
    // Both presets go to the same file, so a setting the second one left alone would still hold
    // its purchase order value.
    BusinessTypePresets::apply(file, BusinessType::ProductInvoice, SettingsDialog::Options);
    const SettingsCatalogue s(file, SettingsReader::Options);
    EXPECT_EQ(file.readString("Statement", "Type", ""), "Non-PO");
    EXPECT_EQ(s.headingText(Heading::BillTo), "Bill To:");
    EXPECT_EQ(s.newStatementTitle(), "New Invoice");
    EXPECT_EQ(s.labelOnTop(3), kProductLabels[2]);
    EXPECT_EQ(s.businessType(), 0);
}

} // namespace
} // namespace bexa
