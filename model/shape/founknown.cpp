#include "shape/founknown.h"

#include "archive.h"
#include "file.h"
#include "page/foarchivefile.h"

IMPLEMENT_SERIAL(FOIUnknown, CObject, 1 | VERSIONABLE_SCHEMA)

int FOIUnknown::Release()
{
    int n = --m_nRefCount;
    if (n == 0)
        delete this;
    return n;
}

void FOIUnknown::Serialize(CArchive&) {}

void FOIUnknown::ReleaseFile(CFile* pFile, BOOL bAbort) { FOReleaseFile(pFile, bAbort); }

BOOL FOIUnknown::SaveToFile(const CString& strFileName)
{
    return FOStoreArchiveFile(
        strFileName, [this](CArchive& ar) { SerializeFileContent(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); });
}

BOOL FOIUnknown::LoadFromFile(const CString& strFileName)
{
    return FOLoadArchiveFile(
        strFileName, [this](CArchive& ar) { SerializeFileContent(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); });
}
