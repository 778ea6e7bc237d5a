#include "wizard/InvoiceNumbering.h"

#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "records/RecordBytes.h"
#include "records/SettingsCatalogue.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace bexa {

InvoiceNumbering::InvoiceNumbering(const SettingsCatalogue& settings)
    : m_settings(settings)
{
}

std::string InvoiceNumbering::number(std::string_view typed, std::string_view startStamp,
                                     std::string_view initials) const
{
    if (!typed.empty())
        return RecordBytes::cut(typed, maxLength);
    if (startStamp.empty())
        return {};
    const long long current = std::max(m_settings.lastInvoiceNumber(), m_settings.startingInvoiceNumber());
    // A serial set by hand to the largest number has no successor: the invoice is numbered
    // by its start time rather than by a number that wraps to a negative one.
    if (m_settings.serialInvoices() && current < std::numeric_limits<long long>::max())
        return Format::intToStr(current + 1);
    return RecordBytes::cut(std::string(startStamp) + "-" + std::string(initials), maxLength);
}

bool InvoiceNumbering::advancesSerial(std::string_view filedNumber) const
{
    if (!m_settings.serialInvoices())
        return false;
    long long value = 0;
    const auto [end, error] = std::from_chars(filedNumber.data(),
                                              filedNumber.data() + filedNumber.size(), value);
    // The largest 64-bit number has no successor: noting it would make the next serial repeat.
    if (error != std::errc() || end != filedNumber.data() + filedNumber.size()
        || value == std::numeric_limits<long long>::max())
        return false;
    return value > std::max(m_settings.lastInvoiceNumber(), m_settings.startingInvoiceNumber());
}

void InvoiceNumbering::noteFiled(SettingsCatalogue& settings, std::string_view filedNumber)
{
    if (InvoiceNumbering(settings).advancesSerial(filedNumber))
        settings.setLastInvoice(filedNumber);
}

std::string InvoiceNumbering::startStamp()
{
    return Format::formatDateTime("yyyymmdd-hhnn", Clock::now());
}

} // namespace bexa
