/*
 * Checks how an INI settings file is read and edited, and how AtomicFile replaces a file as a
 * whole. Each test works on bexawiz.ini in a folder of its own, usually filled with raw bytes
 * first, and edits are judged by the exact bytes left behind. An IniFile names a path and follows
 * what happens to the file there, except when a snapshot is taken. The later tests therefore
 * change the file from outside, from forked processes, under other accounts and umasks and with a
 * file size limit.
 */
#include "platform/core/IniFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/IoError.h"
#include "tests/ChildProcess.h"
#include "tests/TestCaseFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bexa {
namespace {

namespace fs = std::filesystem;

using test::fileBytes;

// Rewrites the file in place, keeping its inode, as an editor without rename would.
void overwriteInPlace(const fs::path& file, const std::string& bytes)
{
    // Truncating keeps the existing file and its inode, unlike a replacement by rename.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void setModified(const fs::path& file, std::time_t when)
{
    // Sets access and modification time to a whole second, so that two different contents can
    // carry exactly the same time.
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

class IniFileTest : public ::testing::Test {
protected:

    // Replaces whatever the previous case left in m_file, so the rows of a table do not affect
    // each other.
    IniFile iniWith(const std::string& bytes) const
    {
        overwriteInPlace(m_file, bytes);
        return IniFile(m_file);
    }

    // The folder must be declared before the two paths, because members are initialised in this
    // order and both paths derive from it.
    test::TestCaseFolder m_folder{"bexa-inifile"};
    fs::path m_dir = m_folder.path();
    fs::path m_file = m_dir / "bexawiz.ini";
};

struct ReadCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    std::optional<std::string> expected; // nothing: the key is missing
};

TEST_F(IniFileTest, ReadsValuesAsThePrivateProfileFunctionsDo)
{
    // Longer than the 1023 bytes that a read returns at most.
    const std::string longValue(2000, 'x');
    // Only the first section of a name and the first key in it are seen; a later duplicate section
    // is not searched even if the key is missing from the first. Names are compared without case
    // by Windows-1252 letters: C4 matches E4, but D7 and F7 are signs and stay distinct although
    // they also differ by 20 hex. One matching pair of quotes is removed from a value, and the cut
    // to 1023 bytes comes after that. A bracket line without its closing bracket starts no
    // section.
    const ReadCase cases[] = {
        {"plain", "[Company]\r\nValue=Acme Ltd\r\n", "Company", "Value", "Acme Ltd"},
        {"names ignore case", "[company]\r\nVALUE=Acme\r\n", "COMPANY", "value", "Acme"},
        {"LF line ends", "[A]\nk=1\nm=2\n", "A", "m", "2"},
        {"last line without line end", "[A]\r\nk=last", "A", "k", "last"},
        {"blanks around =", "[A]\r\n  Key \t=   some value \t\r\n", "A", "key", "some value"},
        {"blanks around the asked names", "[A]\r\nKey=1\r\n", " A ", " Key\t", "1"},
        {"blanks inside brackets", "[ Report ]\r\nZoom=70\r\n", "Report", "Zoom", "70"},
        {"header followed by text", "[A] ; note\r\nk=1\r\n", "A", "k", "1"},
        {"first key wins", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "1"},
        {"first section wins", "[A]\r\nx=1\r\n[B]\r\n[a]\r\nx=3\r\n", "A", "x", "1"},
        {"later duplicate section unseen", "[A]\r\nx=1\r\n[a]\r\nz=4\r\n", "A", "z", std::nullopt},
        {"key in another section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "A", "y", std::nullopt},
        {"comment is no key", "[A]\r\n;k=1\r\n", "A", "k", std::nullopt},
        {"comment marker asked for", "[A]\r\n;k=1\r\n", "A", ";k", std::nullopt},
        {"semicolon inside value kept", "[A]\r\nk=a ; b\r\n", "A", "k", "a ; b"},
        {"hash starts a key", "[A]\r\n#k=1\r\n", "A", "#k", "1"},
        {"equals inside value", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        {"empty value", "[A]\r\nk=\r\n", "A", "k", ""},
        {"double quotes removed", "[A]\r\nk=\"  padded  \"\r\n", "A", "k", "  padded  "},
        {"single quotes removed", "[A]\r\nk='x'\r\n", "A", "k", "x"},
        {"one pair only", "[A]\r\nk=\"\"x\"\"\r\n", "A", "k", "\"x\""},
        {"inner quote kept", "[A]\r\nk=\"a\"b\"\r\n", "A", "k", "a\"b"},
        {"unpaired quote kept", "[A]\r\nk=\"x\r\n", "A", "k", "\"x"},
        {"mixed quotes kept", "[A]\r\nk=\"x'\r\n", "A", "k", "\"x'"},
        {"lone quote kept", "[A]\r\nk=\"\r\n", "A", "k", "\""},
        {"key before any section", "k=1\r\n[A]\r\n", "A", "k", std::nullopt},
        {"line without equals", "[A]\r\nlonely\r\n", "A", "lonely", std::nullopt},
        {"empty key name", "[A]\r\n=1\r\n", "A", "", std::nullopt},
        {"bracket without close stays in section", "[A]\r\n[B\r\nk=1\r\n", "A", "k", "1"},
        {"Windows-1252 bytes", "[Firma]\r\nStra\xDF" "e=Gr\xF6\xDF" "e \x80\r\n", "FIRMA", "STRA\xDF" "E",
         "Gr\xF6\xDF" "e \x80"},
        {"Windows-1252 letters fold", "[A]\r\n\xC4=1\r\n", "A", "\xE4", "1"},
        {"accented section folds", "[CAF\xC9]\r\nk=1\r\n", "caf\xE9", "K", "1"},
        {"S caron, OE, Z caron, Y diaeresis fold", "[A]\r\n\x8A\x8C\x8E\x9F=1\r\n", "A",
         "\x9A\x9C\x9E\xFF", "1"},
        {"thorn folds", "[A]\r\n\xDE=1\r\n", "A", "\xFE", "1"},
        {"multiply is no letter", "[A]\r\n\xD7=1\r\n", "A", "\xF7", std::nullopt},
        {"sharp s has no capital", "[A]\r\n\xDF=1\r\n", "A", "\xFF", std::nullopt},
        {"CR line ends", "[A]\rk=1\rm=2\r", "A", "m", "2"},
        {"mixed line ends", "[A]\nk=1\r\r\n[B]\rm=2", "B", "m", "2"},
        {"blank CR line keeps the section", "[A]\r\rk=1\r", "A", "k", "1"},
        {"byte-order mark skipped", "\xEF\xBB\xBF[Company]\r\nValue=Acme\r\n", "Company", "Value",
         "Acme"},
        {"byte-order mark only at the start", "[A]\r\n\xEF\xBB\xBFk=1\r\n", "A", "k", std::nullopt},
        {"long value cut", "[A]\r\nk=" + longValue + "\r\n", "A", "k", longValue.substr(0, 1023)},
        {"quotes removed before the cut", "[A]\r\nk=\"" + longValue + "\"\r\n", "A", "k",
         longValue.substr(0, 1023)},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const IniFile ini = iniWith(c.content);
        // The default appears in none of the contents, so a missing key can be told from an empty
        // value, which is read as an empty string.
        EXPECT_EQ(ini.readString(c.section, c.key, "<default>"), c.expected.value_or("<default>"));
        EXPECT_EQ(ini.valueExists(c.section, c.key), c.expected.has_value());
    }
}

TEST_F(IniFileTest, ReadsIntegersBooleansAndFloats)
{
    struct NumberCase {
        const char* text;
        std::optional<int> integer;
        std::optional<double> floating;
    };
    // Hexadecimal is read as a 32-bit pattern, so 0xFFFFFFFF is -1 and one digit more is refused.
    // It takes no sign and is no float. 2147483648 is too large for an int but fine as a float,
    // and 7.50 is not cut to 7 but gives the default.
    const NumberCase cases[] = {
        {"42", 42, 42.0},
        {"-17", -17, -17.0},
        {"+5", 5, 5.0},
        {"  7  ", 7, 7.0},
        {"\"12\"", 12, 12.0},
        {"0x1F", 31, std::nullopt},
        {"0XfF", 255, std::nullopt},
        {"0xFFFFFFFF", -1, std::nullopt},
        {"0x100000000", std::nullopt, std::nullopt},
        {"0x", std::nullopt, std::nullopt},
        {"0x1G", std::nullopt, std::nullopt},
        {"-0x10", std::nullopt, std::nullopt},
        {"2147483647", INT_MAX, 2147483647.0},
        {"-2147483648", INT_MIN, -2147483648.0},
        {"2147483648", std::nullopt, 2147483648.0},
        {"12abc", std::nullopt, std::nullopt},
        {"+-3", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"7.50", std::nullopt, 7.5},
        {"-0.25", std::nullopt, -0.25},
        {"1e3", std::nullopt, 1000.0},
        {"1,5", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        const IniFile ini = iniWith(std::string("[N]\r\nv=") + c.text + "\r\n");
        // The defaults -99 and -99.5 match no row, so falling back cannot look like a value that
        // was read.
        EXPECT_EQ(ini.readInteger("N", "v", -99), c.integer.value_or(-99));
        EXPECT_EQ(ini.readFloat("N", "v", -99.5), c.floating.value_or(-99.5));
        // A boolean is the integer compared with zero. Text that is no integer gives the default,
        // so "7.50" is true or false depending on the caller.
        EXPECT_EQ(ini.readBool("N", "v", true), c.integer.value_or(1) != 0);
        EXPECT_EQ(ini.readBool("N", "v", false), c.integer.value_or(0) != 0);
    }
    // The file still holds the last row, so this covers a missing key in an existing section and a
    // missing section.
    const IniFile ini(m_file);
    EXPECT_EQ(ini.readInteger("N", "missing", 5), 5);
    EXPECT_TRUE(ini.readBool("N", "missing", true));
    EXPECT_EQ(ini.readFloat("Missing", "v", 2.5), 2.5);
}

TEST_F(IniFileTest, WritesNumbersAsPlainText)
{
    IniFile ini(m_file);
    ini.writeInteger("N", "i", -1234);
    ini.writeBool("N", "yes", true);
    ini.writeBool("N", "no", false);
    ini.writeFloat("N", "f", 7.5);
    ini.writeFloat("N", "tenth", 0.1);
    // The first write creates the section and later keys follow in the order of writing, with CR
    // LF line ends. 0.1 is written in its short form, not with all the digits of the stored
    // double.
    EXPECT_EQ(fileBytes(m_file), "[N]\r\ni=-1234\r\nyes=1\r\nno=0\r\nf=7.5\r\ntenth=0.1\r\n");

    // The text must carry enough digits to give back the same double, down to 5e-324, the smallest
    // positive one.
    for (const double value : {0.1, -2.5, 1e-7, 123456.789, 1e300, 5e-324}) {
        ini.writeFloat("N", "round", value);
        EXPECT_EQ(ini.readFloat("N", "round", 0.0), value);
    }
    EXPECT_THROW(ini.writeFloat("N", "f", std::numeric_limits<double>::infinity()), IniError);
    EXPECT_THROW(ini.writeFloat("N", "f", std::numeric_limits<double>::quiet_NaN()), IniError);
    // The refused writes left the earlier value in place.
    EXPECT_EQ(ini.readString("N", "f", ""), "7.5");
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedByTheFirstWrite)
{
    IniFile ini(m_file);
    EXPECT_EQ(ini.readString("Company", "Value", "My Company"), "My Company");
    EXPECT_FALSE(ini.sectionExists("Company"));
    EXPECT_TRUE(ini.readSections().empty());
    EXPECT_TRUE(ini.readSection("Company").empty());
    // Deleting from a file that does not exist must neither fail nor create it.
    ini.deleteKey("Company", "Value");
    ini.eraseSection("Company");
    EXPECT_FALSE(fs::exists(m_file));

    ini.writeString("Company", "Value", "Acme");
    EXPECT_EQ(fileBytes(m_file), "[Company]\r\nValue=Acme\r\n");
    EXPECT_EQ(ini.readString("company", "value", ""), "Acme");
}

// One edit with the whole file before and after it, so a change to any other line shows up too.
struct EditCase {
    const char* name;
    std::string before;
    std::function<void(IniFile&)> edit;
    std::string after;
};

TEST_F(IniFileTest, EditsChangeOnlyTheirLines)
{
    // Comments, blank lines, LF and CR LF, odd spacing and stray lines must survive.
    const std::string file = "; settings\r\n"
                             "stray=before sections\n"
                             "[Report]\r\n"
                             "  Format = 3\r\n"
                             "ShowTax1=1\n"
                             "; about zoom\r\n"
                             "\r\n"
                             "[Company]\r\n"
                             "Value=Acme\r\n"
                             "[report]\r\n"
                             "Format=9\r\n"
                             "\tlonely line\r\n"
                             "Last=x";
    // A changed line keeps the key's spelling from the file, but its blanks are dropped and it
    // ends in CR LF: "  Format = 3" becomes "Format=6". A new key goes after the last line of the
    // first matching section that is not blank, comments included. Writing looks at that first
    // section only, so Last is added there although the second [report] has one. Deleting a key or
    // erasing a section, by contrast, covers every section of that name.
    const EditCase cases[] = {
        {"existing key keeps its spelling", file,
         [](IniFile& ini) { ini.writeString("REPORT", "format", "6"); },
         "; settings\r\nstray=before sections\n[Report]\r\nFormat=6\r\nShowTax1=1\n; about zoom\r\n\r\n"
         "[Company]\r\nValue=Acme\r\n[report]\r\nFormat=9\r\n\tlonely line\r\nLast=x"},
        {"new key after the section's last line", file,
         [](IniFile& ini) { ini.writeString("Report", "Zoom", "70"); },
         "; settings\r\nstray=before sections\n[Report]\r\n  Format = 3\r\nShowTax1=1\n; about zoom\r\n"
         "Zoom=70\r\n\r\n[Company]\r\nValue=Acme\r\n[report]\r\nFormat=9\r\n\tlonely line\r\nLast=x"},
        {"new key after a last line without line end", file,
         [](IniFile& ini) { ini.writeString("Report", "Last", "y"); },
         "; settings\r\nstray=before sections\n[Report]\r\n  Format = 3\r\nShowTax1=1\n; about zoom\r\n"
         "Last=y\r\n\r\n[Company]\r\nValue=Acme\r\n[report]\r\nFormat=9\r\n\tlonely line\r\nLast=x"},
        {"new key at the end of the file", "[A]\r\nk=1",
         [](IniFile& ini) { ini.writeString("a", "m", "2"); }, "[A]\r\nk=1\r\nm=2\r\n"},
        {"new section after a blank line", file,
         [](IniFile& ini) { ini.writeString("Last", "Invoice", "1001"); },
         file + "\r\n\r\n[Last]\r\nInvoice=1001\r\n"},
        {"new section after an existing blank line", "[A]\r\nk=1\r\n\r\n",
         [](IniFile& ini) { ini.writeString("B", "k", ""); }, "[A]\r\nk=1\r\n\r\n[B]\r\nk=\r\n"},
        {"deleted key goes with its duplicates", "[A]\r\nk=1\r\nj=2\r\nK=3\r\n[a]\r\nk=4\r\n",
         [](IniFile& ini) { ini.deleteKey("a", "K"); }, "[A]\r\nj=2\r\n[a]\r\n"},
        {"erased section goes up to the next header", file,
         [](IniFile& ini) { ini.eraseSection("REPORT"); },
         "; settings\r\nstray=before sections\n[Company]\r\nValue=Acme\r\n"},
        {"missing key deletes nothing", file, [](IniFile& ini) { ini.deleteKey("Report", "Zoom"); },
         file},
        {"missing section erases nothing", file, [](IniFile& ini) { ini.eraseSection("Zoom"); }, file},
        {"CR-only file edited line by line", "[A]\rk=1\rm=2\r[B]\rx=3\r",
         [](IniFile& ini) {
             // Two edits in a row: only the changed and the added line get CR LF, while the lines
             // around them keep their CR.
             ini.writeString("A", "k", "9");
             ini.writeString("A", "n", "4");
         },
         "[A]\rk=9\r\nm=2\rn=4\r\n[B]\rx=3\r"},
        {"byte-order mark kept", "\xEF\xBB\xBF[A]\r\nk=1\r\n",
         [](IniFile& ini) { ini.writeString("A", "k", "2"); }, "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
        {"section added to a file of only a byte-order mark", "\xEF\xBB\xBF",
         [](IniFile& ini) { ini.writeString("A", "k", "1"); }, "\xEF\xBB\xBF[A]\r\nk=1\r\n"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written anew for each row, since the edit of the row before has changed it.
        IniFile ini = iniWith(c.before);
        c.edit(ini);
        EXPECT_EQ(fileBytes(m_file), c.after);
    }
}

TEST_F(IniFileTest, EditsThatChangeNothingDoNotRewriteTheFile)
{
    IniFile ini = iniWith("[A]\r\nk=1\r\n");
    struct stat before {};
    ASSERT_EQ(::stat(m_file.c_str(), &before), 0);
    ini.writeString("A", "k", "1");
    ini.deleteKey("A", "missing");
    ini.eraseSection("missing");
    struct stat after {};
    ASSERT_EQ(::stat(m_file.c_str(), &after), 0);
    // A replacement through a temporary file and rename would give the path a new inode, so an
    // equal inode shows that the old file was left in place.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(IniFileTest, ListsSectionsKeysAndValues)
{
    const IniFile ini = iniWith("[B]\r\nz=1\r\n;c=0\r\ny = \"two\"\r\nZ=3\r\nbad line\r\n"
                                "[A]\r\n[b]\r\nx=9\r\n[ C ]\r\n");
    // A section is listed once, in the spelling of its first header and without blanks inside the
    // brackets.
    EXPECT_EQ(ini.readSections(), (std::vector<std::string>{"B", "A", "C"}));
    // Z is a duplicate of z, the comment and the line without an equals sign are no keys, and x
    // belongs to the second [b], which is not seen.
    EXPECT_EQ(ini.readSection("b"), (std::vector<std::string>{"z", "y"}));
    // Values come without their quotes, so y = "two" is listed as y=two.
    EXPECT_EQ(ini.readSectionValues("B"), (std::vector<std::string>{"z=1", "y=two"}));
    EXPECT_TRUE(ini.readSection("A").empty());
    EXPECT_TRUE(ini.sectionExists("a"));
    EXPECT_TRUE(ini.sectionExists("c"));
    EXPECT_FALSE(ini.sectionExists("D"));
}

TEST_F(IniFileTest, RefusesKeysAndValuesThatWouldBreakTheFile)
{
    struct Refused {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would read back as something else: an equals sign would end the key early, a
    // leading semicolon would make the line a comment, and a line break would start a new line.
    // Blank names count as empty.
    const Refused cases[] = {
        {"A", "a=b", "1"},  {"A", "[a", "1"},   {"A", "a]b[", "1"}, {"A", "a\nb", "1"},
        {"A", "a\rb", "1"}, {"A", "", "1"},     {"A", " \t", "1"},  {"A", ";a", "1"},
        {"A", "k", "x\ny"}, {"A", "k", "x\r"},  {"", "k", "1"},     {" ", "k", "1"},
        {"A\nB", "k", "1"}, {"A\r", "k", "1"}, {"A", "k\r", "1"}, {"A", "\nk", "1"},
    };
    IniFile ini(m_file);
    for (const Refused& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + c.value);
        EXPECT_THROW(ini.writeString(c.section, c.key, c.value), IniError);
    }
    // The check comes before the file is touched, so not even an empty file is created.
    EXPECT_FALSE(fs::exists(m_file));

    // A closing bracket is allowed in both names, and a value may hold any of the special
    // characters. Its single quote has no partner and is therefore kept.
    ini.writeString("A]B", "key with ] and spaces", "=;[]\"");
    EXPECT_EQ(ini.readString("a]b", "KEY WITH ] AND SPACES", ""), "=;[]\"");
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow)
{
    IniFile writer(m_file);
    // A second object made before the file exists; it has to notice each change made through the
    // first.
    const IniFile reader(m_file);
    writer.writeString("A", "k", "1");
    EXPECT_EQ(reader.readString("A", "k", ""), "1");
    writer.writeString("A", "k", "2");
    EXPECT_EQ(reader.readString("A", "k", ""), "2");

    // Long unchanged, then replaced.
    const std::time_t now = ::time(nullptr);
    // A modification time an hour back, so the reader may take the file as settled; the write that
    // follows must still be noticed.
    setModified(m_file, now - 3600);
    EXPECT_EQ(reader.readString("A", "k", ""), "2");
    writer.writeString("A", "k", "3");
    EXPECT_EQ(reader.readString("A", "k", ""), "3");

    // Same inode, size and modification time: while that time is recent only the bytes tell.
    setModified(m_file, now + 3600);
    // This read matters: it lets the reader see k=3 before the bytes change under the same inode,
    // size and time.
    EXPECT_EQ(reader.readString("A", "k", ""), "3");
    overwriteInPlace(m_file, "[A]\r\nk=4\r\n");
    // The overwrite has set a new time, so it is put back to the one the reader saw.
    setModified(m_file, now + 3600);
    EXPECT_EQ(reader.readString("A", "k", ""), "4");

    // A file replaced by another process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the exit handlers and destructors it shares with
    // the test process.
    if (child == 0) {
        IniFile(m_file).writeString("A", "k", "from child");
        ::_exit(0);
    }
    int status = 0;
    // Waiting makes sure that the child's write is finished before the next read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(reader.readString("A", "k", ""), "from child");

    fs::remove(m_file);
    EXPECT_EQ(reader.readString("A", "k", "gone"), "gone");
}

TEST_F(IniFileTest, ASnapshotReadsTheFileAsItWasAndWhatItWrote)
{
    IniFile file = iniWith("[A]\r\nk=1\r\nkept=yes\r\n");
    IniFile snapshot = file.snapshot();
    // The copy shares its contents with the snapshot, which shows below when it reads a key
    // written through the snapshot.
    const IniFile copy = snapshot;

    // Changes from outside stay unseen, however the file is replaced.
    file.writeString("A", "k", "2");
    // The key "kept" is dropped here as well, to show later which state the snapshot holds.
    overwriteInPlace(m_file, "[A]\r\nk=3\r\n");
    EXPECT_EQ(snapshot.readString("A", "k", ""), "1");
    EXPECT_EQ(copy.readInteger("A", "k", 0), 1);
    EXPECT_TRUE(copy.valueExists("A", "kept"));

    // Its own writes go to the file as it is now, and every copy reads them.
    snapshot.writeString("B", "n", "4");
    // The write was merged into the current file, so k is 3. Writing back the snapshot's own
    // contents would have restored 1.
    EXPECT_EQ(IniFile(m_file).readString("A", "k", ""), "3");
    EXPECT_EQ(IniFile(m_file).readString("B", "n", ""), "4");
    EXPECT_EQ(copy.readString("B", "n", ""), "4");
    EXPECT_EQ(copy.readString("A", "k", ""), "3");
    // After its write the snapshot holds the file as it was then, so the key it could read before
    // is gone.
    EXPECT_FALSE(copy.valueExists("A", "kept"));
    EXPECT_EQ(file.readString("B", "n", ""), "4");
}

TEST_F(IniFileTest, ConcurrentWritersFromTwoProcessesLoseNoKey)
{
    constexpr int keysPerProcess = 200;
    pid_t children[2] = {};
    // Both children are started before either is waited for, so that their writes can overlap.
    // Each write reads the file, changes it and replaces it; without a lock around all three steps
    // one process would undo keys of the other.
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            IniFile ini(m_file);
            for (int i = 0; i < keysPerProcess; ++i) {
                const std::string n = std::to_string(i);
                // The two spellings name one section, so the processes also compete to create it.
                // The process number in the key keeps their keys apart.
                ini.writeString(p == 0 ? "Shared" : "shared", "p" + std::to_string(p) + "key" + n, n);
            }
            ::_exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that failed or was killed would otherwise look like lost keys.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const IniFile ini(m_file);
    // Whichever process wrote first chose the section's spelling; there is one section.
    const auto sections = ini.readSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_TRUE(sections[0] == "Shared" || sections[0] == "shared") << sections[0];
    // Two processes with 200 keys each leave 400 keys.
    EXPECT_EQ(ini.readSection("Shared").size(), 2u * keysPerProcess);
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < keysPerProcess; ++i) {
            const std::string key = "p" + std::to_string(p) + "key" + std::to_string(i);
            EXPECT_EQ(ini.readString("Shared", key, "lost"), std::to_string(i)) << key;
        }
    }
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"bexawiz.ini"})) << "no lock file is left";
}

TEST_F(IniFileTest, FailedWriteIsReportedAndReadsFallBack)
{
    // A folder at the path can be neither read nor replaced as a file, whichever account runs the
    // test.
    fs::create_directory(m_file);
    IniFile ini(m_file);
    EXPECT_EQ(ini.readString("A", "k", "default"), "default");
    EXPECT_THROW(ini.writeString("A", "k", "1"), IniError);
    // A missing parent folder is not created by a write.
    EXPECT_THROW(IniFile(m_dir / "missing" / "x.ini").writeString("A", "k", "1"), IniError);
}

TEST_F(IniFileTest, AtomicWriteKeepsPermissionsAndLinks)
{
    AtomicFile::write(m_file, "one");
    // The mode must be carried over to the replacement, since a file created anew would get its
    // mode from the umask.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    AtomicFile::write(m_file, "two");
    EXPECT_EQ(fileBytes(m_file), "two");
    EXPECT_EQ(fs::status(m_file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The umask belongs to the whole process, so it is set only for this write. With 022 a new
    // file gets mode 644.
    const mode_t mask = ::umask(022);
    AtomicFile::write(m_dir / "new", "");
    ::umask(mask);
    EXPECT_EQ(fs::status(m_dir / "new").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                  | fs::perms::others_read);

    // The write has to go to the link's target; renaming over the link itself would turn it into a
    // plain file and leave the target unchanged.
    fs::create_symlink("bexawiz.ini", m_dir / "link.ini");
    AtomicFile::write(m_dir / "link.ini", "three");
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.ini"));
    EXPECT_EQ(fileBytes(m_file), "three");
}

TEST_F(IniFileTest, FailedAtomicWriteLeavesNoTemporary)
{
    try {
        AtomicFile::write(m_dir / "missing" / "x", "new");
        FAIL() << "no error";
    } catch (const IoError& error) {
        // The system's error number is passed on, so a caller can tell a missing folder from other
        // failures.
        EXPECT_EQ(error.errorCode(), ENOENT);
    }
    // The rename fails after the temporary file was written.
    fs::create_directories(m_file / "inside");
    try {
        AtomicFile::write(m_file, "new");
        FAIL() << "no error";
    } catch (const IoError& error) {
        // A file cannot be renamed over a folder, which the system reports as EISDIR.
        EXPECT_EQ(error.errorCode(), EISDIR);
    }
    EXPECT_TRUE(fs::is_directory(m_file / "inside"));
    // The one entry is the folder itself, so the temporary file has been removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, OnlyAMissingFileCountsAsReadable)
{
    // A file that is not there holds no settings to miss, so it passes the check, unlike one that
    // exists but cannot be read.
    EXPECT_NO_THROW(IniFile(m_file).checkReadable());

    const std::string content = "[Password]\r\nVerifier=x\r\n";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // In each case something exists at the path that this reader cannot use. Opening a FIFO for
    // reading normally waits for a writer, so that case would also hang if the file were opened
    // without regard to its kind.
    const Case cases[] = {
        {"a folder in its place", [](const fs::path& file) { fs::create_directory(file); }},
        {"a FIFO in its place", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0); }},
        {"another account's file of mode 600",
         [&content](const fs::path& file) {
             overwriteInPlace(file, content);
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
             ASSERT_EQ(::chown(file.c_str(), test::nobody, test::nobody), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a folder or a FIFO, which could not simply be overwritten.
        fs::remove_all(m_file);
        c.make(m_file);
        // As another account than the file's owner where the test runs as root.
        const bool unreadable = test::succeedsInChild(
            [] {
                // Root could read the file in spite of its mode, so the child changes to an
                // account that is neither root nor the owner.
                if (::geteuid() == 0 && ::setuid(test::nobody + 1) != 0)
                    throw std::runtime_error("cannot change the account");
            },
            [this] {
                // Reads fall back to their defaults, and the check says the file is unreadable.
                const IniFile ini(m_file);
                // The child succeeds if the value was read or if the check raised nothing after
                // the default came back. Either would mean that the file passed as readable.
                if (ini.readString("Password", "Verifier", "none") == "none")
                    ini.checkReadable();
            });
        EXPECT_FALSE(unreadable) << "the file read as readable";
    }
}

TEST_F(IniFileTest, AReadOnlySettingsFileIsNotWritten)
{
    overwriteInPlace(m_file, "[A]\r\nk=1\r\n");
    // A replacement by rename needs write permission on the folder only, so the file's own mode
    // has to be respected separately.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    IniFile ini(m_file);
    EXPECT_THROW(ini.writeString("A", "k", "2"), IniError);
    EXPECT_EQ(fileBytes(m_file), "[A]\r\nk=1\r\n");
    EXPECT_EQ(ini.readString("A", "k", ""), "1");
}

TEST_F(IniFileTest, ASettingsWriteCutOffByTheFileSizeLimitKeepsTheOldFile)
{
    // The old file has 10 + 500 + 2 = 512 bytes. The edit makes the value 49 bytes longer, so the
    // new file has 561: the limits 0 and 100 stop the write and 600 lets it through.
    const std::string old = "[A]\r\nk=1\r\n" + std::string(500, ';') + "\r\n";
    for (const rlim_t limit : {rlim_t{0}, rlim_t{100}, rlim_t{600}}) {
        SCOPED_TRACE(limit);
        overwriteInPlace(m_file, old);
        const bool succeeded = test::succeedsUnderFileSizeLimit(limit, [this] {
            IniFile(m_file).writeString("A", "k", std::string(50, '2'));
        });
        EXPECT_EQ(succeeded, limit == 600);
        const std::string now = fileBytes(m_file);
        // The file holds either the old value or the whole new one, never a shortened one.
        EXPECT_EQ(IniFile(m_file).readString("A", "k", ""), succeeded ? std::string(50, '2') : "1");
        if (!succeeded) {
            EXPECT_EQ(now, old);
        }
        // No temporary file remains, whether the write failed or succeeded.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
    }
}

TEST_F(IniFileTest, AccountsWithDifferentUmasksShareAFolderOfMode777)
{
    // Replacing a file means creating and renaming in the folder, so the second account needs
    // write permission there.
    fs::permissions(m_dir, fs::perms::all);
    // The first account's umask leaves the file readable only; the second account's
    // (another user where the test runs as root) leaves its new files private.
    const auto writeAs = [this](mode_t mask, bool otherAccount, const char* key) {
        return test::succeedsInChild(
            [mask, otherAccount] {
                ::umask(mask);
                if (otherAccount && ::geteuid() == 0 && ::setuid(test::nobody) != 0)
                    throw std::runtime_error("cannot change the account");
            },
            [this, key] { IniFile(m_file).writeString("Shared", key, "1"); });
    };
    // The accounts take turns, so each has to read and replace a file that the other one left. If
    // a replacement took on the private mode of umask 077, the other account could be shut out.
    EXPECT_TRUE(writeAs(022, false, "first"));
    EXPECT_TRUE(writeAs(077, true, "second"));
    EXPECT_TRUE(writeAs(022, false, "third"));
    EXPECT_TRUE(writeAs(077, true, "fourth"));
    const IniFile ini(m_file);
    // All four keys must be there: a writer that could not read the file and started from an empty
    // one would have lost the earlier keys.
    for (const char* key : {"first", "second", "third", "fourth"})
        EXPECT_TRUE(ini.valueExists("Shared", key)) << key;
}

} // namespace
} // namespace bexa
