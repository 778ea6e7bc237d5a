#pragma once

#include "tests/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace bexa::test {

// While it lives, files are opened as an account and group that own none of them (nobody
// and nogroup share the number 65534) where the tests run as root, whom permissions never
// stop: a file others may only read is then refused for writing as it is to another user
// of a shared folder. Keep it to the step under test.
class AnotherAccount {
public:
    AnotherAccount()
    {
        if (::geteuid() == 0) {
            EXPECT_EQ(::setegid(nobody), 0);
            EXPECT_EQ(::seteuid(nobody), 0);
            m_switched = true;
        }
    }
    ~AnotherAccount()
    {
        if (m_switched) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    AnotherAccount(const AnotherAccount&) = delete;
    AnotherAccount& operator=(const AnotherAccount&) = delete;

private:
    bool m_switched = false;
};

// True when this process may write path by its effective account: where it is still root,
// as on a machine with no other account to take, a read-only file guards nothing.
inline bool writableToThisAccount(const std::filesystem::path& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace bexa::test
