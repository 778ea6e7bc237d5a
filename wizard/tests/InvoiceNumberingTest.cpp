/*
 * Checks which number an invoice is given and when the stored serial moves on. The tests write the
 * Formats keys into the settings file, ask InvoiceNumbering for a number, and pass filed numbers
 * to noteFiled, whose effect shows in lastInvoiceText or in the next number. A typed number wins
 * over a serial, and a serial over the time stamp with initials.
 */
#include "wizard/InvoiceNumbering.h"
#include "wizard/tests/WizardTestFolder.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

using InvoiceNumberingTest = testsupport::WizardTestFolder;

struct NumberCase {
    std::string serial;  // [Formats] SerialInvoices, empty for missing
    std::string last;    // [Formats] LastInvoice
    std::string start;   // [Formats] StartingInvoice
    std::string typed;
    // Where nothing is typed, an empty stamp gives an empty number, even with serials on.
    std::string stamp;
    std::string initials;
    std::string expected;
};

TEST_F(InvoiceNumberingTest, GivesTypedSerialOrTimeStampedNumbers)
{
    const std::string stamp = InvoiceNumbering::startStamp();
    // The fixture's clock stands still, so the expected numbers can be written out below.
    EXPECT_EQ(stamp, "20261217-1405");
    // A serial is the larger of last and start, plus one: 250 and 1000 give 1001, while 1001 and
    // 1000 give 1002. With both missing, or last not a number, it is 102. A typed number is cut to
    // 25 characters, and a serial without a successor falls back to the stamp.
    const std::vector<NumberCase> cases{
        {"", "", "", "", stamp, "ABC", "20261217-1405-ABC"},
        {"0", "500", "", "", stamp, "Jo", "20261217-1405-Jo"},
        {"1", "", "", "", stamp, "", "102"},
        {"1", "250", "1000", "", stamp, "", "1001"},
        {"1", "1001", "1000", "", stamp, "", "1002"},
        {"1", "ABC", "", "", stamp, "", "102"},
        {"1", "", "", "X-7", stamp, "", "X-7"},
        {"1", "", "", "", "", "", ""},
        {"", "", "", "", "", "ABC", ""},
        {"", "", "", std::string(30, '9'), stamp, "", std::string(25, '9')},
        {"1", "2147483648", "", "", stamp, "", "2147483649"},
        {"1", "20261217001", "1000", "", stamp, "", "20261217002"},
        {"1", "+2147483647", "", "", stamp, "", "2147483648"},
        // The largest number has no successor: never a wrap to a negative one.
        {"1", "9223372036854775806", "", "", stamp, "Jo", "9223372036854775807"},
        {"1", "9223372036854775807", "", "", stamp, "Jo", "20261217-1405-Jo"},
        {"1", "", "9223372036854775807", "", stamp, "Jo", "20261217-1405-Jo"},
    };
    for (const NumberCase& c : cases) {
        IniFile file = ini();
        // The cases share one settings file. Without this, a key left empty in one case would keep
        // its value from the case before.
        file.eraseSection("Formats");
        for (const auto& [key, value] : {std::pair{"SerialInvoices", c.serial},
                                         std::pair{"LastInvoice", c.last},
                                         std::pair{"StartingInvoice", c.start}}) {
            if (!value.empty())
                file.writeString("Formats", key, value);
        }
        const SettingsCatalogue catalogue = settings();
        EXPECT_EQ(InvoiceNumbering(catalogue).number(c.typed, c.stamp, c.initials), c.expected)
            << c.serial << "/" << c.last << "/" << c.start << "/" << c.typed;
    }
}

TEST_F(InvoiceNumberingTest, OnlyAHigherIntegerMovesTheSerial)
{
    IniFile file = ini();
    file.writeString("Formats", "SerialInvoices", "1");
    file.writeString("Formats", "LastInvoice", "102");
    SettingsCatalogue catalogue = settings();
    // 5 is lower and 102 is equal, so neither moves the serial. 103x would if only its leading
    // digits were read.
    for (const std::string filed : {"5", "ABC", "102", "103x", ""}) {
        InvoiceNumbering::noteFiled(catalogue, filed);
        EXPECT_EQ(catalogue.lastInvoiceText(), "102") << filed;
    }
    InvoiceNumbering::noteFiled(catalogue, "103");
    EXPECT_EQ(catalogue.lastInvoiceText(), "103");
    // The catalogue was made before this change and must still see it: with serials off, even the
    // higher 900 is not noted.
    file.writeString("Formats", "SerialInvoices", "0");
    InvoiceNumbering::noteFiled(catalogue, "900");
    EXPECT_EQ(catalogue.lastInvoiceText(), "103");
}

TEST_F(InvoiceNumberingTest, SerialsPastTheIntRangeNeverRepeat)
{
    IniFile file = ini();
    file.writeString("Formats", "SerialInvoices", "1");
    // The largest 32-bit signed integer, so the next serial needs a wider type.
    file.writeString("Formats", "LastInvoice", "2147483647");
    SettingsCatalogue catalogue = settings();
    std::string next = InvoiceNumbering(catalogue).number("", "20261217-1405", "");
    EXPECT_EQ(next, "2147483648");
    // Asking for a number does not use it up; the serial advances only when the filed number is
    // noted.
    InvoiceNumbering::noteFiled(catalogue, next);
    EXPECT_EQ(InvoiceNumbering(catalogue).number("", "20261217-1405", ""), "2147483649");
    // A typed number of eleven digits moves the serial and is read back.
    InvoiceNumbering::noteFiled(catalogue, "20261217001");
    EXPECT_EQ(InvoiceNumbering(catalogue).number("", "20261217-1405", ""), "20261217002");
    // A number no serial can follow is not noted.
    for (const std::string filed : {"9223372036854775807", "99999999999999999999"}) {
        // The first is the largest 64-bit signed integer and the second does not fit in one, so
        // the earlier serial stays.
        InvoiceNumbering::noteFiled(catalogue, filed);
        EXPECT_EQ(catalogue.lastInvoiceText(), "20261217001") << filed;
    }
}

} // namespace
} // namespace bexa
