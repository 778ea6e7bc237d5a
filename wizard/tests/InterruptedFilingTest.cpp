/*
 * Checks that a filing cut off halfway is undone by the next one, and that the user hears of it
 * afterwards. The first filing is left interrupted on purpose, the second runs normally, and then
 * the message, the monthly and yearly files and the journal are examined.
 */
#include "wizard/InvoiceFiler.h"
#include "wizard/tests/WizardTestFolder.h"

#include "platform/gui/tests/MessageRecorder.h"
#include "platform/gui/tests/NoticesInstalled.h"
#include "records/DataFile.h"
#include "tests/InterruptedOperation.h"
#include "tests/Patience.h"

#include <QTest>

#include <gtest/gtest.h>

namespace bexa {
namespace {

class InterruptedFilingTest : public testsupport::WizardTestFolder {
protected:
    // Builds a filing with the given number in the header and in each of its items. The annual log
    // is switched on so that the yearly files take part in the undoing as well.
    FilingRequest request(const std::string& number, std::size_t lines) const
    {
        FilingRequest r;
        r.header.InvoiceNumber = number;
        r.header.InvoiceDate = now();
        r.items.resize(lines);
        for (InvoiceItemRecord& item : r.items)
            item.InvoiceNumber = number;
        r.annualLog = true;
        return r;
    }
};

// Another wizard ended in the middle of filing 1001: the next filing puts its files back
// first, and the user is told once the filing let its locks go.
TEST_F(InterruptedFilingTest, AnotherWizardsInterruptedFilingIsUndoneAndTold)
{
    const testsupport::NoticesInstalled notices;
    testsupport::MessageRecorder recorder;
    // The filing is stopped once the monthly item file holds data, so there is something written
    // to put back.
    ASSERT_TRUE(test::leaveInterrupted([&] { InvoiceFiler::file(request("1001", 40)); },
                                       [&] { return std::filesystem::file_size(folder() / "12-2026.bwi") > 0; }));
    InvoiceFiler::file(request("1002", 2));
    EXPECT_TRUE(recorder.messages.empty()) << "told while the filing went on";
    // The message needs the event loop to run, which qWaitFor does while it waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.messages.empty(); }, test::patienceMs));
    ASSERT_EQ(recorder.messages.size(), 1u);
    const std::string told = recorder.messages.front().text.toStdString();
    EXPECT_TRUE(told.starts_with("Filing invoice 1001 by wizard_tests (")) << told;
    for (const char* file : {"12-2026.bwl", "12-2026.bwi", "2026.bwl", "2026.bwi"})
        EXPECT_NE(told.find(file), std::string::npos) << file << ": " << told;
    for (const char* log : {"12-2026.bwl", "2026.bwl"}) {
        const LogFile filed = OpenLogFile(log);
        // One record in each log means that 1001 is gone and only 1002 was filed.
        ASSERT_EQ(filed.count(), 1u) << log;
        EXPECT_EQ(filed.read(0)->InvoiceNumber, "1002") << log;
    }
    // Two items are left, those of 1002; none of the 40 asked for by 1001 may remain.
    EXPECT_EQ(OpenItemFile("12-2026.bwi").count(), 2u);
    EXPECT_FALSE(OperationJournal::isLeft());
}

} // namespace
} // namespace bexa
