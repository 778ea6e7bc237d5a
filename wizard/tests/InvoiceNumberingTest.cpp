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
    std::string stamp;
    std::string initials;
    std::string expected;
};

TEST_F(InvoiceNumberingTest, GivesTypedSerialOrTimeStampedNumbers)
{
    const std::string stamp = InvoiceNumbering::startStamp();
    EXPECT_EQ(stamp, "20261217-1405");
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
    };
    for (const NumberCase& c : cases) {
        IniFile file = ini();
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
    for (const std::string filed : {"5", "ABC", "102", "103x", ""}) {
        InvoiceNumbering::noteFiled(catalogue, filed);
        EXPECT_EQ(catalogue.lastInvoiceText(), "102") << filed;
    }
    InvoiceNumbering::noteFiled(catalogue, "103");
    EXPECT_EQ(catalogue.lastInvoiceText(), "103");
    file.writeString("Formats", "SerialInvoices", "0");
    InvoiceNumbering::noteFiled(catalogue, "900");
    EXPECT_EQ(catalogue.lastInvoiceText(), "103");
}

} // namespace
} // namespace bexa
