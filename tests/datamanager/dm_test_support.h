#pragma once
// Helpers of the data manager tests: child programs run with extra environment variables and a
// time limit, and file trees listed for comparison.
#include "../net/nettest_support.h"
#include "../support/child_process.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
