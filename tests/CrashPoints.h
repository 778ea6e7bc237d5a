#pragma once

#include "platform/core/WriteCallSeam.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <exception>
#include <vector>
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

// Runs the operation on the fixture of folders to completion and once for every crash
// point; after each crash, reopen() lets a program open the files (which puts back what
// the crash left). The Python decoder then checks that every folder so left holds what
// that folder held before the operation or what it holds after it. Returns the crash points.
inline std::size_t expectBeforeOrAfterAtEveryCrash(const std::vector<std::filesystem::path>& folders,
                                                   const std::function<void()>& prepare,
                                                   const std::function<void()>& operation,
                                                   const std::function<void()>& reopen)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> states;
    std::vector<std::string> commands;
    for (const fs::path& folder : folders) {
        states.push_back(folder.parent_path() / (folder.filename().string() + "-states"));
        fs::remove_all(states.back());
        fs::create_directories(states.back());
        commands.push_back("/usr/bin/python3 " + std::string(std::getenv("BEXA_SOURCE_DIR"))
                           + "/tests/folder_records.py " + (states.back() / "before").string() + " "
                           + (states.back() / "after").string());
    }
    const auto keep = [&](const std::string& name) {
        for (std::size_t i = 0; i < folders.size(); ++i)
            fs::copy(folders[i], states[i] / name, fs::copy_options::recursive);
    };
    prepare();
    keep("before");
    const std::size_t points = forEachCrashPoint(prepare, operation, [&](std::size_t call) {
        reopen();
        keep(std::to_string(call));
        for (std::size_t i = 0; i < folders.size(); ++i)
            commands[i] += " " + (states[i] / std::to_string(call)).string();
    });
    prepare();
    operation();
    keep("after");
    for (std::size_t i = 0; i < folders.size(); ++i) {
        FILE* pipe = ::popen((commands[i] + " 2>&1").c_str(), "r");
        std::string told;
        for (char buffer[512]; std::fgets(buffer, sizeof buffer, pipe);)
            told += buffer;
        EXPECT_EQ(::pclose(pipe), 0) << folders[i] << ": " << told;
        fs::remove_all(states[i]);
    }
    return points;
}

inline std::size_t expectBeforeOrAfterAtEveryCrash(const std::filesystem::path& folder,
                                                   const std::function<void()>& prepare,
                                                   const std::function<void()>& operation,
                                                   const std::function<void()>& reopen)
{
    return expectBeforeOrAfterAtEveryCrash(std::vector{folder}, prepare, operation, reopen);
}

} // namespace bexa::test
