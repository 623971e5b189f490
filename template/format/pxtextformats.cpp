#include "pxtextformats.h"

#include "archive.h"
#include "fomaskdata.h"

IMPLEMENT_SERIAL(CPXTextCutFormat, CObject, 1)
IMPLEMENT_SERIAL(CPXTextMaxFormat, CObject, 1)
IMPLEMENT_SERIAL(CPXTextMaskFormat, CObject, 1)

namespace {
constexpr int kMaxPadWidth = 1 << 16;
}

CString TakeFirst(const CString& str, int k)
{
    if (k < 0)
        return CString();
    return k >= str.GetLength() ? str : str.Left(k);
}

CString TakeLast(const CString& str, int k)
{
    if (k < 0)
        return CString();
    return k >= str.GetLength() ? str : str.Right(k);
}

// --- cut -----------------------------------------------------------------------------------

void CPXTextCutFormat::Copy(const CPXTextCutFormat& src)
{
    *this = src;
}

void CPXTextCutFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(3) << static_cast<LONG>(m_bKeepFirst) << static_cast<LONG>(m_bKeepLast)
           << static_cast<LONG>(m_bDropFirst) << static_cast<LONG>(m_bDropLast) << static_cast<LONG>(m_bRemove)
           << static_cast<LONG>(m_bTrimLeft) << static_cast<LONG>(m_bTrimRight) << static_cast<LONG>(m_nDropFirstCount)
           << static_cast<LONG>(m_nDropLastCount) << static_cast<LONG>(m_nKeepLastCount)
           << static_cast<LONG>(m_nKeepFirstCount) << m_strRemove << static_cast<LONG>(m_bKeepTrailing) << m_strKeepSet;
    } else {
        ar >> m_nVersion >> m_bKeepFirst >> m_bKeepLast >> m_bDropFirst >> m_bDropLast >> m_bRemove >> m_bTrimLeft >>
            m_bTrimRight >> m_nDropFirstCount >> m_nDropLastCount >> m_nKeepLastCount >> m_nKeepFirstCount;
        if (m_nVersion >= 2)
            ar >> m_strRemove;
        if (m_nVersion >= 3)
            ar >> m_bKeepTrailing >> m_strKeepSet;
    }
}

CString CPXTextCutFormat::Apply(const CString& strValue) const
{
    CString s = strValue;
    if (m_bTrimLeft == 1)
        s.TrimLeft();
    if (m_bTrimRight == 1)
        s.TrimRight();
    if (m_bDropFirst == 1)
        s = TakeLast(s, s.GetLength() - m_nDropFirstCount);
    if (m_bDropLast == 1)
        s = TakeFirst(s, s.GetLength() - m_nDropLastCount);
    if (m_bKeepFirst == 1)
        s = TakeFirst(s, m_nKeepFirstCount);
    if (m_bKeepLast == 1)
        s = TakeLast(s, m_nKeepLastCount);
    if (m_bRemove == 1 && !m_strRemove.IsEmpty()) {
        if (m_strRemove == u".0") {
            // a decimal part made only of zeros
            const int dot = s.ReverseFind(u'.');
            if (dot >= 0 && s.Mid(dot + 1).SpanIncluding(u"0").GetLength() == s.GetLength() - dot - 1)
                s = s.Left(dot);
        } else {
            s.Replace(m_strRemove, u"");
        }
    }
    if (m_bKeepTrailing == 1 && !m_strKeepSet.IsEmpty()) {
        const std::u16string& t = s.str();
        const std::u16string& set = m_strKeepSet.str();
        std::size_t end = t.size();
        while (end > 0 && set.find(t[end - 1]) == std::u16string::npos)
            --end;
        std::size_t start = end;
        while (start > 0 && set.find(t[start - 1]) != std::u16string::npos)
            --start;
        s = CString(t.substr(start, end - start));
    }
    return s;
}

// --- length --------------------------------------------------------------------------------

void CPXTextMaxFormat::Copy(const CPXTextMaxFormat& src)
{
    *this = src;
}

void CPXTextMaxFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strPad << static_cast<LONG>(m_nPadSide) << static_cast<LONG>(m_nKeepLastCount)
           << static_cast<LONG>(m_nWidth) << static_cast<LONG>(m_bKeepLast) << static_cast<LONG>(m_nReservedA)
           << static_cast<LONG>(m_bPad) << static_cast<LONG>(m_nReservedB);
    } else {
        ar >> m_strPad >> m_nPadSide >> m_nKeepLastCount >> m_nWidth >> m_bKeepLast >> m_nReservedA >> m_bPad >>
            m_nReservedB;
    }
}

int CPXTextMaxFormat::DisplayWidth(const CString& str)
{
    int width = 0;
    for (char16_t c : str.str()) {
        if (c == 0)
            continue;
        width += ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) ? 2 : 1;
    }
    return width;
}

CString CPXTextMaxFormat::Apply(const CString& strValue) const
{
    CString s = strValue;
    if (m_bKeepLast == 1)
        s = TakeLast(s, m_nKeepLastCount);
    if (m_bPad == 1) {
        const int padWidth = DisplayWidth(m_strPad);
        // a stored width is bounded so that a bad record cannot ask for gigabytes
        const long long width = m_nWidth < kMaxPadWidth ? m_nWidth : kMaxPadWidth;
        const long long missing = width - DisplayWidth(s);
        if (padWidth > 0 && missing > 0) {
            CString pad;
            for (long long added = 0; added < missing; added += padWidth)
                pad += m_strPad;
            s = m_nPadSide == 0 ? pad + s : s + pad;
        }
    }
    return s;
}

// --- mask ----------------------------------------------------------------------------------

void CPXTextMaskFormat::Copy(const CPXTextMaskFormat& src)
{
    *this = src;
}

void CPXTextMaskFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(0) << static_cast<LONG>(m_bEnabled) << m_strPrompt << m_strMask;
    } else {
        LONG unused = 0;
        ar >> unused >> m_bEnabled >> m_strPrompt >> m_strMask;
    }
}

CString CPXTextMaskFormat::Apply(const CString& strValue)
{
    if (m_bEnabled != 1 || m_strMask.IsEmpty())
        return strValue;
    if (m_strPrompt.IsEmpty())
        m_strPrompt = u" ";
    CFOMaskData mask;
    mask.ClearMask();
    mask.SetPromptChar(m_strPrompt, 0);
    mask.SetMask(m_strMask);
    mask.SetMaxLength(m_strMask.GetLength());
    mask.ResetInput();
    mask.SetInputText(strValue, -1, 0);
    CString out;
    mask.GetInputText(out, 0, -1);
    return out;
}
