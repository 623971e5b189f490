#pragma once
// Text and number helpers shared by the template model, its values, the shapes and the print
// engine. No state; texts are UTF-16.
#include "cstring.h"

class CStringArray;
class CRandomSource;
template <class TYPE, class ARG_TYPE>
class CArray;

// key=value for each index of the keys, joined with the separator (a missing value is empty).
CString JoinKeyValuePairs(const CStringArray& arKeys, const CStringArray& arValues, const CString& strSeparator);
// Appends each distinct, non-empty "[name]" token (the name without brackets) in order; an
// empty "[]", or a "]" before the next "[", ends the scan. TRUE when the array holds anything.
BOOL CollectBracketTokens(const CString& strText, CStringArray& arTokens);
// From the first '<' to the first '>' (both included) when the text holds '<', '&' and '>'.
CString ExtractAngleBracketText(const CString& strText);
// TRUE when an element equals the text exactly.
BOOL FindStringInArray(const CString& strText, const CStringArray& arItems);
// The index of the first element equal to the text, or -1.
int FindStringInArray(const CStringArray& arItems, const CString& strText);
// TRUE when the text ends with one of the suffixes, without regard to case.
BOOL EndsWithAny(const CString& strText, const CStringArray& arSuffixes);
// At least 2 characters and one of [ ] + - * /.
BOOL IsArithmeticExpression(const CString& strText);
// At least 2 characters, a leading '#' and another '#' after it.
BOOL HasHashPrefix(const CString& strText);
// The characters between the leading '#' and the next '#'; else the text unchanged.
CString StripHashPrefix(const CString& strText);
// The first call of the function in the text: call = from the name to the next ")" included;
// the arguments = the text between the character after the name and that ")", split at ",".
// FALSE when the name or the ")" is missing.
BOOL ParseFunctionArgs(const CString& strText, const CString& strFunction, CString& strCall, CStringArray& arArgs);
inline BOOL ExtractFunctionCall(const CString& strText, const CString& strFunction, CString& strCall,
                                CStringArray& arArgs)
{
    return ParseFunctionArgs(strText, strFunction, strCall, arArgs);
}
// For a name ending in ")": the items after its last "(" (from the start when none), split
// at ","; FALSE (and an empty array) otherwise.
BOOL ParsePageListSuffix(const CString& strName, CStringArray& arPages);
// For a name ending in ")": the name before its last "(" ("" when none); else the name.
CString StripPageSuffix(const CString& strName);
// One text from several values: 0 first, 1 smallest, 2 largest, 3 average, 4 sum, 5 first
// non-empty, 6 shortest, 7 longest, 8 count, 9 non-empty count, 10 the non-empty values
// listed, 20 + k the value at index k; other modes give "".
CString AggregateStrings(const CStringArray& arValues, int nMode);
inline CString JoinLinkedValues(const CStringArray& arValues, int nMode)
{
    return AggregateStrings(arValues, nMode);
}
// The text of the string table under the id ("" when absent).
CString LoadStringResource(UINT nID);

CString IntToString(int nValue);
// "%f" without trailing zeros and without a trailing '.'.
CString FormatNumberTrimmed(double dValue);
// Each text read as a number as atof does (leading number, 0 when none), truncated for ints.
void ParseIntegerArray(const CStringArray& arTexts, CArray<int, int>& arValues);
void ParseFloatArray(const CStringArray& arTexts, CArray<float, float>& arValues);
// The decimal digits of a positive value; 0 for 0 and negative values.
int CountDecimalDigits(long long nValue);

// 0 .. nCount - 1 in a random order (the run time's rand()); empty for a count below 1.
void RandomPermutation(int nCount, CArray<int, int>& arOrder);
// The same, drawn from the given generator.
void RandomPermutation(int nCount, CArray<int, int>& arOrder, CRandomSource& source);
