#pragma once

#include "records/Setting.h"
#include "records/SettingsSections.h"
#include "records/TranslatedWord.h"

#include <array>
#include <string_view>

// The general settings of bexawiz.ini (the invoice's look is in LayoutSettingKeys), each
// declared once with the default of every reader: the programs, their options dialogs and
// the first-time setup read and write through these.
namespace bexa::GeneralSettingKeys {

inline constexpr std::string_view placeholderWebAddress = "www.example.com";

// Company data.
TextSetting headerText(HeaderLine line);
inline constexpr BoolSetting companyModified{{"Company", "Modified"}, false};

// Printed switches: true prints the line always, false only when not zero.
inline constexpr BoolSetting showCredits{{"Report", "ShowCredits"},
                                         false,
                                         {{SettingsReader::InvoiceForm, true},
                                          {SettingsReader::Mailer, true}}};
inline constexpr BoolSetting showTax1{{"Report", "ShowTax1"}, false};
inline constexpr BoolSetting showTax2{{"Report", "ShowTax2"}, false};
inline constexpr BoolSetting showShipping{{"Report", "ShowShipping"}, false};

inline constexpr TextSetting notation{{"Report", "Notation"},
                                      "Please Visit our web site at www.example.com"};
static_assert(notation.defaultFor(SettingsReader::Options).ends_with(placeholderWebAddress));
inline constexpr IntegerSetting reportFormat{{"Report", "Format"}, 0};
inline constexpr IntegerSetting zoom{{"Report", "Zoom"}, 100};
inline constexpr IntegerSetting zoomIncrement{{"Report", "ZoomIncrement"}, 10};
inline constexpr TextSetting statementMessage{{"Statement", "Value"},
                                              "We appreciate your business!"};
inline constexpr TextSetting statementType{{"Statement", "Type"}, ""};

// Printed words. tax is 1 or 2.
TextSetting taxName(int tax);
inline constexpr TextSetting customerAlias{{"CustomerAlias", "Value"}, "Customer"};
inline constexpr TextSetting shippedAlias{{"ShippedAlias", "Value"}, "Shipped"};
inline constexpr TextSetting termsAlias{{"TermsAlias", "Value"}, "Terms"};
TextSetting translation(TranslatedWord word);
// The invoice's totals block reads the subtotal's word with a default of its own.
inline constexpr TextSetting totalsSubtotal{{"Translate", "Subtotal"}, "SubTotal"};
TextSetting headingText(Heading heading);

// Formats and numbering.
inline constexpr TextSetting dateFormat{{"Formats", "Date"}, "mmm dd, yyyy"};
inline constexpr IntegerSetting unitCostDecimals{{"Formats", "UnitCost"}, 2};
inline constexpr IntegerSetting customerIdFormat{{"Formats", "CustomerID"}, 0};
inline constexpr BoolSetting serialInvoices{{"Formats", "SerialInvoices"}, false};
// The numbering reads the serial numbers as integers, the dialogs show their texts.
inline constexpr SettingKey startingInvoice{"Formats", "StartingInvoice"};
inline constexpr IntegerSetting startingInvoiceNumber{startingInvoice, 101};
inline constexpr TextSetting startingInvoiceText{startingInvoice, "000"};
inline constexpr SettingKey lastInvoice{"Formats", "LastInvoice"};
// The numbering continues from 101; the dialogs' check of a starting number from 1.
inline constexpr IntegerSetting lastInvoiceNumber{
    lastInvoice, 101, {{SettingsReader::Options, 1}, {SettingsReader::Setup, 1}}};
inline constexpr TextSetting lastInvoiceText{lastInvoice, "000"};
inline constexpr TextSetting region{{"Formats", "Region"}, "USA"};
inline constexpr IntegerSetting businessType{{"Options", "BusinessType"}, 0};

// Wizard defaults. A replaced step holds its own number, a kept step 0; only the steps
// that can be replaced have a setting.
inline constexpr std::array<int, 7> replaceableSteps{1, 2, 4, 6, 7, 8, 9};
IntegerSetting replacedStep(int step);
inline constexpr BoolSetting showInstructions{{"Default", "Instructions"}, true};
inline constexpr BoolSetting defaultsModified{{"Defaults", "Modified"}, false};
inline constexpr TextSetting newStatementTitle{{"Defaults", "NewStatement"}, "New Invoice"};
inline constexpr TextSetting defaultInvoiceType{{"DefaultValues", "InvoiceType"}, "INVOICE"};
inline constexpr TextSetting defaultTerms{{"DefaultValues", "DueItems"}, "DUE ON RECEIPT"};
inline constexpr TextSetting defaultCarrier{{"DefaultValues", "ShipItems"}, "FEDERAL EXPRESS"};
inline constexpr TextSetting defaultShipCost{{"DefaultValues", "ShipCost"}, "0.00"};
// The wizard takes the deposit percentage as a text, the dialogs as an integer.
inline constexpr SettingKey deposit{"DefaultValues", "Deposit"};
inline constexpr TextSetting defaultDepositText{deposit, "0"};
inline constexpr IntegerSetting defaultDeposit{deposit, 0};
// Caption above wizard steps 1 to 4.
TextSetting labelOnTop(int step);
inline constexpr TextSetting customerFile{{"DataFiles", "Customer"}, ""};
inline constexpr TextSetting productFile{{"DataFiles", "Product"}, ""};
// The data editor's data-file password that stands for "none set"; the installer seeds
// system.ini with its verifier.
inline constexpr TextSetting defaultDataFilePassword{{"DataFiles", "DefaultPassword"}, "bexadat"};
// Shipping charge last entered for a carrier; the setting refers to carrier's text.
TextSetting shippingCharge(std::string_view carrier);
// 0 protection on, 1 off, after a successful password change.
inline constexpr IntegerSetting passwordOff{{"Password", "Off"}, 0};

// Mailer and the wizard's hand-off to it.
inline constexpr BoolSetting mailerAutoLoad{
    {"BMailConfig", "AutoLoad"}, false, {{SettingsReader::MailerDigest, true}}};
inline constexpr BoolSetting mailerPrintPreview{{"BMailConfig", "PrintPreview"}, false};
inline constexpr BoolSetting mailerStatusBar{
    {"BMailConfig", "StatusBar"}, true, {{SettingsReader::MailerOptions, false}}};
inline constexpr BoolSetting mailerToolBar{
    {"BMailConfig", "ToolBar"}, true, {{SettingsReader::MailerOptions, false}}};
inline constexpr BoolSetting mailerShowShipTo{{"BMailConfig", "ShowShipTo"}, true};
inline constexpr BoolSetting calcStatementDates{{"BMailConfig", "CalcStatementDates"}, false};
inline constexpr BoolSetting openLast{{"Last", "OpenLast"}, false};
inline constexpr TextSetting handOffFileName{{"Last", "FileName"}, ""};
inline constexpr TextSetting handOffInvoiceNumber{{"Last", "InvoiceNumber"}, ""};

inline constexpr BoolSetting toolbarStaysOnTop{{"ToolBar", "fsToolWindow"}, true};

} // namespace bexa::GeneralSettingKeys
