/*
 * Checks the table of paper sizes from both sides: by code, which gives a name and a size, and by
 * size, which gives a code. It also covers how a DeviceMode gets its missing dimensions from that
 * table. Three units are in play: the table holds whole millimetres, DeviceMode tenths and the
 * search by size hundredths.
 */
#include "report/PaperTable.h"

#include <gtest/gtest.h>

#include <set>

namespace bexa {
namespace {

struct PaperCase {
    int code;
    const char* name;
    int widthMm;
    int lengthMm;
};

class PaperByCode : public testing::TestWithParam<PaperCase> {};

TEST_P(PaperByCode, HasItsNameAndSize)
{
    const PaperCase expected = GetParam();
    const std::optional<PaperTable::Paper> paper = PaperTable::find(expected.code);
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->name, expected.name);
    EXPECT_EQ(paper->widthMm, expected.widthMm);
    EXPECT_EQ(paper->lengthMm, expected.lengthMm);
}

INSTANTIATE_TEST_SUITE_P(Table, PaperByCode,
                         testing::Values(PaperCase{1, "Letter", 216, 279}, PaperCase{4, "Ledger", 432, 279},
                                         PaperCase{7, "Executive", 190, 267}, PaperCase{9, "A4", 210, 297},
                                         PaperCase{10, "A4 small", 210, 297}, PaperCase{12, "B4", 250, 354},
                                         PaperCase{35, "B6 Envelope", 176, 125},
                                         PaperCase{38, "6 3/4 Envelope", 92, 165},
                                         PaperCase{47, "Envelope Invite", 220, 220},
                                         PaperCase{57, "SuperASuperAA4", 227, 356},
                                         PaperCase{65, "B5 (ISO) Extra", 201, 276}, PaperCase{66, "A2", 420, 594}));

// Codes 1 to 66 must be found except for the seven gaps between 48 and 62, and nothing above 66 up
// to 300.
TEST(PaperTable, LacksExactlyTheUnlistedCodes)
{
    const std::set<int> missing{0, 48, 49, 54, 55, 56, 61, 62, 67, 256};
    for (int code = 0; code <= 300; ++code)
        EXPECT_EQ(PaperTable::find(code).has_value(), code <= 66 && !missing.contains(code)) << code;
}

// Sizes are written in tenths of a millimetre, so 210 mm becomes 2100. For a code not in the
// table, old values are not kept: the width of 1000 is reset to 0 and the name replaced by
// "Unknown".
TEST(PaperTable, CompletesACodeWithoutDimensions)
{
    DeviceMode a4;
    a4.paperSize = 9;
    PaperTable::completeSize(a4);
    EXPECT_EQ(a4.paperWidth, 2100);
    EXPECT_EQ(a4.paperLength, 2970);
    EXPECT_EQ(a4.formName, "A4");

    DeviceMode unlisted;
    unlisted.paperSize = 48;
    unlisted.paperWidth = 1000;
    unlisted.formName = "Old";
    PaperTable::completeSize(unlisted);
    EXPECT_EQ(unlisted.paperWidth, 0);
    EXPECT_EQ(unlisted.paperLength, 0);
    EXPECT_EQ(unlisted.formName, "Unknown");
}

// With paperDimensionsGiven set, completeSize changes nothing, not even the name, although code 9
// is listed with another size.
TEST(PaperTable, KeepsDimensionsTheDriverGave)
{
    DeviceMode given;
    given.paperSize = 9;
    given.paperDimensionsGiven = true;
    given.paperWidth = 1842;
    given.paperLength = 2667;
    given.formName = "custom";
    const DeviceMode before = given;
    PaperTable::completeSize(given);
    EXPECT_EQ(given, before);
}

struct SizeCase {
    int width; // hundredths of a millimetre
    int length;
    int code; // 0: none
};

class PaperBySize : public testing::TestWithParam<SizeCase> {};

TEST_P(PaperBySize, FindsTheFirstPaperOfThatSize)
{
    const SizeCase size = GetParam();
    const std::optional<PaperTable::Paper> paper = PaperTable::findBySize(size.width, size.length);
    // No match is turned into 0, which is not a code in the table.
    EXPECT_EQ(paper ? paper->code : 0, size.code);
}

// Sizes are rounded to whole millimetres before they are compared: 215.9 x 279.4 becomes 216 x
// 279, which is Letter. Width and length are not exchanged, so the same sheet turned sideways
// finds nothing, and neither does an empty size.
INSTANTIATE_TEST_SUITE_P(Media, PaperBySize,
                         testing::Values(SizeCase{21590, 27940, 1}, // US Letter, before Letter Small and Note
                                         SizeCase{21000, 29700, 9}, SizeCase{21590, 35560, 5},
                                         SizeCase{14800, 21000, 11}, SizeCase{29700, 42000, 8},
                                         SizeCase{10477, 24130, 20}, // #10 envelope rounds to 105 x 241
                                         SizeCase{11000, 22000, 27}, SizeCase{17600, 25000, 34},
                                         SizeCase{18415, 26670, 0}, // Executive is listed 6 mm wider
                                         SizeCase{27940, 21590, 0}, SizeCase{0, 0, 0}));

} // namespace
} // namespace bexa
