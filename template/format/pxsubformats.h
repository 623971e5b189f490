#pragma once
// The sub-formats of a value format other than the text formats: dates and times, number
// bases, integers and floats, exchange tables, replacements and scripts. Each turns the raw
// value into the new text and stores its own record inside the value format's record.
#include "coll.h"
#include "cstring.h"
#include "object.h"

class CPXValueDateFormat : public CObject {
    DECLARE_SERIAL(CPXValueDateFormat)
public:
    CPXValueDateFormat();
    void Copy(const CPXValueDateFormat& src);
    void Serialize(CArchive& ar) override;
    CString Apply(const CString& strValue) const;

    int m_nVersion = 0;
    int m_nLocale = 2048;
    CString m_strPicture;

protected:
    explicit CPXValueDateFormat(const CString& strPicture);
    // VAR_DATEVALUEONLY here, VAR_TIMEVALUEONLY for the time format.
    DWORD m_dwParseFlags;
};

class CPXValueTimeFormat : public CPXValueDateFormat {
    DECLARE_SERIAL(CPXValueTimeFormat)
public:
    CPXValueTimeFormat();
};

class CPXValueDateTimeFormat : public CObject {
    DECLARE_SERIAL(CPXValueDateTimeFormat)
public:
    CPXValueDateTimeFormat() = default;
    void Copy(const CPXValueDateTimeFormat& src);
    void Serialize(CArchive& ar) override;
    CString Apply(const CString& strValue) const;

    int m_nVersion = 0;
    int m_nLocale = 2048;
    CString m_strDatePicture = u"yyyy MM dd";
    CString m_strTimePicture = u"HH:mm:ss";
};

class CPXValueConvertFormat : public CObject {
    DECLARE_SERIAL(CPXValueConvertFormat)
public:
    CPXValueConvertFormat() = default;
    void Copy(const CPXValueConvertFormat& src);
    void Serialize(CArchive& ar) override;
    // Keeps the base clamped to 2..36.
    CString Apply(const CString& strValue);

    int m_nVersion = 0;
    int m_nDirection = 0;  // 0 decimal to the base, else the base to decimal
    int m_nBase = 10;
    int m_nWidth = 0;      // filled with "0" in front up to this many characters
};

// Integers (kind 1) and floats (kind 2): number, currency and, for floats, percent.
class CPXValueIntegerFormat : public CObject {
    DECLARE_SERIAL(CPXValueIntegerFormat)
public:
    CPXValueIntegerFormat() = default;
    void Copy(const CPXValueIntegerFormat& src);
    void Serialize(CArchive& ar) override;
    CString Apply(const CString& strValue) const;

    enum { styleNumber = 0, styleCurrency = 1, stylePercent = 2 };

    int m_nVersion = 0;
    int m_nLocale = 2048;
    int m_nGrouping = 1;
    int m_nStyle = styleNumber;
    int m_nNegativeOrder = 1;
    int m_nDecimalsCode = 1;  // 0 as many decimals as the value has, k >= 1: k - 1 decimals

protected:
    bool m_bFloat = false;
};

class CPXValueFloatFormat : public CPXValueIntegerFormat {
    DECLARE_SERIAL(CPXValueFloatFormat)
public:
    CPXValueFloatFormat();
};

class CPXValueExchangeFormat : public CObject {
    DECLARE_SERIAL(CPXValueExchangeFormat)
public:
    CPXValueExchangeFormat() = default;
    void Copy(const CPXValueExchangeFormat& src);
    // Reads the default text only when m_nVersion (the value format's version) is 8 or more.
    void Serialize(CArchive& ar) override;
    CString Apply(const CString& strValue) const;
    // Whether a pattern (" " any, "#" digit, "?" not a space, "@" ASCII letter, "_" space,
    // "\x" exactly x) matches the start of the value.
    static bool Matches(const CString& strPattern, const CString& strValue);

    int m_nVersion = 0;
    CStringArray m_arrPatterns;
    CStringArray m_arrResults;
    CString m_strDefault;
};

class CPXValueReplaceFormat : public CObject {
    DECLARE_SERIAL(CPXValueReplaceFormat)
public:
    CPXValueReplaceFormat() = default;
    void Copy(const CPXValueReplaceFormat& src);
    void Serialize(CArchive& ar) override;
    CString Apply(const CString& strValue) const;

    CStringArray m_arrSearch;
    CStringArray m_arrReplace;
};

class CPXValueScriptFormat : public CObject {
    DECLARE_SERIAL(CPXValueScriptFormat)
public:
    CPXValueScriptFormat() = default;
    void Copy(const CPXValueScriptFormat& src);
    void Serialize(CArchive& ar) override;
    // "[curValue]" in the script stands for the value; it goes in as a literal of the
    // script's language, so the value is data and never code.
    CString Apply(const CString& strValue) const;

    CString m_strLanguage = u"VBScript";
    CString m_strScript = u"\"Value\"=\"[curValue]\"";
    int m_nMode = 0;  // 0 an expression, else code whose first procedure is run
};
