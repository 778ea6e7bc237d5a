#include "wizard/InvoiceFiler.h"
#include "wizard/tests/WizardTestFolder.h"

#include "records/CustomerRoutines.h"
#include "records/DataFile.h"
#include "tests/AnotherAccount.h"
#include "tests/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <map>

namespace bexa {
namespace {

class InvoiceFilerTest : public testsupport::WizardTestFolder {
protected:
    FilingRequest request(const std::string& number) const
    {
        FilingRequest r;
        r.header.InvoiceNumber = number;
        r.header.InvoiceDate = now();
        r.overflow = OverflowRecord{number, std::string(90, 'n'), "CARRIER"};
        r.items.resize(3);
        for (InvoiceItemRecord& item : r.items)
            item.InvoiceNumber = number;
        r.annualLog = true;
        r.recurringLog = "monthly.bwl";
        r.customerFile = "people.bwc";
        r.customerWrites = {{std::nullopt, {"New Person", "New Co"}}, {0, {"Old Person", "Changed Co"}}};
        return r;
    }

    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = contents(entry.path());
        }
        return files;
    }

    void seed() const
    {
        CustomerFile people = OpenCustomerFile("people.bwc");
        AppendCustomerRecord(people, {"Old Person", "Old Co"});
        LogFile log = OpenLogFile("12-2026.bwl");
        InvoiceRecord earlier;
        earlier.InvoiceNumber = "OLD-1";
        log.append(earlier);
    }
};

TEST_F(InvoiceFilerTest, AppendsToEveryTargetAndWritesBackCustomers)
{
    seed();
    EXPECT_EQ(InvoiceFiler::file(request("INV-1")), folder() / "12-2026.bwl");
    for (const char* log : {"12-2026", "2026", "monthly"}) {
        const LogFile headers = OpenLogFile(std::string(log) + ".bwl");
        EXPECT_EQ(headers.read(headers.count() - 1)->InvoiceNumber, "INV-1") << log;
        EXPECT_EQ(OpenItemFile(std::string(log) + ".bwi").count(), 3u) << log;
    }
    const CustomerFile people = OpenCustomerFile("people.bwc");
    ASSERT_EQ(people.count(), 2u);
    EXPECT_EQ(people.read(0)->Lines[0], "Changed Co");
    EXPECT_EQ(people.read(1)->Name, "New Person");
    EXPECT_TRUE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "INV-1"));
    EXPECT_FALSE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "INV-"));
}

TEST_F(InvoiceFilerTest, TheNumberCheckReadsALogOthersMayOnlyRead)
{
    namespace fs = std::filesystem;
    seed();
    InvoiceFiler::file(request("INV-1"));
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(folder() / "12-2026.bwl", readable);
    fs::permissions(folder(), readable | fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const test::AnotherAccount other;
    EXPECT_TRUE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "INV-1"));
    EXPECT_FALSE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "INV-2"));
    EXPECT_FALSE(InvoiceFiler::holdsNumber(folder() / "01-2027.bwl", "INV-1"));
    EXPECT_FALSE(fs::exists(folder() / "01-2027.bwl"));
}

TEST_F(InvoiceFilerTest, ANumberAlreadyInATargetLogFilesNothing)
{
    seed();
    InvoiceRecord annual;
    annual.InvoiceNumber = "INV-2";
    LogFile year = OpenLogFile("2026.bwl");
    year.append(annual);
    const auto before = snapshot();
    EXPECT_THROW(InvoiceFiler::file(request("INV-2")), DuplicateInvoiceNumber);
    EXPECT_THROW(InvoiceFiler::file(request("OLD-1")), DuplicateInvoiceNumber);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(InvoiceFilerTest, AFileThatCannotBeOpenedLeavesEveryFileAsItWas)
{
    seed();
    std::filesystem::create_directory(folder() / "monthly.bwi");
    const auto before = snapshot();
    EXPECT_THROW(InvoiceFiler::file(request("INV-3")), IoError);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(InvoiceFilerTest, AWriteFailingHalfwayCutsEveryAppendBack)
{
    seed();
    // A large annual item file: appending to it goes past the file size limit set below,
    // after the headers and the first item records have been written.
    {
        ItemFile items = OpenItemFile("2026.bwi");
        for (int i = 0; i < 600; ++i)
            items.append(InvoiceItemRecord{});
    }
    const auto before = snapshot();
    {
        const test::FileSizeLimit fullDisk(100000);
        EXPECT_THROW(InvoiceFiler::file(request("INV-4")), IoError);
    }
    EXPECT_EQ(snapshot(), before);
}

} // namespace
} // namespace bexa
