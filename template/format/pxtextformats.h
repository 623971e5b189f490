#pragma once
// The text sub-formats of a value format: cut, length and input mask.
#include "cstring.h"
#include "object.h"

class CPXTextCutFormat : public CObject {
    DECLARE_SERIAL(CPXTextCutFormat)
public:
    CPXTextCutFormat() = default;
    void Copy(const CPXTextCutFormat& src);
    void Serialize(CArchive& ar) override;
    CString Apply(const CString& strValue) const;

    int m_nVersion = 0;
    int m_bKeepFirst = 0;
    int m_bKeepLast = 0;
    int m_bDropFirst = 0;
    int m_bDropLast = 0;
    int m_bTrimLeft = 0;
    int m_bTrimRight = 0;
    int m_nDropFirstCount = 0;
    int m_nDropLastCount = 0;
    int m_nKeepLastCount = 0;
    int m_nKeepFirstCount = 0;
    int m_bRemove = 0;
    CString m_strRemove = u".0";  // ".0" stands for a decimal part made only of zeros
    int m_bKeepTrailing = 0;
    CString m_strKeepSet = u"0123456789.";
};

class CPXTextMaxFormat : public CObject {
    DECLARE_SERIAL(CPXTextMaxFormat)
public:
    CPXTextMaxFormat() = default;
    void Copy(const CPXTextMaxFormat& src);
    void Serialize(CArchive& ar) override;
    CString Apply(const CString& strValue) const;
    // Display columns: 2 for U+3000..U+9FFF and U+FF00..U+FFEF, 0 for U+0000, else 1.
    static int DisplayWidth(const CString& str);

    CString m_strPad = u"0";
    int m_nPadSide = 0;  // 0 pads on the left
    int m_nKeepLastCount = 0;
    int m_nWidth = 0;
    int m_bKeepLast = 0;
    int m_nReservedA = 0;
    int m_bPad = 0;
    int m_nReservedB = 0;
};

class CPXTextMaskFormat : public CObject {
    DECLARE_SERIAL(CPXTextMaskFormat)
public:
    CPXTextMaskFormat() = default;
    void Copy(const CPXTextMaskFormat& src);
    void Serialize(CArchive& ar) override;
    // Sets an empty prompt to " " in the format.
    CString Apply(const CString& strValue);

    int m_bEnabled = 0;
    CString m_strPrompt = u" ";
    CString m_strMask;
};

// The first / last k characters: nothing for k < 0, everything for k at or past the length.
CString TakeFirst(const CString& str, int k);
CString TakeLast(const CString& str, int k);
