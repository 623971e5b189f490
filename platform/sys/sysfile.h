#pragma once
// Whole-file reading and replacing writes.
#include "cstring.h"

#include <cstddef>
#include <string>

// Writes the bytes to a new file beside the target, flushes it to disk and renames it over the
// target, so the original is never truncated: on any failure the target is left as it was and
// FALSE is answered. A target that is a symbolic link has the file it points to replaced.
BOOL WriteFileReplacing(const CString& strPath, const std::string& data);

// Reads a whole regular file. FALSE when it cannot be read or is larger than nMaxBytes.
BOOL ReadWholeFile(const CString& strPath, std::string& data, std::size_t nMaxBytes = std::size_t(1) << 30);
