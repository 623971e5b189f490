#pragma once
// Whole-file reading and replacing writes.
#include "cstring.h"

#include <cstddef>
#include <functional>
#include <string>

// The one writer of whole files: writes the bytes to a new file beside the target, syncs it to
// disk and renames it over the target, so the original is never truncated. On any failure the
// target is left as it was, nothing stays beside it and FALSE is answered with the system's
// reason ("No space left on device") in pReason. A target that is there must be a regular file
// that may be written (a device, a pipe, a folder or a read-only file is refused); a symbolic
// link has the file it points to replaced and stays a link; the file keeps its mode.
// The new file is "<target>.tmp-<pid>-<n>"; a write that was killed leaves it, and the next
// write of that target removes it (RemoveAbandonedTemporaries).
BOOL WriteFileReplacing(const CString& strPath, const void* pData, std::size_t nSize, CString* pReason);
BOOL WriteFileReplacing(const CString& strPath, const std::string& data, CString* pReason = nullptr);

// The same write for output made piece by piece: fill gets an append that writes to the new file
// through a buffer and answers false once a write failed (the system's reason is then given).
// fill answers false to give the write up; its own reason may stand in pReason. A new file is
// made with nNewMode (less the umask); a file that is there keeps its mode.
using FileAppend = std::function<bool(const void* pData, std::size_t nSize)>;
BOOL WriteFileReplacing(const CString& strPath, const std::function<bool(const FileAppend& append)>& fill,
                        CString* pReason, unsigned nNewMode = 0666);

// Removes the new files that writes of strPath left beside it when their program ended in the
// middle: regular files of this user named "<target>.tmp-<pid>-<n>" whose process is gone. A
// link's target is the file looked at. Answers how many were removed.
int RemoveAbandonedTemporaries(const CString& strPath);

// Reads a whole regular file. FALSE when it cannot be read or is larger than nMaxBytes.
BOOL ReadWholeFile(const CString& strPath, std::string& data, std::size_t nMaxBytes = std::size_t(1) << 30);
