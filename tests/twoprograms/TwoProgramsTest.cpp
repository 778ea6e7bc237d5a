#include "dataeditor/ProgressSink.h"
#include "dataeditor/RecordEditor.h"
#include "logs/FiledCopies.h"
#include "logs/InvoiceMerger.h"
#include "logs/LogModel.h"
#include "logs/payment/InvoicePayment.h"
#include "logs/tests/FixtureLogs.h"
#include "mailer/InvoiceTransfer.h"
#include "mailer/MailerLog.h"
#include "platform/core/DateTime.h"
#include "platform/core/IniFile.h"
#include "platform/core/LockWait.h"
#include "records/CustomerRoutines.h"
#include "records/DataFile.h"
#include "records/InvoiceAmounts.h"
#include "records/SettingsCatalogue.h"
#include "tests/Patience.h"
#include "wizard/InvoiceFiler.h"
#include "wizard/InvoiceNumbering.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bexa {
namespace {

namespace fs = std::filesystem;

// Exit statuses of a program's work in its process.
constexpr int Done = 0;
constexpr int Refused = 3;
constexpr int Failed = 4;

// Starts each program's work in a process of its own at one moment and waits for all of
// them, as long as patience allows: one still running then has hung and is ended.
std::vector<int> runAtOnce(const std::vector<std::function<int()>>& programs)
{
    int start[2];
    EXPECT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (const std::function<int()>& program : programs) {
        const pid_t child = ::fork();
        if (child == 0) {
            char go = 0;
            static_cast<void>(::read(start[0], &go, 1));
            int status = Failed;
            try {
                status = program();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
            }
            ::_exit(status);
        }
        children.push_back(child);
    }
    const std::string go(programs.size(), 'g');
    static_cast<void>(::write(start[1], go.data(), go.size()));
    ::close(start[0]);
    ::close(start[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::patienceMs);
    std::vector<int> statuses;
    for (const pid_t child : children) {
        const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
        pollfd end{ended, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (::poll(&end, 1, static_cast<int>(std::max<long long>(0, left.count()))) != 1) {
            ADD_FAILURE() << "process " << child << " hung";
            ::kill(child, SIGKILL);
        }
        ::close(ended);
        int status = 0;
        ::waitpid(child, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

// What the independent decoder finds wrong with the folder; empty when nothing.
std::string checked(const std::string& arguments)
{
    const std::string command = "/usr/bin/python3 " + std::string(std::getenv("BEXA_SOURCE_DIR"))
        + "/tests/twoprograms/two_programs_check.py " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string told;
    for (char buffer[512]; std::fgets(buffer, sizeof buffer, pipe);)
        told += buffer;
    const int status = ::pclose(pipe);
    return status == 0 ? told : "status " + std::to_string(status) + ": " + told;
}

// Both programs wait for each other's locks after only a moment, as over a network folder
// where a lock is held longer than on a local disk, and go on waiting without a question.
class TwoProgramsTest : public FixtureLogs {
protected:
    TwoProgramsTest()
    {
        LockWait::setWaiter(
            [](const std::string&, const LockWait::Attempt& attempt) {
                while (!attempt())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return true;
            },
            std::chrono::milliseconds(30));
    }
    ~TwoProgramsTest() override
    {
        LockWait::setWaiter(LockWait::waitOnStandardError, std::chrono::milliseconds(1000));
    }

    void clear() const
    {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove_all(entry.path());
    }

    // A wizard's filing of an invoice with its lines, each of product "W-<line>".
    static FilingRequest filing(const std::string& number, DateTimeValue date, int lines)
    {
        FilingRequest request;
        request.header.InvoiceNumber = number;
        request.header.InvoiceDate = date;
        request.annualLog = true;
        for (int line = 0; line < lines; ++line) {
            InvoiceItemRecord item;
            item.InvoiceNumber = number;
            item.ProductID = "W-" + std::to_string(line);
            item.Quantity = 1;
            item.UnitCost = 10;
            request.items.push_back(item);
        }
        return request;
    }

    // A payment on A-1001 beside a merge of A-1001 and A-1007, 20 rounds.
    void paymentBesideMerge(bool shownBefore);
};

// The viewer merges two invoices of December's log while a wizard files a new invoice into
// it: neither waits for ever, and both are in the files whole.
TEST_F(TwoProgramsTest, AMergeAndAFilingOfOneMonthBothCompleteWhole)
{
    const fs::path before = folder.path().parent_path() / (folder.path().filename().string() + "-before");
    for (int round = 0; round < 10; ++round) {
        clear();
        write("main");
        fs::remove_all(before);
        fs::copy(folder.path(), before);
        const std::string filed = "W-" + std::to_string(round);
        const InvoiceMerger::Request merge{folder.file("12-1998.bwl"), folder.file("12-1998.bwi"),
                                           {"A-1001", "A-1007"}, "M-1", {}, {}};
        const std::vector<int> statuses = runAtOnce({
            [&] {
                InvoiceMerger::merge(merge, "mmm dd, yyyy", [](InvoiceMerger::Step, const std::string&) {});
                return Done;
            },
            [&] {
                InvoiceFiler::file(filing(filed, DateTime::encodeDate(1998, 12, 30), 7));
                return Done;
            },
        });
        EXPECT_EQ(statuses, (std::vector<int>{Done, Done})) << "round " << round;
        EXPECT_EQ(checked("merge-filing " + before.string() + " " + folder.path().string() + " " + filed
                          + " 7 M-1 A-1001 A-1007"),
                  "")
            << "round " << round;
    }
    fs::remove_all(before);
}

// A wizard writes back a customer it showed at index 1 while a data editor packs the
// customer file, moving it: the change goes to that customer, and no other is lost.
TEST_F(TwoProgramsTest, ACustomerWrittenBackBesideAPackChangesItselfAndLosesNoOther)
{
    for (int round = 0; round < 20; ++round) {
        clear();
        {
            CustomerFile people = OpenCustomerFile("people.bwc");
            AppendCustomerRecord(people, {"deleted", "Gone Co"});
            AppendCustomerRecord(people, {"Old Person", "Old Co"});
            AppendCustomerRecord(people, {"Other Person", "Other Co"});
        }
        const std::vector<int> statuses = runAtOnce({
            [&] {
                FilingRequest request = filing("W-1", DateTime::encodeDate(1998, 12, 30), 1);
                request.customerFile = folder.file("people.bwc");
                request.customerWrites = {{1, {"Old Person", "Changed Co"}, {"Old Person", "Old Co"}}};
                InvoiceFiler::file(request);
                return Done;
            },
            [&] {
                RecordEditor<CustomerRecord> editor(folder.file("people.bwc"));
                SilentProgress progress;
                editor.pack(progress);
                return Done;
            },
        });
        EXPECT_EQ(statuses, (std::vector<int>{Done, Done})) << "round " << round;
        EXPECT_EQ(checked("customer-pack " + folder.path().string()), "") << "round " << round;
    }
}

// A viewer's payment on A-1001, read as the viewer's list chose it: before either began
// (shownBefore) or as the payment begins, beside another viewer's merge of A-1001 and A-1007;
// the year's log holds the month's invoices too, as the wizard files them. The payment
// lands before the merge, so the merged invoice carries it, or is refused; never on the
// merged-away invoice, and no program ends abnormally.
void TwoProgramsTest::paymentBesideMerge(bool shownBefore)
{
    const fs::path before = folder.path().parent_path() / (folder.path().filename().string() + "-before");
    for (int round = 0; round < 20; ++round) {
        clear();
        write("main");
        fs::copy_file(folder.file("12-1998.bwl"), folder.file("1998.bwl"));
        fs::copy_file(folder.file("12-1998.bwi"), folder.file("1998.bwi"));
        fs::remove_all(before);
        fs::copy(folder.path(), before);
        const InvoiceMerger::Request merge{folder.file("12-1998.bwl"), folder.file("12-1998.bwi"),
                                           {"A-1001", "A-1007"}, "M-1", {}, {}};
        const auto shown = [&] {
            LogModel model;
            model.open(folder.file("12-1998.bwl").string());
            return *model.load("A-1001");
        };
        const LoadedInvoice shownFirst = shown();
        const std::vector<int> statuses = runAtOnce({
            [&] {
                try {
                    InvoiceMerger::merge(merge, "mmm dd, yyyy", [](InvoiceMerger::Step, const std::string&) {});
                } catch (const std::invalid_argument&) {
                    return Refused;
                }
                return Done;
            },
            [&] {
                const LoadedInvoice invoice = shownBefore ? shownFirst : shown();
                LogFile log = OpenLogFile("12-1998.bwl");
                const ItemFile items = OpenItemFile("12-1998.bwi");
                const Money total = InvoiceTotal(log, items, "A-1001");
                try {
                    return InvoicePayment::record(log, items, invoice, total, Money(25), now, "NET 30",
                                                  FiledCopies::of(folder.file("12-1998.bwl"), invoice.record))
                        ? Done
                        : Refused;
                } catch (const InvoicePayment::Refused&) {
                    return Refused;
                }
            },
        });
        ASSERT_EQ(statuses.size(), 2u);
        for (const int status : statuses)
            EXPECT_TRUE(status == Done || status == Refused) << "round " << round << ": ended with " << status;
        EXPECT_NE(statuses, (std::vector<int>{Refused, Refused})) << "round " << round;
        EXPECT_EQ(checked("payment-merge " + before.string() + " " + folder.path().string() + " "
                          + (statuses[0] == Done ? "merged" : "-") + " " + (statuses[1] == Done ? "paid" : "-")),
                  "")
            << "round " << round << ": " << statuses[0] << " " << statuses[1];
    }
    fs::remove_all(before);
}

TEST_F(TwoProgramsTest, APaymentShownBeforeAMergeNeverLandsOnTheMergedAwayInvoice)
{
    paymentBesideMerge(true);
}

TEST_F(TwoProgramsTest, APaymentOnAnInvoiceReadBesideAMergeLandsOnTheMergedInvoiceOrIsRefused)
{
    paymentBesideMerge(false);
}

// A wizard files its next serial invoice while a mailer transfers a recurring invoice into
// the same month: no number on two invoices, the invoice transferred once, no lines mixed.
TEST_F(TwoProgramsTest, AFilingWhileAMailerTransfersGivesEachNumberOneInvoice)
{
    const DateTimeValue december14 = DateTime::encodeDate(1998, 12, 14) + DateTime::encodeTime(15, 30, 0);
    Clock::setForTesting(december14);
    for (int round = 0; round < 30; ++round) {
        clear();
        {
            InvoiceRecord recurring;
            recurring.InvoiceNumber = "1001";
            recurring.InvoiceDate = december14 - 29;
            recurring.CreditDate = december14 - 29;
            recurring.Terms = "NET 30";
            OpenLogFile("monthly.bwl").append(recurring);
            ItemFile items = OpenItemFile("monthly.bwi");
            for (int line = 0; line < 2; ++line) {
                InvoiceItemRecord item;
                item.InvoiceNumber = "1001";
                item.ProductID = "S-" + std::to_string(line);
                item.Quantity = 1;
                item.UnitCost = 40;
                items.append(item);
            }
            SettingsCatalogue settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Wizard);
            settings.setSerialInvoices(true);
            settings.setLastInvoice("120");
        }
        std::string filed;
        {
            // The wizard numbered its invoice at step 9, before either began.
            const SettingsCatalogue settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Wizard);
            filed = InvoiceNumbering(settings).number("", InvoiceNumbering::startStamp(), "AB");
        }
        ASSERT_EQ(filed, "121");
        const std::vector<int> statuses = runAtOnce({
            [&] {
                SettingsCatalogue settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Wizard);
                FilingRequest request = filing(filed, december14, 3);
                request.settingsFile = SettingsCatalogue::defaultFileName();
                request.noteNumber = [&] { InvoiceNumbering::noteFiled(settings, filed); };
                try {
                    InvoiceFiler::file(request);
                } catch (const DuplicateInvoiceNumber&) {
                    return Refused;
                }
                return Done;
            },
            [&] {
                MailerLog log;
                log.open("monthly.bwl");
                const InvoiceTransfer transfer{IniFile(SettingsCatalogue::defaultFileName())};
                const InvoiceTransfer::Result result = transfer.transfer(log, "1001", december14);
                if (result.outcome == InvoiceTransfer::Outcome::Transferred)
                    return Done;
                std::fprintf(stderr, "transfer: %d %s\n", static_cast<int>(result.outcome), result.failure.c_str());
                return Failed;
            },
        });
        ASSERT_EQ(statuses.size(), 2u);
        EXPECT_TRUE(statuses[0] == Done || statuses[0] == Refused) << "round " << round << ": " << statuses[0];
        EXPECT_EQ(statuses[1], Done) << "round " << round;
        EXPECT_EQ(checked("filing-transfer " + folder.path().string() + " " + (statuses[0] == Done ? filed : "-")
                          + " 3 2"),
                  "")
            << "round " << round;
    }
}

} // namespace
} // namespace bexa
