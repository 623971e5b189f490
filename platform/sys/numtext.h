#pragma once
// Locale-independent number reading and writing, as the C runtime's atof and "%.nf" do.
#include "cstring.h"

// The number that a C runtime's atof reads from the start of the text: leading blanks
// skipped, an optional sign, digits, a fraction and an exponent; reading stops at the first
// character that does not belong to a number; no number gives 0.
double StringToDouble(const CString& str);
double WideStringToDouble(LPCTSTR psz);
// StringToDouble truncated toward zero (clamped to the 64-bit range).
long long StringToInteger(const CString& str);
// Fixed-point text with that many decimals ("%.<n>f").
void FormatDouble(CString& out, const double& value, const int& decimals);
CString FormatDouble(double value, int decimals);
