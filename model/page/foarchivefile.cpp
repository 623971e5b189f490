#include "page/foarchivefile.h"

#include "archive.h"
#include "exception.h"
#include "file.h"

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
                        const FOReleaseFileFn& fnRelease)
{
    const CString strTemp = strFile + u".tmp~";
    auto* pFile = new CFile;
    if (!pFile->Open(strTemp, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) {
        delete pFile;
        return FALSE;
    }
    try {
        {
            CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
            ar.m_strFileName = strFile;
            fnStore(ar);
            ar.Close();
        }
        CFile* pDone = pFile;
        pFile = nullptr;
        fnRelease(pDone, FALSE);
        CFile::Rename(strTemp, strFile);
    } catch (const CException&) {
        if (pFile)
            fnRelease(pFile, TRUE);
        try {
            CFile::Remove(strTemp);
        } catch (const CException&) {
        }
        return FALSE;
    }
    return TRUE;
}

BOOL FOLoadArchiveFile(const CString& strFile, const std::function<void(CArchive&)>& fnLoad,
                       const FOReleaseFileFn& fnRelease)
{
    auto* pFile = new CFile;
    if (!pFile->Open(strFile, CFile::modeRead | CFile::shareDenyWrite)) {
        delete pFile;
        return FALSE;
    }
    try {
        if (pFile->GetLength() != 0) {
            CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            ar.m_strFileName = strFile;
            fnLoad(ar);
            ar.Close();
        }
    } catch (const CException&) {
        fnRelease(pFile, TRUE);
        return FALSE;
    }
    try {
        fnRelease(pFile, FALSE);
    } catch (const CException&) {
        return FALSE;
    }
    return TRUE;
}
