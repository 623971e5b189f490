#pragma once
// Locale-aware writing of numbers, currency amounts, dates and times with explicit settings
// and Windows date and time pictures.
#include "cstring.h"

class COleDateTime;

struct CNumberFormatSpec {
    int nDigits = 2;           // decimals
    int nLeadingZero = 1;      // "0.5" rather than ".5"
    int nGrouping = 3;         // 0 no grouping, 3 groups of three
    CString strDecimalSep = u".";
    CString strThousandSep = u",";
    int nNegativeOrder = 1;    // 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -"
};

struct CCurrencyFormatSpec : CNumberFormatSpec {
    int nPositiveOrder = 0;    // 0 "$1.1", 1 "1.1$", 2 "$ 1.1", 3 "1.1 $"
    CString strSymbol = u"$";  // negative orders 0 to 15 as Windows numbers them
};

// The value is digits with at most one ".", and "-" only in front. False when the value or
// a setting is not valid.
bool NlsFormatNumber(const CString& strValue, const CNumberFormatSpec& spec, CString& out);
bool NlsFormatCurrency(const CString& strValue, const CCurrencyFormatSpec& spec, CString& out);

// The locale's currency symbol; empty for a locale that is not known.
CString NlsCurrencySymbol(DWORD lcid);

// Pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, g gg for dates; h hh H HH m mm s ss t tt
// for times; text in single quotes stands as it is. False for a date that is not valid.
bool NlsFormatDate(DWORD lcid, const CString& strPicture, const COleDateTime& date, CString& out);
bool NlsFormatTime(DWORD lcid, const CString& strPicture, const COleDateTime& time, CString& out);
