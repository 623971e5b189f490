#include "shape/founknown.h"

#include "archive.h"
#include "file.h"

IMPLEMENT_SERIAL(FOIUnknown, CObject, 1 | VERSIONABLE_SCHEMA)

int FOIUnknown::Release()
{
    int n = --m_nRefCount;
    if (n == 0)
        delete this;
    return n;
}

void FOIUnknown::Serialize(CArchive&) {}

void FOIUnknown::ReleaseFile(CFile* pFile, BOOL bAbort)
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

BOOL FOIUnknown::SaveToFile(const CString& strFileName)
{
    const CString strTemp = strFileName + u".tmp~";
    CFile* pFile = new CFile;
    if (!pFile->Open(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
        delete pFile;
        return FALSE;
    }
    try {
        {
            CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
            SerializeFileContent(ar);
            ar.Close();
        }
        CFile* pDone = pFile;
        pFile = nullptr;
        ReleaseFile(pDone, FALSE);
        CFile::Rename(strTemp, strFileName);
    } catch (const CException&) {
        if (pFile)
            ReleaseFile(pFile, TRUE);
        try {
            CFile::Remove(strTemp);
        } catch (const CException&) {
        }
        return FALSE;
    }
    return TRUE;
}

BOOL FOIUnknown::LoadFromFile(const CString& strFileName)
{
    CFile* pFile = new CFile;
    if (!pFile->Open(strFileName, CFile::modeRead | CFile::shareDenyWrite)) {
        delete pFile;
        return FALSE;
    }
    try {
        if (pFile->GetLength() != 0) {
            CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            SerializeFileContent(ar);
            ar.Close();
        }
        CFile* pDone = pFile;
        pFile = nullptr;
        ReleaseFile(pDone, FALSE);
    } catch (const CException&) {
        if (pFile)
            ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    return TRUE;
}
