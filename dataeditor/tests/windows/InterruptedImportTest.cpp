/*
 * Checks that a customer file left half-changed by an interrupted add is repaired when the data
 * editor opens it. The test dumps a two-record file, has leaveInterrupted cut short an add of 40
 * records, and then opens the file in a form through its button. The dump must match the first
 * one, and the recorder must hold one notice about the add.
 */
#include "dataeditor/RecordEditor.h"
#include "dataeditor/TDataEditorForm.h"

#include "dataeditor/tests/DataFixture.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "platform/gui/tests/NoticesInstalled.h"
#include "records/CustomerRecord.h"
#include "tests/InterruptedOperation.h"
#include "tests/Patience.h"
#include "tests/TestCaseFolder.h"
#include "widgets/TTransparentButton.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace bexa {
namespace {

// Another data editor ended in the middle of adding a block of customers (an import):
// opening the file puts it back as it was, and the user is told.
TEST(InterruptedImportTest, OpeningTheFileUndoesAnotherEditorsInterruptedAddAndTellsIt)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    const test::TestCaseFolder folder("dataeditor-interrupted");
    ProgramFolder::setForTesting(folder.path());
    const std::filesystem::path file = folder.path() / "clients.bwc";
    test::writeDataFile(file, R"([["Ann Smith","Acme"],["Bob Jones"]])");
    const std::string before = test::dumpDataFile(file);
    const testsupport::NoticesInstalled notices;
    testsupport::MessageRecorder recorder(QMessageBox::No);
    // The file starts with two records, so a size above two record sizes shows that the add has
    // already written to it; stopped earlier, it would leave nothing in the file to undo.
    ASSERT_TRUE(test::leaveInterrupted(
        [&] {
            RecordEditor<CustomerRecord> editor(file);
            std::vector<CustomerRecord> imported(40);
            for (CustomerRecord& customer : imported)
                customer.Name = "Imported";
            bool given = false;
            editor.appendAll([&] {
                const bool first = !given;
                given = true;
                return first ? std::span<const CustomerRecord>(imported) : std::span<const CustomerRecord>();
            });
        },
        [&] { return std::filesystem::file_size(file) > 2 * CustomerRecord::Size; }));

    TDataEditorForm form;
    form.setOpenQuestion([&](const QString&, const QString&, const std::filesystem::path&) { return file; });
    form.tbtnOpenFile->Click();
    EXPECT_EQ(test::dumpDataFile(file), before);
    // The notice need not be there when Click returns, so the wait keeps running events until it
    // arrives or the time is up.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return recorder.texts().filter(QStringLiteral("Adding records to clients.bwc by dataeditor_window_tests (")).size() == 1;
        },
        test::patienceMs))
        << recorder.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(recorder.texts().filter(QStringLiteral("clients.bwc")).size() >= 1);
}

} // namespace
} // namespace bexa
