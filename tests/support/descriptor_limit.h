#pragma once
// A program started with a soft limit of 1,024 descriptors, checked to serve with its hard limit.
#include "child_process.h"

#include <sys/resource.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qv_test {

// The soft descriptor limit of the running process, "" when it cannot be read.
inline std::string SoftDescriptorLimit(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Max open files", 0) == 0 && line.size() > 26)
            return line.substr(26, line.find(' ', 26) - 26);
    return std::string();
}

// The soft limit the program reached within 30 seconds of its start under "prlimit
// --nofile=1024:<hard>", the hard limit when it raised its own, and that hard limit; "" when this
// machine's hard limit cannot tell (no more than 1,024, or none).
inline std::pair<std::string, std::string> DescriptorLimitOfStartedProgram(const std::vector<std::string>& args,
                                                                         const std::vector<std::string>& env,
                                                                         const std::string& outputFile)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max == RLIM_INFINITY || limit.rlim_max <= 1024 ||
        limit.rlim_max > (1u << 20))
        return {};
    const std::string hard = std::to_string(limit.rlim_max);
    std::vector<std::string> all{"prlimit", "--nofile=1024:" + hard};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = StartProgram(all, env, outputFile);
    if (pid <= 0)
        return {"", hard};
    // Read once the process runs the program: prlimit itself has the limits it was started with.
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::canonical(args.front(), ec);
    const std::filesystem::path exe = "/proc/" + std::to_string(pid) + "/exe";
    std::string soft;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::read_symlink(exe, ec) == program && (soft = SoftDescriptorLimit(pid)) == hard)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGTERM);
    WaitProgram(pid, 10000);
    return {soft, hard};
}

}  // namespace qv_test
