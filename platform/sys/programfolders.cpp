#include "programfolders.h"

#include "coll.h"
#include "datetime.h"
#include "shellopen.h"
#include "sys_p.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using sysdetail::U16;
using sysdetail::U8;

namespace {

std::mutex g_rootsMutex;
CString g_dataRoot;
CString g_programDataName(u"Pellarion");
CString g_moduleFolder;

const char16_t* const kMaker = u"Corvane Software";
// The most "-(nn)" counters tried for a free name.
constexpr int kMaxNameCounter = 10000;

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

int LastSeparator(const CString& s)
{
    for (int i = s.GetLength() - 1; i >= 0; --i) {
        if (IsSeparator(s[i]))
            return i;
    }
    return -1;
}

using sysdetail::IsDir;

void MakeDirs(const std::string& path)
{
    if (path.empty() || IsDir(path))
        return;
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        MakeDirs(path.substr(0, slash));
    ::mkdir(path.c_str(), 0777);
}

CString WithSlash(const CString& folder)
{
    if (!folder.IsEmpty() && folder.GetAt(folder.GetLength() - 1) == u'/')
        return folder;
    return folder + u'/';
}

// A folder below root by a checked name, created (one level) when missing; "" when refused.
CString SubFolder(const CString& root, const CString& name)
{
    if (root.IsEmpty())
        return CString();
    if (name.IsEmpty())
        return WithSlash(root);
    CString folder;
    if (!sysdetail::JoinUnderRoot(root, name, folder))
        return CString();
    ::mkdir(U8(folder).c_str(), 0777);
    return WithSlash(folder);
}

// A file below a folder by a checked name; the folder itself for an empty name.
CString FileUnder(const CString& folder, const CString& name)
{
    if (folder.IsEmpty())
        return CString();
    if (name.IsEmpty())
        return folder;
    CString path;
    if (!sysdetail::JoinUnderRoot(folder, name, path))
        return CString();
    return path;
}

CString CollapseDoubledSeparators(const CString& path)
{
    CString s = path;
    s.Replace(u"\\\\", u"\\");
    s.Replace(u"//", u"/");
    return s;
}

bool CopyThenRemove(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    const std::string temp = to + ".part-" + std::to_string(::getpid());
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(in, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ok = r == 0;
            break;
        }
        ssize_t done = 0;
        while (ok && done < r) {
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(r - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    ::close(in);
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    if (ok)
        ok = ::rename(temp.c_str(), to.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

BOOL DeleteTree(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir) {
        while (struct dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "/" + name;
            struct stat st;
            if (::lstat(path.c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode))
                DeleteTree(path);
            else
                ::unlink(path.c_str());
        }
        ::closedir(dir);
    }
    return ::rmdir(folder.c_str()) == 0;
}

std::string DesktopFromUserDirs()
{
    const std::string config = sysdetail::XdgFolder("XDG_CONFIG_HOME", ".config");
    FILE* f = config.empty() ? nullptr : std::fopen((config + "/user-dirs.dirs").c_str(), "r");
    if (!f)
        return std::string();
    std::string result;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::string s = line;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        const std::string key = "XDG_DESKTOP_DIR=\"";
        if (s.rfind(key, 0) != 0 || s.size() < key.size() + 1 || s.back() != '"')
            continue;
        std::string value = s.substr(key.size(), s.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0)
            value = sysdetail::HomeFolder() + value.substr(5);
        if (!value.empty() && value[0] == '/')
            result = value;
    }
    std::fclose(f);
    return result;
}

}  // namespace

void SetDataRoot(const CString& strFolder)
{
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    g_dataRoot = strFolder;
}

void SetProgramDataName(const CString& strName)
{
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    g_programDataName = strName;
}

CString GetProgramDataName()
{
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    return g_programDataName;
}

void SetModuleFolder(const CString& strFolder)
{
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    g_moduleFolder = strFolder;
}

CString GetDesktopFolder()
{
    std::string desktop = DesktopFromUserDirs();
    if (desktop.empty() || !IsDir(desktop)) {
        const std::string home = sysdetail::HomeFolder();
        desktop = IsDir(home + "/Desktop") ? home + "/Desktop" : home;
    }
    return sysdetail::WithoutTrailingSeparator(U16(desktop));
}

CString GetProgramDataFolder()
{
    CString root;
    CString name;
    {
        std::lock_guard<std::mutex> lock(g_rootsMutex);
        root = g_dataRoot;
        name = g_programDataName;
    }
    if (root.IsEmpty())
        root = U16(sysdetail::XdgFolder("XDG_DATA_HOME", ".local/share"));
    if (root.IsEmpty() || !sysdetail::IsPlainName(name))
        return CString();
    const CString folder = sysdetail::WithoutTrailingSeparator(root) + u"/" + kMaker + u"/" + name;
    MakeDirs(U8(folder));
    return folder + u"/";
}

CString GetCommonDataFolder()
{
    CString root;
    {
        std::lock_guard<std::mutex> lock(g_rootsMutex);
        root = g_dataRoot;
    }
    if (root.IsEmpty())
        root = U16(sysdetail::XdgFolder("XDG_DATA_HOME", ".local/share"));
    if (root.IsEmpty())
        return CString();
    const CString folder = sysdetail::WithoutTrailingSeparator(root) + u"/" + kMaker;
    MakeDirs(U8(folder));
    return folder + u"/";
}

CString GetDataSubFolder(const CString& strName)
{
    return SubFolder(GetProgramDataFolder(), strName);
}

CString GetConfigFilePath(const CString& strFile)
{
    return FileUnder(GetDataSubFolder(u"Config"), strFile);
}

CString GetHistoryFilePath(const CString& strFile)
{
    return FileUnder(GetDataSubFolder(u"History"), strFile);
}

CString GetSamplesFolder()
{
    return GetDataSubFolder(u"Samples");
}

CString GetPresetDataFolder()
{
    return GetDataSubFolder(u"PresetData");
}

CString GetGraphicsFolder()
{
    return GetDataSubFolder(u"Graphics");
}

CString GetTemplateFolder()
{
    return GetDataSubFolder(u"Template");
}

CString GetModuleFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_rootsMutex);
        if (!g_moduleFolder.IsEmpty())
            return sysdetail::WithoutTrailingSeparator(g_moduleFolder);
    }
    char buf[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return CString();
    const CString exe = U16(std::string(buf, static_cast<std::size_t>(n)));
    const int slash = exe.ReverseFind(u'/');
    return slash > 0 ? exe.Left(slash) : CString(u"/");
}

CString GetInstallSubFolder(const CString& strName)
{
    return SubFolder(GetModuleFolder(), strName);
}

CString GetDocumentFilePath(const CString& strFile)
{
    return FileUnder(GetInstallSubFolder(u"Document"), strFile);
}

CString GetInstallConfigFilePath(const CString& strFile)
{
    return FileUnder(GetInstallSubFolder(u"Config"), strFile);
}

CString GetLanguageLibraryPath(int nLanguage, const CString& strLibraryFile)
{
    const int nPrimary = nLanguage & 0x3FF;
    const int nSub = nLanguage >> 10;
    int nCode = 0;
    if (nPrimary == 4)
        nCode = nSub == 2 ? 2052 : 1028;
    else if (nPrimary == 16)
        nCode = 1040;
    else
        return CString();
    CString code;
    code.Format(u"%d", nCode);
    const CString path = FileUnder(GetInstallSubFolder(code), strLibraryFile);
    return !strLibraryFile.IsEmpty() && FileExists(path) ? path : CString();
}

CString GetHelpFilePath(const CString& strFile)
{
    const CString path = GetDocumentFilePath(strFile);
    if (!strFile.IsEmpty() && FileExists(path))
        return path;
    return GetDocumentFilePath(u"help.chm");
}

CString GetFolderFromPath(const CString& strPath)
{
    const int slash = LastSeparator(strPath);
    if (slash < 0)
        return CString();
    return CollapseDoubledSeparators(strPath.Left(slash + 1));
}

CString GetFileNameFromPath(const CString& strPath)
{
    return strPath.Mid(LastSeparator(strPath) + 1);
}

CString GetFileExtension(const CString& strName)
{
    const int dot = strName.ReverseFind(u'.');
    return dot < 0 ? strName : strName.Mid(dot);
}

CString MakeSafeFileName(const CString& strText)
{
    CString s = strText;
    for (const char16_t c : std::u16string(u"\\/:*?\"<>|"))
        s.Replace(c, u'-');
    return s;
}

CString InsertTimeStamp(const CString& strName)
{
    return InsertTimeStamp(strName, COleDateTime::GetCurrentTime());
}

CString InsertTimeStamp(const CString& strName, const COleDateTime& when)
{
    CString stamp;
    stamp.Format(u"-(%04d-%02d-%02d-%02d-%02d-%02d)", when.GetYear(), when.GetMonth(), when.GetDay(),
                 when.GetHour(), when.GetMinute(), when.GetSecond());
    CString s = strName;
    const int dot = s.ReverseFind(u'.');
    s.Insert(dot < 0 ? 0 : dot, stamp);
    return s;
}

BOOL FileExists(const CString& strPath)
{
    if (strPath.IsEmpty())
        return FALSE;
    struct stat st;
    return ::stat(U8(strPath).c_str(), &st) == 0;
}

BOOL PathExists(const CString& strPath)
{
    return FileExists(strPath);
}

BOOL EnsureFolderExists(const CString& strPath)
{
    if (strPath.IsEmpty())
        return FALSE;
    if (!FileExists(strPath))
        ::mkdir(U8(strPath).c_str(), 0777);
    return FileExists(strPath);
}

BOOL DeleteFileIfExists(const CString& strPath)
{
    if (strPath.IsEmpty())
        return TRUE;
    const std::string path = U8(strPath);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    if (S_ISDIR(st.st_mode))
        return FALSE;
    return ::unlink(path.c_str()) == 0;
}

BOOL DeleteFolderTree(const CString& strFolder)
{
    if (strFolder.IsEmpty())
        return TRUE;
    const std::string folder = U8(sysdetail::WithoutTrailingSeparator(strFolder));
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FALSE;
    return DeleteTree(folder);
}

BOOL MoveProcessedFile(const CString& strDataFile, int nMode, const CString& strArchiveFolder,
                       const CString& strErrorFolder)
{
    if (!FileExists(strDataFile) || strArchiveFolder.IsEmpty() || strErrorFolder.IsEmpty())
        return FALSE;
    const CString folder = nMode == 1 ? strArchiveFolder : strErrorFolder;
    if (!EnsureFolderExists(folder))
        return FALSE;
    const CString name = GetFileNameFromPath(strDataFile);
    if (name.IsEmpty())
        return FALSE;
    const CString stamped = InsertTimeStamp(name);
    const std::string from = U8(strDataFile);
    // A file of the stamped name (one moved within the same second) stays: the counter goes
    // up until a name is free.
    for (int nCounter = 0; nCounter <= kMaxNameCounter; ++nCounter) {
        CString candidate = stamped;
        if (nCounter > 0) {
            CString counter;
            counter.Format(u"-(%02d)", nCounter);
            const int dot = candidate.ReverseFind(u'.');
            candidate.Insert(dot < 0 ? 0 : dot, counter);
        }
        const std::string to = U8(CollapseDoubledSeparators(folder + u"/" + candidate));
        struct stat st;
        if (::lstat(to.c_str(), &st) == 0)
            continue;
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return TRUE;
        if (errno == EEXIST)
            continue;
        // a file system without the no-replace move: the name was free a moment ago
        if ((errno == EINVAL || errno == ENOSYS) && ::rename(from.c_str(), to.c_str()) == 0)
            return TRUE;
        // another file system: copy, then remove the original
        return errno == EXDEV && CopyThenRemove(from, to);
    }
    return FALSE;
}

CString ResolveLinkedFilePath(const CString& strTemplatePath, const CStringArray& arFolderNames,
                              const CString& strStoredPath, const CString& strExtraFolder)
{
    if (strStoredPath.IsEmpty() || strStoredPath.Find(u'.') < 0)
        return CString();
    const bool bDrive = strStoredPath.Find(u':') >= 0;
    const bool bAbsolute = bDrive || strStoredPath.GetAt(0) == u'/';
    if (bAbsolute && FileExists(strStoredPath))
        return strStoredPath;
    if (strTemplatePath.IsEmpty())
        return strStoredPath;
    const CString folder = GetFolderFromPath(strTemplatePath);
    if (!bDrive && !folder.IsEmpty()) {
        CString relative = strStoredPath;
        for (const char16_t* prefix : {u"./", u".\\", u"\\", u"/"}) {
            const CString p(prefix);
            if (relative.Left(p.GetLength()) == p) {
                relative = relative.Mid(p.GetLength());
                break;
            }
        }
        CString candidate;
        if (sysdetail::JoinUnderRoot(folder, relative, candidate) && FileExists(candidate))
            return candidate;
    }
    const CString name = GetFileNameFromPath(strStoredPath);
    if (!sysdetail::IsPlainName(name))
        return CString();
    CString candidate;
    if (!strExtraFolder.IsEmpty() && sysdetail::JoinUnderRoot(strExtraFolder, name, candidate) &&
        FileExists(candidate))
        return candidate;
    if (!folder.IsEmpty() && sysdetail::JoinUnderRoot(folder, name, candidate) && FileExists(candidate))
        return candidate;
    for (INT_PTR i = 0; !folder.IsEmpty() && i < arFolderNames.GetSize(); ++i) {
        if (sysdetail::IsPlainName(arFolderNames[i]) &&
            sysdetail::JoinUnderRoot(folder, arFolderNames[i] + u"/" + name, candidate) && FileExists(candidate))
            return candidate;
    }
    const CString data = GetProgramDataFolder();
    for (INT_PTR i = 0; !data.IsEmpty() && i < arFolderNames.GetSize(); ++i) {
        if (sysdetail::IsPlainName(arFolderNames[i]) &&
            sysdetail::JoinUnderRoot(data, arFolderNames[i] + u"/" + name, candidate) && FileExists(candidate))
            return candidate;
    }
    return CString();
}

void OpenHelp(const CString& strHelpFile, const CString& strWindowTitle, const CString& strTopic)
{
    // no help viewer window of an earlier call stays open here, so there is none to close
    UNUSED_ALWAYS(strWindowTitle);
    if (GetFileExtension(strHelpFile).CompareNoCase(u".chm") != 0) {
        const CString path = GetDocumentFilePath(strHelpFile);
        if (!path.IsEmpty())
            ShellOpen(path);
        return;
    }
    if (strTopic.Left(2) == u"::") {
        const CString path = GetDocumentFilePath(strHelpFile);
        if (path.IsEmpty())
            return;
        CString argument;
        argument.Format(u"mk:@MSITStore:%s%s", path, strTopic);
        ShellOpen(u"hh.exe", argument);
        return;
    }
    const CString path = GetDocumentFilePath(strTopic.IsEmpty() ? strHelpFile : strTopic);
    if (!path.IsEmpty())
        ShellOpen(path);
}
