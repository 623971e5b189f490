/*
 * Keeps the registry that finds runtime-class records by name and uses it to create objects and to
 * read class records from archives. The records are static objects linked to their base records,
 * so kinship is decided by walking the links and comparing addresses. AFX_CLASSINIT objects fill
 * the registry during static initialisation, and FromName, CreateObject and Load look names up in
 * it.
 */
#include "object.h"

#include "archive.h"

#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, const CRuntimeClass*>& Registry()
{
    // A local static is built on first use. Registrations run from the static initialisers of many
    // source files in no fixed order, and a namespace-level map might not exist yet.
    static std::map<std::string, const CRuntimeClass*> classes;
    return classes;
}

}  // namespace

// End of each chain of base records, with no base and no create function.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }
void CObject::Serialize(CArchive&) {}
BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

// A second class of the same name replaces the first.
AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* pNewClass) { Registry()[pNewClass->m_lpszClassName] = pNewClass; }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starts at this, so a class counts as derived from itself. A null pBaseClass matches nothing
    // and gives FALSE.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    auto& reg = Registry();
    auto it = reg.find(lpszClassName);
    if (it != reg.end())
        return it->second;
    // CObject does not register itself, so its name is answered here.
    if (std::strcmp(lpszClassName, "CObject") == 0)
        return &CObject::classCObject;
    return nullptr;
}

const CRuntimeClass* CRuntimeClass::FromName(const char16_t* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    std::string name;
    for (const char16_t* p = lpszClassName; *p; ++p) {
        if (*p > 0x7F)
            return nullptr;  // class names are ASCII
        name += static_cast<char>(*p);
    }
    return FromName(name.c_str());
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    const CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(const char16_t* lpszClassName)
{
    const CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    // The name is written without a terminator, so its length goes first. The cast to WORD keeps
    // the low 16 bits of the schema.
    WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

const CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0, nLen = 0;
    ar >> wSchema >> nLen;
    // 63 is the longest name that leaves room for the terminator in the buffer below. This must be
    // checked before the bytes are read into it.
    if (nLen == 0 || nLen >= 64)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName, u"class name length out of range");
    char szClassName[64];
    ar.EnsureRead(szClassName, nLen);
    szClassName[nLen] = '\0';
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    const CRuntimeClass* p = FromName(szClassName);
    // A class without a create function is refused too, as no object could be made from the
    // record. The schema is not compared here but handed to the caller.
    if (!p || !p->m_pfnCreateObject)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName,
                                 CString(u"unknown class ") + CString(szClassName));
    return p;
}
