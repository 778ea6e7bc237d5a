/*
 * Tests recovery from a merge that was cut off halfway. The merge is started and left once the
 * log's bytes have changed, then a viewer window opens the same log; both files must be as before,
 * the window must show the restored log, and one message must name the merge and the log.
 */
#include "logs/InvoiceMerger.h"
#include "viewer/TViewerForm.h"

#include "logs/tests/FixtureLogs.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "platform/gui/tests/NoticesInstalled.h"
#include "records/DataFile.h"
#include "tests/InterruptedOperation.h"
#include "tests/Patience.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace bexa {
namespace {

class InterruptedMergeTest : public FixtureLogs {
protected:
    void SetUp() override { write("main"); }
};

// Another viewer ended in the middle of a merge: opening the log puts it back before it
// is shown, and says so once no lock is held.
TEST_F(InterruptedMergeTest, OpeningALogUndoesAnotherViewersInterruptedMergeAndTellsIt)
{
    // Installed before the window opens the log, so that the notice has a way to the recorder.
    const testsupport::NoticesInstalled notices;
    testsupport::MessageRecorder recorder;
    const std::string logBefore = folder.bytes("12-1998.bwl");
    const std::string itemsBefore = folder.bytes("12-1998.bwi");
    const InvoiceMerger::Request merge{folder.file("12-1998.bwl"), folder.file("12-1998.bwi"), {"A-1001", "A-1007"},
                                       "M-1", {}, {}};
    ASSERT_TRUE(test::leaveInterrupted(
        [&] { InvoiceMerger::merge(merge, "mmm dd, yyyy", [](InvoiceMerger::Step, const std::string&) {}); },
        [&] { return folder.bytes("12-1998.bwl") != logBefore; }));

    TViewerForm form;
    // Stands for typing the log's name and leaving the box.
    form.OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.OvcComboBoxReady();
    EXPECT_EQ(form.StatusPanel1->text(), "8 Invoices created between Dec 01, 1998 and Dec 28, 1998");
    // Compared inside EXPECT_TRUE, so a failure does not print the whole binary file.
    EXPECT_TRUE(folder.bytes("12-1998.bwl") == logBefore);
    EXPECT_TRUE(folder.bytes("12-1998.bwi") == itemsBefore);
    // The notice arrives later than the opening, so events are run until it is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.messages.empty(); }, test::patienceMs));
    ASSERT_EQ(recorder.messages.size(), 1u);
    const QString told = recorder.messages.front().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Merging invoices into M-1 by viewer_window_tests ("))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("12-1998.bwl"))) << told.toStdString();
}

} // namespace
} // namespace bexa
