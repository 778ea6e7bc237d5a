/*
 * Tests that RecordUndo restores the records changed through it when it is destroyed without a
 * commit, across several files, and leaves them changed after one. The block around each undo
 * decides when that happens.
 */
#include "viewer/RecordUndo.h"

#include "platform/core/IoError.h"
#include "viewer/tests/FixtureLogs.h"

namespace bexa {
namespace {

class RecordUndoTest : public FixtureLogs {
protected:
    void SetUp() override { write("main"); }
    static bool setTerms(std::span<std::byte> bytes)
    {
        InvoiceRecord::writeTerms(bytes, "CHANGED");
        return true;
    }
};

TEST_F(RecordUndoTest, AFailedRunPutsEveryChangedRecordBack)
{
    const std::string log = folder.bytes("12-1998.bwl");
    const std::string items = folder.bytes("12-1998.bwi");
    {
        LogFile logFile = OpenLogFile("12-1998.bwl");
        ItemFile itemFile = OpenItemFile("12-1998.bwi");
        // Declared after the files, so it is destroyed first, while they are still open.
        RecordUndo undo;
        EXPECT_TRUE(undo.update(logFile, 0, setTerms));
        EXPECT_TRUE(undo.update(logFile, 5, setTerms));
        EXPECT_TRUE(undo.update(itemFile, 2, [](std::span<std::byte> bytes) {
            InvoiceItemRecord::writeNumber(bytes, "X");
            return true;
        }));
        // Shows that the updates had reached the file; otherwise the comparisons after the block
        // would prove nothing.
        EXPECT_NE(folder.bytes("12-1998.bwl"), log);
        EXPECT_THROW(undo.update(logFile, 99, setTerms), IoError);
    }
    EXPECT_EQ(folder.bytes("12-1998.bwl"), log);
    EXPECT_EQ(folder.bytes("12-1998.bwi"), items);
}

TEST_F(RecordUndoTest, ACommittedRunStays)
{
    LogFile logFile = OpenLogFile("12-1998.bwl");
    {
        RecordUndo undo;
        undo.update(logFile, 1, setTerms);
        undo.commit();
    }
    EXPECT_EQ(logFile.read(1)->Terms, "CHANGED");
}

} // namespace
} // namespace bexa
