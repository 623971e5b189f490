/*
 * Keeps typed text consistent with a mask while characters are set, inserted and deleted. Parallel
 * lists carry the state: SetMask fills a mask character and a literal flag for each position, and
 * the input holds the literal, the typed character or the prompt there. SetMask leaves the input
 * alone, so ResetInput, or a text set with a start of -1, has to follow it to lay out the new
 * positions. SetInputText and SetWholeText pass characters for input positions through IsValidChar
 * before storing them. With no mask and m_bFreeText set, the input is a plain list.
 */
#include "fomaskdata.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CFOMaskData, CObject)

namespace {

bool IsDigitChar(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t ToUpper(char16_t c)
{
    CString s(c);
    s.MakeUpper();
    return s[0];
}

char16_t ToLower(char16_t c)
{
    CString s(c);
    s.MakeLower();
    return s[0];
}

bool IsLetterChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    // Below 0xC0 just the three Latin-1 letter signs count; 0xD7 and 0xF7 are the multiplication
    // and division signs among the accented letters.
    if (c == 0xD7 || c == 0xF7 || c < 0xC0)
        return c == 0xAA || c == 0xB5 || c == 0xBA;
    // Kana, Han and Hangul have no case, so the upper/lower comparison below would miss them.
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
        (c >= 0xF900 && c <= 0xFAFF))
        return true;
    // A character whose two cases differ is a letter. 0xDF (ß) is named because it has no
    // single-character capital in the usual case mapping.
    return ToUpper(c) != ToLower(c) || c == 0xDF;
}

}  // namespace

bool CFOMaskData::IsFilled(int nPos) const
{
    // The prompt doubles as the mark of an empty position, so a typed character equal to the
    // prompt counts as not filled.
    return nPos >= 0 && nPos < m_arrInput.GetSize() && m_arrInput.GetAt(nPos) != m_strPrompt;
}

int CFOMaskData::LastInputPos() const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (!m_arrLiteral.GetAt(i))
            return i;
    return -1;
}

void CFOMaskData::ClearMask()
{
    m_arrMaskChars.RemoveAll();
    m_arrLiteral.RemoveAll();
}

void CFOMaskData::SetMask(const TCHAR* pszMask)
{
    m_arrMaskChars.RemoveAll();
    m_arrLiteral.RemoveAll();
    if (pszMask == nullptr || *pszMask == 0) {
        m_nMaxLength = 2147483647;
        return;
    }
    for (const TCHAR* p = pszMask; *p; ++p) {
        // A backslash makes the next character a literal even if it is a mask character: the mask
        // \## is a literal "#" followed by one digit position. A lone backslash at the end adds
        // nothing.
        if (*p == u'\\') {
            if (p[1] == 0)
                break;
            ++p;
            m_arrMaskChars.Add(CString(*p));
            m_arrLiteral.Add(1);
        } else {
            m_arrMaskChars.Add(CString(*p));
            m_arrLiteral.Add(IsMaskChar(*p) ? 0 : 1);
        }
    }
}

int CFOMaskData::SetPromptChar(const CString& strPrompt, int bReplace)
{
    if (strPrompt.GetLength() >= 2)
        return 0;
    // Copied before the member changes, since the loop has to recognise the old prompt. Without
    // bReplace, positions still showing the old prompt count as filled from here on.
    const CString old = m_strPrompt;
    m_strPrompt = strPrompt.IsEmpty() ? CString(u"_") : strPrompt;
    if (bReplace) {
        for (int i = 0; i < Count() && i < m_arrInput.GetSize(); ++i)
            if (!m_arrLiteral.GetAt(i) && m_arrInput.GetAt(i) == old)
                m_arrInput.SetAt(i, m_strPrompt);
    }
    return 1;
}

void CFOMaskData::ResetInput()
{
    m_arrInput.RemoveAll();
    if (FreeMode())
        return;
    for (int i = 0; i < Count(); ++i)
        m_arrInput.Add(m_arrLiteral.GetAt(i) ? m_arrMaskChars.GetAt(i) : m_strPrompt);
}

int CFOMaskData::IsMaskChar(TCHAR ch) const
{
    return ch == u'#' || ch == u'&' || ch == u'?' || ch == u'A' || ch == u'L' || ch == u'U';
}

int CFOMaskData::IsLiteral(int nPos) const
{
    if (FreeMode() || nPos < 0 || nPos >= Count())
        return 0;
    return m_arrLiteral.GetAt(nPos) ? 1 : 0;
}

int CFOMaskData::IsMaskEmpty() const
{
    return Count() == 0;
}

int CFOMaskData::GetInputCount() const
{
    return static_cast<int>(m_arrInput.GetSize());
}

// Decides whether ch may stand at nPos and may rewrite it on the way: a space becomes the prompt,
// and L and U positions change the case, so "b" at a U position comes back as "B". Callers must
// store the rewritten ch. Literal positions refuse every character, and free mode accepts all.
int CFOMaskData::IsValidChar(int nPos, CString& ch) const
{
    if (FreeMode())
        return 1;
    if (nPos < 0 || nPos >= Count() || m_arrLiteral.GetAt(nPos) || ch.GetLength() != 1)
        return 0;
    if (ch == u" ") {
        ch = m_strPrompt;
        return 1;
    }
    if (ch == m_strPrompt)
        return 1;
    const char16_t c = ch[0];
    switch (m_arrMaskChars.GetAt(nPos)[0]) {
    case u'#': return IsDigitChar(c);
    case u'&': return 1;
    case u'?': return IsLetterChar(c);
    case u'A': return IsLetterChar(c) || IsDigitChar(c);
    case u'L':
        if (!IsLetterChar(c))
            return 0;
        ch = CString(ToLower(c));
        return 1;
    case u'U':
        if (!IsLetterChar(c))
            return 0;
        ch = CString(ToUpper(c));
        return 1;
    default: return 0;
    }
}

int CFOMaskData::NextInputPos(int nPos) const
{
    // A start of -1 finds the first input position. The result is -1 when just literals follow,
    // while a start at or past the limit comes back unchanged.
    const int limit = FreeMode() ? m_nMaxLength : Count();
    if (limit <= 0 || nPos >= limit)
        return nPos;
    for (int i = nPos + 1; i < limit; ++i)
        if (!IsLiteral(i))
            return i;
    return -1;
}

int CFOMaskData::PrevInputPos(int nPos) const
{
    // In free mode the slot right after the last character counts too, as the caret may stand
    // there. A start beyond the limit is pulled back to the last position.
    const int limit = FreeMode() ? GetInputCount() + 1 : Count();
    if (limit < 1)
        return nPos;
    for (int i = (nPos - 1 < limit - 1 ? nPos - 1 : limit - 1); i >= 0; --i)
        if (!IsLiteral(i))
            return i;
    return -1;
}

// Enters text that leaves out the literals: with the mask ##/##, "1234" fills the input as
// "12/34". Entry stops at the first refused character and keeps those before it.
int CFOMaskData::SetInputText(const TCHAR* pszText, int nStart, int bInsert)
{
    if (FreeMode())
        return SetWholeText(pszText, nStart, bInsert);
    if (nStart == -1) {
        ResetInput();
        nStart = 0;
    }
    const int n = Count();
    if (n == 0 || nStart < 0 || nStart >= n)
        return -1;
    if (m_arrInput.GetSize() < n)
        ResetInput();
    int pos = nStart;
    for (const TCHAR* p = pszText ? pszText : u""; *p; ++p) {
        if (pos >= 0 && pos < n && m_arrLiteral.GetAt(pos))
            pos = NextInputPos(pos);
        if (pos < 0 || pos >= n)
            break;
        CString ch(*p);
        if (!IsValidChar(pos, ch))
            break;
        if (!bInsert) {
            m_arrInput.SetAt(pos, ch);
        } else {
            int next = 0;
            if (!InsertChar(pos, ch, next))
                break;
        }
        ++pos;
    }
    return pos;
}

// Enters text that includes the literals: with the mask ##/##, "12/34" fits but "1234" fails with
// -1 at the "3", which is not the "/". Characters placed before a failure stay in the input. Text
// beyond the mask is ignored.
int CFOMaskData::SetWholeText(const TCHAR* pszText, int nStart, int bInsert)
{
    if (nStart == -1) {
        ResetInput();
        nStart = 0;
    }
    if (nStart < 0)
        return -1;
    const bool bFree = FreeMode();
    const CString text(pszText ? pszText : u"");
    if (bFree && !bInsert) {
        // a plain list cannot start past its end
        if (nStart > GetInputCount())
            return -1;
        m_arrInput.SetSize(std::max<INT_PTR>(m_arrInput.GetSize(), static_cast<INT_PTR>(nStart) + text.GetLength()));
    }
    if (!bFree && m_arrInput.GetSize() < Count())
        ResetInput();
    int pos = nStart;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (!bFree && pos >= Count())
            break;
        CString ch(text[i]);
        if (!bFree && m_arrLiteral.GetAt(pos)) {
            if (ch != m_arrMaskChars.GetAt(pos))
                return -1;
        } else {
            if (!IsValidChar(pos, ch))
                return -1;
            if (!bInsert) {
                m_arrInput.SetAt(pos, ch);
            } else {
                int next = 0;
                if (!InsertChar(pos, ch, next))
                    return -1;
            }
        }
        ++pos;
    }
    // Overwriting in free mode may have grown the list past the maximum length; the surplus is cut
    // here.
    const INT_PTR keep = bFree ? m_nMaxLength : Count();
    if (m_arrInput.GetSize() > keep)
        m_arrInput.SetSize(keep);
    return pos;
}

void CFOMaskData::GetInputText(CString& out, int nStart, int nEnd) const
{
    out.Empty();
    const int count = GetInputCount();
    if (nEnd < 0 || nEnd >= count)
        nEnd = count - 1;
    for (int i = nStart < 0 ? 0 : nStart; i <= nEnd; ++i)
        out += m_arrInput.GetAt(i);
}

// Leaves out the literals and turns prompts into spaces, so later characters keep their places:
// "1_/3_" gives "1 3 ", or "1 3" with bTrimRight. SetInputText turns such a space back into the
// prompt.
void CFOMaskData::GetEnteredText(CString& out, int nStart, int nEnd, int bTrimRight) const
{
    if (FreeMode()) {
        GetInputText(out, nStart, nEnd);
        return;
    }
    out.Empty();
    const int count = GetInputCount() < Count() ? GetInputCount() : Count();
    if (nEnd < 0 || nEnd >= count)
        nEnd = count - 1;
    for (int i = nStart < 0 ? 0 : nStart; i <= nEnd; ++i) {
        if (m_arrLiteral.GetAt(i))
            continue;
        const CString& s = m_arrInput.GetAt(i);
        out += s == m_strPrompt ? CString(u" ") : s;
    }
    if (bTrimRight)
        out.TrimRight();
}

// Does not check ch itself; the two text setters hand over a character that IsValidChar has
// already accepted and perhaps rewritten.
int CFOMaskData::InsertChar(int nPos, const CString& ch, int& nNext)
{
    if (FreeMode()) {
        if (GetInputCount() >= m_nMaxLength || nPos < 0 || nPos > GetInputCount())
            return 0;
        m_arrInput.InsertAt(nPos, ch);
        nNext = nPos + 1;
        return 1;
    }
    const int n = Count();
    const int last = LastInputPos();
    // The shift pushes a character into the last input position, so that one must still be empty.
    if (nPos < 0 || nPos > n || last < 0 || IsFilled(last) || m_arrInput.GetSize() < n)
        return 0;
    int pos = nPos;
    if (pos < n && m_arrLiteral.GetAt(pos))
        pos = NextInputPos(pos);
    if (pos < 0 || pos >= n)
        return 0;
    // Shift the input positions from pos on by one input position; a character that its new
    // position refuses (a letter onto a digit) refuses the whole insert.
    std::vector<std::pair<int, CString>> moves;
    // Works from right to left and collects the moves before writing any, so a refusal leaves the
    // input untouched. Inserting "9" at 0 into "12/3_" moves 3, 2 and 1 one input position on and
    // gives "91/23".
    int dst = last;
    for (int src = PrevInputPos(dst); src >= pos && src >= 0; src = PrevInputPos(src)) {
        CString moved = m_arrInput.GetAt(src);
        if (!IsValidChar(dst, moved))
            return 0;
        moves.emplace_back(dst, moved);
        dst = src;
    }
    for (const auto& [at, moved] : moves)
        m_arrInput.SetAt(at, moved);
    m_arrInput.SetAt(pos, ch);
    const int next = NextInputPos(pos);
    nNext = next >= 0 && next != pos ? next : pos + 1;
    return 1;
}

// Takes the end first and the start second; the end is exclusive.
void CFOMaskData::DeleteRange(int nEnd, int nStart)
{
    if (FreeMode()) {
        const int count = GetInputCount();
        const int from = nStart < 0 ? 0 : nStart;
        const int to = nEnd > count ? count : nEnd;
        if (to > from)
            m_arrInput.RemoveAt(from, to - from);
        return;
    }
    const int n = Count();
    if (nEnd < 0 || nEnd > n || m_arrInput.GetSize() < n)
        return;
    int start = nStart;
    if (start >= 0 && start < n && m_arrLiteral.GetAt(start))
        start = NextInputPos(start);
    if (start < 0 || start > nEnd)
        return;
    // The characters after the range are copied out first, because the loop below overwrites their
    // positions. Deleting 0 to 1 in "12/34" collects 2, 3, 4 and gives "23/4_"; the literal stays
    // put.
    CStringArray tail;
    int src = nEnd;
    if (src < n && m_arrLiteral.GetAt(src))
        src = NextInputPos(src);
    if (src >= 0 && src < n)
        for (int i = src; i < n; ++i)
            if (!m_arrLiteral.GetAt(i))
                tail.Add(m_arrInput.GetAt(i));
    INT_PTR k = 0;
    for (int i = start; i < n; ++i) {
        if (m_arrLiteral.GetAt(i))
            continue;
        m_arrInput.SetAt(i, k < tail.GetSize() ? tail.GetAt(k) : m_strPrompt);
        ++k;
    }
}

// Moves a wanted caret position back so that it does not stand beyond the typed text. A position
// is kept if it, or the next input position after a literal, is filled; the position past the end
// is kept if the last input position is filled.
int CFOMaskData::GetCaretPos(int nPos) const
{
    if (FreeMode())
        return nPos < GetInputCount() ? nPos : GetInputCount();
    const int n = Count();
    if (nPos >= n) {
        const int p = PrevInputPos(n);
        if (p >= 0 && IsFilled(p))
            return nPos;
    } else if (nPos >= 0) {
        const int q = m_arrLiteral.GetAt(nPos) ? NextInputPos(nPos) : nPos;
        if (q >= 0 && IsFilled(q))
            return nPos;
    }
    // Otherwise the caret goes right after the nearest filled position to the left: in "12/__"
    // position 4 gives 2. With nothing typed it goes to the first input position.
    for (int r = (nPos > n ? n : nPos) - 1; r >= 0; --r)
        if (!m_arrLiteral.GetAt(r) && IsFilled(r))
            return r + 1;
    return NextInputPos(-1);
}

int CFOMaskData::IsInputValid() const
{
    if (FreeMode())
        return GetInputCount() <= m_nMaxLength;
    if (GetInputCount() < Count())
        return 0;
    for (int i = 0; i < Count(); ++i) {
        if (m_arrLiteral.GetAt(i)) {
            if (m_arrInput.GetAt(i) != m_arrMaskChars.GetAt(i))
                return 0;
        } else {
            // Works on a copy, so the case change of IsValidChar is not written back. Prompts
            // pass, which means that incomplete input is still valid.
            CString ch = m_arrInput.GetAt(i);
            if (!IsValidChar(i, ch))
                return 0;
        }
    }
    return 1;
}
