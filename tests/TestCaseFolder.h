#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace bexa::test {

// A fresh folder for the running test case, named after it, removed with everything in it
// at the end (even after the test took its write permission away).
class TestCaseFolder {
public:
    // base: where the folder is made, the system's folder for temporary files by default.
    explicit TestCaseFolder(std::string_view prefix,
                            const std::filesystem::path& base = std::filesystem::temp_directory_path())
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = base / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TestCaseFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TestCaseFolder(const TestCaseFolder&) = delete;
    TestCaseFolder& operator=(const TestCaseFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace bexa::test
