#pragma once
// Text layout of the kit where DrawText does not lay out the way the kit wants: word wrap with
// an ellipsis on the last visible line, tab-separated columns, splitting pasted text into lines.
// Measuring uses the font selected into the DC.
#include "cstring.h"
#include "geometry.h"

class CDC;
class CStringArray;

// Most lines FODrawTextInRect lays out.
constexpr int FO_MAX_TEXT_LINES = 32;

// Lays the text (nLength < 0: the whole string) into lines that fit the rectangle's width:
// line i is nCounts[i] characters from nStarts[i]. Flags: DT_WORDBREAK breaks between words,
// DT_VCENTER and DT_BOTTOM move rect.top down to centre or bottom-align the block. Returns the
// number of lines (at most nMaxLines).
int FOWrapTextLines(CDC* pDC, LPCTSTR lpszText, int nLength, RECT& rect, UINT nFlags, int* pStarts, int* pCounts,
                    int nMaxLines);
// Draws the wrapped lines left-aligned, centred (DT_CENTER) or right-aligned (DT_RIGHT); the
// last visible line that does not fit ends in "...". Single characters wider than the clip
// rectangle are clipped to it. Returns 0.
int FODrawTextInRect(CDC* pDC, LPCTSTR lpszText, int nLength, const RECT& rect, UINT nFlags, const RECT* pClip);

// widths[i] := the larger of itself and the width of tab-separated part i, for nCount parts.
void FOMeasureTabColumns(CDC* pDC, const CString& strText, int nCount, int* pWidths);
// A list row of tab-separated parts: part c from the previous position to rect.left +
// positions[c] (the last part to the right edge), with one-pixel separators before each
// position. A header row draws its first part across the whole row.
void FODrawTabbedText(CDC* pDC, const RECT& rect, const CString& strText, BOOL bHeader, BOOL bSkipFirst, int nCount,
                      const int* pPositions, COLORREF crSeparator, COLORREF crBack, COLORREF crText);
// The width of a tab item: at least 22.
void FOMeasureTabItemWidth(const CString& strText, int* pWidth);

// Appends the lines of the text cut at CR, LF or CR LF (a trailing break adds an empty line);
// returns the number of strings added.
int FOSplitWords(const CString& strText, CStringArray& arLines);
