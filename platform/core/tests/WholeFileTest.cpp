/*
 * Checks that WholeFile gives back a file's exact bytes and size, and that its two ways of reading
 * part only over a missing file: one throws, the other returns an empty optional. The fixture
 * gives each test an empty folder and removes it afterwards.
 */
#include "platform/core/WholeFile.h"

#include "platform/core/IoError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace bexa {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_dir = fs::temp_directory_path() / ("bexa-wholefile-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path write(const char* name, const std::string& bytes) const
    {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return m_dir / name;
    }

    fs::path m_dir;
};

TEST_F(WholeFileTest, ReadsEveryByteOfFilesOfAnySize)
{
    for (const std::size_t size : {0UL, 1UL, 65536UL, 200001UL}) {
        std::string bytes(size, '\0');
        // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so zero and
        // line-end bytes are covered from 256 bytes up.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 % 256);
        const fs::path file = write("data", bytes);
        const WholeFile content = WholeFile::read(file);
        EXPECT_EQ(content.bytes, bytes) << size;
        EXPECT_EQ(static_cast<std::size_t>(content.status.st_size), size);
    }
}

TEST_F(WholeFileTest, OnlyAMissingFileReadsAsNothing)
{
    EXPECT_FALSE(WholeFile::readIfExists(m_dir / "missing").has_value());
    try {
        WholeFile::read(m_dir / "missing");
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.errorCode(), ENOENT);
    }
    EXPECT_THROW(WholeFile::readIfExists(m_dir), IoError) << "a folder cannot be read";
}

} // namespace
} // namespace bexa
