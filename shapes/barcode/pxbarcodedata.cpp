/*
 * Rewrites a barcode value into the data and primary texts for the encoder. PrepareBarcodeInput
 * picks the treatment by symbology number and hands the GS1 parts to FormatGs1Data, which keeps
 * bracketed input or splits raw text into elements. A position shared by the parsing functions
 * drives that split: each step moves it past what it used, or sets it to -1 when the rest is used
 * up.
 */
#include "barcode/pxbarcodedata.h"

#include "barcode/gs1aitable.h"

namespace {

CString Bracketed(const CString& strAi, const CString& strValue)
{
    CString s;
    s.Format(u"[%s]%s", strAi.GetString(), strValue.GetString());
    return s;
}

// One element string from the entry that matched it; the position moves past it (-1: the end).
CString FormatGs1Element(const CString& strElement, int& nPos, const Gs1AiEntry& entry)
{
    const int nAi = entry.ai.GetLength();
    if (entry.predefined && entry.ai == u"23") {
        const int n = strElement.GetLength() > 2 && strElement[2] >= u'0' && strElement[2] <= u'9' ? strElement[2] - u'0' : 0;
        nPos += 2 + n;
        return Bracketed(entry.ai, strElement.Mid(2, n));
    }
    if (entry.predefined) {
        // The entry's length includes the identifier: length 16 with a two-character identifier
        // takes 14 characters of value. No separator is needed, and a short text moves the
        // position past the end, which stops the caller's loop.
        nPos += entry.length;
        if (strElement.GetLength() < entry.length)
            return Bracketed(entry.ai, strElement.Mid(nAi));
        return Bracketed(entry.ai, strElement.Mid(nAi, entry.length - nAi));
    }
    // A variable element ends at the separator: for "10ABC#21..." with # standing for it, k is 5,
    // the value is "ABC" and the position moves on by 6.
    const int k = strElement.Find(kGs1Fnc1);
    if (k > 0) {
        nPos += k + 1;
        // A separator inside the identifier gives an empty value rather than a negative count.
        return Bracketed(entry.ai, strElement.Mid(nAi, k - nAi < 0 ? 0 : k - nAi));
    }
    nPos = -1;
    return Bracketed(entry.ai, strElement.Mid(nAi));
}

CString ParseGs1Element(const CString& strText, int& nPos)
{
    // Leading separators are skipped, so a separator found later is never at index 0 and each step
    // makes progress.
    while (nPos < strText.GetLength() && strText[nPos] == kGs1Fnc1)
        ++nPos;
    const CString strElement = strText.Mid(nPos);
    CString strResult;
    if (const Gs1AiEntry* pEntry = FindGs1AiEntry(strElement)) {
        strResult = FormatGs1Element(strElement, nPos, *pEntry);
    } else {
        // Without a known identifier the text up to the separator passes through unbracketed.
        const int k = strElement.Find(kGs1Fnc1);
        if (k > 0) {
            strResult = strElement.Left(k);
            nPos += k + 1;
        } else {
            strResult = strElement;
            nPos = -1;
        }
    }
    // A fixed-length element may have taken in a separator; it must not reach the output.
    strResult.Remove(kGs1Fnc1);
    return strResult;
}

bool IsComposite(int n) { return n == 57 || (n >= 130 && n <= 139); }

}  // namespace

CString FormatGs1Data(const CString& strText)
{
    if (strText.IsEmpty())
        return CString();
    CString s = strText;
    // The first character alone decides whether the value counts as already split.
    if (s[0] == u'(') {
        s.Replace(u'(', u'[');
        s.Replace(u')', u']');
    }
    if (s[0] == u'[') {
        s.Remove(u'#');
        s.Remove(u' ');
        return s;
    }
    s.Replace(u'#', kGs1Fnc1);
    CString strOut;
    int nPos = 0;
    while (nPos >= 0 && nPos < s.GetLength())
        strOut += ParseGs1Element(s, nPos);
    strOut.Remove(u' ');
    return strOut;
}

BarcodeInput PrepareBarcodeInput(int nZintSymbology, const CString& strText, const CString& strSeparator)
{
    BarcodeInput in;
    switch (nZintSymbology) {
    case 16: {
        CString s = strText;
        // Here parentheses become brackets wherever they stand, even if the value does not begin
        // with one.
        s.Replace(u'(', u'[');
        s.Replace(u')', u']');
        in.data = FormatGs1Data(s);
        return in;
    }
    case 31:
    case 81:
        in.data = FormatGs1Data(strText);
        return in;
    case 40:
        in.data = strText;
        in.data.Remove(u'-');
        return in;
    default:
        break;
    }
    if (!IsComposite(nZintSymbology)) {
        in.data = strText;
        return in;
    }
    // Without a separator to split at, the whole value is data and the primary stays empty.
    const int nAt = strSeparator.IsEmpty() ? -1 : strText.Find(strSeparator.GetString());
    if (nAt < 0) {
        in.data = strText;
        return in;
    }
    // The first separator splits: "123|ABC" with "|" gives the primary "123" and the data "ABC".
    in.primary = strText.Left(nAt);
    in.data = strText.Mid(nAt + strSeparator.GetLength());
    const bool bGs1Linear = nZintSymbology == 131 || nZintSymbology == 134 || nZintSymbology == 139;
    // For the other composites the linear part stays as typed, because their primary is not
    // bracketed.
    if (bGs1Linear)
        in.primary = FormatGs1Data(in.primary);
    if (nZintSymbology != 57)
        in.data = FormatGs1Data(in.data);
    return in;
}
