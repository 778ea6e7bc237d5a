#include "logs/payment/InvoicePayment.h"

#include "logs/LogModel.h"
#include "logs/tests/FixtureLogs.h"
#include "platform/core/SyncFolder.h"
#include "records/InvoiceAmounts.h"
#include "tests/ChildProcess.h"
#include "tests/CrashPoints.h"
#include "tests/FolderFlushFailures.h"
#include "tests/TestCaseFolder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace bexa {
namespace {

// Offsets of the invoice record's fields, from the record layout.
constexpr std::size_t CreditAt = 868;
constexpr std::size_t CreditDateAt = 876;
constexpr std::size_t TermsAt = 959;
constexpr std::size_t RecordSize = 1132;

class PaymentRecordTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    }
    // The log's bytes with one record's payment fields set as the layout says.
    std::string expected(const std::string& before, std::size_t index, double credit, double date,
                         const std::string& terms) const
    {
        std::string bytes = before;
        char* record = bytes.data() + index * RecordSize;
        std::memcpy(record + CreditAt, &credit, 8);
        std::memcpy(record + CreditDateAt, &date, 8);
        record[TermsAt] = static_cast<char>(terms.size());
        std::memset(record + TermsAt + 1, 0, 20);
        std::memcpy(record + TermsAt + 1, terms.data(), terms.size());
        return bytes;
    }
    // Another program's change of record index of a file, as Python statements on its bytes r
    // (a bytearray of size bytes).
    void change(const std::string& name, std::size_t index, const std::string& statements,
                std::size_t size = RecordSize) const
    {
        const std::string at = std::to_string(index * size);
        const std::string script = std::string(std::getenv("BEXA_PYTHON")) + " -c \"import struct,sys\n"
            "f=open(sys.argv[1],'r+b'); f.seek(" + at + "); r=bytearray(f.read(" + std::to_string(size) + "))\n"
            + statements + "\nf.seek(" + at + "); f.write(r); f.close()\" " + folder.file(name).string();
        ASSERT_EQ(std::system(script.c_str()), 0) << statements;
    }
    double storedDate(std::size_t index) const
    {
        double date = 0;
        std::memcpy(&date, folder.bytes("12-1998.bwl").data() + index * RecordSize + CreditDateAt, 8);
        return date;
    }
    LogModel model;
};

TEST_F(PaymentRecordTest, APaymentChangesOnlyCreditCreditDateAndTermsOfItsRecord)
{
    const std::string before = folder.bytes("12-1998.bwl");
    const LoadedInvoice invoice = *model.load("A-1001");
    LogFile log = OpenLogFile("12-1998.bwl");
    const Money total = InvoiceTotal(log, OpenItemFile("12-1998.bwi"), "A-1001");
    EXPECT_EQ(total, Money(140));
    const InvoicePayment::History history = InvoicePayment::historyOf(invoice.record, total);
    EXPECT_EQ(history.applied, Money(10));
    EXPECT_EQ(history.stillDue(), Money(130));

    ASSERT_TRUE(InvoicePayment::record(log, OpenItemFile("12-1998.bwi"), invoice, total, Money(130), now, "PAID"));
    EXPECT_EQ(folder.bytes("12-1998.bwl"), expected(before, 0, 140, now, "PAID"));
}

// A log opened from another folder than the program folder is changed under its own
// folder's lock and journal.
TEST_F(PaymentRecordTest, APaymentOnALogOfAnotherFolderIsRecordedThere)
{
    const std::string before = folder.bytes("12-1998.bwl");
    const LoadedInvoice invoice = *model.load("A-1001");
    const test::TestCaseFolder programFolder("bexa-program");
    ProgramFolder::setForTesting(programFolder.path());
    LogFile log = OpenLogFile(folder.file("12-1998.bwl"));
    EXPECT_TRUE(InvoicePayment::record(log, OpenItemFile(folder.file("12-1998.bwi")), invoice, Money(140), Money(130),
                                       now, "PAID"));
    ProgramFolder::setForTesting(folder.path());
    EXPECT_EQ(folder.bytes("12-1998.bwl"), expected(before, 0, 140, now, "PAID"));
    EXPECT_TRUE(std::filesystem::is_empty(programFolder.path()));
}

TEST_F(PaymentRecordTest, CreditRules)
{
    struct Case {
        const char* number;
        long double amount;
        double credit;
        bool dated;
        const char* terms;
    };
    const Case cases[] = {
        {"A-1001", -25, 0, false, "NET 30"},         // never below 0, never a percentage
        {"A-1001", 0, 10, false, "NET 30"},          // a status change alone
        {"A-1007", 0, 0.25, false, "NET 30"},        // ten percent of 2.50 becomes an amount
        {"A-1002", 5.5, 5.5, true, "A STATUS LONGER THAN TWENTY"},
    };
    for (const Case& c : cases) {
        write("main");
        LogFile log = OpenLogFile("12-1998.bwl");
        const LoadedInvoice invoice = *model.load(c.number);
        const std::string before = folder.bytes("12-1998.bwl");
        const Money total = InvoiceTotal(log, OpenItemFile("12-1998.bwi"), c.number);
        ASSERT_TRUE(InvoicePayment::record(log, OpenItemFile("12-1998.bwi"), invoice, total, Money(c.amount), now, c.terms));
        const std::string terms = std::string(c.terms).substr(0, 20);
        EXPECT_EQ(folder.bytes("12-1998.bwl"),
                  expected(before, invoice.index, c.credit, c.dated ? now : invoice.record.CreditDate, terms))
            << c.number << " " << static_cast<double>(c.amount);
    }
}

// Another program changes the record after the dialog read it: a change to other fields is
// kept under the payment; a payment, a status or a void recorded meanwhile refuses it.
TEST_F(PaymentRecordTest, TheRecordAsAnotherProgramLeftItIsKeptOrThePaymentRefused)
{
    struct Case {
        const char* change;
        bool recorded;
    };
    const Case cases[] = {
        {"r[980]=5; r[981:986]=b'Later'", true},
        {"struct.pack_into('<d', r, 868, 50.0)", false},
        {"r[959]=4; r[960:964]=b'VOID'", false},
        {"r[959]=4; r[960:964]=b'PAID'", false},
    };
    for (const Case& c : cases) {
        write("main");
        const LoadedInvoice invoice = *model.load("A-1001");
        LogFile log = OpenLogFile("12-1998.bwl");
        const Money total = InvoiceTotal(log, OpenItemFile("12-1998.bwi"), "A-1001");
        change("12-1998.bwl", 0, c.change);
        const std::string changed = folder.bytes("12-1998.bwl");

        EXPECT_EQ(InvoicePayment::record(log, OpenItemFile("12-1998.bwi"), invoice, total, Money(20), now, "NET 30")
                      .has_value(),
                  c.recorded) << c.change;
        EXPECT_EQ(folder.bytes("12-1998.bwl"), c.recorded ? expected(changed, 0, 30, now, "NET 30") : changed)
            << c.change;
    }
}

// The lines make the total the payment is measured against: a line changed, added or moved
// away by another program after the dialog read them refuses the payment.
TEST_F(PaymentRecordTest, APaymentConfirmedAfterTheLinesChangedIsNotRecorded)
{
    const std::vector<std::string> changes = {
        "r[172:178]=bytes([0x82,0,0,0,0,0])",  // quantity 1 -> 2
        "r[1:7]=b'OTHER1'",                                          // the line moved to another invoice
    };
    for (const std::string& statements : changes) {
        rewriteWithYearCopy();
        model.refresh();
        const LoadedInvoice invoice = *model.load("A-1001");
        const std::vector<LogFiles> copies = FiledCopies::of(folder.file("12-1998.bwl"), invoice.record);
        change("12-1998.bwi", 3, statements, InvoiceItemRecord::Size);
        const std::string log = folder.bytes("12-1998.bwl");
        const std::string year = folder.bytes("1998.bwl");
        LogFile open = OpenLogFile("12-1998.bwl");
        EXPECT_FALSE(InvoicePayment::record(open, OpenItemFile("12-1998.bwi"), invoice, Money(140), Money(130), now,
                                            "PAID", copies))
            << statements;
        EXPECT_EQ(folder.bytes("12-1998.bwl"), log) << statements;
        EXPECT_EQ(folder.bytes("1998.bwl"), year) << statements;
    }
}

// The invoice's copy in the other log is rewritten only when it holds the status, credit
// and payment date of the invoice shown; a voided copy or another credit, whichever log
// the payment comes from, refuses the whole payment and names the log that differs.
TEST_F(PaymentRecordTest, ACopyThatDiffersRefusesThePaymentInEitherLog)
{
    struct Case {
        const char* open;
        const char* other;
        const char* change;  // of A-1001 in the other log
        const char* refusal;
    };
    const Case cases[] = {
        {"12-1998.bwl", "1998.bwl", "", nullptr},
        {"12-1998.bwl", "1998.bwl", "r[959]=4; r[960:966]=b'VOID\\0\\0'", "Invoice A-1001 is voided in 1998.bwl"},
        {"12-1998.bwl", "1998.bwl", "struct.pack_into('<d', r, 868, 30.0)", "Invoice A-1001 in 1998.bwl has another"},
        {"1998.bwl", "12-1998.bwl", "struct.pack_into('<d', r, 868, 150.0)", "Invoice A-1001 in 12-1998.bwl has another"},
        {"1998.bwl", "12-1998.bwl", "struct.pack_into('<d', r, 876, 36000.0)", "Invoice A-1001 in 12-1998.bwl has another"},
    };
    for (const Case& c : cases) {
        rewriteWithYearCopy();
        change(c.other, 0, c.change);
        LogModel opened;
        ASSERT_EQ(opened.open(c.open).outcome, LogModel::OpenOutcome::Opened);
        const LoadedInvoice invoice = *opened.load("A-1001");
        const std::vector<LogFiles> copies = FiledCopies::of(folder.file(c.open), invoice.record);
        ASSERT_EQ(copies.size(), 1u) << c.open;
        const std::string open = folder.bytes(c.open);
        const std::string other = folder.bytes(c.other);
        LogFile log = OpenLogFile(c.open);
        const ItemFile items = OpenItemFile(LogFiles::beside(folder.file(c.open)).items);
        const auto pay = [&] {
            return InvoicePayment::record(log, items, invoice, Money(140), Money(20), now, "NET 30", copies);
        };
        if (!c.refusal) {
            EXPECT_TRUE(pay()) << c.open;
            EXPECT_EQ(folder.bytes(c.open), expected(open, 0, 30, now, "NET 30"));
            EXPECT_EQ(folder.bytes(c.other), expected(other, 0, 30, now, "NET 30"));
            continue;
        }
        try {
            pay();
            ADD_FAILURE() << c.change << " was not refused";
        } catch (const InvoicePayment::Refused& refused) {
            EXPECT_TRUE(std::string(refused.what()).starts_with(c.refusal)) << refused.what();
            EXPECT_TRUE(std::string(refused.what()).ends_with("Nothing was written.")) << refused.what();
        }
        EXPECT_EQ(folder.bytes(c.open), open) << c.change;
        EXPECT_EQ(folder.bytes(c.other), other) << c.change;
    }
}

// A voided invoice (merged into another) takes no payment and no new status, also when it
// was shown voided: the check is made under the lock.
TEST_F(PaymentRecordTest, AVoidedInvoiceTakesNoPaymentAndNoStatus)
{
    struct Case {
        long double amount;
        const char* status;
    };
    const Case cases[] = {{15, "NET 30"}, {0, "PAID"}, {0, "NET 30"}, {-5, "VOID"}};
    for (const Case& c : cases) {
        const LoadedInvoice invoice = *model.load("A-1003");
        ASSERT_EQ(invoice.record.Terms, "VOID");
        const std::string before = folder.bytes("12-1998.bwl");
        LogFile log = OpenLogFile("12-1998.bwl");
        EXPECT_THROW(InvoicePayment::record(log, OpenItemFile("12-1998.bwi"), invoice, Money(12.5), Money(c.amount),
                                            now, c.status),
                     InvoicePayment::Refused)
            << c.status;
        EXPECT_EQ(folder.bytes("12-1998.bwl"), before) << c.status;
    }
    EXPECT_EQ(InvoicePayment::voidedText("1007"),
              "Invoice 1007 is voided (merged into another invoice, or cancelled), so it takes no payment and no "
              "change of status; a payment for a merged invoice goes on the invoice it was merged into. Nothing "
              "was written.");
}

// Refused after the journal held the copies' files (the invoice changed, a copy differs):
// nothing is written and the program goes on, with every file it opened still sound.
TEST_F(PaymentRecordTest, ARefusalWithCopiesLeavesEveryFileAsItWas)
{
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"12-1998.bwl", "struct.pack_into('<d', r, 868, 50.0)"},
        {"1998.bwl", "r[959]=4; r[960:966]=b'VOID\\0\\0'"},
    };
    for (const auto& [name, statements] : changes) {
        rewriteWithYearCopy();
        model.refresh();
        const LoadedInvoice invoice = *model.load("A-1001");
        const std::vector<LogFiles> copies = FiledCopies::of(folder.file("12-1998.bwl"), invoice.record);
        change(name, 0, statements);
        const std::string log = folder.bytes("12-1998.bwl");
        const std::string year = folder.bytes("1998.bwl");
        for (int again = 0; again < 3; ++again) {
            LogFile open = OpenLogFile("12-1998.bwl");
            try {
                EXPECT_FALSE(InvoicePayment::record(open, OpenItemFile("12-1998.bwi"), invoice, Money(140),
                                                    Money(130), now, "PAID", copies));
            } catch (const InvoicePayment::Refused&) {
            }
            EXPECT_EQ(folder.bytes("12-1998.bwl"), log) << statements;
            EXPECT_EQ(folder.bytes("1998.bwl"), year) << statements;
        }
    }
}

TEST_F(PaymentRecordTest, AnInvoiceMovedMeanwhileIsFoundAgainWhereItIsNow)
{
    const LoadedInvoice invoice = *model.load("A-1001");
    const std::string before = folder.bytes("12-1998.bwl");
    LogFile log = OpenLogFile("12-1998.bwl");
    // Shown at index 1 (before a pack moved it); index 1 holds another invoice now.
    LoadedInvoice moved = invoice;
    moved.index = 1;
    EXPECT_TRUE(InvoicePayment::record(log, OpenItemFile("12-1998.bwi"), moved, Money(140), Money(130), now, "PAID"));
    EXPECT_EQ(folder.bytes("12-1998.bwl"), expected(before, 0, 140, now, "PAID"));
}

// The payment and its copy in the year's log: a kill at any write leaves both as they were
// or both paid.
TEST_F(PaymentRecordTest, EveryCrashPointLeavesTheLogsAsBeforeOrAfterThePayment)
{
    const auto prepare = [&] { rewriteWithYearCopy(); };
    prepare();
    model.refresh();
    const LoadedInvoice invoice = *model.load("A-1001");
    const std::vector<LogFiles> copies = FiledCopies::of(folder.file("12-1998.bwl"), invoice.record);
    ASSERT_EQ(copies.size(), 1u);
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(
        folder.path(), prepare,
        [&] {
            LogFile log = OpenLogFile("12-1998.bwl");
            if (!InvoicePayment::record(log, OpenItemFile("12-1998.bwi"), invoice, Money(140), Money(130), now, "PAID",
                                        copies))
                throw std::runtime_error("refused");
        },
        [&] { OpenLogFile(folder.file("12-1998.bwl")); });
    EXPECT_GE(points, 3u);
    EXPECT_EQ(OpenLogFile("1998.bwl").read(0)->Terms, "PAID");
}

// Whichever flush of the folder fails, the payment is either not made and said to have
// failed, or made and said to be made; once made, the same payment again is refused.
TEST_F(PaymentRecordTest, AFailedFolderFlushNeverHidesWhetherThePaymentWasMade)
{
    const LoadedInvoice invoice = *model.load("A-1001");
    const std::string before = folder.bytes("12-1998.bwl");
    const auto pay = [&]() -> std::optional<OperationJournal::Completion> {
        LogFile log = OpenLogFile("12-1998.bwl");
        return InvoicePayment::record(log, OpenItemFile("12-1998.bwi"), invoice, Money(140), Money(130), now, "PAID");
    };
    const std::size_t flushes = test::forEachFolderFlushFailure(
        [&] { write("main"); }, [&] { return pay().value(); },
        [&](std::size_t call, const std::optional<OperationJournal::Completion>& made) {
            if (!made) {
                EXPECT_EQ(folder.bytes("12-1998.bwl"), before) << call;
                return;
            }
            EXPECT_EQ(folder.bytes("12-1998.bwl"), expected(before, 0, 140, now, "PAID")) << call;
            if (!made->flushed()) {
                EXPECT_TRUE(made->told("The payment was recorded")
                                .starts_with("The payment was recorded, but the folder could not be flushed to disk: "))
                    << made->told("The payment was recorded");
            }
            EXPECT_FALSE(pay()) << call;
            EXPECT_EQ(OpenLogFile("12-1998.bwl").read(0)->Credit, 140) << call;
        });
    EXPECT_GE(flushes, 2u);
}

// A shared folder made read-only whose logs stay writable: the payment is recorded, and a
// kill at any write leaves a journal that the user's next program finds and puts back.
TEST_F(PaymentRecordTest, APaymentIsRecordedInAReadOnlyFolderWhoseLogIsWritable)
{
    const LoadedInvoice invoice = *model.load("A-1001");
    const auto prepare = [&] {
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        rewrite("main");
        for (const char* name : {"12-1998.bwl", "12-1998.bwi"})
            ASSERT_EQ(::chmod(folder.file(name).c_str(), 0666), 0);
        // The lock and the journal, made by the first operation of an account that may
        // create files in the folder, serve every account.
        {
            LogFile log = OpenLogFile("12-1998.bwl");
            OperationJournal made("Setting up");
            made.hold({&log.records()});
            made.apply([] {});
        }
        ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    };
    const auto pay = [&] {
        const test::AsNobody nobody;
        LogFile log = OpenLogFile("12-1998.bwl");
        if (!InvoicePayment::record(log, OpenItemFile("12-1998.bwi"), invoice, Money(140), Money(130), now, "PAID"))
            throw std::runtime_error("refused");
    };
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(folder.path(), prepare, pay, [&] {
        const test::AsNobody nobody;
        OpenLogFile(folder.file("12-1998.bwl"));
    });
    EXPECT_GE(points, 2u);
    EXPECT_EQ(OpenLogFile("12-1998.bwl").read(0)->Terms, "PAID");
    EXPECT_FALSE(OperationJournal::isLeft());
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
}

TEST_F(PaymentRecordTest, PaidIsDecidedInWholeCents)
{
    struct Case {
        long double applied, amount, total;
        bool paid;
    };
    const Case cases[] = {
        {20, 80, 100, true},      {20, 79.99L, 100, false}, {20, 79.999L, 100, true},
        {20, 80, 100.004L, true}, {0, 0, 0, true},          {20, 79.994L, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvoicePayment::paysInFull(Money(c.applied), Money(c.amount), Money(c.total)), c.paid)
            << static_cast<double>(c.amount) << " of " << static_cast<double>(c.total);
}

} // namespace
} // namespace bexa
