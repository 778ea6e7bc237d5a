/*
 * Checks version data from the raw bytes up to the text shown to the user. The first tests encode
 * a sample block and read it back whole, cut short and damaged, without touching a file. The
 * fixture tests go through TJDJVerInfo and ElfSection, using the built toolbar program as the file
 * that carries a block and this test program as the one that has none. They share a scratch folder
 * that stands in for the program folder, so a test can decide which bare file names exist.
 */
#include "platform/core/ProgramFolder.h"
#include "tests/TestCaseFolder.h"
#include "toolbar/ElfSection.h"
#include "toolbar/TJDJVerInfo.h"
#include "toolbar/VersionBlock.h"
#include "toolbar/VersionText.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bexa {
namespace {

// The table key keeps its default, which the tests below look up as 040904E4.
VersionBlockContents sampleContents()
{
    VersionBlockContents contents;
    contents.fixed.fileVersion = {3, 2, 0, 7};
    contents.fixed.productVersion = {3, 2, 1, 0};
    contents.fixed.fileOS = 0x40004;
    contents.fixed.fileType = 1;
    // \xE9 is the single byte for é in code page 1252, so the round trip also covers text that is
    // neither ASCII nor valid UTF-8.
    contents.strings = {{"CompanyName", "HLV Software"},
                        {"FileDescription", "Caf\xE9 invoices"},
                        {"ProductName", "BexaWiz 98"},
                        {"LegalCopyright", "Copyright (C) HLV"}};
    return contents;
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// caller reads them. An existing file is replaced.
void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(VersionBlockTest, EncodedBlockReadsBack)
{
    const VersionBlock block(VersionBlock::encode(sampleContents()));
    const std::optional<FixedFileInfo> fixed = block.fixedFileInfo();
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->fileVersion, (std::array<std::uint16_t, 4>{3, 2, 0, 7}));
    EXPECT_EQ(fixed->productVersion, (std::array<std::uint16_t, 4>{3, 2, 1, 0}));
    EXPECT_EQ(fixed->fileOS, 0x40004u);
    EXPECT_EQ(block.stringValue("040904E4", "FileDescription"), "Caf\xE9 invoices");
    // Table and key are given in another case than they were stored in, yet must be found.
    EXPECT_EQ(block.stringValue("040904e4", "companyname"), "HLV Software");
    // A missing key and a missing table both give an empty optional, not an empty string.
    EXPECT_FALSE(block.stringValue("040904E4", "Comments"));
    EXPECT_FALSE(block.stringValue("041104B0", "CompanyName"));
}

TEST(VersionBlockTest, EveryTruncationIsReadWithoutOverrun)
{
    const std::string whole = VersionBlock::encode(sampleContents());
    // Runs from an empty block to one byte short of the whole, as the full size is the one that
    // parses.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const VersionBlock block(whole.substr(0, size));
        // The root's length names the whole block, so no cut of it parses.
        EXPECT_FALSE(block.fixedFileInfo()) << size;
        EXPECT_FALSE(block.stringValue("040904E4", "ProductName")) << size;
    }
}

// The results are not compared, since a damaged pair may fall in text and leave the block
// readable. The test passes when every read returns.
TEST(VersionBlockTest, DamagedLengthsAreRefused)
{
    const std::string whole = VersionBlock::encode(sampleContents());
    // Steps over 16-bit words, setting each to 0x0000 and then 0xFFFF in a fresh copy, so one word
    // at a time is wrong.
    for (std::size_t offset = 0; offset + 1 < whole.size(); offset += 2) {
        for (const unsigned char value : {0x00, 0xFF}) {
            std::string damaged = whole;
            damaged[offset] = static_cast<char>(value);
            damaged[offset + 1] = static_cast<char>(value);
            const VersionBlock block(damaged);
            block.fixedFileInfo();
            block.stringValue("040904E4", "LegalCopyright");
        }
    }
}

TEST(VersionTextTest, TrailingZeroGroupsAreTrimmed)
{
    const struct {
        std::array<const char*, 4> groups;
        const char* version;
    } cases[] = {
        {{"1", "0", "0", "0"}, "1.0"},      {{"2", "1", "0", "0"}, "2.1"},
        {{"2", "0", "1", "0"}, "2.0.1"},    {{"10", "0", "0", "0"}, "10.0"},
        {{"2", "10", "0", "0"}, "2.10"},    {{"3", "2", "0", "7"}, "3.2.0.7"},
        {{"0", "0", "0", "0"}, "0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TJDJVerInfo::TrimmedVersion(c.groups[0], c.groups[1], c.groups[2], c.groups[3]), c.version);
    }
}

class VerInfoFileTest : public ::testing::Test {
protected:
    // Bare file names are now looked up in the scratch folder, which exists already because
    // members are built before SetUp runs.
    void SetUp() override { ProgramFolder::setForTesting(m_folder.path()); }

    test::TestCaseFolder m_folder{"verinfo"};
};

TEST_F(VerInfoFileTest, BuiltProgramCarriesItsBlock)
{
    TJDJVerInfo info;
    info.SetFilename(BEXA_TOOLBAR_PROGRAM);
    EXPECT_EQ(info.Filename(), std::filesystem::path(BEXA_TOOLBAR_PROGRAM));
    EXPECT_EQ(info.FileDescription(), "BexaWiz 98 Toolbar");
    EXPECT_EQ(info.ProductName(), "BexaWiz 98");
    EXPECT_EQ(info.OriginalFileName(), "bwiztbar");
    EXPECT_EQ(info.FileType(), "Application");
    // The four groups must be the untrimmed ones, or joining them would not give the full product
    // version.
    EXPECT_EQ(info.Major() + "." + info.Minor() + "." + info.Release() + "." + info.Build(), info.ProductVersion());
}

TEST_F(VerInfoFileTest, TheInstalledFolderIsShownInTheCodePageOfTheText)
{
    TJDJVerInfo info;
    info.SetFilename(BEXA_TOOLBAR_PROGRAM);
    const std::vector<std::string> lines =
        VersionText::lines(info, std::filesystem::path("/home/ann/Mes Factures été ü"));
    // The path goes in as UTF-8 and comes out with one byte per accented letter, and with a
    // closing slash.
    EXPECT_EQ(lines[1], "Installed To: /home/ann/Mes Factures \xE9t\xE9 \xFC/");
}

TEST_F(VerInfoFileTest, ProgramWithoutBlockKeepsTheProperties)
{
    TJDJVerInfo info;
    info.SetFilename(BEXA_TOOLBAR_PROGRAM);
    const std::string description = info.FileDescription();
    // This test program itself is built without a version block.
    info.SetFilename(TJDJVerInfo::RunningProgram());
    // The name moves on to the new file while the description stays that of the last block read.
    EXPECT_EQ(info.Filename(), TJDJVerInfo::RunningProgram());
    EXPECT_EQ(info.FileDescription(), description);
    EXPECT_FALSE(ElfSection::read(TJDJVerInfo::RunningProgram(), TJDJVerInfo::sectionName));
}

TEST_F(VerInfoFileTest, MissingNameReadsTheRunningProgram)
{
    TJDJVerInfo info;
    info.SetFilename("bexawiz");
    EXPECT_EQ(info.Filename(), TJDJVerInfo::RunningProgram());
    // Once a file of that name exists it is chosen, even though its content is no program.
    writeFile(m_folder.path() / "bexawiz", "not a program");
    info.SetFilename("bexawiz");
    EXPECT_EQ(info.Filename(), m_folder.path() / "bexawiz");
}

TEST_F(VerInfoFileTest, DamagedProgramFilesGiveNothing)
{
    std::ifstream in(BEXA_TOOLBAR_PROGRAM, std::ios::binary);
    const std::string program{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Without this check, a program lacking the section would make every failure expected below
    // meaningless.
    ASSERT_TRUE(ElfSection::read(BEXA_TOOLBAR_PROGRAM, TJDJVerInfo::sectionName));
    const std::filesystem::path damaged = m_folder.path() / "damaged";

    // Cut short at the header, inside the section table's reach, and before the block.
    for (const std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{63}, std::size_t{64},
                                   program.size() / 2, program.size() - 1}) {
        writeFile(damaged, program.substr(0, size));
        EXPECT_FALSE(ElfSection::read(damaged, TJDJVerInfo::sectionName)) << size;
    }
    // Section table offset, entry size, count and names index pointing anywhere.
    for (const std::size_t field : {40, 58, 60, 62}) {
        // Overwrites two bytes at each header position. At 40 these are the low bytes of an
        // eight-byte offset; the other three fields are two bytes wide and become 65535.
        std::string bytes = program;
        for (std::size_t i = field; i < field + 2; ++i)
            bytes[i] = '\xFF';
        writeFile(damaged, bytes);
        // A new object for each file, because a used one keeps the properties of the last block it
        // read.
        TJDJVerInfo info;
        info.SetFilename(damaged);
        EXPECT_EQ(info.FileDescription(), "") << field;
    }
}

} // namespace
} // namespace bexa
