#include "platform/core/RecordFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace bexa {
namespace {

namespace fs = std::filesystem;

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("bexa-recordfile-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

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
    for (const std::size_t past : {3, 5}) // a record is only added by append
        EXPECT_THROW(file.write(past, record('z')), IoError) << past;
    EXPECT_EQ(file.count(), 3u);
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

TEST_F(RecordFileTest, ConcurrentAppendersFromTwoProcessesLoseNothing)
{
    constexpr int kPerProcess = 500;
    const fs::path path = m_dir / "shared.bwl";
    std::array<pid_t, 2> children{};
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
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
    EXPECT_EQ(as, kPerProcess);
}

} // namespace
} // namespace bexa
