#pragma once
// Helpers of the data manager tests: child programs run with extra environment variables and a
// time limit, and file trees listed for comparison.
#include "../net/nettest_support.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Starts the program with the variables added to the environment ("NAME=value", replacing the
// same name); its output goes to the file named, or nowhere. The process id, -1 when it failed.
inline pid_t StartProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
                          const std::string& outputFile = "/dev/null")
{
    std::vector<std::string> env(extraEnv);
    for (char** p = environ; *p; ++p) {
        const std::string entry(*p);
        const std::string name = entry.substr(0, entry.find('='));
        bool bOverridden = false;
        for (const std::string& e : extraEnv)
            bOverridden = bOverridden || e.compare(0, name.size() + 1, name + "=") == 0;
        if (!bOverridden)
            env.push_back(entry);
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for the program's end (killed after the time): its exit code, -1 when it was killed.
inline int WaitProgram(pid_t pid, int nMilliseconds = 20000)
{
    if (pid <= 0)
        return -1;
    int status = 0;
    const bool bEnded = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, nMilliseconds);
    if (!bEnded) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
                      int nMilliseconds = 20000, const std::string& outputFile = "/dev/null")
{
    return WaitProgram(StartProgram(args, extraEnv, outputFile), nMilliseconds);
}

// Every regular file below the folder, by path relative to it, with its bytes.
inline std::map<std::string, std::string> FilesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file())
            files[std::filesystem::relative(it->path(), folder).string()] = ReadText(it->path().string());
    }
    return files;
}
