/*
 * Checks when a late charge is added to an invoice's items and when it is refused, and that a
 * crash in between leaves no half-done state. The tests load an invoice through shown(), build a
 * charge of 6.50 with charge(), and pass both to LateCharge::Add, which compares the invoice as
 * read with what the log holds by then.
 */
#include "mailer/LateCharge.h"

#include "logs/LogModel.h"
#include "logs/payment/InvoicePayment.h"
#include "logs/tests/FixtureLogs.h"
#include "records/InvoiceAmounts.h"
#include "tests/ChildProcess.h"
#include "tests/CrashPoints.h"
#include "tests/TestCaseFolder.h"

#include <stdexcept>

namespace bexa {
namespace {

class LateChargeTest : public FixtureLogs {
protected:
    void SetUp() override { write("main"); }
    // The number must be one that the log holds, because the result of load() is dereferenced
    // directly.
    LoadedInvoice shown(const std::string& number)
    {
        LogModel model;
        EXPECT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
        return *model.load(number);
    }
    InvoiceItemRecord charge(const std::string& number) const
    {
        return LateCharge::Item(number, "Late Payment Charge", "Paid after 30 days", Money(6.5L), now);
    }
};

// A log opened from another folder than the program folder is changed under its own
// folder's lock and journal.
TEST_F(LateChargeTest, AChargeOnALogOfAnotherFolderIsAddedThere)
{
    // shown() names the log without a folder, so it is called while the fixture's folder is still
    // the program folder.
    const LoadedInvoice invoice = shown("A-1001");
    const std::size_t before = OpenItemFile(folder.file("12-1998.bwi")).count();
    const test::TestCaseFolder programFolder("bexa-program");
    ProgramFolder::setForTesting(programFolder.path());
    ItemFile items = OpenItemFile(folder.file("12-1998.bwi"));
    EXPECT_TRUE(LateCharge::Add(OpenLogFile(folder.file("12-1998.bwl")), items, invoice, charge("A-1001")));
    // Set back before programFolder goes out of scope, so the program folder does not point at the
    // temporary one any longer.
    ProgramFolder::setForTesting(folder.path());
    EXPECT_EQ(items.count(), before + 1);
    // Nothing may be left in the program folder, neither a lock nor a journal nor a log.
    EXPECT_TRUE(std::filesystem::is_empty(programFolder.path()));
}

// Another program changes the invoice after the charge dialog read it: a void (as a merge
// leaves it), a payment or another charge refuses the charge; a change to another invoice
// does not.
TEST_F(LateChargeTest, AChargeConfirmedAfterAnotherProgramChangedTheInvoiceIsNotAdded)
{
    struct Case {
        const char* change;
        bool added;
    };
    const Case cases[] = {{"void", false}, {"payment", false}, {"charge", false}, {"other invoice", true}};
    for (const Case& c : cases) {
        write("main");
        // Read before the child process changes the files, so this copy is out of date when the
        // charge is tried below.
        const LoadedInvoice invoice = shown("A-1001");
        const std::string change = c.change;
        ASSERT_TRUE(test::succeedsInChild([] {}, [&] {
            LogFile log = OpenLogFile("12-1998.bwl");
            ItemFile items = OpenItemFile("12-1998.bwi");
            if (change == "void")
                InvoicePayment::record(log, items, invoice, Money(140), Money(), now, "VOID");
            else if (change == "payment")
                InvoicePayment::record(log, items, invoice, Money(140), Money(20), now, "NET 30");
            else if (change == "charge")
                LateCharge::Add(log, items, invoice, charge("A-1001"));
            else
                InvoicePayment::record(log, items, shown("A-1008"), Money(40), Money(40), now, "PAID");
        })) << change;
        // Taken after the child's change, so in the "charge" case it already includes the child's
        // own charge.
        const std::string before = folder.bytes("12-1998.bwi");
        LogFile log = OpenLogFile("12-1998.bwl");
        ItemFile items = OpenItemFile("12-1998.bwi");

        EXPECT_EQ(LateCharge::Add(log, items, invoice, charge("A-1001")).has_value(), c.added) << change;
        // For an added charge this checks that the earlier bytes are unchanged at the start of the
        // file; the count below checks that one record follows them. A refused charge must leave
        // the file byte for byte the same.
        EXPECT_EQ(folder.bytes("12-1998.bwi"), c.added ? before + folder.bytes("12-1998.bwi").substr(before.size())
                                                        : before)
            << change;
        EXPECT_EQ(items.count(), c.added ? 11u : before.size() / InvoiceItemRecord::Size) << change;
    }
}

TEST_F(LateChargeTest, EveryCrashPointLeavesTheItemFileAsBeforeOrAfterTheCharge)
{
    const LoadedInvoice invoice = shown("A-1001");
    // The first lambda restores the files, the second adds the charge, and the third opens the
    // item file again after a crash.
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(
        folder.path(),
        [&] { rewrite("main"); },
        [&] {
            LogFile log = OpenLogFile("12-1998.bwl");
            ItemFile items = OpenItemFile("12-1998.bwi");
            // A refusal would leave the files as before and so look like a good result; throwing
            // makes it visible.
            if (!LateCharge::Add(log, items, invoice, charge("A-1001")))
                throw std::runtime_error("refused");
        },
        [&] { OpenItemFile(folder.file("12-1998.bwi")); });
    EXPECT_GE(points, 2u);
    // The invoice of 140.00 has gained the charge of 6.50 once.
    EXPECT_EQ(InvoiceTotal(OpenLogFile("12-1998.bwl"), OpenItemFile("12-1998.bwi"), "A-1001"), Money(146.5L));
}

} // namespace
} // namespace bexa
