/*
 * Checks the default files in records/defaults against what the reading classes should find in
 * them. The fixture makes that source folder the program folder, so lists, step texts and settings
 * go through the same classes the program uses. One test looks at the raw bytes of the text files,
 * the others compare parsed entries and values. Changing a default file therefore usually means
 * changing an expectation here.
 */
#include "records/LayoutSettings.h"
#include "records/SettingsCatalogue.h"
#include "records/StepTexts.h"
#include "records/TextList.h"

#include "platform/core/ProgramFolder.h"
#include "records/TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace bexa {
namespace {

// The default files the suite installs into its program folder.
std::filesystem::path defaultsFolder()
{
    // Without the variable the path is relative, so the tests then have to be started from the
    // source root, where ./records/defaults exists.
    const char* source = std::getenv("BEXA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "records" / "defaults";
}

class SettingsDefaults : public ::testing::Test {
protected:
    // Bare names such as TextList::dueItemsFile are looked up in the program folder, so it has to
    // be set before a test reads its first list.
    void SetUp() override { ProgramFolder::setForTesting(defaultsFolder()); }
};

TEST_F(SettingsDefaults, EveryTextFileEndsItsLinesWithCrLf)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(defaultsFolder())) {
        // The seeded logo is a picture.
        if (entry.path().extension() == ".png")
            continue;
        const std::string text = TextFile::read(entry.path());
        ++files;
        ASSERT_FALSE(text.empty()) << entry.path();
        EXPECT_TRUE(text.ends_with("\r\n")) << entry.path();
        // Both directions are checked, a LF without CR before it and a CR without LF after it.
        // "a\nb\r\n" ends correctly but is reported at offset 1.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << entry.path() << " at " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << entry.path() << " at " << i;
            }
        }
    }
    // Adding or removing a text file changes this count, so a file lost from the folder is noticed
    // even when the remaining ones are well formed.
    EXPECT_EQ(files, 24);
}

TEST_F(SettingsDefaults, ListsHoldTheInstalledEntries)
{
    EXPECT_EQ(TextList::read(TextList::dueItemsFile),
              (std::vector<std::string>{"DUE ON RECEIPT", "NET 15", "NET 30", "NET 45", "NONE", "PAID"}));
    EXPECT_EQ(TextList::read(TextList::shipItemsFile),
              (std::vector<std::string>{"AIRBORNE EXPRESS", "CANADIAN MAIL", "FEDERAL EXPRESS", "INTERNET",
                                        "PICKUP", "RPS GROUND", "UPS GROUND", "USPS FIRST CLASS",
                                        "USPS PRIORITY MAIL", "WALK-IN", "NONE", "NA"}));
    // Steps are numbered from 1 up to and including stepCount. A missing step file throws, so the
    // checks for emptiness are about files that exist but hold nothing.
    for (int step = 1; step <= StepTexts::stepCount; ++step) {
        EXPECT_FALSE(StepTexts::sideText(step).empty()) << step;
        EXPECT_FALSE(StepTexts::instructions(step).empty()) << step;
    }
}

TEST_F(SettingsDefaults, SettingsHoldTheInstallerSeeds)
{
    // One IniFile serves both readers. It is also asked directly whether a key exists, because a
    // getter can return a value for a key the file lacks, as the Discount width below shows.
    const IniFile file(SettingsCatalogue::defaultFileName());
    const SettingsCatalogue s(file, SettingsReader::Options);
    EXPECT_EQ(s.headerText(HeaderLine::Company), "My Company, Inc.");
    EXPECT_EQ(s.headerText(HeaderLine::Address3), "Sometown, NY 10001");
    EXPECT_FALSE(file.valueExists("Company", "Modified"))
        << "the first launch runs the first-time setup";
    EXPECT_TRUE(s.showTax1());
    EXPECT_EQ(s.reportFormat(), 6);
    EXPECT_EQ(s.zoom(), 70);
    EXPECT_EQ(s.taxName(2), "Discount");
    EXPECT_EQ(s.shippedAlias(), "Shipping");
    EXPECT_EQ(s.dateFormat(), "mmm d, yyyy");
    EXPECT_FALSE(s.showInstructions());
    EXPECT_EQ(s.shippingCharge("FEDERAL EXPRESS"), "12.00");
    EXPECT_FALSE(file.valueExists("DataFiles", "Customer"))
        << "the installer points it into the chosen folder";
    EXPECT_EQ(s.headingText(Heading::UnitCost), "Unit Price");

    const LayoutSettings l(file, SettingsReader::InvoiceForm);
    EXPECT_EQ(l.headerFont(HeaderLine::Company), (FontSetting{"Arial", 11, 1, 0}));
    EXPECT_EQ(l.headerFont(HeaderLine::Address5), (FontSetting{"Arial", 11, 0, 0}));
    EXPECT_EQ(l.headerTabPosition(HeaderLine::Address2), 90);
    EXPECT_EQ(l.sectionFont(TextSection::BillShip), (FontSetting{"Courier New", 11, 0, 0}));
    EXPECT_EQ(l.sectionFont(TextSection::LineItemHeader).size, 10);
    EXPECT_EQ(l.shipToTabPosition(), 20);
    EXPECT_EQ(l.widthType(), WidthSet::Custom);
    EXPECT_EQ(l.columnWidth(Heading::ProductName, WidthSet::Odd), 27);
    EXPECT_EQ(l.columnWidth(Heading::Discount, WidthSet::Custom), 10) << "not seeded";
    EXPECT_EQ(l.topMargin(), 75);
    EXPECT_EQ(l.bottomMargin(3), 150);
    EXPECT_EQ(l.bottomMargin(4), 300);
    EXPECT_EQ(l.currentFormat(), 6);
    // The seeded logo is one the suite installs.
    EXPECT_EQ(l.logoName(), "logo.png");
    // The setting holds a bare file name, which has to be joined to the folder before it can be
    // looked up.
    EXPECT_TRUE(std::filesystem::is_regular_file(defaultsFolder() / l.logoName()));
    EXPECT_TRUE(file.valueExists("Reprint", "Terms"));
}

} // namespace
} // namespace bexa
