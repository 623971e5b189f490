#pragma once
// Inside of the sys library, shared by its own files.
#include "cstring.h"

#include <mutex>
#include <string>

namespace sysdetail {

inline std::string U8(const CString& s) { return s.ToUtf8(); }
inline CString U16(const std::string& s) { return CString::FromUtf8(s); }
inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Serialises every read-modify-write of the settings files of this process.
std::mutex& SettingsMutex();

// An environment variable, or "" when unset.
std::string Env(const char* name);
// The user's home folder ("" when it cannot be found).
std::string HomeFolder();
// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::string XdgFolder(const char* variable, const char* homeRelative);

// One path component as given to a folder or key: not empty, not "." or "..", no separator
// and no NUL.
bool IsPlainName(const CString& name);

// Joins a relative name below a root folder. The name may use '/' or '\\' and hold "."
// and ".." parts; it is refused (false) when it is absolute, names a drive, or leaves the root.
// out is root + "/" + the normalised name ("" name: the root itself).
bool JoinUnderRoot(const CString& root, const CString& name, CString& out);

// Strips trailing separators except a lone "/".
CString WithoutTrailingSeparator(const CString& path);

// True when the path names an existing folder.
bool IsDir(const std::string& path);

}  // namespace sysdetail
