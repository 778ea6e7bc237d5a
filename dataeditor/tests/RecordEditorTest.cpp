#include "dataeditor/EditorRefusal.h"
#include "dataeditor/RecordEditor.h"
#include "dataeditor/tests/DataFixture.h"
#include "platform/core/IoError.h"
#include "platform/core/OperationJournal.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/SyncFolder.h"
#include "tests/AnotherAccount.h"
#include "tests/CrashPoints.h"
#include "tests/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// A customer file laid out by hand: 277-byte records whose every byte carries a pattern of
// its record and place (so bytes behind a field's end differ too), the contact name a
// length byte and its text: "deleted" for the marked records, "Kept <index>" for the rest.
std::string customerBytes(std::size_t records, const std::set<std::size_t>& marked)
{
    std::string bytes(records * 277, '\0');
    for (std::size_t index = 0; index < records; ++index) {
        char* record = bytes.data() + index * 277;
        for (std::size_t at = 0; at < 277; ++at)
            record[at] = static_cast<char>('!' + (index * 7 + at * 13) % 90);
        const std::string name = marked.contains(index) ? "deleted" : "Kept " + std::to_string(index);
        record[0] = static_cast<char>(name.size());
        std::copy(name.begin(), name.end(), record + 1);
    }
    return bytes;
}

// The records of bytes not in marked, as they stand.
std::string keptBytes(const std::string& bytes, const std::set<std::size_t>& marked)
{
    std::string kept;
    for (std::size_t index = 0; index * 277 < bytes.size(); ++index) {
        if (!marked.contains(index))
            kept += bytes.substr(index * 277, 277);
    }
    return kept;
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Kills its process at one step, as a crash or a power cut would stop a pack there.
class KillingProgress : public ProgressSink {
public:
    explicit KillingProgress(int killAt)
        : m_killAt(killAt)
    {
    }
    void start(const std::string&, int) override {}
    void step() override
    {
        if (++m_steps == m_killAt)
            ::raise(SIGKILL);
    }
    void finish() override {}

private:
    int m_killAt;
    int m_steps = 0;
};

class RecordEditorTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }
    // Files in the folder; the operation lock, the notes of who holds a file's lock, and the
    // journal while it is empty, stay there for every program and are not counted.
    std::size_t filesIn() const
    {
        return static_cast<std::size_t>(std::count_if(
            std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator(),
            [](const std::filesystem::directory_entry& entry) {
                const std::string name = entry.path().filename().string();
                const bool lockOrNote = name.starts_with(".") && name.ends_with(".lock");
                return !lockOrNote && !(name == OperationJournal::fileName && entry.file_size() == 0);
            }));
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

// Another editor packs the file while this one shows its second record: Save and Delete
// find the record where it is now, and refuse one that was changed or removed meanwhile.
TEST_F(RecordEditorTest, SaveAndDeleteFindTheRecordAgainAfterAnotherEditorsPack)
{
    struct Case {
        const char* name;
        bool deleting;
        const char* others;
        const char* expected;
        bool refused;
    };
    const Case cases[] = {
        {"save after a pack", false, R"([["Bob"],["Cy"]])", R"([["Bob", "Changed", "", "", "", "", ""], ["Cy", "", "", "", "", "", ""]])", false},
        {"delete after a pack", true, R"([["Bob"],["Cy"]])", R"([["deleted", "", "", "", "", "", ""], ["Cy", "", "", "", "", "", ""]])", false},
        {"save after a change", false, R"([["Ann"],["Bob Edited"],["Cy"]])", R"([["Ann", "", "", "", "", "", ""], ["Bob Edited", "", "", "", "", "", ""], ["Cy", "", "", "", "", "", ""]])", true},
        {"delete after a removal", true, R"([["Ann"],["Cy"]])", R"([["Ann", "", "", "", "", "", ""], ["Cy", "", "", "", "", "", ""]])", true},
    };
    for (const Case& c : cases) {
        writeDataFile(file("a.bwc"), R"([["Ann"],["Bob"],["Cy"]])");
        CustomerEditor editor(file("a.bwc"));
        editor.next();
        const CustomerRecord shown = *editor.current();
        // The other editor's pack, or its edit, rewrites the file in place.
        {
            CustomerEditor other(file("a.bwc"));
            writeDataFile(file("b.bwc"), c.others);
            const std::string bytes = fileBytes(file("b.bwc"));
            RecordFile(file("a.bwc"), CustomerRecord::Size).replaceFrom(0, std::as_bytes(std::span(bytes)));
        }
        const auto act = [&] {
            if (c.deleting) {
                editor.markDeleted(shown);
                return;
            }
            editor.beginEdit();
            CustomerRecord changed = shown;
            changed.Lines[0] = "Changed";
            editor.save(changed);
        };
        if (c.refused)
            EXPECT_THROW(act(), EditorRefusal) << c.name;
        else
            act();
        EXPECT_EQ(dumpDataFile(file("a.bwc")), c.expected) << c.name;
    }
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

// A failure anywhere, in the first pass or in the rewrite, puts the old records back: the
// file is as it was and its marked records are still known.
TEST_F(RecordEditorTest, APackThatFailsAtAnyStepLeavesTheFileAsItWas)
{
    const std::string records =
        R"([["deleted"],["Ann"],["Bob"],["deleted"],["Cy"],["Dee"],["deleted"],["Eve"],["Fay"],["Gus"]])";
    writeDataFile(file("a.bwc"), records);
    const std::string original = fileBytes(file("a.bwc"));
    for (int failAt = 1; failAt <= 14; ++failAt) {
        writeBytes(file("a.bwc"), original);
        CustomerEditor editor(file("a.bwc"));
        FailingProgress progress(failAt);
        EXPECT_THROW(editor.pack(progress), IoError) << "step " << failAt;
        EXPECT_TRUE(fileBytes(file("a.bwc")) == original) << "failure at step " << failAt;
        EXPECT_EQ(editor.deletedCount(), 3u);
        EXPECT_EQ(filesIn(), 1u) << "nothing left behind at step " << failAt;
    }
}

struct ShrinkCase {
    const char* what;
    std::size_t records;
    std::set<std::size_t> marked;
};

class PackedBytes : public RecordEditorTest, public ::testing::WithParamInterface<ShrinkCase> {};

// The packed file is the kept records byte for byte, bytes behind their fields' ends too,
// and ends after the last of them: nothing of the old records stays past the new end.
TEST_P(PackedBytes, APackLeavesExactlyTheKeptRecordsAsTheyWere)
{
    const ShrinkCase& c = GetParam();
    const std::string original = customerBytes(c.records, c.marked);
    writeBytes(file("a.bwc"), original);
    CustomerEditor editor(file("a.bwc"));
    EXPECT_EQ(editor.deletedCount(), c.marked.size());
    FailingProgress progress;
    editor.pack(progress);
    const std::string kept = keptBytes(original, c.marked);
    EXPECT_TRUE(fileBytes(file("a.bwc")) == kept) << "size " << fileBytes(file("a.bwc")).size()
                                                  << ", expected " << kept.size();
    EXPECT_EQ(progress.steps, progress.maximum);
    EXPECT_EQ(editor.count(), c.records - c.marked.size());
    EXPECT_EQ(editor.deletedCount(), 0u);
    EXPECT_EQ(filesIn(), 1u) << "the packed copy is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Marks, PackedBytes,
    ::testing::Values(ShrinkCase{"TheFirst", 5, {0}}, ShrinkCase{"OneInTheMiddle", 5, {2}},
                      ShrinkCase{"TheLastTwo", 5, {3, 4}}, ShrinkCase{"EveryOther", 6, {0, 2, 4}},
                      ShrinkCase{"All", 3, {0, 1, 2}},
                      // More than one slice of the rewrite.
                      ShrinkCase{"AcrossALargeFile", 40000, {0, 17000, 39999}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RecordEditorTest, APackWithTheMarkEditedAwayLeavesTheFileAsItIs)
{
    writeDataFile(file("a.bwc"), threeCustomers);
    CustomerEditor editor(file("a.bwc"));
    editor.next();
    const CustomerRecord bob = *editor.current();
    editor.markDeleted(bob);
    editor.beginEdit();
    editor.save(bob);
    const std::string before = fileBytes(file("a.bwc"));
    ASSERT_EQ(editor.deletedCount(), 1u);
    FailingProgress progress;
    editor.pack(progress);
    EXPECT_EQ(fileBytes(file("a.bwc")), before);
    EXPECT_EQ(editor.deletedCount(), 0u);
    EXPECT_EQ(editor.position(), 3u);
    EXPECT_EQ(filesIn(), 1u);
}

TEST_F(RecordEditorTest, AFailureAfterPartOfTheRewritePutsTheOldRecordsBack)
{
    const std::set<std::size_t> marked{0};
    const std::string original = customerBytes(40000, marked);
    writeBytes(file("a.bwc"), original);
    CustomerEditor editor(file("a.bwc"));
    // The first pass steps once per kept record; the rewrite steps after each slice it
    // wrote, so this fails after its first slice.
    FailingProgress progress(39999 + 1);
    EXPECT_THROW(editor.pack(progress), IoError);
    EXPECT_TRUE(fileBytes(file("a.bwc")) == original);
    EXPECT_EQ(filesIn(), 1u);
}

struct PackKill {
    const char* what;
    int killAt;
};

class PackKills : public RecordEditorTest, public ::testing::WithParamInterface<PackKill> {};

// A pack stopped dead, while it reads or in the middle of the rewrite of a file larger than
// one slice, leaves the old records for the next program that opens the file to put back.
TEST_P(PackKills, APackKilledMidwayLeavesTheOldFileOnceReopened)
{
    const std::filesystem::path programFolder = ProgramFolder::path();
    ProgramFolder::setForTesting(folder.path());
    const std::set<std::size_t> marked{0, 3};
    const std::string original = customerBytes(40000, marked);
    writeBytes(file("a.bwc"), original);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CustomerEditor editor(file("a.bwc"));
        KillingProgress progress(GetParam().killAt);
        editor.pack(progress);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    {
        CustomerEditor reopened(file("a.bwc"));
        EXPECT_EQ(reopened.count(), 40000u);
    }
    EXPECT_TRUE(fileBytes(file("a.bwc")) == original);
    EXPECT_FALSE(OperationJournal::isLeft());
    ProgramFolder::setForTesting(programFolder);
}

INSTANTIATE_TEST_SUITE_P(Steps, PackKills,
                         ::testing::Values(PackKill{"WhileReading", 20000}, PackKill{"WhileRewriting", 39998 + 100}),
                         [](const auto& info) { return std::string(info.param.what); });

// The folder flush after the backup's rename fails: the backup is whole in place and is
// said to be made, with only its flush failed.
TEST_F(RecordEditorTest, ABackupWhoseFolderFlushFailedIsMade)
{
    writeDataFile(file("a.bwc"), threeCustomers);
    const std::string before = fileBytes(file("a.bwc"));
    CustomerEditor editor(file("a.bwc"));
    FolderFlushSeam::failAt(1, EIO);
    bool onDisk = true;
    EXPECT_NO_THROW(onDisk = editor.backup(file("a.bbk")));
    FolderFlushSeam::failAt(0, 0);
    EXPECT_FALSE(onDisk);
    EXPECT_TRUE(fileBytes(file("a.bbk")) == before);
    EXPECT_TRUE(editor.backup(file("b.bbk")));
}

TEST_F(RecordEditorTest, AFileTheUserMayNotWriteOpensForReadingOnly)
{
    writeDataFile(file("a.bwc"), threeCustomers);
    std::filesystem::permissions(file("a.bwc"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                                     | std::filesystem::perms::others_read);
    // Anyone may add the backup beside it, as in a shared folder.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const std::string before = fileBytes(file("a.bwc"));
    const test::AnotherAccount other;
    if (test::writableToThisAccount(file("a.bwc")))
        GTEST_SKIP() << "no other account here: permissions do not stop writes";
    CustomerEditor editor(file("a.bwc"));
    EXPECT_FALSE(editor.writable());
    EXPECT_TRUE(editor.readOnly());
    EXPECT_EQ(editor.statusText("x"), "x [1 of 3]");
    editor.last();
    EXPECT_EQ(editor.position(), 3u);
    EXPECT_TRUE(editor.search("SPRINGFIELD", true, false));
    try {
        editor.beginAdd();
        ADD_FAILURE() << "Add in a read-only file";
    } catch (const EditorRefusal& refusal) {
        EXPECT_STREQ(refusal.what(), "a.bwc is read-only and open for reading only.");
    }
    EXPECT_THROW(editor.beginEdit(), EditorRefusal);
    editor.backup(file("a.bbk"));
    EXPECT_TRUE(fileBytes(file("a.bbk")) == before);
    EXPECT_TRUE(fileBytes(file("a.bwc")) == before);
    EXPECT_THROW(CustomerEditor(file("missing/b.bwc")), IoError) << "a file that cannot be made is no read-only file";
}

// The file stays locked from the read of its records to the end of the rewrite: a record
// another program adds meanwhile waits and then lands after the packed ones.
TEST_F(RecordEditorTest, APackLosesNoRecordAnotherProgramAddsMeanwhile)
{
    writeDataFile(file("a.bwc"), R"([["Ann"],["deleted"],["Bob"]])");
    CustomerEditor editor(file("a.bwc"));
    std::thread other;
    class AddingProgress : public FailingProgress {
    public:
        explicit AddingProgress(std::function<void()> add)
            : m_add(std::move(add))
        {
        }
        void step() override
        {
            FailingProgress::step();
            if (steps == 1)
                m_add();
        }

    private:
        std::function<void()> m_add;
    };
    AddingProgress progress([&] {
        std::promise<void> added;
        std::future<void> done = added.get_future();
        other = std::thread([&, added = std::move(added)]() mutable {
            CustomerFile(file("a.bwc")).append(CustomerRecord{"Cy", {}});
            added.set_value();
        });
        // Time enough for an append that did not have to wait.
        done.wait_for(std::chrono::milliseconds(300));
    });
    editor.pack(progress);
    other.join();
    EXPECT_EQ(dumpDataFile(file("a.bwc")),
              R"([["Ann", "", "", "", "", "", ""], ["Bob", "", "", "", "", "", ""], )"
              R"(["Cy", "", "", "", "", "", ""]])");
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

// Another editor packed the file after this one counted its marked records: the merge
// appends to the file as it is now and packs only what is marked now.
TEST_F(RecordEditorTest, AMergeAfterAnotherEditorsPackKeepsEveryRecord)
{
    writeDataFile(file("a.bwc"), R"([["Ann"],["deleted"],["Bob"],["Cy"]])");
    writeDataFile(file("b.bwc"), R"([["Dee"],["Eve"]])");
    CustomerEditor editor(file("a.bwc"));
    ASSERT_EQ(editor.deletedCount(), 1u);
    {
        CustomerEditor other(file("a.bwc"));
        FailingProgress progress;
        other.pack(progress);
    }
    FailingProgress progress;
    EXPECT_TRUE(editor.merge(file("b.bwc"), progress));
    EXPECT_EQ(dumpDataFile(file("a.bwc")),
              R"([["Ann", "", "", "", "", "", ""], ["Bob", "", "", "", "", "", ""], ["Cy", "", "", "", "", "", ""], )"
              R"(["Dee", "", "", "", "", "", ""], ["Eve", "", "", "", "", "", ""]])");
    EXPECT_EQ(editor.statusText("x"), "x [5 of 5]");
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


// A pack or a merge of a customer or product file, run on the files of a folder as the
// editor runs it: b.* is the merged file, a pack runs when a.* has marked records.
struct WholeOperation {
    const char* name;
    const char* extension;
    const char* target;
    const char* source; // empty: a pack
};

class WholeOperations : public RecordEditorTest, public ::testing::WithParamInterface<WholeOperation> {
protected:
    WholeOperations() { ProgramFolder::setForTesting(folder.path()); }
    ~WholeOperations() override { ProgramFolder::setForTesting(m_programFolder); }

    std::filesystem::path target() const { return file(std::string("a.") + GetParam().extension); }
    std::filesystem::path source() const { return file(std::string("b.") + GetParam().extension); }
    bool merging() const { return *GetParam().source != '\0'; }

    // The fixture's files, encoded once by the Python encoder.
    void seed()
    {
        writeDataFile(target(), GetParam().target);
        m_target = fileBytes(target());
        if (merging()) {
            writeDataFile(source(), GetParam().source);
            m_source = fileBytes(source());
        }
    }
    void lay() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
        writeBytes(target(), m_target);
        if (merging())
            writeBytes(source(), m_source);
    }
    template <class Editor>
    void runAs() const
    {
        Editor editor(target());
        SilentProgress progress;
        if (merging())
            editor.merge(source(), progress);
        else
            editor.pack(progress);
    }
    void run() const
    {
        if (target().extension() == ".bwc")
            runAs<CustomerEditor>();
        else
            runAs<ProductEditor>();
    }
    // Opens the target as the next program would.
    void reopen() const
    {
        if (target().extension() == ".bwc")
            CustomerEditor reopened(target());
        else
            ProductEditor reopened(target());
    }

    std::string m_target;
    std::string m_source;

private:
    std::filesystem::path m_programFolder = ProgramFolder::path();
};

// Ended at any call that writes, the operation leaves the files as they were or as it
// leaves them, once the next program has opened them: never kept records followed by the
// old tail, never part of the merged records.
TEST_P(WholeOperations, EndedAtAnyWriteTheFilesAreAsBeforeOrAfter)
{
    seed();
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(
        folder.path(), [&] { lay(); }, [&] { run(); }, [&] { reopen(); });
    EXPECT_GE(points, 3u);
}

// Only a merge needs new space; a pack writes within the file it has.
class MergesOnAFullDisk : public WholeOperations {};

// A disk that fills up in the middle: every record appended so far is taken out again and
// the failure is thrown, so a retry does not add them twice.
TEST_P(MergesOnAFullDisk, AFullDiskInTheMiddleLeavesTheFileAsItWas)
{
    seed();
    // Far more records than the merge appends at a time; the disk is full after three
    // quarters of them.
    const std::size_t recordSize = target().extension() == ".bwc" ? CustomerRecord::Size : ProductRecord::Size;
    const std::string one = m_source;
    while (m_source.size() < 20000 * recordSize)
        m_source += one;
    lay();
    {
        const test::FileSizeLimit fullDisk(m_target.size() + m_source.size() / 4 * 3);
        EXPECT_THROW(run(), IoError);
    }
    EXPECT_TRUE(fileBytes(target()) == m_target) << "size " << fileBytes(target()).size();
    EXPECT_FALSE(OperationJournal::isLeft());
}

const WholeOperation packCustomers{"PackCustomers", "bwc", R"([["Ann"],["deleted"],["Bob"],["Cy"],["deleted"],["Dee"]])", ""};
const WholeOperation packProducts{"PackProducts", "bwp",
                                  R"([["A1","Bolt","",1,0,0],["[deleted] N1","Nut","",2,0,0],["W1","Washer","",3,7,0]])", ""};
const WholeOperation mergeCustomers{"MergeCustomers", "bwc", R"([["Ann"],["Bob"]])",
                                    R"([["Cy"],["deleted"],["Dee"],["Eve"],["Fay"]])"};
const WholeOperation mergeAndPackCustomers{"MergeAndPackCustomers", "bwc", R"([["Ann"],["deleted"],["Bob"]])",
                                           R"([["Cy"],["deleted"],["Dee"],["Eve"],["Fay"]])"};
const WholeOperation mergeAndPackProducts{"MergeAndPackProducts", "bwp",
                                          R"([["[deleted] A1","Bolt","",1,0,0],["N1","Nut","",2,0,0]])",
                                          R"([["W1","Washer","",3,7,0],["S1","Screw","",4,0,0]])"};
const auto operationName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(PackAndMerge, WholeOperations,
                         ::testing::Values(packCustomers, packProducts, mergeCustomers, mergeAndPackCustomers,
                                           mergeAndPackProducts),
                         operationName);
INSTANTIATE_TEST_SUITE_P(Merges, MergesOnAFullDisk,
                         ::testing::Values(mergeCustomers, mergeAndPackCustomers, mergeAndPackProducts),
                         operationName);

} // namespace
} // namespace bexa
