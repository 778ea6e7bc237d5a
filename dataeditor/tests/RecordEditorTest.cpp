#include "dataeditor/EditorRefusal.h"
#include "dataeditor/RecordEditor.h"
#include "dataeditor/tests/DataFixture.h"
#include "platform/core/IoError.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(RecordEditorTest, AFailureAfterPartOfTheRewriteIsPutRightFromTheCopy)
{
    const std::set<std::size_t> marked{0};
    const std::string original = customerBytes(40000, marked);
    writeBytes(file("a.bwc"), original);
    CustomerEditor editor(file("a.bwc"));
    // The first pass steps once per kept record; the rewrite steps after each slice it
    // wrote, so this fails after its first slice.
    FailingProgress progress(39999 + 1);
    editor.pack(progress);
    EXPECT_TRUE(fileBytes(file("a.bwc")) == keptBytes(original, marked));
    EXPECT_EQ(filesIn(), 1u);
}

struct PackKill {
    const char* what;
    int killAt;
    bool rewriting;
};

class PackKills : public RecordEditorTest, public ::testing::WithParamInterface<PackKill> {};

// A pack stopped dead leaves the data file as it was, or, once the rewrite has begun, the
// packed copy beside it whole, from which the records are put back.
TEST_P(PackKills, APackKilledMidwayLeavesTheOldFileOrAWholePackedCopy)
{
    const PackKill& c = GetParam();
    const std::set<std::size_t> marked{0, 3};
    const std::string original = customerBytes(40000, marked);
    const std::string packed = keptBytes(original, marked);
    writeBytes(file("a.bwc"), original);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CustomerEditor editor(file("a.bwc"));
        KillingProgress progress(c.killAt);
        editor.pack(progress);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    const std::string now = fileBytes(file("a.bwc"));
    std::vector<std::filesystem::path> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().filename() != "a.bwc")
            others.push_back(entry.path());
    }
    if (!c.rewriting) {
        EXPECT_TRUE(now == original);
        EXPECT_TRUE(others.empty());
        return;
    }
    EXPECT_TRUE(now != original && now != packed) << "killed in the middle of the rewrite";
    ASSERT_EQ(others.size(), 1u);
    EXPECT_TRUE(others[0].filename().string().starts_with(".a.bwc.pack-")) << others[0];
    EXPECT_TRUE(fileBytes(others[0]) == packed);
}

INSTANTIATE_TEST_SUITE_P(Steps, PackKills,
                         ::testing::Values(PackKill{"WhileReading", 20000, false},
                                           PackKill{"WhileRewriting", 39998 + 100, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// Copies left by packs that were killed go with the next pack, unless they may hold the
// only whole records: those stay where the user was told to find them.
TEST_F(RecordEditorTest, APackRemovesLeftoverCopiesWhoseRecordsTheFileStillHolds)
{
    const std::set<std::size_t> marked{1, 5};
    const std::string original = customerBytes(10, marked);
    const std::string kept = keptBytes(original, marked);
    writeBytes(file("a.bwc"), original);
    const std::pair<const char*, std::string> leftovers[] = {
        {".a.bwc.pack-Ab12Cd", kept.substr(0, 3 * 277 + 100)}, // killed while it was written
        {".a.bwc.pack-Zz99Yy", ""},
        {".a.bwc.pack-Qq00Rr", customerBytes(4, {})},           // records the file lost
        {".b.bwc.pack-Ab12Cd", kept},                           // another file's
        {".a.bwc.pack-Ab12Cd7", kept}};
    for (const auto& [name, bytes] : leftovers)
        writeBytes(file(name), bytes);
    CustomerEditor editor(file("a.bwc"));
    SilentProgress progress;
    editor.pack(progress);
    EXPECT_TRUE(fileBytes(file("a.bwc")) == kept);
    EXPECT_FALSE(std::filesystem::exists(file(".a.bwc.pack-Ab12Cd")));
    EXPECT_FALSE(std::filesystem::exists(file(".a.bwc.pack-Zz99Yy")));
    EXPECT_TRUE(std::filesystem::exists(file(".a.bwc.pack-Qq00Rr")));
    EXPECT_TRUE(std::filesystem::exists(file(".b.bwc.pack-Ab12Cd")));
    EXPECT_TRUE(std::filesystem::exists(file(".a.bwc.pack-Ab12Cd7")));
    EXPECT_EQ(filesIn(), 4u) << "the pack's own copy is gone";
}

TEST_F(RecordEditorTest, AFileTheUserMayNotWriteOpensForReadingOnly)
{
    writeDataFile(file("a.bwc"), threeCustomers);
    std::filesystem::permissions(file("a.bwc"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                                     | std::filesystem::perms::others_read);
    if (::access(file("a.bwc").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as root: permissions do not stop writes";
    const std::string before = fileBytes(file("a.bwc"));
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
