#pragma once

#include "platform/core/WriteCallSeam.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <exception>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace bexa::test {

// Runs operation in a child process ended at the call-th call it makes that changes a file,
// as a crash would there; returns the child's wait status (WriteCallSeam::EndStatus when it
// was ended, 0 when the operation completed first, 1 when it threw).
inline int statusEndedAt(std::size_t call, const std::function<void()>& operation)
{
    const pid_t child = ::fork();
    if (child == 0) {
        WriteCallSeam::endAt(call);
        try {
            operation();
        } catch (const std::exception&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Runs an operation in a child process once for every call it makes that changes a file,
// ending the child at that call (the k-th, for k = 1, 2, ...) as a crash would, until a run
// completes. Before each run prepare() lays the fixture; after a crash inspect(k) checks
// what the files hold. Returns how many crash points there were.
inline std::size_t forEachCrashPoint(const std::function<void()>& prepare, const std::function<void()>& operation,
                                     const std::function<void(std::size_t)>& inspect)
{
    constexpr std::size_t bound = 5000;
    for (std::size_t call = 1; call < bound; ++call) {
        prepare();
        const int status = statusEndedAt(call, operation);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return call - 1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != WriteCallSeam::EndStatus) {
            ADD_FAILURE() << "the operation failed at crash point " << call << ": status " << status;
            return call - 1;
        }
        inspect(call);
        if (::testing::Test::HasFailure())
            return call;
    }
    ADD_FAILURE() << "the operation never completed";
    return bound;
}

// Runs the operation on the fixture of folder to completion and once for every crash
// point; after each crash, reopen() lets a program open the files (which puts back what
// the crash left). The Python decoder then checks that every folder so left holds what
// the folder held before the operation or what it holds after it. Returns the crash points.
inline std::size_t expectBeforeOrAfterAtEveryCrash(const std::filesystem::path& folder,
                                                   const std::function<void()>& prepare,
                                                   const std::function<void()>& operation,
                                                   const std::function<void()>& reopen)
{
    namespace fs = std::filesystem;
    const fs::path states = folder.parent_path() / (folder.filename().string() + "-states");
    fs::remove_all(states);
    fs::create_directories(states);
    const auto keep = [&](const std::string& name) {
        fs::copy(folder, states / name, fs::copy_options::recursive);
    };
    prepare();
    keep("before");
    std::string command = "/usr/bin/python3 " + std::string(std::getenv("BEXA_SOURCE_DIR"))
        + "/tests/folder_records.py " + (states / "before").string() + " " + (states / "after").string();
    const std::size_t points = forEachCrashPoint(prepare, operation, [&](std::size_t call) {
        reopen();
        keep(std::to_string(call));
        command += " " + (states / std::to_string(call)).string();
    });
    prepare();
    operation();
    keep("after");
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string told;
    for (char buffer[512]; std::fgets(buffer, sizeof buffer, pipe);)
        told += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << told;
    fs::remove_all(states);
    return points;
}

} // namespace bexa::test
