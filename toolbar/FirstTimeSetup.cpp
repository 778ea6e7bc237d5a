/*
 * Carries the setup's answers between the settings file and a SetupValues snapshot. read fills the
 * snapshot, and finish writes an edited one back and then saves the terms and carrier lists. The
 * date format, the unit-cost decimals, the headings and the business type presets bypass the
 * snapshot: their methods go to the settings directly, without waiting for finish.
 */
#include "toolbar/FirstTimeSetup.h"

#include "platform/core/Formatting.h"
#include "records/TextList.h"

#include <algorithm>

namespace bexa {
namespace {

// The position here is the index into SetupValues::header, for reading and writing alike, so a new
// order or length must be matched there.
constexpr std::array<HeaderLine, 6> headerLines{HeaderLine::Company,  HeaderLine::Address1,
                                                HeaderLine::Address2, HeaderLine::Address3,
                                                HeaderLine::Address4, HeaderLine::Address5};

// The lists are looked for in the folder of the settings file, so a settings file elsewhere brings
// its own lists.
std::filesystem::path beside(const IniFile& settings, std::string_view name)
{
    return settings.fileName().parent_path() / name;
}

} // namespace

FirstTimeSetup::FirstTimeSetup(IniFile settings)
    : m_settings(settings, SettingsReader::Setup)
    , m_terms(beside(settings, TextList::dueItemsFile))
    , m_carriers(beside(settings, TextList::shipItemsFile))
{
}

SetupValues FirstTimeSetup::read() const
{
    SetupValues values;
    values.showCredits = m_settings.showCredits();
    values.showTax1 = m_settings.showTax1();
    values.showTax2 = m_settings.showTax2();
    values.showShipping = m_settings.showShipping();
    values.notation = m_settings.notation();
    values.statement = m_settings.statementMessage();
    values.tax1Name = m_settings.taxName(1);
    values.tax2Name = m_settings.taxName(2);
    for (std::size_t i = 0; i < headerLines.size(); ++i)
        values.header[i] = m_settings.headerText(headerLines[i]);
    values.customerAlias = m_settings.customerAlias();
    values.shippedAlias = m_settings.shippedAlias();
    values.termsAlias = m_settings.termsAlias();
    // The catalogue's length bounds the loop while stepsReplaced has seven places, so a longer
    // catalogue needs a longer array here and in finish.
    for (std::size_t i = 0; i < SettingsCatalogue::replaceableSteps.size(); ++i)
        values.stepsReplaced[i] = m_settings.isStepReplaced(SettingsCatalogue::replaceableSteps[i]);
    values.startingInvoice = m_settings.startingInvoiceText();
    values.region = m_settings.region();
    values.serialInvoices = m_settings.serialInvoices();
    values.invoiceType = m_settings.defaultInvoiceType();
    values.dueItems = m_settings.defaultTerms();
    values.shipItems = m_settings.defaultCarrier();
    values.shipCost = m_settings.defaultShipCost();
    // A negative stored deposit is shown as 0; finish writes the number it is given without this
    // limit.
    values.deposit = std::max(0, m_settings.defaultDeposit());
    values.instructions = m_settings.showInstructions();
    values.businessType = m_settings.businessType();
    return values;
}

// Writes every value in the snapshot except businessType, which is handled by chooseBusinessType.
// A field added to SetupValues needs a line both here and in read, or the user's answer is lost.
void FirstTimeSetup::finish(const SetupValues& values)
{
    m_settings.setShowCredits(values.showCredits);
    m_settings.setShowTax1(values.showTax1);
    m_settings.setShowTax2(values.showTax2);
    m_settings.setShowShipping(values.showShipping);
    m_settings.setNotation(values.notation);
    m_settings.setStatementMessage(values.statement);
    m_settings.setTaxName(1, values.tax1Name);
    m_settings.setTaxName(2, values.tax2Name);
    for (std::size_t i = 0; i < headerLines.size(); ++i)
        m_settings.setHeaderText(headerLines[i], values.header[i]);
    m_settings.setCustomerAlias(values.customerAlias);
    m_settings.setShippedAlias(values.shippedAlias);
    m_settings.setTermsAlias(values.termsAlias);
    for (std::size_t i = 0; i < SettingsCatalogue::replaceableSteps.size(); ++i)
        m_settings.setStepReplaced(SettingsCatalogue::replaceableSteps[i], values.stepsReplaced[i]);
    m_settings.setStartingInvoice(values.startingInvoice);
    m_settings.setRegion(values.region);
    m_settings.setSerialInvoices(values.serialInvoices);
    m_settings.setDefaultInvoiceType(values.invoiceType);
    m_settings.setDefaultTerms(values.dueItems);
    m_settings.setDefaultCarrier(values.shipItems);
    m_settings.setDefaultShipCost(values.shipCost);
    // The answer is the charge last entered for the standard carrier: it replaces the one the
    // installation brought, which the wizard would offer otherwise.
    m_settings.setShippingCharge(values.shipItems, values.shipCost);
    m_settings.setDefaultDeposit(Format::intToStr(values.deposit));
    m_settings.setShowInstructions(values.instructions);
    m_settings.setCompanyModified(true);
    // The defaults just set up are where the wizard starts: nothing for it to warn about.
    m_settings.setDefaultsModified(false);
    // The lists are edited through terms() and carriers(); this is where this class saves them.
    m_terms.save();
    m_carriers.save();
}

// The stored text must equal a catalogue format exactly. The distance from the start of the list
// is the item, so a match on the third format gives 2, and an unknown format gives nothing rather
// than a default item.
std::optional<std::size_t> FirstTimeSetup::dateFormatItem() const
{
    const std::string stored = m_settings.dateFormat();
    const auto& formats = SettingsCatalogue::dateFormats;
    const auto found = std::find(formats.begin(), formats.end(), stored);
    if (found == formats.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - formats.begin());
}

// The item is an index into the same list that dateFormatItem searches; at() throws
// std::out_of_range for an index past its end.
void FirstTimeSetup::chooseDateFormat(std::size_t item)
{
    m_settings.setDateFormat(SettingsCatalogue::dateFormats.at(item));
}

// Limits the stored decimals to the items on offer: 0 gives item 0, 4 gives item 2, and 9 gives
// item 3.
int FirstTimeSetup::unitCostItem() const
{
    return std::min(std::max(m_settings.unitCostDecimals(), 2) - 2, unitCostItems - 1);
}

// Reverses unitCostItem, so item 3 stores 5 decimals. The item is not limited here.
void FirstTimeSetup::chooseUnitCost(int item)
{
    m_settings.setUnitCostDecimals(item + 2);
}

// Works on the settings file itself, so a snapshot read earlier does not show the presets. Passing
// that old snapshot to finish would put its values back over any presets for the same settings;
// call read again first.
void FirstTimeSetup::chooseBusinessType(BusinessType type)
{
    BusinessTypePresets::apply(m_settings.file(), type, SettingsDialog::Setup);
}

void FirstTimeSetup::setHeading(Heading heading, std::string_view text)
{
    m_settings.setHeadingText(heading, text);
}

std::string FirstTimeSetup::heading(Heading heading) const
{
    return m_settings.headingText(heading);
}

std::optional<FirstTimeSetup::NumberRejection>
FirstTimeSetup::checkStartingNumber(std::string_view text) const
{
    return StartingNumberCheck::refusal(text, m_settings);
}

} // namespace bexa
