#pragma once

#include "invoice/ColumnWidthRebalancer.h"
#include "invoice/TDocumentMode.h"
#include "records/LayoutSettings.h"
#include "records/ProductRecord.h"
#include "records/SettingsCatalogue.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// What the Customize Invoice dialog shows and stores, apart from its widgets: the
// caller's copy of the invoice for the section previews, and every setting the dialog
// edits, read with the dialog's defaults and written at once.
class CustomizeModel {
public:
    static constexpr int HeaderLineCount = 6;

    // The invoice sections whose font the dialog sets, in the order of its list.
    enum class ContentSection { BillTo, ShipTo, LineItems, Notations, StatementMessage, NoAndDate };
    // The item columns in the order of its list.
    static constexpr std::array<Heading, 7> Columns{
        Heading::Qty,      Heading::PartNumber, Heading::ProductName, Heading::Description,
        Heading::UnitCost, Heading::Discount,   Heading::Total};
    enum class Margin { Top, Bottom };
    enum class EnvelopeAxis { FromTop, FromLeft };

    struct InvoiceCopy {
        std::array<std::string, HeaderLineCount> headerLines;
        std::vector<std::string> billToLines;
        std::vector<std::string> shipToLines;
        ProductRecord sampleItem;
        std::string notations;
        std::string invoiceNumber;
        std::string invoiceDate; // already formatted
        std::string statementMessage;
        bool editable = true;
        TDocumentMode documentMode = dmNewInvoice;
    };

    explicit CustomizeModel(IniFile settingsFile);

    InvoiceCopy& invoice() { return m_invoice; }
    const InvoiceCopy& invoice() const { return m_invoice; }
    LayoutSettings& layout() { return m_layout; }
    const LayoutSettings& layout() const { return m_layout; }
    SettingsCatalogue& catalogue() { return m_catalogue; }
    const SettingsCatalogue& catalogue() const { return m_catalogue; }

    // The width set the invoice form last laid out, read when the dialog is shown.
    void readWidthSet() { m_widthSet = m_layout.widthType(); }
    WidthSet widthSet() const { return m_widthSet; }

    // A filed invoice shows its own header; a new one the stored texts.
    std::string headerValue(HeaderLine line) const;
    void setHeaderValue(HeaderLine line, std::string_view text);

    static TextSection fontSectionOf(ContentSection section);
    // The preview lines of a section, from the caller's copy of the invoice.
    std::vector<std::string> sectionLines(ContentSection section) const;
    static bool hasTabPosition(ContentSection section);
    int tabPosition(ContentSection section) const;
    void setTabPosition(ContentSection section, int quarterInches);

    // The width shown for a column: 0 where the set in force does not print it.
    int columnWidth(Heading column) const;
    // Description takes the rest; columns the set leaves out have no width to set.
    bool columnWidthEditable(Heading column) const;
    ColumnWidthRebalancer::Result applyColumnWidth(Heading column, std::string_view text);

    int margin(Margin margin) const;
    // Formats I-7 to I-9 print with a fixed bottom margin that has no setting.
    bool marginEditable(Margin margin) const;
    void setMargin(Margin margin, int value);

    int envelopePosition(EnvelopeAxis axis) const;
    // Stores a percent or line count of 0..100; anything else stores 0 and returns false.
    bool applyEnvelopePosition(EnvelopeAxis axis, std::string_view text);

private:
    LayoutSettings m_layout;
    SettingsCatalogue m_catalogue;
    ColumnWidthRebalancer m_rebalancer;
    InvoiceCopy m_invoice;
    WidthSet m_widthSet = WidthSet::Even;
};

} // namespace bexa
