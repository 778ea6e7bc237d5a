#include "dataeditor/EditorRefusal.h"
#include "dataeditor/RecordEditor.h"
#include "dataeditor/tests/DataFixture.h"
#include "platform/core/IoError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace bexa {
namespace {

using test::dumpDataFile;
using test::fileBytes;
using test::writeDataFile;

const std::string threeCustomers =
    R"([["Ann Smith","Acme Ltd","1 Main St","","","","Springfield"],)"
    R"(["Bob Jones","Smith, Jones & Co","2 High St"],)"
    R"(["Cy Brown","Brown Inc"]])";

// Counts calls and throws at one of them, as a failed write in the middle of work would.
class FailingProgress : public ProgressSink {
public:
    explicit FailingProgress(int failAt = -1)
        : m_failAt(failAt)
    {
    }
    void start(const std::string& caption, int maximum) override
    {
        this->caption = caption;
        this->maximum = maximum;
    }
    void step() override
    {
        if (++steps == m_failAt)
            throw IoError("Cannot write", "forced", ENOSPC);
    }
    void finish() override {}

    std::string caption;
    int maximum = -1;
    int steps = 0;

private:
    int m_failAt;
};

class RecordEditorTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }
    std::size_t filesIn() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.path()),
                                                      std::filesystem::directory_iterator()));
    }

    test::TestCaseFolder folder{"dataeditor"};
};

TEST_F(RecordEditorTest, BrowsesFromTheFirstRecordAndNeverPastEitherEnd)
{
    writeDataFile(file("a.bwc"), threeCustomers);
    CustomerEditor editor(file("a.bwc"));
    EXPECT_EQ(editor.statusText("Ann Smith"), "Ann Smith [1 of 3]");
    EXPECT_EQ(editor.current()->Lines[5], "Springfield");
    editor.prev();
    EXPECT_EQ(editor.position(), 1u);
    EXPECT_FALSE(editor.canGoBack());
    editor.next();
    EXPECT_EQ(editor.current()->Lines[0], "Smith, Jones & Co");
    editor.last();
    EXPECT_EQ(editor.position(), 3u);
    EXPECT_FALSE(editor.canGoForward());
    editor.next();
    EXPECT_EQ(editor.current()->Name, "Cy Brown");
}

TEST_F(RecordEditorTest, AMissingFileIsCreatedEmptyAndShowsNothing)
{
    ProductEditor editor(file("new.bwp"));
    EXPECT_TRUE(std::filesystem::exists(file("new.bwp")));
    EXPECT_EQ(editor.statusText(""), " [0 of 0]");
    EXPECT_FALSE(editor.current());
    EXPECT_FALSE(editor.canGoBack());
    EXPECT_FALSE(editor.canGoForward());
    editor.last();
    EXPECT_EQ(editor.position(), 0u);
    EXPECT_THROW(editor.beginEdit(), EditorRefusal);
}

TEST_F(RecordEditorTest, AddAppendsAndEditRewritesOnlyTheCurrentRecord)
{
    writeDataFile(file("a.bwc"), threeCustomers);
    CustomerEditor editor(file("a.bwc"));
    editor.beginAdd();
    CustomerRecord added;
    added.Name = "Dee Green";
    editor.save(added);
    EXPECT_EQ(editor.position(), 4u);
    EXPECT_EQ(editor.mode(), CustomerEditor::Mode::Browse);

    editor.first();
    editor.next();
    editor.beginEdit();
    CustomerRecord changed = *editor.current();
    changed.Lines[1] = "3 Low St";
    editor.save(changed);
    EXPECT_EQ(editor.position(), 2u);
    EXPECT_EQ(dumpDataFile(file("a.bwc")),
              R"([["Ann Smith", "Acme Ltd", "1 Main St", "", "", "", "Springfield"], )"
              R"(["Bob Jones", "Smith, Jones & Co", "3 Low St", "", "", "", ""], )"
              R"(["Cy Brown", "Brown Inc", "", "", "", "", ""], )"
              R"(["Dee Green", "", "", "", "", "", ""]])");
}

struct PackCase {
    const char* name;
    const char* records;
    const char* kept;
};

class PackRules : public RecordEditorTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(PackRules, PackRemovesExactlyTheMarkedRecordsAndBackupKeepsTheSame)
{
    const PackCase& c = GetParam();
    const std::filesystem::path data = file(c.name);
    writeDataFile(data, c.records);
    std::filesystem::path backupFile = data;
    backupFile.replace_extension(".bbk");
    {
        const auto run = [&](auto editor) {
            editor.backup(backupFile);
            FailingProgress progress;
            editor.pack(progress);
        };
        if (data.extension() == ".bwc")
            run(CustomerEditor(data));
        else
            run(ProductEditor(data));
    }
    EXPECT_EQ(dumpDataFile(data), c.kept);
    std::filesystem::path backupAsData = backupFile;
    backupAsData.replace_extension(data.extension());
    std::filesystem::rename(backupFile, backupAsData);
    EXPECT_EQ(dumpDataFile(backupAsData), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, PackRules,
    ::testing::Values(
        PackCase{"c.bwc", R"([["deleted"],["deleted "],["Deleted"],["Undeleted Corp"],["Ann"]])",
                 R"([["Deleted", "", "", "", "", "", ""], ["Undeleted Corp", "", "", "", "", "", ""], )"
                 R"(["Ann", "", "", "", "", "", ""]])"},
        PackCase{"p.bwp",
                 R"([["[deleted] ABCDE","[deleted] Bolt","",1.5,0,0],["deleted-01","Nut","",2,0,0],)"
                 R"(["X","Deleted parts","",3,0,0],["[Deleted] Y","Y","",4,0,0]])",
                 R"([["deleted-01", "Nut", "", 2.0, 0.0, 0.0], ["X", "Deleted parts", "", 3.0, 0.0, 0.0], )"
                 R"(["[Deleted] Y", "Y", "", 4.0, 0.0, 0.0]])"}),
    [](const auto& info) { return std::string(info.param.name[0] == 'c' ? "Customers" : "Products"); });

TEST_F(RecordEditorTest, DeletingMarksTheProductAndPackEndsOnTheLastRecord)
{
    writeDataFile(file("p.bwp"),
                  R"([["ABCDEFGHIJ","Bolt","",1,0,0],["N1","Nut","",2,0,0],["W1","Washer","",3,0,0]])");
    ProductEditor editor(file("p.bwp"));
    editor.markDeleted(*editor.current());
    EXPECT_EQ(editor.current()->ProductID, "[deleted] ABCDE");
    EXPECT_EQ(editor.current()->ProductName, "[deleted] Bolt");
    EXPECT_EQ(editor.deletedCount(), 1u);
    FailingProgress progress;
    editor.pack(progress);
    EXPECT_EQ(progress.caption, "Packing P.BWP");
    EXPECT_EQ(progress.maximum, 4);
    EXPECT_EQ(editor.statusText("x"), "x [2 of 2]");
    EXPECT_EQ(editor.deletedCount(), 0u);
    EXPECT_EQ(filesIn(), 1u) << "the packed copy is gone";
}

TEST_F(RecordEditorTest, DeletingTheOnlyRecordLeavesAnEmptyFile)
{
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    CustomerEditor editor(file("a.bwc"));
    editor.markDeleted(*editor.current());
    FailingProgress progress;
    editor.pack(progress);
    editor.prev();
    EXPECT_EQ(editor.count(), 0u);
    EXPECT_FALSE(editor.current());
    EXPECT_EQ(editor.statusText(""), " [0 of 0]");
}

TEST_F(RecordEditorTest, APackWithNothingMarkedDoesNothing)
{
    writeDataFile(file("a.bwc"), threeCustomers);
    const std::string before = fileBytes(file("a.bwc"));
    CustomerEditor editor(file("a.bwc"));
    FailingProgress progress;
    editor.pack(progress);
    EXPECT_EQ(progress.maximum, -1) << "no progress window";
    EXPECT_EQ(fileBytes(file("a.bwc")), before);
}

TEST_F(RecordEditorTest, APackInterruptedAtAnyStepLeavesAWholeFile)
{
    const std::string records =
        R"([["deleted"],["Ann"],["Bob"],["deleted"],["Cy"],["Dee"],["deleted"],["Eve"],["Fay"],["Gus"]])";
    writeDataFile(file("packed.bwc"), R"([["Ann"],["Bob"],["Cy"],["Dee"],["Eve"],["Fay"],["Gus"]])");
    const std::string packed = fileBytes(file("packed.bwc"));
    writeDataFile(file("a.bwc"), records);
    const std::string original = fileBytes(file("a.bwc"));
    for (int failAt = 1; failAt <= 14; ++failAt) {
        writeDataFile(file("a.bwc"), records);
        CustomerEditor editor(file("a.bwc"));
        FailingProgress progress(failAt);
        try {
            editor.pack(progress);
        } catch (const IoError&) {
        }
        const std::string now = fileBytes(file("a.bwc"));
        if (failAt <= 7)
            EXPECT_EQ(now, original) << "failure in the first pass at step " << failAt;
        else
            EXPECT_EQ(now, packed) << "failure in the rewrite at step " << failAt;
        EXPECT_EQ(filesIn(), 2u) << "no packed copy left behind at step " << failAt;
    }
}

TEST_F(RecordEditorTest, BackupRefusesDataFilesAndTheOpenFileUnderAnotherName)
{
    writeDataFile(file("a.bwc"), threeCustomers);
    std::filesystem::create_symlink(file("a.bwc"), file("alias.bbk"));
    const std::string before = fileBytes(file("a.bwc"));
    CustomerEditor editor(file("a.bwc"));
    for (const char* target : {"other.BWC", "x.bwp", "log.bwl", "items.bwi", "alias.bbk"})
        EXPECT_THROW(editor.backup(file(target)), EditorRefusal) << target;
    EXPECT_EQ(fileBytes(file("a.bwc")), before);
    EXPECT_TRUE(std::filesystem::is_symlink(file("alias.bbk")));
    EXPECT_FALSE(std::filesystem::exists(file("other.BWC")));
}

TEST_F(RecordEditorTest, MergeAppendsEverySourceRecordMarkedOnesToo)
{
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    writeDataFile(file("b.BWC"), R"([["Bob"],["deleted"]])");
    CustomerEditor editor(file("a.bwc"));
    FailingProgress progress;
    editor.merge(file("b.BWC"), progress);
    EXPECT_EQ(progress.caption, "Merging into A.BWC...");
    EXPECT_EQ(dumpDataFile(file("a.bwc")),
              R"([["Ann", "", "", "", "", "", ""], ["Bob", "", "", "", "", "", ""], )"
              R"(["deleted", "", "", "", "", "", ""]])");
    EXPECT_EQ(editor.position(), 1u) << "the current record stays";
}

TEST_F(RecordEditorTest, MergeRefusesItselfOtherTypesAndBrokenFiles)
{
    writeDataFile(file("a.bwc"), R"([["Ann"]])");
    std::filesystem::create_hard_link(file("a.bwc"), file("same.bwc"));
    writeDataFile(file("p.bwp"), R"([["X","Y","",1,0,0]])");
    writeDataFile(file("broken.bwc"), R"([["Bob"]])");
    ::truncate(file("broken.bwc").c_str(), 200);
    const std::string before = fileBytes(file("a.bwc"));
    CustomerEditor editor(file("a.bwc"));
    FailingProgress progress;
    for (const char* source : {"same.bwc", "p.bwp", "broken.bwc"})
        EXPECT_THROW(editor.merge(file(source), progress), EditorRefusal) << source;
    EXPECT_THROW(editor.merge(file("missing.bwc"), progress), IoError);
    EXPECT_FALSE(std::filesystem::exists(file("missing.bwc")));
    EXPECT_EQ(fileBytes(file("a.bwc")), before);
}

struct SearchCase {
    const char* term;
    bool fromBeginning;
    bool caseSensitive;
    std::size_t startAt;
    std::size_t expected; // 0: not found, position unchanged
};

class SearchCases : public RecordEditorTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCases, FindsTheNextMatchOrLeavesThePosition)
{
    const SearchCase& c = GetParam();
    writeDataFile(file("p.bwp"), R"([["A1","Acme bolt","steel",1,0,0],["B2","Nut","acme nut",2,0,0],)"
                                 R"(["C3","Washer","brass",3,0,0],["D4","ACME pin","",4,0,0]])");
    ProductEditor editor(file("p.bwp"));
    for (std::size_t i = 1; i < c.startAt; ++i)
        editor.next();
    const bool found = editor.search(c.term, c.fromBeginning, c.caseSensitive);
    EXPECT_EQ(found, c.expected != 0);
    EXPECT_EQ(editor.position(), c.expected != 0 ? c.expected : c.startAt);
}

INSTANTIATE_TEST_SUITE_P(Terms, SearchCases,
                         ::testing::Values(SearchCase{"ACME", true, false, 3, 1},
                                           SearchCase{"ACME", false, false, 1, 2},
                                           SearchCase{"ACME", false, false, 2, 4},
                                           SearchCase{"ACME", false, false, 4, 0},
                                           SearchCase{"ACME", true, true, 1, 4},
                                           SearchCase{"acme", true, true, 3, 2},
                                           SearchCase{"BOLT|STEEL", true, false, 2, 1},
                                           SearchCase{"", true, false, 2, 0},
                                           SearchCase{"zinc", true, true, 3, 0}));

// Bytes left behind a field's end by a shorter text are no part of the record: a term
// found only there matches nothing, and the search goes on to the next record.
TEST_F(RecordEditorTest, SearchIgnoresBytesPastTheEndOfAField)
{
    writeDataFile(file("p.bwp"), R"([["A1","Acme bolt","",1,0,0],["B2","Bolt","",2,0,0]])");
    {
        // The name of the first product cut to "Acme", "bolt" still standing behind it.
        const int fd = ::open(file("p.bwp").c_str(), O_WRONLY);
        const char length = 4;
        ASSERT_EQ(::pwrite(fd, &length, 1, 16), 1);
        ::close(fd);
    }
    ProductEditor editor(file("p.bwp"));
    ASSERT_EQ(editor.current()->ProductName, "Acme");
    EXPECT_TRUE(editor.search("BOLT", true, false));
    EXPECT_EQ(editor.position(), 2u);
    editor.first();
    EXPECT_FALSE(editor.search("bolt", true, true));
    EXPECT_EQ(editor.position(), 1u);
}

TEST_F(RecordEditorTest, ADamagedFileOpensItsWholeRecordsForReadingOnly)
{
    writeDataFile(file("a.bwc"), threeCustomers);
    ::truncate(file("a.bwc").c_str(), 2 * 277 + 100);
    const std::string before = fileBytes(file("a.bwc"));
    CustomerEditor editor(file("a.bwc"));
    EXPECT_EQ(editor.count(), 2u);
    EXPECT_EQ(editor.strayBytes(), 100u);
    EXPECT_THROW(editor.beginAdd(), EditorRefusal);
    EXPECT_THROW(editor.markDeleted(*editor.current()), EditorRefusal);
    FailingProgress progress;
    EXPECT_THROW(editor.merge(file("b.bwc"), progress), EditorRefusal);
    EXPECT_EQ(fileBytes(file("a.bwc")), before);
    editor.repair();
    EXPECT_EQ(std::filesystem::file_size(file("a.bwc")), 2u * 277);
    editor.beginAdd();
    editor.save(CustomerRecord{"New", {}});
    EXPECT_EQ(editor.count(), 3u);
}

} // namespace
} // namespace bexa
