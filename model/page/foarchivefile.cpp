/*
 * Saves and loads one archive per file through caller-supplied callbacks and reports failures as
 * FALSE plus a text that starts with the file name. Saving builds the archive in memory and writes
 * it out afterwards, while loading reads straight from the open file. In both, the opened file
 * object is handed to fnRelease, with a flag that tells success from abort.
 */
#include "page/foarchivefile.h"

#include "archive.h"
#include "exception.h"
#include "file.h"
#include "support/foglobals.h"
#include "sysfile.h"


#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

void SetError(CString* pError, const CString& strFile, const CString& strReason)
{
    if (pError)
        *pError = strFile + u": " + strReason;
}

// The exception's text, with the system's own words for its error number (the caller names the file).
CString ReasonOf(const CException& e)
{
    CString strReason = e.GetReason();
    if (const auto* pFileError = dynamic_cast<const CFileException*>(&e))
        if (pFileError->m_lOsError > 0)
            strReason += u" (" + CString::FromUtf8(std::strerror(static_cast<int>(pFileError->m_lOsError))) + u")";
    return strReason;
}

enum class FileKind { kMissing, kRegular, kOther };

FileKind KindOf(const CString& strFile, std::error_code& ec)
{
    const auto status = std::filesystem::status(std::filesystem::path(strFile.ToUtf8()), ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        // A missing file is an answer here, not an error, so callers find ec set only when the
        // status itself could not be read.
        ec.clear();
        return FileKind::kMissing;
    }
    if (ec)
        return FileKind::kOther;
    return status.type() == std::filesystem::file_type::regular ? FileKind::kRegular : FileKind::kOther;
}

CString NotRegularReason(const std::error_code& ec)
{
    return ec ? CString::FromUtf8(ec.message()) : CString(u"not a regular file");
}

}  // namespace

// Takes ownership: the object is deleted on every path. Closing can throw, so the file is freed
// before the exception travels on to the caller, which must not release it again.
void FOReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (!pFile)
        return;
    if (bAbort) {
        pFile->Abort();
    } else {
        try {
            pFile->Close();
        } catch (...) {
            delete pFile;
            throw;
        }
    }
    delete pFile;
}

BOOL FOStoreArchiveFile(const CString& strFile, const std::function<void(CArchive&)>& fnStore,
                        const FOReleaseFileFn& fnRelease, CString* pError)
{
    auto* pFile = new CMemFile;
    std::vector<BYTE> bytes;
    const FOWaitCursor wait;
    try {
        {
            // The inner block destroys the archive before its file is detached and released. With
            // bNoFlushOnDelete, an exception from fnStore does not make the destructor write out a
            // half-filled buffer.
            CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
            ar.m_strFileName = strFile;
            fnStore(ar);
            // Flushes the last buffered bytes into the memory file, so it must precede Detach.
            ar.Close();
        }
        bytes = pFile->Detach();
        CFile* pDone = pFile;
        // Cleared before the call so that an exception thrown by fnRelease does not make the
        // handler release the same file twice.
        pFile = nullptr;
        fnRelease(pDone, FALSE);
    } catch (const CException& e) {
        if (pFile)
            fnRelease(pFile, TRUE);
        SetError(pError, strFile, ReasonOf(e));
        return FALSE;
    }
    // The whole archive replaces the old file only once it is on the disk.
    CString strReason;
    // Reached only after storing and releasing have both succeeded, so a failure in either leaves
    // the file on disk as it was.
    if (!WriteFileReplacing(strFile, bytes.data(), bytes.size(), &strReason)) {
        SetError(pError, strFile, strReason);
        return FALSE;
    }
    return TRUE;
}

BOOL FOLoadArchiveFile(const CString& strFile, const std::function<void(CArchive&)>& fnLoad,
                       const FOReleaseFileFn& fnRelease, CString* pError, FOEmptyFile empty)
{
    std::error_code ec;
    switch (KindOf(strFile, ec)) {
    case FileKind::kMissing:
        SetError(pError, strFile, u"no such file");
        return FALSE;
    case FileKind::kOther:
        SetError(pError, strFile, NotRegularReason(ec));
        return FALSE;
    case FileKind::kRegular:
        break;
    }
    auto* pFile = new CFile;
    CFileException openError;
    if (!pFile->Open(strFile, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        // A file that never opened is deleted directly and does not go through fnRelease.
        delete pFile;
        SetError(pError, strFile, ReasonOf(openError));
        return FALSE;
    }
    const FOWaitCursor wait;
    try {
        // A file of length 0 never reaches fnLoad; unless empty is kRefused, it counts as loaded.
        if (pFile->GetLength() != 0) {
            CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            ar.m_strFileName = strFile;
            fnLoad(ar);
            ar.Close();
        } else if (empty == FOEmptyFile::kRefused) {
            fnRelease(pFile, TRUE);
            SetError(pError, strFile, u"the file is empty");
            return FALSE;
        }
    } catch (const CException& e) {
        fnRelease(pFile, TRUE);
        SetError(pError, strFile, ReasonOf(e));
        return FALSE;
    }
    // Kept apart from the first try block: the file has been handed over by now, so this handler
    // only reports the error.
    try {
        fnRelease(pFile, FALSE);
    } catch (const CException& e) {
        SetError(pError, strFile, ReasonOf(e));
        return FALSE;
    }
    return TRUE;
}
