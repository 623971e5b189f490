#pragma once
// Whole-file reading and replacing writes.
#include "cstring.h"

#include <cstddef>
#include <string>

// The one writer of whole files: writes the bytes to a new file beside the target, syncs it to
// disk and renames it over the target, so the original is never truncated. On any failure the
// target is left as it was, nothing stays beside it and FALSE is answered with the system's
// reason ("No space left on device") in pReason. A target that is there must be a regular file
// that may be written (a device, a pipe, a folder or a read-only file is refused); a symbolic
// link has the file it points to replaced and stays a link; the file keeps its mode.
BOOL WriteFileReplacing(const CString& strPath, const void* pData, std::size_t nSize, CString* pReason);
BOOL WriteFileReplacing(const CString& strPath, const std::string& data, CString* pReason = nullptr);

// Reads a whole regular file. FALSE when it cannot be read or is larger than nMaxBytes.
BOOL ReadWholeFile(const CString& strPath, std::string& data, std::size_t nMaxBytes = std::size_t(1) << 30);
