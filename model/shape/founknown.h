#pragma once
// The reference-counted root of shapes, property objects, pens, brushes and fonts.
#include "object.h"

class CFile;
class CString;

class FOIUnknown : public CObject {
    DECLARE_SERIAL(FOIUnknown)
public:
    FOIUnknown() = default;
    ~FOIUnknown() override = default;

    // One more reference; answers the new count.
    int AddRef() { return ++m_nRefCount; }
    // One reference less; the object deletes itself when none is left. Answers the new count.
    int Release();
    int GetRefCount() const { return m_nRefCount; }
    // Deletes the object through its virtual destructor; nothing for null.
    static void FODeleteSelf(FOIUnknown* pObject) { delete pObject; }

    void Serialize(CArchive& ar) override;

    // The object alone in a file of its own (its Serialize in an archive with a 4096-byte
    // buffer); FALSE when the file cannot be written or read. Saving writes a temporary file
    // beside the target and puts it in place only when all of it was written; loading an
    // empty file reads nothing and succeeds.
    virtual BOOL SaveToFile(const CString& strFileName);
    virtual BOOL LoadFromFile(const CString& strFileName);
    // Aborts (bAbort) or closes the file, then deletes the file object.
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

protected:
    // What SaveToFile and LoadFromFile put in the file; by default the object's Serialize.
    virtual void SerializeFileContent(CArchive& ar) { Serialize(ar); }

    // Copies never take the count of the object they come from.
    FOIUnknown(const FOIUnknown&) : CObject() {}
    FOIUnknown& operator=(const FOIUnknown&) { return *this; }

    int m_nRefCount = 0;
};
