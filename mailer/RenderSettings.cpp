/*
 * Gathers what a mailed invoice body is rendered with into one plain structure. Two readers are
 * opened over the same settings, a catalogue for captions, names and switches and a layout for
 * line feeds, and their answers replace the structure's defaults.
 */
#include "mailer/RenderSettings.h"

#include "records/LayoutSettings.h"
#include "records/SettingsCatalogue.h"

namespace bexa {

RenderSettings RenderSettings::read(const IniFile& settings)
{
    const SettingsCatalogue catalogue(settings, SettingsReader::Mailer);
    const LayoutSettings layout(settings, SettingsReader::Mailer);
    RenderSettings result;
    result.dateFormat = catalogue.dateFormat();
    // The index doubles as the HeaderLine value, so the array's order has to stay that of the
    // enumeration.
    for (std::size_t line = 0; line < result.headerLineFeeds.size(); ++line)
        result.headerLineFeeds[line] = layout.headerLineFeeds(static_cast<HeaderLine>(line));
    result.billToCaption = catalogue.headingText(Heading::BillTo);
    result.shipToCaption = catalogue.headingText(Heading::ShipTo);
    result.showShipTo = catalogue.mailerShowShipTo();
    result.tax1Name = catalogue.taxName(1);
    result.tax2Name = catalogue.taxName(2);
    result.showTax1 = catalogue.showTax1();
    result.showTax2 = catalogue.showTax2();
    result.showShipping = catalogue.showShipping();
    result.showCredits = catalogue.showCredits();
    result.printPreview = catalogue.mailerPrintPreview();
    return result;
}

} // namespace bexa
