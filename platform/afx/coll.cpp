// The collection classes' runtime records and archive forms.
#include "coll.h"

#include <bit>

namespace afx_detail {
// These four back the [[noreturn]] declarations in coll.h. One that came back to its caller would
// be undefined behaviour, and the callers have no other branch for the bad case.
void ThrowBadIndex() { throw CInvalidArgException(CString(u"Collection index out of range.")); }
void ThrowBadPosition() { throw CInvalidArgException(CString(u"Invalid collection position.")); }
void ThrowEmpty() { throw CInvalidArgException(CString(u"The collection is empty.")); }
void ThrowBadClass(CArchive& ar)
{
    // The archive's file name goes into the exception, so a handler can tell which archive held
    // the object.
    AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName,
                             CString(u"an object of an unexpected class in a typed collection"));
}
}  // namespace afx_detail

namespace {
static_assert(std::endian::native == std::endian::little, "scalar arrays are archived as raw little-endian bytes");

// WriteCount and the raw little-endian elements; loading replaces the content, reading in steps
// so that memory follows the bytes actually read.
template <class T>
void SerializeScalars(CArchive& ar, CArray<T, T>& a)
{
    // Storing passes all elements in one call. An empty array passes a null pointer with size 0,
    // for which SerializeElements returns at once.
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(a.GetSize()));
        SerializeElements<T>(ar, a.GetData(), a.GetSize());
        return;
    }
    const ULONGLONG nCount = ar.ReadCount();
    // Checked before the old content goes, so a count too large for the rest of the file throws
    // with the array unchanged. When the file length is unknown, the steps below limit what a
    // wrong count can allocate.
    ar.CheckRemaining(nCount, sizeof(T));
    a.RemoveAll();
    // Steps of at most 0x10000 (65536) elements: a count of 150000 is read as 65536, 65536 and
    // 18928.
    for (ULONGLONG nDone = 0; nDone < nCount;) {
        const ULONGLONG nStep = 0x10000;
        const INT_PTR n = static_cast<INT_PTR>(nCount - nDone < nStep ? nCount - nDone : nStep);
        const INT_PTR nOld = a.GetSize();
        a.SetSize(nOld + n);
        // GetData is asked again after every SetSize because growing can move the storage.
        SerializeElements<T>(ar, a.GetData() + nOld, n);
        nDone += static_cast<ULONGLONG>(n);
    }
}
}  // namespace

// The void* classes, whose Serialize throws, get IMPLEMENT_DYNAMIC; the others get
// IMPLEMENT_SERIAL with schema 0. Each entry pairs with the DECLARE_ macro in coll.h, so change
// both together.
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CUIntArray, CObject, 0)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

void CObArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(GetSize()));
        for (CObject* p : m_data)
            ar << p;
        return;
    }
    ULONGLONG nCount = ar.ReadCount();
    // A null reference still takes a WORD tag, so 500 elements need at least 1000 bytes.
    ar.CheckRemaining(nCount, 2);
    RemoveAll();
    while (nCount-- > 0) {
        // A slot is added only after its object has been read, so a throw part way leaves the
        // objects read so far and no empty slots behind them.
        CObject* p = nullptr;
        ar >> p;
        Add(p);
    }
}

// Throws for an empty array too, before anything is written or read.
void CPtrArray::Serialize(CArchive&) { AfxThrowNotSupportedException(); }

void CStringArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(GetSize()));
        for (const CString& s : m_data)
            ar << s;
        return;
    }
    ULONGLONG nCount = ar.ReadCount();
    // Even an empty string has a length prefix of at least one byte.
    ar.CheckRemaining(nCount, 1);
    RemoveAll();
    while (nCount-- > 0) {
        CString s;
        ar >> s;
        Add(s);
    }
}

void CByteArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeScalars(ar, *this);
}

void CWordArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeScalars(ar, *this);
}

void CDWordArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeScalars(ar, *this);
}

void CUIntArray::Serialize(CArchive& ar)
{
    // The elements go out as raw UINT bytes, which match the DWORD form only while both types have
    // the same size.
    static_assert(sizeof(UINT) == sizeof(DWORD));
    CObject::Serialize(ar);
    SerializeScalars(ar, *this);
}

void CObList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(GetCount()));
        for (CNode* p = m_pHead; p != nullptr; p = p->pNext)
            ar << p->data;
        return;
    }
    // Unlike the arrays, the list is not emptied first: loaded elements go behind those already
    // there. Call RemoveAll before loading to replace them.
    ULONGLONG nCount = ar.ReadCount();
    ar.CheckRemaining(nCount, 2);
    while (nCount-- > 0) {
        CObject* p = nullptr;
        ar >> p;
        AddTail(p);
    }
}

void CPtrList::Serialize(CArchive&) { AfxThrowNotSupportedException(); }

void CStringList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(GetCount()));
        for (CNode* p = m_pHead; p != nullptr; p = p->pNext)
            ar << p->data;
        return;
    }
    ULONGLONG nCount = ar.ReadCount();
    ar.CheckRemaining(nCount, 1);
    while (nCount-- > 0) {
        CString s;
        ar >> s;
        AddTail(s);
    }
}

void CMapStringToOb::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(GetCount()));
        // Entries are written in insertion order, key before value; the loading loop must read
        // them in that same order.
        for (CAssoc* p = m_pHead; p != nullptr; p = p->pNext) {
            ar << p->key;
            ar << p->value;
        }
        return;
    }
    ULONGLONG nCount = ar.ReadCount();
    // At least one byte for the key's length prefix and two for the object tag.
    ar.CheckRemaining(nCount, 1 + 2);
    while (nCount-- > 0) {
        CString key;
        CObject* pValue = nullptr;
        ar >> key;
        ar >> pValue;
        // A key that is already in the map gets the new value but keeps its place in the iteration
        // order.
        SetAt(key, pValue);
    }
}

void CMapStringToString::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(GetCount()));
        for (CAssoc* p = m_pHead; p != nullptr; p = p->pNext) {
            ar << p->key;
            ar << p->value;
        }
        return;
    }
    ULONGLONG nCount = ar.ReadCount();
    ar.CheckRemaining(nCount, 1 + 1);
    while (nCount-- > 0) {
        CString key;
        CString value;
        ar >> key;
        ar >> value;
        SetAt(key, value);
    }
}

void CMapStringToPtr::Serialize(CArchive&) { AfxThrowNotSupportedException(); }

void CMapPtrToPtr::Serialize(CArchive&) { AfxThrowNotSupportedException(); }

void CMapWordToOb::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(GetCount()));
        for (CAssoc* p = m_pHead; p != nullptr; p = p->pNext) {
            ar << p->key;
            ar << p->value;
        }
        return;
    }
    ULONGLONG nCount = ar.ReadCount();
    // A WORD key and a WORD tag: 100 pairs need at least 400 bytes.
    ar.CheckRemaining(nCount, 2 + 2);
    while (nCount-- > 0) {
        WORD key = 0;
        CObject* pValue = nullptr;
        ar >> key;
        ar >> pValue;
        SetAt(key, pValue);
    }
}
