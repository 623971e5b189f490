#include "shape/founknown.h"

#include "archive.h"
#include "file.h"
#include "page/foarchivefile.h"

#include <typeinfo>
#include <vector>

IMPLEMENT_SERIAL(FOIUnknown, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// The whole rest of the archive.
void ReadAllBytes(CArchive& ar, std::vector<BYTE>& bytes)
{
    BYTE chunk[4096];
    for (UINT n = ar.Read(chunk, sizeof chunk); n != 0; n = ar.Read(chunk, sizeof chunk))
        bytes.insert(bytes.end(), chunk, chunk + n);
}

}  // namespace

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

// The record is read into a fresh object of the class first, so that a file that breaks off
// or holds nonsense leaves this object as it was; only a record read whole is read into it.
BOOL FOIUnknown::LoadFromFile(const CString& strFileName)
{
    std::vector<BYTE> bytes;
    if (!FOLoadArchiveFile(
            strFileName, [&bytes](CArchive& ar) { ReadAllBytes(ar, bytes); },
            [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); }))
        return FALSE;
    if (bytes.empty())
        return TRUE;
    const auto readInto = [&bytes, &strFileName](FOIUnknown& object) -> BOOL {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        try {
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            ar.m_strFileName = strFileName;
            object.SerializeFileContent(ar);
            ar.Close();
        } catch (const CException&) {
            return FALSE;
        }
        return TRUE;
    };
    CObject* pNew = GetRuntimeClass()->CreateObject();
    auto* pFresh = dynamic_cast<FOIUnknown*>(pNew);
    if (pFresh && typeid(*pFresh) == typeid(*this)) {
        // Held while it reads, so that nothing inside lets it go; it is deleted here whatever
        // count a class starts its objects with.
        pFresh->AddRef();
        const BOOL bWhole = readInto(*pFresh);
        FODeleteSelf(pFresh);
        if (!bWhole)
            return FALSE;
    } else {
        delete pNew;
    }
    return readInto(*this);
}
