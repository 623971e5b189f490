/*
 * Takes apart and rebuilds the small texts of names, tokens, argument lists and values, and turns
 * texts into numbers and back. SplitAt serves both the function arguments and the page lists, and
 * LeadingNumber feeds the averages, the sums and the number arrays. Most parsers signal a missing
 * part by FALSE, an empty text or the unchanged input. Output arrays are emptied first, except in
 * CollectBracketTokens, which adds to what is there.
 */
#include "texthelpers.h"

#include "coll.h"
#include "numtext.h"
#include "randomsource.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

double LeadingNumber(const CString& strText)
{
    return StringToDouble(strText);
}

// Converting a double outside the range of int is undefined, so the value is clamped first: 3e9
// gives 2147483647, -2.9 gives -2, and not-a-number gives 0.
int TruncatedInt(double d)
{
    if (std::isnan(d))
        return 0;
    d = std::trunc(d);
    if (d >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// Every piece between separators (empty ones included) and the piece after the last; none
// for an empty text.
void SplitAt(const CString& strText, char16_t sep, CStringArray& arParts)
{
    arParts.RemoveAll();
    if (strText.IsEmpty())
        return;
    // "a,,b" gives "a", "" and "b"; "a," gives "a" and "".
    int start = 0;
    for (;;) {
        const int pos = strText.Find(sep, start);
        if (pos < 0) {
            arParts.Add(strText.Mid(start));
            return;
        }
        arParts.Add(strText.Mid(start, pos - start));
        start = pos + 1;
    }
}

}  // namespace

CString JoinKeyValuePairs(const CStringArray& arKeys, const CStringArray& arValues, const CString& strSeparator)
{
    CString result;
    // The keys set the count and surplus values are ignored. Keys a and b with the single value 1
    // and separator ";" give "a=1;b=".
    for (INT_PTR i = 0; i < arKeys.GetSize(); ++i) {
        if (i > 0)
            result += strSeparator;
        result += arKeys[i];
        result += u'=';
        if (i < arValues.GetSize())
            result += arValues[i];
    }
    return result;
}

BOOL CollectBracketTokens(const CString& strText, CStringArray& arTokens)
{
    int p = 0;
    for (;;) {
        // Both brackets are sought from p, not the ']' from the '['. So "[a]+[b]" yields a and b,
        // while "x] [a]" stops at once because its first ']' comes before the '['.
        const int b = strText.Find(u'[', p);
        const int e = strText.Find(u']', p);
        if (b < 0 || e < 0 || e <= b + 1)
            break;
        const CString token = strText.Mid(b + 1, e - b - 1);
        if (!token.IsEmpty() && !FindStringInArray(token, arTokens))
            arTokens.Add(token);
        p = e + 1;
    }
    // Tokens already in the array count too, so TRUE does not prove that this text held one.
    return arTokens.GetSize() > 0;
}

CString ExtractAngleBracketText(const CString& strText)
{
    const int lt = strText.Find(u'<');
    const int gt = strText.Find(u'>');
    // The '&' may stand anywhere in the text. "a<b&c>d" gives "<b&c>"; a '>' before the first '<'
    // gives an empty text.
    if (lt < 0 || gt < 0 || strText.Find(u'&') < 0 || gt < lt)
        return CString();
    return strText.Mid(lt, gt - lt + 1);
}

BOOL FindStringInArray(const CString& strText, const CStringArray& arItems)
{
    // The order of the arguments picks the overload: this one answers yes or no, the other an
    // index, where 0 means found at the front.
    return FindStringInArray(arItems, strText) >= 0;
}

int FindStringInArray(const CStringArray& arItems, const CString& strText)
{
    for (INT_PTR i = 0; i < arItems.GetSize(); ++i) {
        if (arItems[i] == strText)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL EndsWithAny(const CString& strText, const CStringArray& arSuffixes)
{
    for (INT_PTR i = 0; i < arSuffixes.GetSize(); ++i) {
        const CString& suffix = arSuffixes[i];
        // The length is tested first, so a suffix longer than the text never matches. An empty
        // suffix matches every text.
        if (suffix.GetLength() <= strText.GetLength() &&
            strText.Right(suffix.GetLength()).CompareNoCase(suffix) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL IsArithmeticExpression(const CString& strText)
{
    // A test for characters, not a parse: "a-b" and "-5" both pass, a lone "+" does not.
    return strText.GetLength() >= 2 && strText.FindOneOf(u"[]+-*/") >= 0;
}

BOOL HasHashPrefix(const CString& strText)
{
    return strText.GetLength() >= 2 && strText[0] == u'#' && strText.Find(u'#', 1) > 0;
}

CString StripHashPrefix(const CString& strText)
{
    if (strText.IsEmpty() || strText[0] != u'#')
        return strText;
    const int second = strText.Find(u'#', 1);
    if (second < 0)
        return strText;
    // "#ab#cd" gives "ab", dropping what follows the second '#'; "##" gives an empty text.
    return strText.Mid(1, second - 1);
}

BOOL ParseFunctionArgs(const CString& strText, const CString& strFunction, CString& strCall, CStringArray& arArgs)
{
    arArgs.RemoveAll();
    if (strFunction.IsEmpty())
        return FALSE;
    const int name = strText.Find(strFunction);
    if (name < 0)
        return FALSE;
    // The first ')' after the name ends the call, so nested calls are not balanced. On FALSE
    // strCall keeps its old value.
    const int close = strText.Find(u')', name + strFunction.GetLength());
    if (close < 0)
        return FALSE;
    strCall = strText.Mid(name, close - name + 1);
    // In "x+sum(a,b)" with "sum", name is 2, close is 9 and first is 6, so the call is "sum(a,b)"
    // and the arguments are a and b. "sum()" has first equal to close and gives no arguments.
    const int first = name + strFunction.GetLength() + 1;
    SplitAt(first < close ? strText.Mid(first, close - first) : CString(), u',', arArgs);
    return TRUE;
}

BOOL ParsePageListSuffix(const CString& strName, CStringArray& arPages)
{
    arPages.RemoveAll();
    if (strName.IsEmpty() || strName[strName.GetLength() - 1] != u')')
        return FALSE;
    const int open = strName.ReverseFind(u'(');
    // Without a '(' open is -1, so first becomes 0 and the items start at the beginning.
    // "Page(1,3)" gives 1 and 3; "Page()" answers TRUE with an empty array.
    const int first = open + 1;
    SplitAt(strName.Mid(first, strName.GetLength() - 1 - first), u',', arPages);
    return TRUE;
}

CString StripPageSuffix(const CString& strName)
{
    if (strName.IsEmpty() || strName[strName.GetLength() - 1] != u')')
        return strName;
    const int open = strName.ReverseFind(u'(');
    return open < 0 ? CString() : strName.Left(open);
}

CString AggregateStrings(const CStringArray& arValues, int nMode)
{
    const INT_PTR n = arValues.GetSize();
    CString result;
    switch (nMode) {
    case 0:
        return n > 0 ? arValues[0] : CString();
    case 1:
    case 2: {
        if (n == 0)
            return CString();
        INT_PTR best = 0;
        for (INT_PTR i = 1; i < n; ++i) {
            // Values are compared as text, so "10" is smaller than "9". On a tie the earlier value
            // stays.
            const int c = arValues[i].Compare(arValues[best]);
            if ((nMode == 1 && c < 0) || (nMode == 2 && c > 0))
                best = i;
        }
        return arValues[best];
    }
    case 3:
    case 4: {
        if (n == 0)
            return CString(u"0");
        double sum = 0;
        for (INT_PTR i = 0; i < n; ++i)
            sum += LeadingNumber(arValues[i]);
        // The values "1" and "2" give "1.500000" as average and "3.000000" as sum; the zeros are
        // not trimmed. The empty case returned above, which keeps n from being zero in the
        // division.
        result.Format(u"%f", nMode == 3 ? sum / static_cast<double>(n) : sum);
        return result;
    }
    case 5:
        for (INT_PTR i = 0; i < n; ++i) {
            if (!arValues[i].IsEmpty())
                return arValues[i];
        }
        return n > 0 ? arValues[n - 1] : CString();
    case 6:
    case 7: {
        if (n == 0)
            return CString();
        INT_PTR best = 0;
        for (INT_PTR i = 1; i < n; ++i) {
            const int len = arValues[i].GetLength();
            const int bestLen = arValues[best].GetLength();
            // Strict comparison keeps the first of several equally long values.
            if ((nMode == 6 && len < bestLen) || (nMode == 7 && len > bestLen))
                best = i;
        }
        return arValues[best];
    }
    case 8:
        result.Format(u"%d", static_cast<int>(n));
        return result;
    case 9:
    case 10: {
        int count = 0;
        CString list;
        for (INT_PTR i = 0; i < n; ++i) {
            if (arValues[i].IsEmpty())
                continue;
            ++count;
            // Each listed value follows a line break, so "a", "" and "b" give "2:", then a and b
            // on lines of their own in mode 10, and just "2" in mode 9.
            list += u"\r\n";
            list += arValues[i];
        }
        result.Format(nMode == 9 ? u"%d" : u"%d:", count);
        if (nMode == 10)
            result += list;
        return result;
    }
    default:
        break;
    }
    // Mode 22 gives the value at index 2. Modes 11 to 19 and an index past the end fall through to
    // the empty text.
    if (nMode >= 20 && nMode - 20 < n)
        return arValues[nMode - 20];
    return CString();
}

CString LoadStringResource(UINT nID)
{
    CString text;
    if (!text.LoadString(nID))
        text.Empty();
    return text;
}

CString IntToString(int nValue)
{
    CString text;
    text.Format(u"%d", nValue);
    return text;
}

CString FormatNumberTrimmed(double dValue)
{
    CString text;
    text.Format(u"%f", dValue);
    // Trimming needs the point, or a text without one could lose zeros that count. 12.5 goes from
    // "12.500000" to "12.5", and 100 from "100.000000" over "100." to "100".
    if (text.Find(u'.') >= 0) {
        text.TrimRight(u'0');
        text.TrimRight(u'.');
    }
    return text;
}

void ParseIntegerArray(const CStringArray& arTexts, CArray<int, int>& arValues)
{
    arValues.RemoveAll();
    for (INT_PTR i = 0; i < arTexts.GetSize(); ++i)
        arValues.Add(TruncatedInt(LeadingNumber(arTexts[i])));
}

void ParseFloatArray(const CStringArray& arTexts, CArray<float, float>& arValues)
{
    arValues.RemoveAll();
    for (INT_PTR i = 0; i < arTexts.GetSize(); ++i) {
        // Beyond the range of a float is infinity (a plain conversion would be undefined).
        const double d = LeadingNumber(arTexts[i]);
        const float inf = std::numeric_limits<float>::infinity();
        arValues.Add(d > std::numeric_limits<float>::max() ? inf
                     : d < -std::numeric_limits<float>::max() ? -inf
                                                              : static_cast<float>(d));
    }
}

int CountDecimalDigits(long long nValue)
{
    int digits = 0;
    // 120 goes to 12, 1 and 0, which makes three digits. Zero and negative values never enter the
    // loop.
    while (nValue > 0) {
        ++digits;
        nValue /= 10;
    }
    return digits;
}

namespace {

// Draws from a shrinking pool, so no number can come twice. With a count of 3 and draws 4, 1 and
// 0, the picks are 4 % 3 = 1, then index 1 of {0, 2}, then the last one: 1, 2, 0. Each erase
// shifts the rest, so the time grows with the square of the count.
template <class NextFn>
void FillPermutation(int nCount, CArray<int, int>& arOrder, NextFn next)
{
    arOrder.RemoveAll();
    if (nCount <= 0)
        return;
    std::vector<int> pool(static_cast<std::size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
        pool[static_cast<std::size_t>(i)] = i;
    while (!pool.empty()) {
        const std::size_t i = static_cast<std::size_t>(next()) % pool.size();
        arOrder.Add(pool[i]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

void RandomPermutation(int nCount, CArray<int, int>& arOrder)
{
    // Uses the process-wide rand(), so the order depends on its seed and on other callers; the
    // overload with a source depends on that generator alone.
    FillPermutation(nCount, arOrder, [] { return std::rand(); });
}

void RandomPermutation(int nCount, CArray<int, int>& arOrder, CRandomSource& source)
{
    FillPermutation(nCount, arOrder, [&source] { return source.Next(); });
}
