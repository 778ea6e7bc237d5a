#pragma once

#include <string>
#include <string_view>

namespace bexa {

class SettingsCatalogue;

// The number an invoice gets when none is typed: the next serial number, or the start
// time of the invoice and the initials of the billed company. Every number is cut to
// what a log record holds, so the printed, filed and mailed numbers are one.
class InvoiceNumbering {
public:
    static constexpr std::size_t maxLength = 25;

    explicit InvoiceNumbering(const SettingsCatalogue& settings);

    // The typed number when there is one; else, once the invoice is in progress (a
    // start stamp), the serial or time-stamped number; else empty.
    std::string number(std::string_view typed, std::string_view startStamp,
                       std::string_view initials) const;

    // With serial numbering, whether filing this number must move [Formats] LastInvoice:
    // only an integer above the current serial, so no later serial number repeats one.
    bool advancesSerial(std::string_view filedNumber) const;

    // After a filing: with serial numbering, an integer number above the current serial
    // becomes [Formats] LastInvoice.
    static void noteFiled(SettingsCatalogue& settings, std::string_view filedNumber);

    // The start stamp "yyyymmdd-hhnn" of now.
    static std::string startStamp();

private:
    const SettingsCatalogue& m_settings;
};

} // namespace bexa
