#include "records/SettingsCatalogue.h"

#include "platform/core/ProgramFolder.h"
#include "records/BusinessTypePresets.h"

#include <algorithm>
#include <stdexcept>

namespace bexa {

namespace {

using Text = std::string_view;
using enum SettingsReader;

constexpr Text kValue = "Value";
constexpr Text kReport = "Report";
constexpr Text kFormats = "Formats";
constexpr Text kDefault = "Default";
constexpr Text kDefaults = "Defaults";
constexpr Text kDefaultValues = "DefaultValues";
constexpr Text kTaxes = "Taxes";
constexpr Text kLabelOnTop = "LabelOnTop";
constexpr Text kDataFiles = "DataFiles";
constexpr Text kMailConfig = "BMailConfig";
constexpr Text kLast = "Last";

std::size_t checkedIndex(int number, int first, int last, const char* what)
{
    if (number < first || number > last)
        throw std::out_of_range(what);
    return static_cast<std::size_t>(number - first);
}

// "Tax1Name", "Tax2Name".
std::string taxKey(int tax)
{
    checkedIndex(tax, 1, 2, "tax number out of range");
    return "Tax" + std::string(1, static_cast<char>('0' + tax)) + "Name";
}

// "Step 1" .. "Step 4".
std::string labelKey(int step)
{
    checkedIndex(step, 1, 4, "wizard step without a caption setting");
    return "Step " + std::string(1, static_cast<char>('0' + step));
}

// "cbStep1" .. "cbStep9", only for the steps that can be replaced.
std::string stepKey(int step)
{
    const auto& steps = SettingsCatalogue::replaceableSteps;
    if (std::find(steps.begin(), steps.end(), step) == steps.end())
        throw std::out_of_range("wizard step that cannot be replaced");
    return "cbStep" + std::string(1, static_cast<char>('0' + step));
}

Text translationKey(TranslatedWord word)
{
    static constexpr std::array<Text, 10> keys{"Account",  "Balance",  "Credit", "Date",
                                               "Estimate", "Number",   "Shipping",
                                               "Subtotal", "Terms",    "Total"};
    return keys.at(static_cast<std::size_t>(word));
}

} // namespace

SettingsCatalogue::SettingsCatalogue(IniFile file, SettingsReader reader)
    : m_file(std::move(file))
    , m_reader(reader)
{
}

std::filesystem::path SettingsCatalogue::defaultFileName()
{
    return ProgramFolder::resolve("bexawiz.ini");
}

// Company data

std::string SettingsCatalogue::headerText(HeaderLine line) const
{
    static constexpr std::array<Text, 6> dialogDefaults{
        "My Company Name Here",        "My Street Address",    "My Suite Number",
        "My City, State, Postal Code", "Phone: 000-555-00000", placeholderWebAddress};
    static constexpr std::array<Text, 6> wizardDefaults{
        "My Company", "111 Main Street", "Suite 200", "Cincinnati, OH", "41000", "USA"};
    const auto index = static_cast<std::size_t>(line);
    const Text fallback = defaultFor<Text>(m_reader, "",
                                           {{Options, dialogDefaults.at(index)},
                                            {Setup, dialogDefaults.at(index)},
                                            {Wizard, wizardDefaults.at(index)}});
    return m_file.readString(sectionOf(line), kValue, fallback);
}

void SettingsCatalogue::setHeaderText(HeaderLine line, std::string_view text)
{
    m_file.writeString(sectionOf(line), kValue, text);
}

bool SettingsCatalogue::companyModified() const
{
    return m_file.readBool("Company", "Modified", false);
}

void SettingsCatalogue::setCompanyModified(bool modified)
{
    m_file.writeBool("Company", "Modified", modified);
}

// Printed switches and words

bool SettingsCatalogue::showCredits() const
{
    return m_file.readBool(kReport, "ShowCredits",
                           defaultFor(m_reader, false, {{InvoiceForm, true}, {Mailer, true}}));
}

void SettingsCatalogue::setShowCredits(bool always)
{
    m_file.writeInteger(kReport, "ShowCredits", always ? 1 : 0);
}

bool SettingsCatalogue::showTax1() const
{
    return m_file.readBool(kReport, "ShowTax1", false);
}

void SettingsCatalogue::setShowTax1(bool always)
{
    m_file.writeInteger(kReport, "ShowTax1", always ? 1 : 0);
}

bool SettingsCatalogue::showTax2() const
{
    return m_file.readBool(kReport, "ShowTax2", false);
}

void SettingsCatalogue::setShowTax2(bool always)
{
    m_file.writeInteger(kReport, "ShowTax2", always ? 1 : 0);
}

bool SettingsCatalogue::showShipping() const
{
    return m_file.readBool(kReport, "ShowShipping", false);
}

void SettingsCatalogue::setShowShipping(bool always)
{
    m_file.writeInteger(kReport, "ShowShipping", always ? 1 : 0);
}

std::string SettingsCatalogue::notation() const
{
    return m_file.readString(kReport, "Notation",
                             "Please Visit our web site at " + std::string(placeholderWebAddress));
}

void SettingsCatalogue::setNotation(std::string_view text)
{
    m_file.writeString(kReport, "Notation", text);
}

int SettingsCatalogue::reportFormat() const
{
    return m_file.readInteger(kReport, "Format", 0);
}

void SettingsCatalogue::setReportFormat(int format)
{
    m_file.writeInteger(kReport, "Format", format);
}

int SettingsCatalogue::zoom() const
{
    return m_file.readInteger(kReport, "Zoom", 100);
}

void SettingsCatalogue::setZoom(int percent)
{
    m_file.writeInteger(kReport, "Zoom", percent);
}

int SettingsCatalogue::zoomIncrement() const
{
    return m_file.readInteger(kReport, "ZoomIncrement", 10);
}

std::string SettingsCatalogue::statementMessage() const
{
    return m_file.readString("Statement", kValue, "We appreciate your business!");
}

void SettingsCatalogue::setStatementMessage(std::string_view text)
{
    m_file.writeString("Statement", kValue, text);
}

void SettingsCatalogue::setStatementType(std::string_view type)
{
    m_file.writeString("Statement", "Type", type);
}

std::string SettingsCatalogue::taxName(int tax) const
{
    const std::string key = taxKey(tax);
    return m_file.readString(kTaxes, key, tax == 1 ? "Tax 1" : "Tax 2");
}

void SettingsCatalogue::setTaxName(int tax, std::string_view name)
{
    m_file.writeString(kTaxes, taxKey(tax), name);
}

std::string SettingsCatalogue::customerAlias() const
{
    return m_file.readString("CustomerAlias", kValue, "Customer");
}

void SettingsCatalogue::setCustomerAlias(std::string_view text)
{
    m_file.writeString("CustomerAlias", kValue, text);
}

std::string SettingsCatalogue::shippedAlias() const
{
    return m_file.readString("ShippedAlias", kValue, "Shipped");
}

void SettingsCatalogue::setShippedAlias(std::string_view text)
{
    m_file.writeString("ShippedAlias", kValue, text);
}

std::string SettingsCatalogue::termsAlias() const
{
    return m_file.readString("TermsAlias", kValue, "Terms");
}

void SettingsCatalogue::setTermsAlias(std::string_view text)
{
    m_file.writeString("TermsAlias", kValue, text);
}

std::string SettingsCatalogue::translation(TranslatedWord word) const
{
    const Text key = translationKey(word);
    Text fallback = word == TranslatedWord::Total ? "Total Due" : key;
    if (word == TranslatedWord::Terms)
        fallback = defaultFor<Text>(m_reader, key, {{InvoiceForm, ""}});
    return m_file.readString("Translate", key, fallback);
}

void SettingsCatalogue::setTranslation(TranslatedWord word, std::string_view text)
{
    m_file.writeString("Translate", translationKey(word), text);
}

std::string SettingsCatalogue::headingText(Heading heading) const
{
    // The printed headings; the wizard's grid and the data editor's CSV headers use their
    // own names and read no Total, Discount, Bill To or Ship To.
    static constexpr std::array<Text, 9> printed{
        "Qty",   "Part No.", "Product", "Description", "Unit Price",
        "Total", "Discount", "Bill To", "Ship To"};
    static constexpr std::array<Text, 9> grid{
        "Quantity", "Product ID", "Product Name", "Description", "Unit Cost", "", "", "", ""};
    const auto index = static_cast<std::size_t>(heading);
    Text fallback = defaultFor<Text>(m_reader, printed.at(index),
                                     {{Wizard, grid.at(index)}, {DataEditor, grid.at(index)}});
    if (heading == Heading::ShipTo)
        fallback = defaultFor<Text>(m_reader, fallback, {{Customize, "Bill To"}});
    return m_file.readString(sectionOf(heading), kValue, fallback);
}

void SettingsCatalogue::setHeadingText(Heading heading, std::string_view text)
{
    m_file.writeString(sectionOf(heading), kValue, text);
}

// Formats and numbering

std::string SettingsCatalogue::dateFormat() const
{
    return m_file.readString(kFormats, "Date", "mmm dd, yyyy");
}

void SettingsCatalogue::setDateFormat(std::string_view format)
{
    m_file.writeString(kFormats, "Date", format);
}

int SettingsCatalogue::unitCostDecimals() const
{
    return m_file.readInteger(kFormats, "UnitCost", 2);
}

void SettingsCatalogue::setUnitCostDecimals(int decimals)
{
    m_file.writeInteger(kFormats, "UnitCost", decimals);
}

int SettingsCatalogue::customerIdFormat() const
{
    return m_file.readInteger(kFormats, "CustomerID", 0);
}

void SettingsCatalogue::setCustomerIdFormat(int format)
{
    m_file.writeInteger(kFormats, "CustomerID", format);
}

bool SettingsCatalogue::serialInvoices() const
{
    return m_file.readBool(kFormats, "SerialInvoices", false);
}

void SettingsCatalogue::setSerialInvoices(bool serial)
{
    m_file.writeBool(kFormats, "SerialInvoices", serial);
}

int SettingsCatalogue::startingInvoiceNumber() const
{
    return m_file.readInteger(kFormats, "StartingInvoice", 101);
}

std::string SettingsCatalogue::startingInvoiceText() const
{
    return m_file.readString(kFormats, "StartingInvoice", "000");
}

void SettingsCatalogue::setStartingInvoice(std::string_view number)
{
    m_file.writeString(kFormats, "StartingInvoice", number);
}

int SettingsCatalogue::lastInvoiceNumber() const
{
    // The numbering continues from 101; the dialogs' check of a starting number from 1.
    return m_file.readInteger(kFormats, "LastInvoice",
                              defaultFor(m_reader, 101, {{Options, 1}, {Setup, 1}}));
}

std::string SettingsCatalogue::lastInvoiceText() const
{
    return m_file.readString(kFormats, "LastInvoice", "000");
}

void SettingsCatalogue::setLastInvoice(std::string_view number)
{
    m_file.writeString(kFormats, "LastInvoice", number);
}

std::string SettingsCatalogue::region() const
{
    return m_file.readString(kFormats, "Region", "USA");
}

void SettingsCatalogue::setRegion(std::string_view region)
{
    m_file.writeString(kFormats, "Region", region);
}

int SettingsCatalogue::businessType() const
{
    return m_file.readInteger("Options", "BusinessType", 0);
}

void SettingsCatalogue::setBusinessType(int type)
{
    m_file.writeInteger("Options", "BusinessType", type);
}

// Wizard defaults

int SettingsCatalogue::replacedStep(int step) const
{
    return m_file.readInteger(kDefault, stepKey(step), 0);
}

bool SettingsCatalogue::isStepReplaced(int step) const
{
    return replacedStep(step) != 0;
}

void SettingsCatalogue::setStepReplaced(int step, bool replaced)
{
    m_file.writeInteger(kDefault, stepKey(step), replaced ? step : 0);
}

bool SettingsCatalogue::showInstructions() const
{
    return m_file.readBool(kDefault, "Instructions", true);
}

void SettingsCatalogue::setShowInstructions(bool show)
{
    m_file.writeBool(kDefault, "Instructions", show);
}

bool SettingsCatalogue::defaultsModified() const
{
    return m_file.readBool(kDefaults, "Modified", false);
}

void SettingsCatalogue::setDefaultsModified(bool modified)
{
    m_file.writeBool(kDefaults, "Modified", modified);
}

std::string SettingsCatalogue::newStatementTitle() const
{
    return m_file.readString(kDefaults, "NewStatement", "New Invoice");
}

void SettingsCatalogue::setNewStatementTitle(std::string_view title)
{
    m_file.writeString(kDefaults, "NewStatement", title);
}

std::string SettingsCatalogue::defaultInvoiceType() const
{
    return m_file.readString(kDefaultValues, "InvoiceType", "INVOICE");
}

void SettingsCatalogue::setDefaultInvoiceType(std::string_view type)
{
    m_file.writeString(kDefaultValues, "InvoiceType", type);
}

std::string SettingsCatalogue::defaultTerms() const
{
    return m_file.readString(kDefaultValues, "DueItems", "DUE ON RECEIPT");
}

void SettingsCatalogue::setDefaultTerms(std::string_view terms)
{
    m_file.writeString(kDefaultValues, "DueItems", terms);
}

std::string SettingsCatalogue::defaultCarrier() const
{
    return m_file.readString(kDefaultValues, "ShipItems", "FEDERAL EXPRESS");
}

void SettingsCatalogue::setDefaultCarrier(std::string_view carrier)
{
    m_file.writeString(kDefaultValues, "ShipItems", carrier);
}

std::string SettingsCatalogue::defaultShipCost() const
{
    return m_file.readString(kDefaultValues, "ShipCost", "0.00");
}

void SettingsCatalogue::setDefaultShipCost(std::string_view cost)
{
    m_file.writeString(kDefaultValues, "ShipCost", cost);
}

std::string SettingsCatalogue::defaultDepositText() const
{
    return m_file.readString(kDefaultValues, "Deposit", "0");
}

int SettingsCatalogue::defaultDeposit() const
{
    return m_file.readInteger(kDefaultValues, "Deposit", 0);
}

void SettingsCatalogue::setDefaultDeposit(std::string_view percentage)
{
    m_file.writeString(kDefaultValues, "Deposit", percentage);
}

std::string SettingsCatalogue::labelOnTop(int step) const
{
    const std::string key = labelKey(step);
    const auto labels = BusinessTypePresets::labelsOnTop(BusinessType::ProductInvoice,
                                                         PresetDialog::Options);
    return m_file.readString(kLabelOnTop, key, labels[static_cast<std::size_t>(step - 1)]);
}

void SettingsCatalogue::setLabelOnTop(int step, std::string_view caption)
{
    m_file.writeString(kLabelOnTop, labelKey(step), caption);
}

std::string SettingsCatalogue::customerFile() const
{
    return m_file.readString(kDataFiles, "Customer", "");
}

void SettingsCatalogue::setCustomerFile(std::string_view fileName)
{
    m_file.writeString(kDataFiles, "Customer", fileName);
}

std::string SettingsCatalogue::productFile() const
{
    return m_file.readString(kDataFiles, "Product", "");
}

void SettingsCatalogue::setProductFile(std::string_view fileName)
{
    m_file.writeString(kDataFiles, "Product", fileName);
}

std::string SettingsCatalogue::shippingCharge(std::string_view carrier) const
{
    return m_file.readString("Shipping", carrier, "0.00");
}

void SettingsCatalogue::setShippingCharge(std::string_view carrier, std::string_view charge)
{
    m_file.writeString("Shipping", carrier, charge);
}

void SettingsCatalogue::setPasswordOff(int position)
{
    m_file.writeInteger("Password", "Off", position);
}

// Mailer and hand-off

bool SettingsCatalogue::mailerAutoLoad() const
{
    return m_file.readBool(kMailConfig, "AutoLoad",
                           defaultFor(m_reader, false, {{MailerDigest, true}}));
}

void SettingsCatalogue::setMailerAutoLoad(bool autoLoad)
{
    m_file.writeBool(kMailConfig, "AutoLoad", autoLoad);
}

bool SettingsCatalogue::mailerPrintPreview() const
{
    return m_file.readBool(kMailConfig, "PrintPreview", false);
}

void SettingsCatalogue::setMailerPrintPreview(bool preview)
{
    m_file.writeBool(kMailConfig, "PrintPreview", preview);
}

bool SettingsCatalogue::mailerStatusBar() const
{
    return m_file.readBool(kMailConfig, "StatusBar",
                           defaultFor(m_reader, true, {{MailerOptions, false}}));
}

void SettingsCatalogue::setMailerStatusBar(bool show)
{
    m_file.writeBool(kMailConfig, "StatusBar", show);
}

bool SettingsCatalogue::mailerToolBar() const
{
    return m_file.readBool(kMailConfig, "ToolBar",
                           defaultFor(m_reader, true, {{MailerOptions, false}}));
}

void SettingsCatalogue::setMailerToolBar(bool show)
{
    m_file.writeBool(kMailConfig, "ToolBar", show);
}

bool SettingsCatalogue::mailerShowShipTo() const
{
    return m_file.readBool(kMailConfig, "ShowShipTo", true);
}

void SettingsCatalogue::setMailerShowShipTo(bool show)
{
    m_file.writeBool(kMailConfig, "ShowShipTo", show);
}

bool SettingsCatalogue::calcStatementDates() const
{
    return m_file.readBool(kMailConfig, "CalcStatementDates", false);
}

void SettingsCatalogue::setCalcStatementDates(bool calculate)
{
    m_file.writeBool(kMailConfig, "CalcStatementDates", calculate);
}

bool SettingsCatalogue::openLast() const
{
    return m_file.readBool(kLast, "OpenLast", false);
}

void SettingsCatalogue::setOpenLast(bool open)
{
    m_file.writeBool(kLast, "OpenLast", open);
}

std::string SettingsCatalogue::handOffFileName() const
{
    return m_file.readString(kLast, "FileName", "");
}

void SettingsCatalogue::setHandOffFileName(std::string_view fileName)
{
    m_file.writeString(kLast, "FileName", fileName);
}

std::string SettingsCatalogue::handOffInvoiceNumber() const
{
    return m_file.readString(kLast, "InvoiceNumber", "");
}

void SettingsCatalogue::setHandOffInvoiceNumber(std::string_view number)
{
    m_file.writeString(kLast, "InvoiceNumber", number);
}

bool SettingsCatalogue::toolbarStaysOnTop() const
{
    return m_file.readBool("ToolBar", "fsToolWindow", true);
}

void SettingsCatalogue::setToolbarStaysOnTop(bool onTop)
{
    m_file.writeBool("ToolBar", "fsToolWindow", onTop);
}

} // namespace bexa
