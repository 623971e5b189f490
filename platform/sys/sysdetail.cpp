/*
 * Finds the user's base folders and checks names and paths before other code in the library builds
 * on them. XdgFolder falls back on HomeFolder, and both read the environment through Env, where
 * unset and empty look alike. JoinUnderRoot works on the text alone and does not touch the disk,
 * so the result need not exist.
 */
#include "sys_p.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sysdetail {

// Built on the first call, which the language makes thread-safe, so no start-up order matters.
std::mutex& SettingsMutex()
{
    static std::mutex m;
    return m;
}

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFolder()
{
    std::string home = Env("HOME");
    if (!home.empty())
        return home;
    // pw_dir points into buf, so the text is copied into the returned string before buf goes. A
    // user without an entry gives 0 with a null result, hence both tests.
    struct passwd pw;
    struct passwd* result = nullptr;
    std::vector<char> buf(16384);
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return std::string();
}

std::string XdgFolder(const char* variable, const char* homeRelative)
{
    // A relative value would change meaning with the current folder, so it counts as unset.
    std::string v = Env(variable);
    if (!v.empty() && v[0] == '/')
        return v;
    const std::string home = HomeFolder();
    if (home.empty())
        return std::string();
    return home + "/" + homeRelative;
}

bool IsDir(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsPlainName(const CString& name)
{
    if (name.IsEmpty() || name == u"." || name == u"..")
        return false;
    for (char16_t c : name.str()) {
        if (c == u'/' || c == u'\\' || c == 0)
            return false;
    }
    return true;
}

bool JoinUnderRoot(const CString& root, const CString& name, CString& out)
{
    std::u16string text = name.str();
    for (char16_t& c : text) {
        if (c == u'\\')
            c = u'/';
        if (c == 0)
            return false;
    }
    if (!text.empty() && text[0] == u'/')
        return false;
    // "C:..." names a drive
    if (text.size() >= 2 && text[1] == u':')
        return false;
    std::vector<std::u16string> parts;
    std::size_t pos = 0;
    // "<=" lets an empty name or a trailing '/' yield one last empty part, which is skipped.
    // "a/./b//../c" below "/r" becomes "/r/a/c"; "a/../.." finds no part left to drop and is
    // refused.
    while (pos <= text.size()) {
        std::size_t next = text.find(u'/', pos);
        if (next == std::u16string::npos)
            next = text.size();
        std::u16string part = text.substr(pos, next - pos);
        if (part == u"..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        pos = next + 1;
    }
    CString result = WithoutTrailingSeparator(root);
    for (const std::u16string& part : parts) {
        // A root of "/" gives "/a", not "//a".
        if (result.IsEmpty() || result.GetAt(result.GetLength() - 1) != u'/')
            result += u'/';
        result += CString(part);
    }
    out = result;
    return true;
}

CString WithoutTrailingSeparator(const CString& path)
{
    CString s = path;
    while (s.GetLength() > 1 && (s.GetAt(s.GetLength() - 1) == u'/' || s.GetAt(s.GetLength() - 1) == u'\\'))
        s = s.Left(s.GetLength() - 1);
    return s;
}

}  // namespace sysdetail
