#pragma once
// The value format of a bound value: one of every sub-format, a kind that picks which one
// runs, then amount in words or letter case, line steps, and a prefix and suffix.
#include "cstring.h"
#include "object.h"
#include "pxsubformats.h"
#include "pxtextformats.h"

class CPXValueFormat : public CObject {
    DECLARE_SERIAL(CPXValueFormat)
public:
    CPXValueFormat() = default;
    ~CPXValueFormat() override = default;
    void Copy(const CPXValueFormat& src);
    void Serialize(CArchive& ar) override;

    // The text shown for a raw value. A value of 3 or more characters holding "[" and "]"
    // passes unchanged. Changes nothing here except an empty mask prompt (set to " ") and
    // the convert format's base (kept within 2..36).
    CString FormatValue(const CString& strRaw);

    enum {
        kindText = 0, kindInteger = 1, kindFloat = 2, kindDate = 5, kindTime = 6, kindDateTime = 7,
        kindConvert = 8, kindExchange = 9, kindReplace = 10, kindScript = 11
    };
    enum { modeNone = 0, modeAmountInWords = 1, modeUpper = 2, modeLower = 3 };
    enum { nCurrentVersion = 9 };

    int m_nVersion = 0;
    int m_nKind = kindText;
    CPXTextCutFormat m_cut;
    CPXTextMaxFormat m_length;
    CPXTextMaskFormat m_mask;
    CPXValueConvertFormat m_convert;
    CPXValueDateFormat m_date;
    CPXValueTimeFormat m_time;
    CPXValueDateTimeFormat m_dateTime;
    CPXValueIntegerFormat m_integer;
    CPXValueFloatFormat m_float;
    CPXValueExchangeFormat m_exchange;
    CPXValueReplaceFormat m_replace;
    CPXValueScriptFormat m_script;
    int m_nMode = modeNone;
    CString m_strPrefix;
    CString m_strSuffix;
    int m_bRemoveEmptyLines = 0;
    int m_bTrimLines = 0;
    int m_bEmptyStaysEmpty = 0;

    // The amount of mode 1: words, or Chinese capitals under language 2052 ("负" in front of
    // a negative amount in both writings' own form).
    static CString AmountText(const CString& strRaw);
    static CString RemoveEmptyLines(const CString& str);
    static CString TrimLines(const CString& str);
};
