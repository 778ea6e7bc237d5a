/*
 * Exercises a file of fixed-size records on real files: appending, writing in place, replacing the
 * tail, locking between handles and processes, and recovery after an interrupted rewrite. The
 * recovery tests mostly share one scheme: save the old record in a journal, tear the record in the
 * file, then see which call puts it back. The journal lies beside the data file, as
 * .limited.bwl.journal does for limited.bwl, and has to be gone afterwards. Four-byte records
 * serve the plain rules, 3000-byte ones the page boundary, and ones of over a megabyte the kill
 * test.
 */
#include "platform/core/RecordFile.h"

#include "tests/AnotherAccount.h"
#include "tests/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bexa {
namespace {

namespace fs = std::filesystem;

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's files.
        // Forked children take their paths from the value set here before the fork, so they work
        // in the parent's folder.
        m_dir = fs::temp_directory_path() / ("bexa-recordfile-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Three fill bytes and a newline: record('a') is "aaa\n", matching the record size of 4 that
    // the small tests pass to RecordFile.
    static std::array<std::byte, 4> record(char c)
    {
        return {std::byte(c), std::byte(c), std::byte(c), std::byte('\n')};
    }

    fs::path m_dir;
};

TEST_F(RecordFileTest, CreatesMissingFileEmpty)
{
    const RecordFile file(m_dir / "new.bwc", 4);
    EXPECT_TRUE(fs::exists(m_dir / "new.bwc"));
    EXPECT_EQ(file.count(), 0u);
}

TEST_F(RecordFileTest, OpeningNeverTruncates)
{
    {
        RecordFile file(m_dir / "a.bwl", 4);
        file.append(record('a'));
        file.append(record('b'));
    }
    const RecordFile again(m_dir / "a.bwl", 4);
    EXPECT_EQ(again.count(), 2u);
    EXPECT_EQ(fs::file_size(m_dir / "a.bwl"), 8u);
}

TEST_F(RecordFileTest, PartialTrailingRecordIsIgnoredAndOverwrittenByAppend)
{
    {
        std::ofstream out(m_dir / "p.bwi", std::ios::binary);
        out << "aaa\nbb"; // one record and two stray bytes
    }
    // Six bytes hold 6 / 4 = 1 whole record. The append therefore goes to index 1, at byte 4, over
    // the stray "bb", and the file ends at 8 bytes instead of 10.
    RecordFile file(m_dir / "p.bwi", 4);
    EXPECT_EQ(file.count(), 1u);
    std::array<std::byte, 4> buffer{};
    EXPECT_TRUE(file.read(0, buffer));
    EXPECT_FALSE(file.read(1, buffer));
    std::array<std::byte, 12> block{};
    EXPECT_EQ(file.readRecords(0, block), 1u);
    EXPECT_EQ(file.append(record('c')), 1u);
    EXPECT_EQ(fs::file_size(m_dir / "p.bwi"), 8u);
    ASSERT_TRUE(file.read(1, buffer));
    EXPECT_EQ(buffer, record('c'));
}

TEST_F(RecordFileTest, WritesInPlaceAtTheGivenIndex)
{
    RecordFile file(m_dir / "w.bwp", 4);
    for (const char c : {'a', 'b', 'c'})
        file.append(record(c));
    file.write(1, record('x'));
    std::array<std::byte, 4> buffer{};
    for (const auto& [index, expected] : {std::pair{0, 'a'}, {1, 'x'}, {2, 'c'}}) {
        ASSERT_TRUE(file.read(index, buffer));
        EXPECT_EQ(buffer, record(expected)) << index;
    }
    // Index 3 equals the count and would extend the file by one record, while 5 would also leave a
    // gap. Both have to throw and leave the count at 3.
    for (const std::size_t past : {3, 5}) // a record is only added by append
        EXPECT_THROW(file.write(past, record('z')), IoError) << past;
    EXPECT_EQ(file.count(), 3u);
}

TEST_F(RecordFileTest, UpdateEditsTheRecordAsItIsUnderTheLock)
{
    RecordFile mine(m_dir / "update.bwc", 4);
    RecordFile other(m_dir / "update.bwc", 4);
    mine.append(record('a'));
    mine.append(record('b'));
    // Another handle changes byte 0 after this one last read the record.
    other.write(1, std::array{std::byte('X'), std::byte('b'), std::byte('b'), std::byte('\n')});
    // The callback edits the bytes as they are in the file now, so the 'X' from the other handle
    // survives beside the new 'Y'. Its return value decides whether the edit is stored.
    EXPECT_TRUE(mine.update(1, [](std::span<std::byte> bytes) {
        bytes[2] = std::byte('Y');
        return true;
    }));
    // Returning false drops the edit: byte 3 is still the newline when the record is read back,
    // and update passes the false on.
    EXPECT_FALSE(mine.update(1, [](std::span<std::byte> bytes) {
        bytes[3] = std::byte('Z');
        return false;
    }));
    std::array<std::byte, 4> read{};
    ASSERT_TRUE(mine.read(1, read));
    EXPECT_EQ(read, (std::array{std::byte('X'), std::byte('b'), std::byte('Y'), std::byte('\n')}));
    EXPECT_THROW(mine.update(2, [](std::span<std::byte>) { return true; }), IoError);
}

TEST_F(RecordFileTest, AHoldMakesOtherHandlesWait)
{
    RecordFile mine(m_dir / "hold.bwc", 4);
    RecordFile other(m_dir / "hold.bwc", 4);
    mine.append(record('a'));
    std::size_t appendedAt = 0;
    std::thread appender;
    {
        const RecordFile::Hold hold(mine);
        appender = std::thread([&] { appendedAt = other.append(record('o')); });
        // Gives the other thread time to reach its append and wait there. Were it not kept out,
        // its record could take index 1, and the append below would no longer return 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Changes through the holding handle go on under the hold.
        mine.write(0, record('m'));
        EXPECT_EQ(mine.append(record('n')), 1u);
        EXPECT_EQ(mine.count(), 2u);
    }
    // The join has to come after the hold's scope, because the appender waits for that hold and
    // joining inside would never end. It also makes appendedAt readable without a race. Records m
    // and n hold indexes 0 and 1 by then, so the waiting append gets 2.
    appender.join();
    EXPECT_EQ(appendedAt, 2u);
}

TEST_F(RecordFileTest, TruncateKeepsLeadingRecords)
{
    RecordFile file(m_dir / "t.bwc", 4);
    for (const char c : {'a', 'b', 'c'})
        file.append(record(c));
    file.truncate(1);
    EXPECT_EQ(file.count(), 1u);
}

TEST_F(RecordFileTest, FailureCarriesTheOsError)
{
    try {
        RecordFile file(m_dir / "missing-folder" / "x.bwc", 4);
        FAIL() << "opened a file in a missing folder";
    } catch (const IoError& error) {
        EXPECT_EQ(error.errorCode(), ENOENT);
        EXPECT_EQ(error.file(), m_dir / "missing-folder" / "x.bwc");
    }
}

TEST_F(RecordFileTest, ReadingNeedsOnlyReadAccessAndChangesNothing)
{
    const fs::path shared = m_dir / "shared.bwl";
    {
        RecordFile file(shared, 4);
        file.append(record('a'));
        file.append(record('b'));
    }
    // The mode lets everyone read and no one write, so opening for writing fails with EACCES. Mode
    // bits do not stop a process with root's rights, which is why the account in effect matters
    // here.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const test::AnotherAccount other;
    try {
        RecordFile writable(shared, 4);
        FAIL() << "opened another account's read-only file for writing";
    } catch (const IoError& error) {
        EXPECT_EQ(error.errorCode(), EACCES);
    }
    RecordFile reader(shared, 4, RecordFile::Access::ReadOnly);
    EXPECT_EQ(reader.access(), RecordFile::Access::ReadOnly);
    ASSERT_EQ(reader.count(), 2u);
    std::array<std::byte, 4> got{};
    ASSERT_TRUE(reader.read(1, got));
    EXPECT_EQ(got, record('b'));
    // A refused change has to throw and also leave the file as it was, hence the count and record
    // 0 are checked again below.
    EXPECT_THROW(reader.append(record('c')), IoError);
    EXPECT_THROW(reader.write(0, record('c')), IoError);
    EXPECT_EQ(reader.count(), 2u);
    ASSERT_TRUE(reader.read(0, got));
    EXPECT_EQ(got, record('a'));
}

// A log is read after every change to it; were each read to set its access time, every
// change would leave one more inode for the next flush of the folder to write.
TEST_F(RecordFileTest, ReadingLeavesTheAccessTimeAlone)
{
    const fs::path path = m_dir / "read.bwl";
    {
        RecordFile file(path, 4);
        file.append(record('a'));
    }
    for (const RecordFile::Access access :
         {RecordFile::Access::ReadOnly, RecordFile::Access::ReadWrite, RecordFile::Access::ToBeHeld}) {
        // Read last long before the file changed: a relatime mount sets the time again.
        const struct timespec times[2] = {{978307200, 0}, {0, UTIME_NOW}};
        // The first entry is the access time and the second the modification time. Both are set
        // again in each round, so a time moved under one access mode cannot carry over into the
        // next.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        RecordFile file(path, 4, access);
        std::array<std::byte, 4> got{};
        ASSERT_TRUE(file.read(0, got));
        // stat reads the inode without reading the file, so the check itself does not move the
        // access time.
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_atim.tv_sec, 978307200) << "access " << static_cast<int>(access);
    }
}

TEST_F(RecordFileTest, AFileOpenedForReadingIsNeverCreated)
{
    try {
        RecordFile reader(m_dir / "absent.bwl", 4, RecordFile::Access::ReadOnly);
        FAIL() << "opened a missing file for reading";
    } catch (const IoError& error) {
        EXPECT_EQ(error.errorCode(), ENOENT);
    }
    EXPECT_FALSE(fs::exists(m_dir / "absent.bwl"));
}

TEST_F(RecordFileTest, ConcurrentAppendersFromTwoProcessesLoseNothing)
{
    constexpr int kPerProcess = 500;
    const fs::path path = m_dir / "shared.bwl";
    std::array<pid_t, 2> children{};
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        // The child leaves through _exit, so it never returns into the test runner and never
        // reaches TearDown, which would delete the folder while the parent still needs it.
        if (children[child] == 0) {
            // Opened after the fork, so the two children share no descriptor and the locking has
            // to work between processes. The file does not exist yet, so they may also race to
            // create it.
            RecordFile file(path, 4);
            for (int i = 0; i < kPerProcess; ++i)
                file.append(record(child == 0 ? 'a' : 'b'));
            ::_exit(0);
        }
    }
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const RecordFile file(path, 4);
    ASSERT_EQ(file.count(), 2u * kPerProcess);
    std::array<std::byte, 4> buffer{};
    int as = 0;
    for (std::size_t i = 0; i < file.count(); ++i) {
        ASSERT_TRUE(file.read(i, buffer));
        ASSERT_TRUE(buffer == record('a') || buffer == record('b')) << "record " << i << " split";
        as += buffer == record('a');
    }
    // The count is 1000 and every record was found to be purely a or purely b, so 500 of one
    // leaves exactly 500 of the other: no append landed on top of another.
    EXPECT_EQ(as, kPerProcess);
}

// Records of 3000 bytes: record 1 lies at bytes 3000..5999, across the page boundary at 4096.
constexpr std::size_t WideSize = 3000;

std::vector<std::byte> wide(char c)
{
    return std::vector<std::byte>(WideSize, std::byte(c));
}

// A file of two wide records, one of "a" and one of "b", whatever was there before.
void writeRecordsAB(const fs::path& path)
{
    // Opening keeps what a file already holds, so without this removal the two records would be
    // appended after those of the previous case.
    fs::remove(path);
    RecordFile file(path, WideSize);
    file.append(wide('a'));
    file.append(wide('b'));
}

// Large records that take the kernel long enough to copy for a kill to land inside the
// copy, each across many page boundaries.
constexpr std::size_t KilledSize = 1024 * 1024 + 3000;

std::vector<std::byte> killed(char c)
{
    return std::vector<std::byte>(KilledSize, std::byte(c));
}

// The file's bytes as runs of one byte, "3000a 1096x 1904b", short enough to read in a
// failure.
std::string fileRuns(const fs::path& path)
{
    // Read as plain bytes and not through RecordFile, whose opening may put back a cut-off rewrite
    // and so hide the state a test wants to see.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string runs;
    for (std::size_t start = 0; start < bytes.size();) {
        // The last run has no differing byte after it, so the search gives npos and min turns that
        // into the file size. For "3000a 3000b" the ends are 3000 and then 6000. An empty file
        // gives an empty string.
        const std::size_t end = std::min(bytes.find_first_not_of(bytes[start], start), bytes.size());
        runs += (runs.empty() ? "" : " ") + std::to_string(end - start) + bytes[start];
        start = end;
    }
    return runs;
}

TEST_F(RecordFileTest, AFailedWriteLeavesTheOldRecordsWhole)
{
    struct Case {
        const char* what;
        void (*change)(RecordFile&);
        rlim_t limit;
        bool succeeds;
        std::string after; // the fill bytes of the records afterwards
    };
    const auto append = [](RecordFile& file) { file.append(wide('c')); };
    const auto update = [](RecordFile& file) { file.write(1, wide('x')); };
    // The file starts at 6000 bytes and an append needs 9000, so a limit of 7500 lets 1500 bytes
    // through that have to be cut off again. The update covers bytes 3000 to 5999: a limit of 3500
    // stops it 500 bytes into the record and 4096 stops it 1096 bytes in, while 2000 is too small
    // for even a copy of the old record.
    const std::vector<Case> cases = {
        {"append, no room", append, 6000, false, "ab"},
        {"append, room for part of it", append, 7500, false, "ab"},
        {"append, room for all of it", append, 9000, true, "abc"},
        {"update, no room for the journal", update, 2000, false, "ab"},
        {"update, cut off inside the record", update, 3500, false, "ab"},
        {"update, cut off at the page boundary", update, 4096, false, "ab"},
        {"update, no limit reached", update, 100000, true, "ax"},
    };
    const fs::path path = m_dir / "limited.bwl";
    const fs::path journal = m_dir / ".limited.bwl.journal";
    for (const Case& c : cases) {
        writeRecordsAB(path);
        const bool succeeded = test::succeedsUnderFileSizeLimit(c.limit, [&] {
            RecordFile file(path, WideSize);
            c.change(file);
        });
        EXPECT_EQ(succeeded, c.succeeds) << c.what;
        // As the bytes lie, before an open could put anything back.
        std::string expected;
        // Turns "ab" into "3000a 3000b", the form fileRuns gives. Neighbouring records need
        // different fills, since two equal ones would be reported as a single run of 6000.
        for (const char fill : c.after)
            expected += (expected.empty() ? "" : " ") + std::to_string(WideSize) + fill;
        EXPECT_EQ(fileRuns(path), expected) << c.what;
        // A whole journal left behind after a finished update would make the next open put the old
        // 'b' back over the new 'x'.
        EXPECT_FALSE(fs::exists(journal)) << c.what;
    }
}

TEST_F(RecordFileTest, OpeningPutsBackTheRecordOfACutOffRewrite)
{
    struct Case {
        const char* what;
        void (*damage)(const fs::path& journal);
        std::string after;
    };
    const std::vector<Case> cases = {
        {"whole journal", [](const fs::path&) {}, "3000a 3000b"},
        // A journal not saved whole means the rewrite never began: nothing is put back.
        {"journal cut short", [](const fs::path& journal) { fs::resize_file(journal, 100); },
         "3000a 1000x 2000b"},
        {"journal with a flipped byte",
         [](const fs::path& journal) {
             std::fstream out(journal, std::ios::in | std::ios::out | std::ios::binary);
             out.seekp(20);
             out.put('?');
         },
         "3000a 1000x 2000b"},
    };
    const fs::path path = m_dir / "crashed.bwl";
    const fs::path journalFile = m_dir / ".crashed.bwl.journal";
    for (const Case& c : cases) {
        writeRecordsAB(path);
        // Saves the old content of record 1, as a rewrite does before it touches the file. The
        // tear below then overwrites the first 1000 of its 3000 bytes, which leaves "3000a 1000x
        // 2000b".
        RecordJournal(path, WideSize).save(1, wide('b'));
        {
            // Opened with in as well as out, because out alone would empty the file before the
            // tear is written.
            std::fstream torn(path, std::ios::in | std::ios::out | std::ios::binary);
            torn.seekp(WideSize);
            torn << std::string(1000, 'x');
        }
        c.damage(journalFile);
        // Constructing the object is the step under test: it reads the journal, puts the record
        // back if the journal is whole, and removes the journal in either case.
        const RecordFile file(path, WideSize);
        EXPECT_EQ(fileRuns(path), c.after) << c.what;
        EXPECT_FALSE(fs::exists(journalFile)) << c.what;
    }
}

// The whole-file counterpart of record(): "ace" gives the 12 bytes "aaa\nccc\neee\n", and an empty
// string gives no bytes.
std::string recordsOf(const std::string& fills)
{
    std::string bytes;
    for (const char c : fills)
        bytes += std::string(3, c) + "\n";
    return bytes;
}

TEST_F(RecordFileTest, ReplaceFromRewritesTheRestAndEndsTheFileAfterIt)
{
    struct Case {
        const char* what;
        std::size_t index;
        std::string records;
        std::string after;
    };
    // Every case starts from "abcde". From index 1, "ce" keeps the a, writes two records and cuts
    // the remaining two, giving "ace". Index 5 equals the count and is still allowed, so there the
    // call acts as an append.
    const std::vector<Case> cases = {
        {"shorter, from the middle", 1, "ce", "ace"},
        {"nothing, so only cut", 3, "", "abc"},
        {"longer, at the end", 5, "xy", "abcdexy"},
        {"from the first record", 0, "q", "q"},
    };
    const fs::path path = m_dir / "r.bwc";
    for (const Case& c : cases) {
        fs::remove(path);
        RecordFile file(path, 4);
        for (const char fill : std::string("abcde"))
            file.append(record(fill));
        const std::string bytes = recordsOf(c.records);
        file.replaceFrom(c.index, std::as_bytes(std::span(bytes.data(), bytes.size())));
        std::ifstream in(path, std::ios::binary);
        const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(now, recordsOf(c.after)) << c.what;
    }
    // The last case left one record, "q", so index 2 would leave a gap at index 1. The call has to
    // fail with EINVAL and keep the count at 1.
    RecordFile file(path, 4);
    try {
        file.replaceFrom(2, record('z'));
        FAIL() << "replaced past the end";
    } catch (const IoError& error) {
        EXPECT_EQ(error.errorCode(), EINVAL);
    }
    EXPECT_EQ(file.count(), 1u);
}

// count records of size bytes, no two alike.
std::vector<std::byte> distinctRecords(std::size_t size, std::size_t count)
{
    std::vector<std::byte> records(size * count);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = std::byte(static_cast<unsigned char>(i / size * 7 + i));
    return records;
}

TEST_F(RecordFileTest, ReplaceFromTellsEachSliceItWrote)
{
    constexpr std::size_t Size = 4096;
    constexpr std::size_t Records = 2500;
    const std::vector<std::byte> records = distinctRecords(Size, Records);
    const fs::path path = m_dir / "slices.bwc";
    RecordFile file(path, Size);
    // Starts with three records, so the replacement both overwrites existing ones and grows the
    // file.
    file.append(std::span(records).first(Size * 3));
    std::vector<std::size_t> slices;
    // The callback gets the number of records in the slice just written, neither bytes nor a
    // running total. A slice of 4 MiB holds 1024 records of 4096 bytes, and 2500 = 1024 + 1024 +
    // 452.
    file.replaceFrom(0, records, [&](std::size_t written) { slices.push_back(written); });
    // Slices of 4 MiB.
    EXPECT_EQ(slices, (std::vector<std::size_t>{1024, 1024, 452}));
    std::vector<std::byte> back(records.size());
    EXPECT_EQ(file.readRecords(0, back), Records);
    EXPECT_TRUE(back == records);
}

TEST_F(RecordFileTest, ReplaceFromRunsWritesThemOneAfterAnotherInTheSameSlices)
{
    constexpr std::size_t Size = 4096;
    constexpr std::size_t Records = 2500;
    const std::vector<std::byte> records = distinctRecords(Size, Records);
    // Runs empty, of one record, and across the slice ends.
    const std::span<const std::byte> all(records);
    // The runs hold 0, 1, 1500, 0 and 999 records, 2500 together. The first slice takes the single
    // record and 1023 of the long run; the second takes that run's other 477 and 547 of the last
    // run. Slices are thus filled across run ends, and the empty runs produce none.
    const std::span<const std::byte> runs[] = {all.first(0), all.first(Size), all.subspan(Size, Size * 1500),
                                               all.subspan(Size * 1501, 0), all.subspan(Size * 1501)};
    const fs::path path = m_dir / "runs.bwc";
    RecordFile file(path, Size);
    // Starts with 3000 records, more than the runs hold, so the replacement also has to cut 500
    // off the end.
    file.append(std::vector<std::byte>(Size * 3000));
    std::vector<std::size_t> slices;
    file.replaceFrom(0, runs, [&](std::size_t written) { slices.push_back(written); });
    EXPECT_EQ(slices, (std::vector<std::size_t>{1024, 1024, 452}));
    // Room for 3000 records, so a file that was not cut would report more than the expected 2500.
    std::vector<std::byte> back(Size * 3000);
    EXPECT_EQ(file.readRecords(0, back), Records);
    EXPECT_TRUE(std::equal(records.begin(), records.end(), back.begin()));
}

// A rewrite of one record that another program left cut off is put back before records
// are read under a hold or replaced, since the journal names it by its index.
TEST_F(RecordFileTest, AHoldAndReplaceFromPutBackACutOffRewriteFirst)
{
    const fs::path path = m_dir / "held.bwl";
    for (const bool replace : {false, true}) {
        writeRecordsAB(path);
        // Opened before the journal exists, so the opening has nothing to put back and the repair
        // can only come from the hold or from replaceFrom.
        RecordFile file(path, WideSize);
        RecordJournal(path, WideSize).save(1, wide('b'));
        {
            std::fstream torn(path, std::ios::in | std::ios::out | std::ios::binary);
            torn.seekp(WideSize);
            torn << std::string(1000, 'x');
        }
        if (replace) {
            // Index 2 is the end of the file, so the new record does not touch record 1. Finding
            // 3000b whole shows that it was put back and not merely overwritten.
            file.replaceFrom(2, wide('c'));
            EXPECT_EQ(fileRuns(path), "3000a 3000b 3000c");
        } else {
            const RecordFile::Hold hold(file);
            EXPECT_EQ(fileRuns(path), "3000a 3000b");
        }
        EXPECT_FALSE(fs::exists(m_dir / ".held.bwl.journal")) << replace;
    }
}

// An operation opens the files it holds without the opening's own put-back: the hold puts
// back a cut-off rewrite before anything is read under it.
TEST_F(RecordFileTest, AFileOpenedToBeHeldIsPutBackByItsHold)
{
    const fs::path path = m_dir / "copy.bwl";
    writeRecordsAB(path);
    RecordJournal(path, WideSize).save(1, wide('b'));
    {
        std::fstream torn(path, std::ios::in | std::ios::out | std::ios::binary);
        torn.seekp(WideSize);
        torn << std::string(1000, 'x');
    }
    // Here the tear and the journal are in place before the opening, and the torn bytes are still
    // there after it. Under the default access the same opening would already have put the record
    // back.
    RecordFile file(path, WideSize, RecordFile::Access::ToBeHeld);
    EXPECT_TRUE(file.writable());
    EXPECT_EQ(fileRuns(path), "3000a 1000x 2000b");
    {
        const RecordFile::Hold hold(file);
        EXPECT_EQ(fileRuns(path), "3000a 3000b");
        // A rewrite under the hold comes after the put-back, so the new c has to survive the end
        // of the hold, with no journal left to undo it.
        file.write(1, wide('c'));
    }
    EXPECT_EQ(fileRuns(path), "3000a 3000c");
    EXPECT_FALSE(fs::exists(m_dir / ".copy.bwl.journal"));
}

TEST_F(RecordFileTest, ARecordRewrittenWhenTheProgramIsKilledIsWhollyOldOrNew)
{
    const fs::path path = m_dir / "killed.bwl";
    {
        RecordFile file(path, KilledSize);
        // Only the middle record is rewritten. Its neighbours keep fills that no version uses, so
        // a write or a put-back at the wrong place would show in them.
        for (const char c : {'<', 'A', '>'})
            file.append(killed(c));
    }
    constexpr int Kills = 20;
    std::byte lastFill = std::byte('A');
    int rewritesSeen = 0;
    for (int kill = 1; kill <= Kills; ++kill) {
        // The child tells of each finished rewrite; the kill follows the kill % 3-th one at
        // once, so it lands in a rewrite wherever the machine's load puts the child.
        std::array<int, 2> finished{};
        ASSERT_EQ(::pipe(finished.data()), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(finished[0]);
            RecordFile file(path, KilledSize);
            static_cast<void>(::write(finished[1], "r", 1));
            // Runs until the kill. Round 1 starts with version 1, which is 'B', so even the first
            // finished rewrite differs from the initial 'A'; version 26 comes round to 'A' again.
            for (int version = kill;; ++version) {
                file.write(1, killed(static_cast<char>('A' + version % 26)));
                static_cast<void>(::write(finished[1], "w", 1));
            }
        }
        ::close(finished[1]);
        // Reads 1 + kill % 3 notes: the "r" sent after opening, then zero, one or two finished
        // rewrites. The parent has closed its own write end, so a child that dies early makes read
        // return 0 and fails the assertion instead of blocking for good.
        for (int signal = 0; signal <= kill % 3; ++signal) {
            char note = 0;
            ASSERT_EQ(::read(finished[0], &note, 1), 1);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(finished[0]);

        // The child has been waited for, so its descriptors and locks are gone before this
        // opening.
        const RecordFile file(path, KilledSize); // puts back a cut-off rewrite
        ASSERT_EQ(file.count(), 3u);
        for (std::size_t index = 0; index < 3; ++index) {
            std::vector<std::byte> record(KilledSize);
            ASSERT_TRUE(file.read(index, record));
            const std::byte fill = record.front();
            ASSERT_TRUE(std::all_of(record.begin(), record.end(),
                                    [&](std::byte b) { return b == fill; }))
                << "record " << index << " torn after kill " << kill;
            if (index != 1) {
                ASSERT_EQ(record, killed(index == 0 ? '<' : '>'));
            } else {
                // Counts the rounds that left another fill than the round before. A kill during
                // the first rewrite may bring the old fill back, so a single round without a
                // change is no failure.
                rewritesSeen += fill != lastFill;
                lastFill = fill;
            }
        }
    }
    // Without this the test could pass with the old record surviving every time, which would say
    // nothing about finished rewrites.
    EXPECT_GT(rewritesSeen, 0) << "no rewrite finished before a kill";
}

} // namespace
} // namespace bexa
