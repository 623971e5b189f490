#include "inplace/fonumberinplaceedit.h"

void CFONumberInplaceEdit::SetFormat(double dValue, int nDecimals, int nAllowNegative)
{
    m_dValue = dValue;
    m_nDecimals = nDecimals < 0 ? 0 : nDecimals;
    m_nAllowNegative = nAllowNegative;
    m_strText.Format(u"%.*f", m_nDecimals > 15 ? 15 : m_nDecimals, m_dValue);
}

BOOL CFONumberInplaceEdit::AcceptChar(const CString& strText, int nStart, int nEnd, char16_t ch) const
{
    if (ch < 0x20 || ch == 0x7F)
        return TRUE;
    const int nLength = strText.GetLength();
    if (nStart > nEnd) {
        const int t = nStart;
        nStart = nEnd;
        nEnd = t;
    }
    nStart = nStart < 0 ? 0 : (nStart > nLength ? nLength : nStart);
    nEnd = nEnd < nStart ? nStart : (nEnd > nLength ? nLength : nEnd);
    // The text as it would read with the character typed.
    const CString strAfter = strText.Left(nStart) + CString(ch) + strText.Mid(nEnd);
    if (ch == u'-')
        return m_nAllowNegative == 1 && nStart == 0 && strAfter.Find(u'-', 1) < 0;
    if (strAfter.GetLength() > 1 && strAfter[0] != u'-' && strAfter.Find(u'-') > 0)
        return FALSE;
    if (ch == u'.') {
        if (m_nDecimals <= 0 || strAfter.Find(u'.') != strAfter.ReverseFind(u'.'))
            return FALSE;
        return strAfter.GetLength() - 1 - strAfter.Find(u'.') <= m_nDecimals;
    }
    if (ch < u'0' || ch > u'9')
        return FALSE;
    const int nDot = strAfter.Find(u'.');
    return nDot < 0 || strAfter.GetLength() - 1 - nDot <= m_nDecimals;
}
