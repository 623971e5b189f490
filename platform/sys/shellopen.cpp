/*
 * Opens files and starts programs for the user, through an installed handler if there is one and
 * otherwise by spawning a process. TRUE from the built-in way means that the process was started,
 * not that it showed the file. A failed start is turned into text and passed to the report
 * function, when one is set.
 */
#include "shellopen.h"
#include "afxjoints.h"

#include "sys_p.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::mutex g_handlerMutex;
ShellOpenHandler g_handler;
AFX_JOINT("SetShellOpenHandler", !g_handler);
std::atomic<ShellOpenFailureReport> g_failureReport{nullptr};
AFX_JOINT("SetShellOpenFailureReport", g_failureReport.load() == nullptr);

// 0 once started, else the error number.
int Spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which outlive the spawn call; the closing null
    // marks the end of the list.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The opener inherits nothing but standard input, output and error.
    posix_spawn_file_actions_t actions;
    if (const int rc = posix_spawn_file_actions_init(&actions); rc != 0)
        return rc;
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return rc;
    // the viewer runs on; only its exit status is collected
    std::thread([pid] {
        // Without this wait the ended child would stay a zombie as long as the program runs.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return 0;
}

void ReportFailure(const CString& strText)
{
    // Loaded once into a local, so a change by another thread cannot put a null between the test
    // and the call.
    if (const ShellOpenFailureReport pfn = g_failureReport.load())
        pfn(strText);
}

CString ErrorText(int nError) { return sysdetail::U16(std::strerror(nError)); }

BOOL DesktopOpen(const CString& strFile, const CString& strParameters)
{
    if (strFile.IsEmpty())
        return FALSE;
    if (strFile.CompareNoCase(u"hh.exe") == 0) {
        const CString prefix(u"mk:@MSITStore:");
        if (strParameters.Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
            return FALSE;
        // "mk:@MSITStore:help.chm::/a.htm" is cut down to "help.chm", which then opens like an
        // ordinary file; the topic is dropped.
        CString path = strParameters.Mid(prefix.GetLength());
        const int topic = path.Find(u"::");
        if (topic >= 0)
            path = path.Left(topic);
        return DesktopOpen(path, CString());
    }
    if (strParameters.IsEmpty()) {
        std::string file = sysdetail::U8(strFile);
        // A leading '-' would be read by xdg-open as an option.
        if (!file.empty() && file[0] == '-')
            file = "./" + file;
        const int nError = Spawn({"xdg-open", file});
        if (nError != 0)
            ReportFailure(strFile + u" could not be opened: the desktop's opener xdg-open cannot be started (" +
                          ErrorText(nError) + u").");
        return nError == 0;
    }
    const std::string program = sysdetail::U8(strFile);
    // The parameters travel as one single argument; no shell splits them at spaces.
    const int nError = Spawn({program, sysdetail::U8(strParameters)});
    if (nError != 0)
        ReportFailure(strFile + u" could not be started (" + ErrorText(nError) + u").");
    return nError == 0;
}

}  // namespace

void SetShellOpenHandler(ShellOpenHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_handler = std::move(handler);
}

void SetShellOpenFailureReport(ShellOpenFailureReport pfnReport) { g_failureReport = pfnReport; }

BOOL ShellOpen(const CString& strFile, const CString& strParameters)
{
    ShellOpenHandler handler;
    {
        // The handler is copied under the lock and called after its release, so it may itself call
        // SetShellOpenHandler without a deadlock.
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_handler;
    }
    if (handler)
        return handler(strFile, strParameters);
    return DesktopOpen(strFile, strParameters);
}
