/*
 * Starts helper processes for the benchmarks through posix_spawn. One function waits for its
 * program and reduces the outcome to true or false, while the other leaves a Python server running
 * and learns its port from the first line the server prints. Both hand the child this process's
 * environment and name the program by its path, since posix_spawn does not search PATH.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bexa::bench {

inline constexpr const char* python = "/usr/bin/python3";

// Runs a program to its end with its output to a file; false when it failed.
inline bool RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // A program killed by a signal counts as failed, as does one with a non-zero exit code.
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts the test suite's aiosmtpd (mail/tests/smtp_server.py) saving into inbox and
// returns its port; it serves until the program ends. 0 when it did not start.
inline std::uint16_t StartLocalSmtpServer(const std::string& sourceDir, const std::filesystem::path& inbox)
{
    // The write end of toServer stays open on purpose of lifetime: the server's standard input
    // reaches its end only when this process is gone.
    int toServer[2];
    int fromServer[2];
    if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
    const std::string script = sourceDir + "/mail/tests/smtp_server.py";
    const std::string folder = inbox.string();
    std::vector<char*> argv{const_cast<char*>(python), const_cast<char*>(script.c_str()),
                            const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, python, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or the read below would never see end of
    // file if the server died without printing a line.
    close(toServer[0]);
    close(fromServer[1]);
    std::string line;
    char c = 0;
    while (read(fromServer[0], &c, 1) == 1 && c != '\n')
        line += c;
    // from_chars leaves value untouched when there are no digits, so an empty line gives 0 and
    // "8025" gives 8025.
    int value = 0;
    std::from_chars(line.data(), line.data() + line.size(), value);
    return static_cast<std::uint16_t>(value);
}

} // namespace bexa::bench
