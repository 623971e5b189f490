/*
 * Provides run-time type records for classes derived from CObject. The DECLARE_ macros go into the
 * class and the matching IMPLEMENT_ macros into one source file, where they define the static
 * record and the GetRuntimeClass override. DYNCREATE and SERIAL also define a create function and
 * an AFX_CLASSINIT object that registers the record before main code asks for it by name.
 */
#pragma once
// CObject with runtime-class records, dynamic creation by name and the DECLARE_/IMPLEMENT_ macros.
#include "afxtypes.h"

class CObject;
class CArchive;
class CString;

// Lies above the low 16 bits, so Store drops it: 0x80000003 is written as 3.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

// An aggregate whose field order is fixed by the brace initialisers in IMPLEMENT_RUNTIMECLASS and
// of classCObject. Records are compared by address, so there must be one per class and no copies.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                      // 0xFFFF for classes that cannot be serialized
    CObject* (*m_pfnCreateObject)();     // nullptr for abstract classes
    // nullptr ends the chain, as in the record of CObject.
    const CRuntimeClass* m_pBaseClass;

    // Gives nullptr when the class has no create function. The object comes from new, and the
    // caller owns it.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Registered classes by name (classes declared with DYNCREATE or SERIAL register).
    static const CRuntimeClass* FromName(const char* lpszClassName);
    static const CRuntimeClass* FromName(const char16_t* lpszClassName);
    static CObject* CreateObject(const char* lpszClassName);
    static CObject* CreateObject(const char16_t* lpszClassName);

    // The class record of archives: schema (WORD), name length (WORD), name bytes.
    void Store(CArchive& ar) const;
    // pwSchemaNum may be null. An unknown class raises an archive exception.
    static const CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Adds a class to the by-name registry at static initialisation.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* pNewClass);
};

// The cast fits the non-const return type of GetRuntimeClass. The records are const objects and
// must not be written through it.
#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

class CObject {
public:
    virtual ~CObject() = default;
    // A derived class without the macros inherits this and reports its nearest ancestor's record,
    // so IsKindOf cannot tell the two apart.
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    virtual BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    virtual void AssertValid() const {}

    static const CRuntimeClass classCObject;

protected:
    // Protected, so a bare CObject cannot be created or copied from outside; derived classes can
    // still be.
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Leaves the access level at public, so members declared after the macro are public unless the
// class says otherwise.
#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static const CRuntimeClass class##class_name;   \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

// The name is the macro argument turned into text, exactly as written there. The base class needs
// a record of its own.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                               \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                         (wSchema), (pfnNew), RUNTIME_CLASS(base_class_name)}; \
    [[maybe_unused]] CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// The class needs a default constructor. The schema 0xFFFF makes IsSerializable answer FALSE
// although objects can be created by name.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                           \
    CObject* class_name::CreateObject() { return new class_name; }                 \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject) \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

// Differs from DYNCREATE in the real schema number and the extraction operator. The operator
// passes the expected class to ReadObject, since its static_cast makes no check.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                          \
    CObject* class_name::CreateObject() { return new class_name; }                      \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (wSchema), class_name::CreateObject) \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));           \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb)               \
    {                                                                                   \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));       \
        return ar;                                                                      \
    }

// Checked downcast: nullptr when the object is not of the class.
#define DYNAMIC_DOWNCAST(class_name, object) (dynamic_cast<class_name*>(object))
// Makes no check, so the caller must already know that the object is of the class.
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
