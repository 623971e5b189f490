#include "connecter/fodbapi.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

BOOL CFoDbApi::CreateAccessDB(const CString& strPath)
{
    if (strPath.IsEmpty())
        return FALSE;
    const std::string path = strPath.ToUtf8();
    // Claim the name first, so that a file that appeared meanwhile is left alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return FALSE;
    ::close(fd);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // Writing the header makes the file a database that every reader recognises.
    ok = ok && sqlite3_exec(db, "PRAGMA user_version = 1; PRAGMA user_version = 0;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok)
        ::unlink(path.c_str());
    return ok ? TRUE : FALSE;
}
