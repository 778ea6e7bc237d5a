/*
 * Gives typed access to the settings file. Most accessors only hand a key constant from
 * GeneralSettingKeys to m_store, and the constant's type (text, int or bool) goes with it. A few
 * do more: invoice numbers are parsed here to allow values wider than an int, date samples are
 * made distinguishable, and carrier names are checked before they serve as keys. No setting is
 * cached in this class, so getters go back to the store when called.
 */
#include "records/SettingsCatalogue.h"

#include "platform/core/DateText.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramFolder.h"
#include "records/OverflowRecord.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace bexa {

namespace Keys = GeneralSettingKeys;

// The reader goes to the store with the file because a setting may have different defaults for
// different readers (see Setting::defaultFor). Two catalogues on one file can therefore answer
// differently for an absent key.
SettingsCatalogue::SettingsCatalogue(IniFile file, SettingsReader reader)
    : m_store(std::move(file), reader)
{
}

std::filesystem::path SettingsCatalogue::defaultFileName()
{
    return ProgramFolder::resolve("bexawiz.ini");
}

bool SettingsCatalogue::companyModified() const
{
    return m_store.read(Keys::companyModified);
}

void SettingsCatalogue::setCompanyModified(bool modified)
{
    m_store.write(Keys::companyModified, modified);
}

bool SettingsCatalogue::showCredits() const
{
    return m_store.read(Keys::showCredits);
}

void SettingsCatalogue::setShowCredits(bool always)
{
    m_store.write(Keys::showCredits, always);
}

bool SettingsCatalogue::showTax1() const
{
    return m_store.read(Keys::showTax1);
}

void SettingsCatalogue::setShowTax1(bool always)
{
    m_store.write(Keys::showTax1, always);
}

bool SettingsCatalogue::showTax2() const
{
    return m_store.read(Keys::showTax2);
}

void SettingsCatalogue::setShowTax2(bool always)
{
    m_store.write(Keys::showTax2, always);
}

bool SettingsCatalogue::showShipping() const
{
    return m_store.read(Keys::showShipping);
}

void SettingsCatalogue::setShowShipping(bool always)
{
    m_store.write(Keys::showShipping, always);
}

std::string SettingsCatalogue::notation() const
{
    return m_store.read(Keys::notation);
}

void SettingsCatalogue::setNotation(std::string_view text)
{
    m_store.write(Keys::notation, text);
}

int SettingsCatalogue::reportFormat() const
{
    return m_store.read(Keys::reportFormat);
}

void SettingsCatalogue::setReportFormat(int format)
{
    m_store.write(Keys::reportFormat, format);
}

int SettingsCatalogue::zoom() const
{
    return m_store.read(Keys::zoom);
}

void SettingsCatalogue::setZoom(int percent)
{
    m_store.write(Keys::zoom, percent);
}

int SettingsCatalogue::zoomIncrement() const
{
    return m_store.read(Keys::zoomIncrement);
}

std::string SettingsCatalogue::statementMessage() const
{
    return m_store.read(Keys::statementMessage);
}

void SettingsCatalogue::setStatementMessage(std::string_view text)
{
    m_store.write(Keys::statementMessage, text);
}

void SettingsCatalogue::setStatementType(std::string_view type)
{
    m_store.write(Keys::statementType, type);
}

std::string SettingsCatalogue::customerAlias() const
{
    return m_store.read(Keys::customerAlias);
}

void SettingsCatalogue::setCustomerAlias(std::string_view text)
{
    m_store.write(Keys::customerAlias, text);
}

std::string SettingsCatalogue::shippedAlias() const
{
    return m_store.read(Keys::shippedAlias);
}

void SettingsCatalogue::setShippedAlias(std::string_view text)
{
    m_store.write(Keys::shippedAlias, text);
}

std::string SettingsCatalogue::termsAlias() const
{
    return m_store.read(Keys::termsAlias);
}

void SettingsCatalogue::setTermsAlias(std::string_view text)
{
    m_store.write(Keys::termsAlias, text);
}

std::string SettingsCatalogue::dateFormat() const
{
    return m_store.read(Keys::dateFormat);
}

// The format is stored as given, without a check against dateFormats. dateText() and monthText()
// fetch it on each call, so they follow a change without being told.
void SettingsCatalogue::setDateFormat(std::string_view format)
{
    m_store.write(Keys::dateFormat, format);
}

std::string SettingsCatalogue::dateText(DateTimeValue date) const
{
    return DateText(dateFormat(), date);
}

// Derives the month format from the chosen date format instead of a setting of its own, so the two
// cannot drift apart.
std::string SettingsCatalogue::monthText(DateTimeValue date) const
{
    return DateText(MonthFormatOf(dateFormat()), date);
}

// Returns one sample for each entry of dateFormats, in the same order, so a position in the result
// is also a position in that table. Samples that look alike today get a second date in brackets to
// tell them apart.
std::vector<std::string> SettingsCatalogue::dateFormatSamples(DateTimeValue today)
{
    std::vector<std::string> samples;
    for (const std::string_view format : dateFormats)
        samples.push_back(DateText(format, today));
    // A single-digit day other than the month's number, in a month whose short name is
    // shorter than its long one.
    const DateTimeValue telling = DateTime::encodeDate(DateTime::decodeDate(today).year, 1, 2);
    // The bracketed text goes into a copy while the counts run over the untouched samples. If
    // samples itself were changed, the first of two equal texts would gain its suffix, and the
    // second would then count as unique and stay unmarked.
    std::vector<std::string> result = samples;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // On 25 December a format with leading zeros and one without can both give 12/25; 2
        // January yields 01/02 against 1/2. A sample that is already unique stays short.
        if (std::count(samples.begin(), samples.end(), samples[i]) > 1)
            result[i] += " (" + DateText(dateFormats[i], telling) + ")";
    }
    return result;
}

int SettingsCatalogue::unitCostDecimals() const
{
    return m_store.read(Keys::unitCostDecimals);
}

void SettingsCatalogue::setUnitCostDecimals(int decimals)
{
    m_store.write(Keys::unitCostDecimals, decimals);
}

int SettingsCatalogue::customerIdFormat() const
{
    return m_store.read(Keys::customerIdFormat);
}

void SettingsCatalogue::setCustomerIdFormat(int format)
{
    m_store.write(Keys::customerIdFormat, format);
}

bool SettingsCatalogue::serialInvoices() const
{
    return m_store.read(Keys::serialInvoices);
}

void SettingsCatalogue::setSerialInvoices(bool serial)
{
    m_store.write(Keys::serialInvoices, serial);
}

long long SettingsCatalogue::startingInvoiceNumber() const
{
    return serialNumber(Keys::startingInvoiceNumber);
}

// Returns the setting as text, so its form survives: 00100 stays 00100, where a numeric reading
// makes it 100.
std::string SettingsCatalogue::startingInvoiceText() const
{
    return m_store.read(Keys::startingInvoiceText);
}

// Takes the number as text and passes it on unparsed; nothing here checks that it consists of
// digits.
void SettingsCatalogue::setStartingInvoice(std::string_view number)
{
    m_store.write(Keys::startingInvoiceText, number);
}

long long SettingsCatalogue::lastInvoiceNumber() const
{
    return serialNumber(Keys::lastInvoiceNumber);
}

// Parses the raw text as long long, so 3000000000 comes back whole although it exceeds a 32-bit
// int. When the text is empty, is not wholly a decimal number or overflows long long, the store's
// ordinary integer read of the same setting answers instead. A missing key reads as empty text and
// takes that path too.
long long SettingsCatalogue::serialNumber(const IntegerSetting& setting) const
{
    const std::string text = m_store.file().readString(setting.section(), setting.key(), "");
    std::string_view digits = text;
    // std::from_chars accepts a minus but no leading plus, so +12 is stripped to 12. A lone + is
    // kept and fails the parse, as does +-5: removing its plus would let it pass as -5.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars reports success after a numeric prefix, so 12a is rejected only by comparing end
    // with the end of the text.
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size())
        return value;
    return m_store.read(setting);
}

std::string SettingsCatalogue::lastInvoiceText() const
{
    return m_store.read(Keys::lastInvoiceText);
}

void SettingsCatalogue::setLastInvoice(std::string_view number)
{
    m_store.write(Keys::lastInvoiceText, number);
}

std::string SettingsCatalogue::region() const
{
    return m_store.read(Keys::region);
}

void SettingsCatalogue::setRegion(std::string_view region)
{
    m_store.write(Keys::region, region);
}

int SettingsCatalogue::businessType() const
{
    return m_store.read(Keys::businessType);
}

void SettingsCatalogue::setBusinessType(int type)
{
    m_store.write(Keys::businessType, type);
}

bool SettingsCatalogue::showInstructions() const
{
    return m_store.read(Keys::showInstructions);
}

void SettingsCatalogue::setShowInstructions(bool show)
{
    m_store.write(Keys::showInstructions, show);
}

bool SettingsCatalogue::defaultsModified() const
{
    return m_store.read(Keys::defaultsModified);
}

void SettingsCatalogue::setDefaultsModified(bool modified)
{
    m_store.write(Keys::defaultsModified, modified);
}

std::string SettingsCatalogue::newStatementTitle() const
{
    return m_store.read(Keys::newStatementTitle);
}

void SettingsCatalogue::setNewStatementTitle(std::string_view title)
{
    m_store.write(Keys::newStatementTitle, title);
}

std::string SettingsCatalogue::defaultInvoiceType() const
{
    return m_store.read(Keys::defaultInvoiceType);
}

void SettingsCatalogue::setDefaultInvoiceType(std::string_view type)
{
    m_store.write(Keys::defaultInvoiceType, type);
}

std::string SettingsCatalogue::defaultTerms() const
{
    return m_store.read(Keys::defaultTerms);
}

void SettingsCatalogue::setDefaultTerms(std::string_view terms)
{
    m_store.write(Keys::defaultTerms, terms);
}

std::string SettingsCatalogue::defaultCarrier() const
{
    return m_store.read(Keys::defaultCarrier);
}

void SettingsCatalogue::setDefaultCarrier(std::string_view carrier)
{
    m_store.write(Keys::defaultCarrier, carrier);
}

std::string SettingsCatalogue::defaultShipCost() const
{
    return m_store.read(Keys::defaultShipCost);
}

void SettingsCatalogue::setDefaultShipCost(std::string_view cost)
{
    m_store.write(Keys::defaultShipCost, cost);
}

std::string SettingsCatalogue::defaultDepositText() const
{
    return m_store.read(Keys::defaultDepositText);
}

void SettingsCatalogue::setDefaultDeposit(std::string_view percentage)
{
    m_store.write(Keys::defaultDepositText, percentage);
}

int SettingsCatalogue::defaultDeposit() const
{
    return m_store.read(Keys::defaultDeposit);
}

std::string SettingsCatalogue::customerFile() const
{
    return m_store.read(Keys::customerFile);
}

void SettingsCatalogue::setCustomerFile(std::string_view fileName)
{
    m_store.write(Keys::customerFile, fileName);
}

std::string SettingsCatalogue::productFile() const
{
    return m_store.read(Keys::productFile);
}

void SettingsCatalogue::setProductFile(std::string_view fileName)
{
    m_store.write(Keys::productFile, fileName);
}

void SettingsCatalogue::setPasswordOff(int position)
{
    m_store.write(Keys::passwordOff, position);
}

bool SettingsCatalogue::mailerAutoLoad() const
{
    return m_store.read(Keys::mailerAutoLoad);
}

void SettingsCatalogue::setMailerAutoLoad(bool autoLoad)
{
    m_store.write(Keys::mailerAutoLoad, autoLoad);
}

bool SettingsCatalogue::mailerPrintPreview() const
{
    return m_store.read(Keys::mailerPrintPreview);
}

void SettingsCatalogue::setMailerPrintPreview(bool preview)
{
    m_store.write(Keys::mailerPrintPreview, preview);
}

bool SettingsCatalogue::mailerStatusBar() const
{
    return m_store.read(Keys::mailerStatusBar);
}

void SettingsCatalogue::setMailerStatusBar(bool show)
{
    m_store.write(Keys::mailerStatusBar, show);
}

bool SettingsCatalogue::mailerToolBar() const
{
    return m_store.read(Keys::mailerToolBar);
}

void SettingsCatalogue::setMailerToolBar(bool show)
{
    m_store.write(Keys::mailerToolBar, show);
}

bool SettingsCatalogue::mailerShowShipTo() const
{
    return m_store.read(Keys::mailerShowShipTo);
}

void SettingsCatalogue::setMailerShowShipTo(bool show)
{
    m_store.write(Keys::mailerShowShipTo, show);
}

bool SettingsCatalogue::calcStatementDates() const
{
    return m_store.read(Keys::calcStatementDates);
}

void SettingsCatalogue::setCalcStatementDates(bool calculate)
{
    m_store.write(Keys::calcStatementDates, calculate);
}

bool SettingsCatalogue::openLast() const
{
    return m_store.read(Keys::openLast);
}

void SettingsCatalogue::setOpenLast(bool open)
{
    m_store.write(Keys::openLast, open);
}

std::string SettingsCatalogue::handOffFileName() const
{
    return m_store.read(Keys::handOffFileName);
}

void SettingsCatalogue::setHandOffFileName(std::string_view fileName)
{
    m_store.write(Keys::handOffFileName, fileName);
}

// Read as text and not passed through serialNumber(), so a number with letters or leading zeros,
// such as 0042, is not reduced to its numeric value.
std::string SettingsCatalogue::handOffInvoiceNumber() const
{
    return m_store.read(Keys::handOffInvoiceNumber);
}

void SettingsCatalogue::setHandOffInvoiceNumber(std::string_view number)
{
    m_store.write(Keys::handOffInvoiceNumber, number);
}

bool SettingsCatalogue::toolbarStaysOnTop() const
{
    return m_store.read(Keys::toolbarStaysOnTop);
}

void SettingsCatalogue::setToolbarStaysOnTop(bool onTop)
{
    m_store.write(Keys::toolbarStaysOnTop, onTop);
}

// The setting is picked at run time from line. Getter and setter both ask Keys::headerText(),
// which keeps them on the same key; tax names, translations, headings and step labels work alike.
std::string SettingsCatalogue::headerText(HeaderLine line) const
{
    return m_store.read(Keys::headerText(line));
}

void SettingsCatalogue::setHeaderText(HeaderLine line, std::string_view text)
{
    m_store.write(Keys::headerText(line), text);
}

std::string SettingsCatalogue::taxName(int tax) const
{
    return m_store.read(Keys::taxName(tax));
}

void SettingsCatalogue::setTaxName(int tax, std::string_view name)
{
    m_store.write(Keys::taxName(tax), name);
}

std::string SettingsCatalogue::translation(TranslatedWord word) const
{
    return m_store.read(Keys::translation(word));
}

std::string SettingsCatalogue::totalsSubtotal() const
{
    return m_store.read(Keys::totalsSubtotal);
}

void SettingsCatalogue::setTranslation(TranslatedWord word, std::string_view text)
{
    m_store.write(Keys::translation(word), text);
}

std::string SettingsCatalogue::headingText(Heading heading) const
{
    return m_store.read(Keys::headingText(heading));
}

void SettingsCatalogue::setHeadingText(Heading heading, std::string_view text)
{
    m_store.write(Keys::headingText(heading), text);
}

// Returns the stored number itself, where 0 means the step is not replaced; isStepReplaced() turns
// it into a yes or no.
int SettingsCatalogue::replacedStep(int step) const
{
    return m_store.read(Keys::replacedStep(step));
}

std::string SettingsCatalogue::labelOnTop(int step) const
{
    return m_store.read(Keys::labelOnTop(step));
}

void SettingsCatalogue::setLabelOnTop(int step, std::string_view caption)
{
    m_store.write(Keys::labelOnTop(step), caption);
}

namespace {

// Turns a carrier name into a settings key, or nullopt when it cannot serve as one. Reading and
// writing a charge both go through here, so they agree on the key.
std::optional<std::string> carrierKey(std::string_view carrier)
{
    // Cut first to the length a record's field allows, so a full name and its shortened form lead
    // to the same key. Names that differ only beyond that length share one charge.
    std::string key = RecordBytes::cut(carrier, OverflowRecord::ShipViaLength);
    // A line break would split the entry, = would end the key early, and brackets can read as a
    // section header. Blanks at either end are refused, as INI readers commonly trim them. The
    // test runs on the cut text, so a name whose cut falls just after a space is refused too.
    if (key.empty() || Trim(key).size() != key.size() || key.find_first_of("\r\n=[]") != std::string::npos)
        return std::nullopt;
    return key;
}

} // namespace

std::string SettingsCatalogue::shippingCharge(std::string_view carrier) const
{
    const std::optional<std::string> key = carrierKey(carrier);
    // Without a usable key the file is not consulted: the answer is the default for this store's
    // reader.
    if (!key)
        return std::string(Keys::shippingCharge(carrier).defaultFor(m_store.reader()));
    return m_store.read(Keys::shippingCharge(*key));
}

void SettingsCatalogue::setShippingCharge(std::string_view carrier, std::string_view charge)
{
    // A name without a usable key is skipped silently. For A=B nothing is written, and
    // shippingCharge() goes on answering with the default.
    if (const std::optional<std::string> key = carrierKey(carrier))
        m_store.write(Keys::shippingCharge(*key), charge);
}

bool SettingsCatalogue::isStepReplaced(int step) const
{
    return replacedStep(step) != 0;
}

// Stores the step's own number as the mark: replacing step 3 writes 3, undoing it writes 0. step
// must not be 0, since both cases would then write 0 and isStepReplaced() could not tell them
// apart.
void SettingsCatalogue::setStepReplaced(int step, bool replaced)
{
    m_store.write(Keys::replacedStep(step), replaced ? step : 0);
}

} // namespace bexa
