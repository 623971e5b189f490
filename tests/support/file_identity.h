#pragma once
// Which file a name stands for: a save replaces the file, and a new inode says it was written.
#include <sys/stat.h>

#include <string>

// 0: no file.
inline ino_t FileInode(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}
