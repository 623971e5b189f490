#pragma once
// Child programs of the tests: started with extra environment variables, their output in a file,
// and waited for with a time limit.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// Starts the program with the variables added to the environment ("NAME=value", replacing the
// same name); its output goes to the file named, or nowhere; it runs in the folder (empty: this
// one). The process id, -1 when it failed.
inline pid_t StartProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
                          const std::string& outputFile = "/dev/null", const std::string& folder = std::string())
{
    std::vector<std::string> env(extraEnv);
    for (char** p = environ; *p; ++p) {
        const std::string entry(*p);
        const std::string key = entry.substr(0, entry.find('=') + 1);
        bool bOverridden = false;
        for (const std::string& e : extraEnv)
            bOverridden = bOverridden || e.compare(0, key.size(), key) == 0;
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
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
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
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
