// The log search's term parser and matchers on arbitrary terms.

#include "logs/LogQueries.h"
#include "platform/core/Clock.h"
#include "platform/core/LocaleInfo.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The initializer of a static runs once per process, so the locale and the clock are set
    // before the first term is parsed and stay fixed for later inputs.
    static const bool ready = [] {
        bexa::LocaleInfo::setCurrent(bexa::LocaleInfo::us());
        bexa::Clock::setForTesting(36150.5);
        return true;
    }();
    (void)ready;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bexa::SearchTerm term(text);

    // The record offers text, an amount and a date 15.75 days before the set clock, so different
    // kinds of term have something to compare with.
    bexa::InvoiceRecord record;
    record.InvoiceNumber = "A-17";
    record.SoldTo.Name = "Ann Lee";
    record.ShippingCost = 3.5;
    record.InvoiceDate = 36134.75;
    bexa::InvoiceMatches(record, term, false);

    bexa::InvoiceItemRecord item;
    item.ProductName = "Widget";
    item.UnitCost = 19.99L;
    bexa::ItemMatches(item, term);

    bexa::LogTitle(text);
    bexa::LogPeriodDays(text);
    bexa::IsRecurringLog(text);
    return 0;
}
