#pragma once
// Values that travel into and out of scripts, and the argument array of a script procedure.
#include "cstring.h"

#include <vector>

using VARTYPE = unsigned short;

class CScriptVariant {
public:
    enum : VARTYPE {
        VT_EMPTY = 0,
        VT_NULL = 1,
        VT_I4 = 3,
        VT_R8 = 5,
        VT_DATE = 7,
        VT_BSTR = 8,
        VT_BOOL = 11,
        VT_VARIANT = 12,
    };

    CScriptVariant() = default;
    static CScriptVariant FromText(const CString& s);
    static CScriptVariant FromLong(LONG n);
    static CScriptVariant FromDouble(double d);
    static CScriptVariant FromBool(bool b);
    static CScriptVariant FromDate(double date);
    static CScriptVariant Null();

    void Clear() { *this = CScriptVariant(); }

    // The value as text, as a conversion to a string variant does: numbers in decimal
    // (up to 15 significant digits), booleans as "-1" and "0", dates as "M/D/YYYY h:mm:ss AM",
    // empty as "". False for a null value, which has no text.
    bool ChangeToText(CString& out) const;

    // Decimal text of a double with up to 15 significant digits ("12.5", "1E+20").
    static CString DoubleToText(double d);

    VARTYPE vt = VT_EMPTY;
    LONG lVal = 0;        // VT_I4
    double dblVal = 0;    // VT_R8, VT_DATE
    bool boolVal = false; // VT_BOOL
    CString bstrVal;      // VT_BSTR
};

// A one-dimensional array of script values with a lower bound.
struct CScriptArray {
    VARTYPE vt = CScriptVariant::VT_VARIANT;
    LONG lLbound = 0;
    std::vector<CScriptVariant> elements;
};

// Owns at most one argument array.
class CSafeArrayHolder {
public:
    CSafeArrayHolder() = default;
    ~CSafeArrayHolder() { Destroy(); }
    CSafeArrayHolder(const CSafeArrayHolder&) = delete;
    CSafeArrayHolder& operator=(const CSafeArrayHolder&) = delete;

    // Replaces the held array by a new one of nCount elements; only one dimension is made.
    bool Create(VARTYPE vt, UINT nDims, LONG lLbound, ULONG nCount);
    // Stores a copy of the value at the index; false without an array or outside its bounds.
    bool PutElement(LONG nIndex, const CScriptVariant* pValue);
    bool Destroy();
    CScriptArray* GetArray() { return m_pArray; }
    CScriptArray** GetArrayAddress() { return &m_pArray; }

private:
    CScriptArray* m_pArray = nullptr;
};
