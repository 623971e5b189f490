#pragma once
// Helper programs that run code this process must not run itself (a reader of damaged files,
// the script engines): found beside the running program, started under limits of address space
// and processor time, and stopped with their whole process group.
#include <string>
#include <sys/types.h>
#include <vector>

struct SysChildLimits {
    unsigned long long nAddressSpace = 0;  // bytes; 0: none
    unsigned long long nCpuSeconds = 0;    // soft limit (SIGXCPU); 0: none
    unsigned long long nCpuHardSeconds = 0;  // hard limit; 0: none, so the child may move the soft one
    bool bDieWithThread = true;  // killed when the starting thread ends (PR_SET_PDEATHSIG)
};

// Whether the path names an executable regular file.
bool SysIsProgram(const std::string& path);

// The helper beside the running program, then in its libexec folder, then at the build's path;
// empty when none is there.
std::string SysFindHelperProgram(const std::string& name, const std::string& buildPath);

// Starts the program with its arguments (argv[0] is the program) in a process group of its own,
// its standard input from inFd and its output to outFd (-1: /dev/null), its errors to /dev/null,
// no other descriptor open, no core file and no file written. The process id; -1 with errno set.
pid_t SysStartChild(const std::string& program, const std::vector<std::string>& args, int inFd, int outFd,
                    const SysChildLimits& limits);

// Kills the child and its group at once.
void SysKillChild(pid_t pid);
