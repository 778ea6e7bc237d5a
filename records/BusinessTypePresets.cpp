/*
 * Fills the settings with the wording and formats that go with a type of business. The two lookup
 * methods only choose texts, while apply() writes them through a settings catalogue for the dialog
 * in use. It first writes the product invoice's labels and general headings for every type, and
 * then overwrites some of them for a purchase order.
 */
#include "records/BusinessTypePresets.h"

#include "records/SettingsCatalogue.h"

namespace bexa {

// The order of the six texts is that of the columns array in apply(), which pairs them by index.
// Purchase orders share the product headings.
BusinessTypePresets::Headings BusinessTypePresets::headings(BusinessType type)
{
    if (type == BusinessType::ServiceInvoice)
        return {"Hours", "ID", "Date", "Description", "Hourly Rate", "Amount"};
    return {"Qty", "Part No.", "Product", "Description", "Unit Cost", "Extended"};
}

// The four texts belong to steps 1 to 4, in this order. The dialog matters only for purchase
// orders.
BusinessTypePresets::LabelsOnTop BusinessTypePresets::labelsOnTop(BusinessType type,
                                                                  SettingsDialog dialog)
{
    if (type != BusinessType::PurchaseOrder) {
        return {"Customer Data filename (must have 'bwc' extension.):",
                "Product or Service Data filename (must have 'bwp' extension.):",
                "Name of the person who purchased the product or service:",
                "Name of the dept or person to bill for the product or service:"};
    }
    // The two dialogs differ in the last two labels: Setup asks for the vendor's contact third and
    // the person at the own company fourth, the other dialog the other way round.
    if (dialog == SettingsDialog::Setup) {
        return {"Vendor Data filename (must have 'bwc' extension.):",
                "Product Data filename (must have 'bwp' extension.):",
                "Salesperson or Vendor Contact:",
                "Person (at my company) placing the order:"};
    }
    return {"Vendor Data filename (must have 'bwc' extension.):",
            "Product Data filename (must have 'bwp' extension.):",
            "Person (at my company) who will be receiving the order:",
            "Sales Department or Name of Sales Representative at Vendor:"};
}

void BusinessTypePresets::apply(const IniFile& settings, BusinessType type, SettingsDialog dialog)
{
    // Written in the order the dialogs write them, so that keys new to the file come out
    // in the same order.
    SettingsCatalogue catalogue(settings, dialog == SettingsDialog::Setup ? SettingsReader::Setup
                                                                        : SettingsReader::Options);
    const LabelsOnTop productLabels = labelsOnTop(BusinessType::ProductInvoice, dialog);
    // Steps count from 1 and the array from 0, so step 4 takes element 3.
    for (int step = 1; step <= 4; ++step)
        catalogue.setLabelOnTop(step, productLabels[static_cast<std::size_t>(step - 1)]);
    catalogue.setNewStatementTitle("New Invoice");
    catalogue.setHeadingText(Heading::BillTo, "Bill To:");
    catalogue.setHeadingText(Heading::ShipTo, "Ship To:");

    // A purchase order gets format 0 too, like a product invoice.
    catalogue.setReportFormat(type == BusinessType::ServiceInvoice ? 3 : 0);
    static constexpr std::array<Heading, 6> columns{Heading::Qty,         Heading::PartNumber,
                                                    Heading::ProductName, Heading::Description,
                                                    Heading::UnitCost,    Heading::Total};
    const Headings texts = headings(type);
    for (std::size_t i = 0; i < columns.size(); ++i)
        catalogue.setHeadingText(columns[i], texts[i]);

    // Has to come after the general values above, since it replaces the four labels, the "Bill
    // To:" heading and the new statement's title. "Ship To:" stays as it is.
    if (type == BusinessType::PurchaseOrder) {
        catalogue.setStatementType("PO");
        const LabelsOnTop orderLabels = labelsOnTop(type, dialog);
        for (int step = 1; step <= 4; ++step)
            catalogue.setLabelOnTop(step, orderLabels[static_cast<std::size_t>(step - 1)]);
        catalogue.setHeadingText(Heading::BillTo, "Vendor Information:");
        catalogue.setNewStatementTitle(dialog == SettingsDialog::Setup ? "New P.O."
                                                                     : "New Purchase Order");
    } else {
        catalogue.setStatementType("Non-PO");
    }
    // Stored as the enumerator's number, so renumbering BusinessType would change the meaning of
    // settings already saved.
    catalogue.setBusinessType(static_cast<int>(type));
}

} // namespace bexa
