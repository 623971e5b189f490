/*
 * Lays out and draws text on a device context: wrapped blocks, rows cut at tabs, and strings cut
 * at line breaks. FODrawTextInRect hands a copy of its rectangle to FOWrapTextLines, which fills
 * arrays of starts and counts and lowers the copy's top for vertical alignment; the drawing loop
 * then walks those arrays down from that top. The tab functions share SplitTabs, so measured and
 * drawn columns are cut alike. Nothing is kept between calls, but widths depend on the font in the
 * DC, so the same font must be selected for measuring and drawing.
 */
#include "kit/fotextlayout.h"

#include "coll.h"
#include "dc.h"
#include "gditypes.h"
#include "dc/fodc.h"

#include <algorithm>
#include <vector>

namespace {

// Zero or negative n gives 0 without asking the DC, so an empty line has width 0.
int TextWidth(CDC* pDC, LPCTSTR p, int n)
{
    SIZE sz{0, 0};
    if (n > 0)
        pDC->GetTextExtentPoint32(p, n, &sz);
    return int(sz.cx);
}

int StringLength(LPCTSTR p)
{
    int n = 0;
    while (p[n])
        ++n;
    return n;
}

bool IsBreak(TCHAR c) { return c == u'\r' || c == u'\n'; }

// Tab-separated parts.
std::vector<CString> SplitTabs(const CString& strText)
{
    std::vector<CString> parts;
    CString part;
    for (int i = 0; i < strText.GetLength(); ++i) {
        if (strText[i] == u'\t') {
            parts.push_back(part);
            part.Empty();
        } else {
            part += strText[i];
        }
    }
    // Added even when empty, so n tabs give n + 1 parts: "a\t\tb" gives "a", "" and "b", and an
    // empty text gives one empty part.
    parts.push_back(part);
    return parts;
}

}  // namespace

int FOWrapTextLines(CDC* pDC, LPCTSTR lpszText, int nLength, RECT& rect, UINT nFlags, int* pStarts, int* pCounts,
                    int nMaxLines)
{
    if (!pDC || !lpszText || !pStarts || !pCounts || nMaxLines <= 0)
        return 0;
    const int len = nLength < 0 ? StringLength(lpszText) : nLength;
    const bool bWordBreak = (nFlags & DT_WORDBREAK) != 0;
    // One more than the plain width: in a rectangle from 0 to 100 a line of 101 still fits.
    const int nAvail = int(rect.right - rect.left + 1);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int h = int(tm.tmHeight + tm.tmExternalLeading);
    const int nBoxHeight = int(rect.bottom - rect.top);
    // Lines allowed after the first. With h = 16 a box of 40 gives 40 / 16 = 2, so up to three
    // wrapped lines; a box of 20 fails 16 < 20 - 5 and gives 0, so one.
    int nExtra = (h > 0 && h < nBoxHeight - h / 3) ? nBoxHeight / h : 0;

    int nLines = 0;
    int i = 0;
    auto store = [&](int nStart, int nCount) {
        pStarts[nLines] = nStart;
        pCounts[nLines] = nCount;
        ++nLines;
    };
    while (i < len && nLines < nMaxLines) {
        const int nStart = i;
        int nEnd = i, nWords = 0, nLastWord = i;
        bool bFits = true;
        while (nEnd < len && !IsBreak(lpszText[nEnd])) {
            // Remembers where the newest word starts, so the line can end before it if it
            // overflows. Spaces after a word belong to it and count in the width.
            nLastWord = nEnd;
            int j = nEnd;
            while (j < len && lpszText[j] != u' ' && !IsBreak(lpszText[j]))
                ++j;
            while (j < len && lpszText[j] == u' ')
                ++j;
            ++nWords;
            nEnd = j;
            if (TextWidth(pDC, lpszText + nStart, nEnd - nStart) > nAvail) {
                bFits = false;
                break;
            }
        }
        if (bFits) {
            store(nStart, nEnd - nStart);
            if (nEnd >= len)
                break;
            if (lpszText[nEnd] == u'\r' && nEnd + 1 < len && lpszText[nEnd + 1] == u'\n')
                nEnd += 2;
            else
                ++nEnd;
            i = nEnd;
            // A break at the very end opens an empty last line: "ab\n" stores (0, 2) and then (3,
            // 0).
            if (i >= len) {
                if (nLines < nMaxLines)
                    store(i, 0);
                break;
            }
        } else if (nWords > 1 && nExtra > 0 && bWordBreak) {
            // The overflowing word moves to the next line. That needs a line to spare, so the last
            // allowed line takes the branch below and is cut between characters.
            store(nStart, nLastWord - nStart);
            i = nLastWord;
        } else {
            // Takes one character even when none fits; otherwise i would stand still and the
            // following lines would all be empty.
            int n = 1;
            while (nStart + n < nEnd && TextWidth(pDC, lpszText + nStart, n + 1) <= nAvail)
                ++n;
            store(nStart, n);
            i = nStart + n;
        }
        if (nExtra <= 0 || !bWordBreak)
            break;
        --nExtra;
    }

    // One line of h = 16 in a box from 0 to 40 ends at 17, so without external leading centring
    // moves the top by (40 - 17) / 2 = 11. A block that reaches the bottom leaves the top alone.
    const LONG nBlockBottom = rect.top + LONG(nLines) * LONG(h + 1);
    if (nBlockBottom < rect.bottom) {
        if (nFlags & DT_VCENTER)
            rect.top += (rect.bottom + tm.tmExternalLeading - nBlockBottom) / 2;
        else if (nFlags & DT_BOTTOM)
            rect.top += rect.bottom - nBlockBottom;
    }
    return nLines;
}

int FODrawTextInRect(CDC* pDC, LPCTSTR lpszText, int nLength, const RECT& rect, UINT nFlags, const RECT* pClip)
{
    if (!pDC || !lpszText)
        return 0;
    RECT r = rect;
    int starts[FO_MAX_TEXT_LINES], counts[FO_MAX_TEXT_LINES];
    const int n = FOWrapTextLines(pDC, lpszText, nLength, r, nFlags, starts, counts, FO_MAX_TEXT_LINES);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    int nStep = int(tm.tmHeight + tm.tmExternalLeading);
    // Taller lines are set one unit closer: a step of 24 becomes 23, while 19 stays.
    if (nStep >= 20)
        --nStep;
    const int nWidth = int(r.right - r.left);
    for (int k = 0; k < n; ++k) {
        CString strLine(lpszText + starts[k], counts[k]);
        const int w = TextWidth(pDC, strLine.GetString(), strLine.GetLength());
        LONG x = r.left;
        if (nFlags & DT_RIGHT)
            x = r.right - w;
        else if (nFlags & DT_CENTER)
            x = r.left + (nWidth - w) / 2;
        // A line wider than the rectangle starts at the left edge instead of sticking out on that
        // side.
        x = std::max(x, r.left);
        const bool bLastVisible = k == n - 1 || r.bottom - (r.top + nStep) < nStep + tm.tmAscent * 3 / 4;
        if (bLastVisible && w > nWidth) {
            int j = strLine.GetLength();
            CString strSuffix(u"...");
            CString strShort = strLine.Left(j) + strSuffix;
            while (TextWidth(pDC, strShort.GetString(), strShort.GetLength()) > nWidth) {
                // Gives up characters of the line first, down to one, then the dots one by one.
                // The final break ends the loop when a single character is still too wide.
                if (j > 1)
                    --j;
                else if (!strSuffix.IsEmpty())
                    strSuffix = strSuffix.Left(strSuffix.GetLength() - 1);
                else
                    break;
                strShort = strLine.Left(j) + strSuffix;
            }
            strLine = strShort;
        }
        if (counts[k] == 1 && pClip && w > pClip->right - pClip->left) {
            // IntersectClipRect can only shrink the clip, so the old clip box is saved first, and
            // afterwards the clip is removed and cut back to that box.
            RECT rcSaved{};
            pDC->GetClipBox(&rcSaved);
            pDC->IntersectClipRect(pClip);
            pDC->TextOut(int(x), int(r.top), strLine);
            pDC->SelectClipRgn(nullptr);
            pDC->IntersectClipRect(&rcSaved);
        } else {
            // A lone wide character is aligned to the right edge but not past the clip's left:
            // with r from 10 to 18, w = 12 and a clip from 0, x is max(0, 6) = 6.
            if (counts[k] == 1 && w > nWidth)
                x = std::max<LONG>(pClip ? pClip->left : r.left, r.right - w);
            pDC->TextOut(int(x), int(r.top), strLine);
        }
        r.top += nStep;
    }
    return 0;
}

void FOMeasureTabColumns(CDC* pDC, const CString& strText, int nCount, int* pWidths)
{
    if (!pDC || !pWidths)
        return;
    const std::vector<CString> parts = SplitTabs(strText);
    // Entries only grow, so calling this for row after row collects the column maxima. The caller
    // must set starting values; entries without a part stay as they are.
    for (int i = 0; i < nCount && std::size_t(i) < parts.size(); ++i)
        pWidths[i] = std::max(pWidths[i], TextWidth(pDC, parts[std::size_t(i)].GetString(),
                                                    parts[std::size_t(i)].GetLength()));
}

void FODrawTabbedText(CDC* pDC, const RECT& rect, const CString& strText, BOOL bHeader, BOOL bSkipFirst, int nCount,
                      const int* pPositions, COLORREF crSeparator, COLORREF crBack, COLORREF crText)
{
    if (!pDC)
        return;
    pDC->FillSolidRect(&rect, crBack);
    if (!bHeader && pPositions)
        for (int c = 0; c < nCount; ++c)
            FOFillSolidRect(pDC, int(rect.left) + pPositions[c] - 2, int(rect.top), 1, int(rect.bottom - rect.top),
                            crSeparator);
    pDC->SetBkColor(crBack);
    pDC->SetTextColor(crText);
    pDC->SetBkMode(TRANSPARENT);
    std::vector<CString> parts = SplitTabs(strText);
    if (bSkipFirst && !parts.empty())
        parts.erase(parts.begin());
    const UINT nFormat = DT_SINGLELINE | DT_VCENTER;
    if (bHeader) {
        if (!parts.empty()) {
            RECT rc = rect;
            pDC->DrawText(parts.front(), &rc, nFormat);
        }
        return;
    }
    LONG nLeft = rect.left;
    // nCount positions bound nCount + 1 columns, hence the <=. Without positions the first part
    // takes the whole row, and the later ones find no width left.
    for (int c = 0; c <= nCount && std::size_t(c) < parts.size(); ++c) {
        const LONG nRight = (c < nCount && pPositions) ? rect.left + pPositions[c] : rect.right;
        if (nRight > nLeft && !parts[std::size_t(c)].IsEmpty()) {
            RECT rc{nLeft, rect.top, nRight, rect.bottom};
            pDC->DrawText(parts[std::size_t(c)], &rc, nFormat);
        }
        nLeft = nRight;
    }
}

void FOMeasureTabItemWidth(const CString&, int* pWidth)
{
    if (pWidth)
        *pWidth = std::max(*pWidth, 22);
}

int FOSplitWords(const CString& strText, CStringArray& arLines)
{
    const int nBefore = int(arLines.GetSize());
    CString strLine;
    const int len = strText.GetLength();
    for (int i = 0; i < len; ++i) {
        const TCHAR c = strText[i];
        if (!IsBreak(c)) {
            strLine += c;
            continue;
        }
        if (c == u'\r' && i + 1 < len && strText[i + 1] == u'\n')
            ++i;
        arLines.Add(strLine);
        strLine.Empty();
        // The break was the last thing in the text, so the empty line after it is added here; the
        // test below the loop then adds nothing more.
        if (i + 1 >= len)
            arLines.Add(CString());
    }
    // Adds the unfinished last line. An empty text also comes here and gives one empty string.
    if (len == 0 || !IsBreak(strText[len - 1]))
        arLines.Add(strLine);
    return int(arLines.GetSize()) - nBefore;
}
