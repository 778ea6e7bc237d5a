#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/IniFile.h"
#include "records/GeneralSettingKeys.h"
#include "records/SettingsSections.h"
#include "records/SettingsStore.h"
#include "records/TranslatedWord.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// Typed access to the general keys of bexawiz.ini (the invoice's look is LayoutSettings),
// through their declarations in GeneralSettingKeys. Every getter applies the default of
// the reader the catalogue was made for; every setter writes its key to the file at once.
class SettingsCatalogue {
public:
    SettingsCatalogue(IniFile file, SettingsReader reader);

    // bexawiz.ini in the program folder.
    static std::filesystem::path defaultFileName();

    static constexpr std::string_view placeholderWebAddress =
        GeneralSettingKeys::placeholderWebAddress;
    static constexpr std::array<std::string_view, 10> dateFormats{
        "mmmm d, yyyy", "mmm d, yyyy", "mmm dd, yyyy", "dd mmm yyyy", "mm/dd/yyyy",
        "dd/mm/yyyy",   "dd.mm.yyyy",  "mm.dd.yyyy",   "dd/mm/yy",    "mm/dd/yy"};
    static constexpr std::array<std::string_view, 5> regions{"USA", "UK", "Canada", "Australia",
                                                             "New Zealand"};
    // Today's date in each of dateFormats, as the dialogs offer them. Samples that read
    // alike (the day padded or not from the 10th on; day and month swapped on the 12th of
    // December, May's name in full or short) each add a date that tells them apart:
    // "Dec 17, 2026 (Jan 2, 2026)".
    static std::vector<std::string> dateFormatSamples(DateTimeValue today);
    // By the value of customerIdFormat().
    static constexpr std::array<std::string_view, 4> customerIdFormats{
        "Customer-Company", "Customer|Company", "Customer@Company", "Customer(Company)"};
    // The steps of the wizard that can be replaced by their defaults.
    static constexpr std::array<int, 7> replaceableSteps = GeneralSettingKeys::replaceableSteps;

    const IniFile& file() const noexcept { return m_store.file(); }
    SettingsReader reader() const noexcept { return m_store.reader(); }

    // Company data: the text of the seller's header lines.
    std::string headerText(HeaderLine line) const;
    void setHeaderText(HeaderLine line, std::string_view text);
    bool companyModified() const;
    void setCompanyModified(bool modified);

    // Printed switches: true prints the line always, false only when not zero.
    bool showCredits() const;
    void setShowCredits(bool always);
    bool showTax1() const;
    void setShowTax1(bool always);
    bool showTax2() const;
    void setShowTax2(bool always);
    bool showShipping() const;
    void setShowShipping(bool always);

    std::string notation() const;
    void setNotation(std::string_view text);
    // Invoice format 0..8 (I-1 .. I-9) last chosen in the invoice form.
    int reportFormat() const;
    void setReportFormat(int format);
    int zoom() const;
    void setZoom(int percent);
    int zoomIncrement() const;
    std::string statementMessage() const;
    void setStatementMessage(std::string_view text);
    // "PO" or "Non-PO"; written with the business type, read by no program.
    void setStatementType(std::string_view type);

    // Names of the two item taxes, index 1 or 2.
    std::string taxName(int tax) const;
    void setTaxName(int tax, std::string_view name);
    std::string customerAlias() const;
    void setCustomerAlias(std::string_view text);
    std::string shippedAlias() const;
    void setShippedAlias(std::string_view text);
    std::string termsAlias() const;
    void setTermsAlias(std::string_view text);
    std::string translation(TranslatedWord word) const;
    void setTranslation(TranslatedWord word, std::string_view text);
    // The subtotal's word in the invoice's totals block.
    std::string totalsSubtotal() const;

    std::string headingText(Heading heading) const;
    void setHeadingText(Heading heading, std::string_view text);

    // Formats and numbering.
    std::string dateFormat() const;
    void setDateFormat(std::string_view format);
    // A date as every window shows it: in dateFormat(); empty for a damaged date.
    std::string dateText(DateTimeValue date) const;
    // A month as the charts label it: dateFormat() without its day.
    std::string monthText(DateTimeValue date) const;
    // Decimals of printed unit costs, 2..5.
    int unitCostDecimals() const;
    void setUnitCostDecimals(int decimals);
    int customerIdFormat() const;
    void setCustomerIdFormat(int format);
    bool serialInvoices() const;
    void setSerialInvoices(bool serial);
    // The starting and last serial numbers as the numbering reads them (integers) and as
    // the dialogs show them (texts).
    // Serial numbers are 64-bit: a number filed past 2,147,483,647 reads back.
    long long startingInvoiceNumber() const;
    std::string startingInvoiceText() const;
    void setStartingInvoice(std::string_view number);
    long long lastInvoiceNumber() const;
    std::string lastInvoiceText() const;
    void setLastInvoice(std::string_view number);
    std::string region() const;
    void setRegion(std::string_view region);
    // 0 product invoice, 1 service invoice, 2 purchase order.
    int businessType() const;
    void setBusinessType(int type);

    // Wizard defaults. A replaced step holds its own number, a kept step 0.
    int replacedStep(int step) const;
    bool isStepReplaced(int step) const;
    void setStepReplaced(int step, bool replaced);
    bool showInstructions() const;
    void setShowInstructions(bool show);
    bool defaultsModified() const;
    void setDefaultsModified(bool modified);
    std::string newStatementTitle() const;
    void setNewStatementTitle(std::string_view title);
    std::string defaultInvoiceType() const;
    void setDefaultInvoiceType(std::string_view type);
    std::string defaultTerms() const;
    void setDefaultTerms(std::string_view terms);
    std::string defaultCarrier() const;
    void setDefaultCarrier(std::string_view carrier);
    std::string defaultShipCost() const;
    void setDefaultShipCost(std::string_view cost);
    // The deposit percentage as the wizard takes it (text) and the dialogs (integer).
    std::string defaultDepositText() const;
    int defaultDeposit() const;
    void setDefaultDeposit(std::string_view percentage);
    // Caption above wizard steps 1 to 4.
    std::string labelOnTop(int step) const;
    void setLabelOnTop(int step, std::string_view caption);
    // Data files last used, as stored (a name without a folder lies in the program folder).
    std::string customerFile() const;
    void setCustomerFile(std::string_view fileName);
    std::string productFile() const;
    void setProductFile(std::string_view fileName);
    // Shipping charge last entered for a carrier, kept under the carrier as an invoice files
    // it whole (its first 32 characters), so every reader and writer meets the same key. A
    // carrier that cannot be a key (blanks around it, "=", brackets, a line break) keeps no
    // charge: it reads "0.00" and is not written.
    std::string shippingCharge(std::string_view carrier) const;
    void setShippingCharge(std::string_view carrier, std::string_view charge);
    // 0 protection on, 1 off, after a successful password change.
    void setPasswordOff(int position);

    // Mailer and the wizard's hand-off to it.
    bool mailerAutoLoad() const;
    void setMailerAutoLoad(bool autoLoad);
    bool mailerPrintPreview() const;
    void setMailerPrintPreview(bool preview);
    bool mailerStatusBar() const;
    void setMailerStatusBar(bool show);
    bool mailerToolBar() const;
    void setMailerToolBar(bool show);
    bool mailerShowShipTo() const;
    void setMailerShowShipTo(bool show);
    bool calcStatementDates() const;
    void setCalcStatementDates(bool calculate);
    bool openLast() const;
    void setOpenLast(bool open);
    // Log file and invoice number that the mailer opens when openLast() is on.
    std::string handOffFileName() const;
    void setHandOffFileName(std::string_view fileName);
    std::string handOffInvoiceNumber() const;
    void setHandOffInvoiceNumber(std::string_view number);

    bool toolbarStaysOnTop() const;
    void setToolbarStaysOnTop(bool onTop);

private:
    // A serial number as a 64-bit integer; what does not read so reads as the setting does.
    long long serialNumber(const IntegerSetting& setting) const;

    SettingsStore m_store;
};

} // namespace bexa
