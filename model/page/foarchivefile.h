#pragma once
// An object's archive in a file of its own: written beside the file and moved over it once all
// was written, read only when the file is not empty.
#include "cstring.h"

#include <functional>

class CArchive;
class CFile;

// Closes the file (or aborts it) and deletes the file object.
using FOReleaseFileFn = std::function<void(CFile* pFile, BOOL bAbort)>;

// The standard release: abort or close, then delete.
void FOReleaseFile(CFile* pFile, BOOL bAbort);

// FALSE when the file beside the target cannot be made or the transfer throws a platform
// exception; the old file then stays whole and nothing is left beside it.
BOOL FOStoreArchiveFile(const CString& strFile, const std::function<void(CArchive&)>& fnStore,
                        const FOReleaseFileFn& fnRelease = FOReleaseFile);
// FALSE when the file cannot be opened or the transfer throws a platform exception; an empty
// file is not read and gives TRUE.
BOOL FOLoadArchiveFile(const CString& strFile, const std::function<void(CArchive&)>& fnLoad,
                       const FOReleaseFileFn& fnRelease = FOReleaseFile);
