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

// What loading does with an empty file.
enum class FOEmptyFile {
    kLoadsNothing,  // TRUE, the object stays as it was
    kRefused,       // FALSE: the file holds no object
};

// The archive is made in memory and written as the whole file (WriteFileReplacing): beside the
// target, synced to disk, then moved over it. FALSE when the target is there but is not a regular
// file that may be written, the file cannot be written (a full disk included) or the transfer
// throws a platform exception; the old file then stays whole and nothing is left beside it. A
// link stays a link to the replaced file, the file keeps its mode. The reason, naming the file,
// goes to pError when given.
BOOL FOStoreArchiveFile(const CString& strFile, const std::function<void(CArchive&)>& fnStore,
                        const FOReleaseFileFn& fnRelease = FOReleaseFile, CString* pError = nullptr);
// FALSE when the file is missing, is not a regular file (a pipe or a device is never opened, so
// nothing waits for a writer), cannot be opened or the transfer throws a platform exception; an
// empty file is not read and gives TRUE unless refused. The reason, naming the file, goes to
// pError when given.
BOOL FOLoadArchiveFile(const CString& strFile, const std::function<void(CArchive&)>& fnLoad,
                       const FOReleaseFileFn& fnRelease = FOReleaseFile, CString* pError = nullptr,
                       FOEmptyFile empty = FOEmptyFile::kLoadsNothing);
