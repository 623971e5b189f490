#pragma once
// The named data expressions of a template and the resolver that turns a variable name into
// its value for a record; the catalogues of system variables and built-in script functions.
#include "coll.h"
#include "cstring.h"
#include "object.h"

class CPXExpressBase;
class CExtTabModelManager;

// One entry of a catalogue: the index that selects the computation, a name or signature and
// its description.
struct PXCatalogEntry {
    int nIndex;
    const char16_t* pszName;
    const char16_t* pszDescription;
};
extern const PXCatalogEntry SystemVariableCatalog[23];
extern const PXCatalogEntry BuiltinFunctionCatalog[8];

// The printf format of a counter shown against a total: zero-filled to the digit count of the
// total when it is 1 or more, else plain "%d".
CString CounterFormatFor(int nTotal);

class CPXExpressManager : public CObject {
    DECLARE_SERIAL(CPXExpressManager)
public:
    enum { nCurrentVersion = 1 };
    // Nested resolutions deeper than this (expressions naming each other) give the placeholder.
    enum { nMaxResolveDepth = 32 };

    CPXExpressManager();
    ~CPXExpressManager() override;
    CPXExpressManager(const CPXExpressManager&) = delete;
    CPXExpressManager& operator=(const CPXExpressManager&) = delete;

    // Version, count, then name and expression object of each entry. Reading adds to the map
    // (a name read again replaces its expression) and hands every expression the owner.
    void Serialize(CArchive& ar) override;

    // The value of a variable name for a record: a named expression (with a ".#n" record
    // offset), a system variable, a shared value, else the template's data field.
    CString ResolveVariable(int nRecord, const CString& strName);
    // A system variable by its catalogue position (0-22); the name itself when the template
    // has no current print page or the position is unknown.
    CString GetSystemVariable(int nPosition, const CString& strName) const;

    // Null for an empty name or one not in the map.
    CPXExpressBase* FindExpression(const CString& strName) const;
    // Appends the names in the map's order.
    void GetExpressionNames(CStringArray& names) const;
    void ResetAll();

    // Takes over the expression (one reference) under the name, replacing one held there, and
    // hands it the owner.
    void SetExpression(const CString& strName, CPXExpressBase* pExpress);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_mapExpressions.GetCount()); }

    CExtTabModelManager* GetOwner() const { return m_pOwner; }
    void SetOwner(CExtTabModelManager* pOwner);

    static CString GetSystemVariableName(int nPosition);
    static CString GetSystemVariableDescription(int nPosition);
    static CString GetFunctionSignature(int nIndex);
    static CString GetFunctionDescription(int nIndex);

    int m_nVersion = nCurrentVersion;

protected:
    CMapStringToOb m_mapExpressions;
    CExtTabModelManager* m_pOwner = nullptr;  // not owned
};
