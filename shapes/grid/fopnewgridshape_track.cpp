// The window-like grid on the canvas: hit tests, cursor, scrolling commands, column fitting,
// sorting, in-place cell editing and the mouse tracker of one gesture.
#include "grid/fopnewgridshape.h"

#include "dc.h"
#include "format/formatsupport.h"
#include "forms/foformedits.h"
#include "gdiobj.h"
#include "gditypes.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Point tests take the left and top edges and leave out the right and bottom ones.
bool NtIn(const CRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Edges that only touch do not count: with a.right at 10 and b.left at 10 the test 10 < 10 fails.
bool NtOverlaps(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Width of one line of text on a screen-compatible DC with the shape's font.
class NtMeasureDC {
public:
    explicit NtMeasureDC(CFODrawShape* pShape)
    {
        m_dc.CreateCompatibleDC(nullptr);
        // Without a font from the shape the DC keeps its default one, and the widths are measured
        // with that.
        if (CFont* pFont = pShape->GetDrawFont(&m_dc))
            m_dc.SelectObject(pFont);
    }
    int Width(const CString& str)
    {
        CRect r(0, 0, 0, 0);
        // DT_CALCRECT only sizes the rectangle and paints nothing; DT_NOPREFIX makes an ampersand
        // count as a character of the text instead of an underline mark.
        m_dc.DrawText(str, &r, DT_CALCRECT | DT_NOPREFIX | DT_CENTER);
        return r.Width();
    }

private:
    CDC m_dc;
};

// A number read from the start of a text as the cells show it: without the currency symbol,
// with groups of three digits after commas; 0 when there is none.
double NtReadNumber(const CString& strText, const CString& strSymbol = CString())
{
    CString str = strText;
    // The symbol is taken out wherever it stands in the text, not only in front, before the number
    // is read.
    if (!strSymbol.IsEmpty())
        str.Replace(strSymbol, u"");
    return FOReadNumberText(str);
}

// A date-time text read in the user's locale.
COleDateTime NtParseLocalDate(const CString& strText)
{
    COleDateTime dt;
    // The result of the call is not looked at here. The caller goes by the status of the value it
    // gets back.
    ParseLocaleDateTime(strText, 0, LOCALE_USER_DEFAULT, dt);
    return dt;
}

// A date cell takes a typed text read in the user's locale. Its own text confirmed as it stands
// changes nothing (the text shows only what the column's format writes); a date without a time
// keeps the cell's time of day, a time alone its date; a text that is no date keeps the value and
// is reported.
void NtStoreDateText(FOPGridCell* pCell, const CString& strText)
{
    // Both texts are trimmed before they are compared, so blanks typed around an unchanged date do
    // not count as an edit.
    CString strTyped = strText, strShown = pCell->GetDisplayText();
    strTyped.Trim();
    strShown.Trim();
    if (strTyped == strShown)
        return;
    COleDateTime dt = NtParseLocalDate(strTyped);
    const COleDateTime& old = pCell->GetDateTime();
    if (dt.GetStatus() != COleDateTime::valid) {
        if (FOGetShapeUIHooks().pfnMessageBox) {
            CString strMessage;
            if (strShown.IsEmpty())
                strMessage.Format(u"\"%s\" is not a date: the cell keeps its value.", strTyped.GetString());
            else
                strMessage.Format(u"\"%s\" is not a date: the cell keeps %s.", strTyped.GetString(), strShown.GetString());
            FOGetShapeUIHooks().pfnMessageBox(strMessage, MB_ICONWARNING);
        }
        return;
    }
    // Parts are merged only with a valid old value; a cell without one takes the typed value as
    // read. With 5 March 2024 14:30 in the cell, a typed 9:15 gives 5 March 2024 9:15, and a typed
    // date without a colon keeps 14:30. A date typed together with a time replaces both.
    if (old.GetStatus() == COleDateTime::valid) {
        // An OLE date that holds only a time falls on 30 December 1899, the zero day of that
        // format. The search for 1899 in the typed text keeps that very day usable as a real date.
        const bool bTimeAlone = dt.GetYear() == 1899 && dt.GetMonth() == 12 && dt.GetDay() == 30 && strTyped.Find(u"1899") < 0;
        if (strTyped.Find(u':') < 0)
            dt.SetDateTime(dt.GetYear(), dt.GetMonth(), dt.GetDay(), old.GetHour(), old.GetMinute(), old.GetSecond());
        else if (bTimeAlone)
            dt.SetDateTime(old.GetYear(), old.GetMonth(), old.GetDay(), dt.GetHour(), dt.GetMinute(), dt.GetSecond());
    }
    pCell->SetDateTimeValue(dt);
}

// One UTF-16 unit upper-cased as CString::MakeUpper does.
char16_t NtUpper(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    // A character whose upper-case form is not exactly one unit long stays as it is, so each unit
    // always maps to one unit.
    CString s(c);
    s.MakeUpper();
    return s.GetLength() == 1 ? s[0] : c;
}

// Both texts upper-cased, then compared by code unit.
bool NtUpperLess(const CString& a, const CString& b)
{
    // The first pair of differing units decides. If one text is the beginning of the other, the
    // shorter one comes first: "ab" sorts before "ABC", while "ab" and "AB" are equal and neither
    // is less.
    const int na = a.GetLength(), nb = b.GetLength();
    const TCHAR* pa = a.GetString();
    const TCHAR* pb = b.GetString();
    for (int i = 0; i < na && i < nb; ++i) {
        const char16_t ca = NtUpper(pa[i]), cb = NtUpper(pb[i]);
        if (ca != cb)
            return ca < cb;
    }
    return na < nb;
}

// These have the values of the Windows ES_ and WS_ styles of the same names. Left alignment has no
// bit of its own: it is the absence of both the centre and the right bit.
constexpr DWORD kNtEsCenter = 0x0001;
constexpr DWORD kNtEsRight = 0x0002;
constexpr DWORD kNtEsMultiline = 0x0004;
constexpr DWORD kNtEsAutoVScroll = 0x0040;
constexpr DWORD kNtEsAutoHScroll = 0x0080;
constexpr DWORD kNtEsWantReturn = 0x1000;
constexpr DWORD kNtWsChild = 0x40000000;
constexpr DWORD kNtWsClipSiblings = 0x04000000;
constexpr UINT kNtEditorId = 2234;

}  // namespace

// ---- Buttons

int FOPGridButtonStates::SlotOf(int nCode)
{
    // The result is an index into states, so each button code needs its own number within the
    // bounds of that array. Codes that are no button give -1, which Get and Set both check for.
    switch (nCode) {
    case FOP_GH_LEFT: return 0;
    case FOP_GH_RIGHT: return 1;
    case FOP_GH_PAGE_RIGHT: return 2;
    case FOP_GH_PAGE_LEFT: return 3;
    case FOP_GH_UP: return 4;
    case FOP_GH_DOWN: return 5;
    case FOP_GH_PAGE_UP: return 6;
    case FOP_GH_PAGE_DOWN: return 7;
    case FOP_GH_CLOSE: return 8;
    default: return -1;
    }
}

// A code without a slot reads as TRUE, the same value as a button that is up.
BOOL FOPGridButtonStates::Get(int nCode) const
{
    const int n = SlotOf(nCode);
    return n < 0 ? TRUE : states[n];
}

void FOPGridButtonStates::Set(int nCode, BOOL bUp)
{
    const int n = SlotOf(nCode);
    if (n >= 0)
        states[n] = bUp ? TRUE : FALSE;
}

// The rectangles come from the last RecalcLayout, so they are only as fresh as the layout. An
// unknown code gets an empty rectangle, which no point test can hit.
CRect CFOPNewGridShape::GetButtonRect(int nCode) const
{
    switch (nCode) {
    case FOP_GH_LEFT: return m_layout.rects[FOP_GR_LEFT_ARROW];
    case FOP_GH_RIGHT: return m_layout.rects[FOP_GR_RIGHT_ARROW];
    case FOP_GH_PAGE_RIGHT: return m_layout.rects[FOP_GR_PAGE_RIGHT];
    case FOP_GH_PAGE_LEFT: return m_layout.rects[FOP_GR_PAGE_LEFT];
    case FOP_GH_UP: return m_layout.rects[FOP_GR_UP_ARROW];
    case FOP_GH_DOWN: return m_layout.rects[FOP_GR_DOWN_ARROW];
    case FOP_GH_PAGE_UP: return m_layout.rects[FOP_GR_PAGE_UP];
    case FOP_GH_PAGE_DOWN: return m_layout.rects[FOP_GR_PAGE_DOWN];
    case FOP_GH_CLOSE: return m_layout.rects[FOP_GR_CLOSE];
    default: return CRect(0, 0, 0, 0);
    }
}

// ---- Passive mode

void CFOPNewGridShape::SetPassiveMode(int nValue, BOOL bToggle)
{
    // When toggling, nValue is the mode to turn away from: a nonzero value leaves passive mode and
    // 0 enters it. Without bToggle the value is stored directly.
    if (!bToggle)
        m_nPassiveMode = nValue;
    else if (nValue)
        LeavePassiveMode();
    else
        EnterPassiveMode();
}

int CFOPNewGridShape::EnterPassiveMode()
{
    m_nPassiveMode = 1;
    return 1;
}

// Returns the mode that was set before the call, so the caller can tell whether there was anything
// to leave.
int CFOPNewGridShape::LeavePassiveMode()
{
    const int nOld = m_nPassiveMode;
    m_nPassiveMode = 0;
    return nOld;
}

// ---- Hit tests

FOPGridCell* CFOPNewGridShape::HitTest(int x, int y, int& nArea, int& nCode, int& nColumn, int& nRow, BOOL bSelect)
{
    // All four results are set before the first return, so the caller never reads old values.
    // nColumn changes only for hits on a column header or divider, and nRow stays -1 on every
    // path.
    nArea = FOP_GA_NONE;
    nCode = FOP_GH_NONE;
    nColumn = -1;
    nRow = -1;
    const FOPGridLayout& L = m_layout;
    // In passive mode only the two passive rectangles answer. The title, headers, bars and cells
    // are not tested at all.
    if (m_nPassiveMode) {
        if (NtIn(L.rects[FOP_GR_PASSIVE_A], x, y))
            nArea = FOP_GA_PASSIVE_A;
        else if (NtIn(L.rects[FOP_GR_PASSIVE_B], x, y))
            nArea = FOP_GA_PASSIVE_B;
        return nullptr;
    }
    CRect header = L.rects[FOP_GR_HEADER];
    CRect cells = L.rects[FOP_GR_CELLS];
    // With row headers shown, the column headers and the cells start one corner width further
    // right, so a point over the corner belongs to neither of them.
    if (m_bRowHeader) {
        header.left = FOAddClamped(header.left, L.rects[FOP_GR_CORNER].Width());
        cells.left = FOAddClamped(cells.left, L.rects[FOP_GR_CORNER].Width());
    }
    // The close button is looked for only inside the title, so its rectangle has to lie within the
    // title rectangle to be hit.
    if (NtIn(L.rects[FOP_GR_TITLE], x, y)) {
        nArea = FOP_GA_TITLE;
        if (NtIn(L.rects[FOP_GR_CLOSE], x, y))
            nCode = FOP_GH_CLOSE;
        return nullptr;
    }
    if (NtIn(header, x, y)) {
        nArea = FOP_GA_HEADER;
        for (int c = 0; c < GetColumnCount(); ++c) {
            CRect r = CalcColumnRect(c);
            // Six units come off each side, and the right-hand six become the divider strip below.
            // An unscrolled column from 100 to 200 answers as header from 106 to 193 and as
            // divider from 194 to 199; from 100 to 105 the area is the header but the code stays
            // FOP_GH_NONE.
            r.DeflateRect(6, 0);
            // CalcColumnRect works without the horizontal scroll, so it is taken off here, before
            // the divider strip is derived from the same rectangle.
            r.OffsetRect(-m_ptScroll.x, 0);
            if (NtIn(r, x, y)) {
                nCode = FOP_GH_HEADER;
                nColumn = c;
                break;
            }
            const CRect divider(r.right, r.top, r.right + 6, r.bottom);
            if (NtIn(divider, x, y)) {
                nCode = FOP_GH_DIVIDER;
                nColumn = c;
                break;
            }
        }
        return nullptr;
    }
    if (NtIn(L.rects[FOP_GR_HBAR_RIGHT], x, y)) {
        nArea = FOP_GA_HBAR;
        // The order matters: thumb first, then the arrows. Whatever is left of the bar is a page
        // area, and the side of the thumb decides the direction.
        const CRect& thumb = L.rects[FOP_GR_HTHUMB];
        if (NtIn(thumb, x, y))
            nCode = FOP_GH_HTHUMB;
        else if (NtIn(L.rects[FOP_GR_LEFT_ARROW], x, y))
            nCode = FOP_GH_LEFT;
        else if (NtIn(L.rects[FOP_GR_RIGHT_ARROW], x, y))
            nCode = FOP_GH_RIGHT;
        else
            nCode = x < thumb.left ? FOP_GH_PAGE_LEFT : FOP_GH_PAGE_RIGHT;
        return nullptr;
    }
    if (NtIn(L.rects[FOP_GR_VBAR_ABOVE], x, y)) {
        nArea = FOP_GA_VBAR;
        // This follows the order of the horizontal bar. A point at or below the thumb's bottom
        // edge pages down, since that edge is no longer part of the thumb.
        const CRect& thumb = L.rects[FOP_GR_VTHUMB];
        if (NtIn(thumb, x, y))
            nCode = FOP_GH_VTHUMB;
        else if (NtIn(L.rects[FOP_GR_UP_ARROW], x, y))
            nCode = FOP_GH_UP;
        else if (NtIn(L.rects[FOP_GR_DOWN_ARROW], x, y))
            nCode = FOP_GH_DOWN;
        else
            nCode = y >= thumb.bottom ? FOP_GH_PAGE_DOWN : FOP_GH_PAGE_UP;
        return nullptr;
    }
    if (NtIn(cells, x, y)) {
        nArea = FOP_GA_CELLS;
        // Row and column selection is dropped for each hit in the cell area, also when bSelect is
        // FALSE, as in the call from UpdateGridCursor.
        ClearSelection();
        FOPGridCell* pCell = nullptr;
        // While an in-place editor is open no other cell is picked, because m_pEditedCell must go
        // on naming the cell that EndCellEdit will write to.
        if (bSelect && !m_pInplaceEdit) {
            pCell = CellAtPoint(CPoint(x, y));
            if (pCell)
                m_pEditedCell = pCell;
        }
        return pCell;
    }
    if (NtIn(L.rects[FOP_GR_ROW_HEADERS], x, y))
        nArea = FOP_GA_ROW_HEADER;
    return nullptr;
}

FOPGridCell* CFOPNewGridShape::CellAtPoint(const CPoint& point)
{
    // The flags of the whole grid are cleared first, so at most one cell is selected afterwards,
    // and none when the point misses.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            GetCell(r, c)->m_bSelected = FALSE;
    int nFirst = 0, nLast = 0, y0 = 0;
    GetVisibleRows(m_layout.rects[FOP_GR_CELLS], nFirst, nLast, y0);
    const CRect& rcGrid = m_layout.rects[FOP_GR_GRID];
    FOPGridCell* pFound = nullptr;
    for (int c = 0; c < GetColumnCount(); ++c)
        for (int r = nFirst; r <= nLast; ++r) {
            FOPGridCell* pCell = GetCell(r, c);
            if (!pCell)
                continue;
            // The rectangle of each cell in the visible rows is refreshed here as a side effect.
            // That is why the loops run on after the hit instead of returning at once.
            pCell->m_rcCell = CalcCellRect(r, c, nFirst, y0, m_ptScroll.x);
            // The overlap test rejects cells that are scrolled completely out of the grid
            // rectangle, even if the point lies in them.
            if (!pFound && NtOverlaps(pCell->m_rcCell, rcGrid) && NtIn(pCell->m_rcCell, point.x, point.y)) {
                pCell->m_bSelected = TRUE;
                pFound = pCell;
            }
        }
    return pFound;
}

void CFOPNewGridShape::ClearSelection()
{
    for (int r = 0; r < GetRowCount(); ++r)
        GetRow(r)->m_bSelected = FALSE;
    for (int c = 0; c < GetColumnCount(); ++c)
        GetColumn(c)->m_bSelected = FALSE;
}

BOOL CFOPNewGridShape::UpdateGridCursor(const CPoint& point)
{
    int nArea = 0, nCode = 0, nColumn = 0, nRow = 0;
    HitTest(point.x, point.y, nArea, nCode, nColumn, nRow, FALSE);
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    // Both hooks must be set, and a cursor that cannot be loaded leaves the current one in place.
    auto setCursor = [&](UINT nId, BOOL bStock) {
        if (hooks.pfnLoadCursor && hooks.pfnSetCursor)
            if (HANDLE h = hooks.pfnLoadCursor(nId, bStock))
                hooks.pfnSetCursor(h);
    };
    constexpr UINT kArrow = 32512;
    // The program's column-resize cursor.
    constexpr UINT kColumnResize = 29166;
    // TRUE tells the caller that the grid has chosen the cursor. Over the title outside the close
    // button, over the cells and outside the grid the answer is FALSE. The first passive area sets
    // the arrow but still answers FALSE.
    if ((nArea == FOP_GA_TITLE && nCode == FOP_GH_CLOSE) || (nArea == FOP_GA_HEADER && nCode != FOP_GH_DIVIDER) ||
        nArea == FOP_GA_HBAR || nArea == FOP_GA_VBAR) {
        setCursor(kArrow, TRUE);
        return TRUE;
    }
    if (nArea == FOP_GA_HEADER) {
        setCursor(kColumnResize, FALSE);
        return TRUE;
    }
    if (nArea == FOP_GA_PASSIVE_A)
        setCursor(kArrow, TRUE);
    return FALSE;
}

// ---- Commands and scrolling

void CFOPNewGridShape::InvalidateGrid(FOCanvasHooks* pView)
{
    if (!pView)
        return;
    pView->InvalidateShapeRect(GetNormalBoundRect());
}

void CFOPNewGridShape::OnCellCommand(FOCanvasHooks* pView, int nCode, int nColumn)
{
    const CRect& cells = m_layout.rects[FOP_GR_CELLS];
    const int w = cells.Width();
    const int h = cells.Height();
    switch (nCode) {
    case FOP_GH_DIVIDER:
        // The new width comes from the column's contents, not from a mouse position; an unknown
        // column changes nothing.
        if (FOPGridColumn* pColumn = GetColumn(nColumn))
            pColumn->m_nWidth = FitColumnWidth(nColumn, m_bFitIncludesTitle);
        break;
    case FOP_GH_LEFT: m_ptScroll.x = std::max(0, m_ptScroll.x - 6); break;
    case FOP_GH_RIGHT:
        // Steps to the right and down are added first and pulled back by the clamp afterwards, as
        // the far limit depends on the content size. Steps to the left and up need only the lower
        // limit 0.
        m_ptScroll.x = FOAddClamped(m_ptScroll.x, 6);
        ClampHorzScroll(pView);
        break;
    case FOP_GH_PAGE_RIGHT:
        m_ptScroll.x = FOAddClamped(m_ptScroll.x, w);
        ClampHorzScroll(pView);
        break;
    case FOP_GH_PAGE_LEFT: m_ptScroll.x = std::max(0, m_ptScroll.x - w); break;
    case FOP_GH_UP: m_ptScroll.y = std::max(0, m_ptScroll.y - 6); break;
    case FOP_GH_DOWN:
        m_ptScroll.y = FOAddClamped(m_ptScroll.y, 6);
        ScrollDownClamp(pView);
        break;
    case FOP_GH_PAGE_UP: m_ptScroll.y = std::max(0, m_ptScroll.y - h); break;
    case FOP_GH_PAGE_DOWN:
        m_ptScroll.y = FOAddClamped(m_ptScroll.y, h);
        ScrollDownClamp(pView);
        break;
    default: break;
    }
    // The layout is worked out again before repainting, so that hit tests and drawing use the new
    // scroll position. This also runs for codes that the switch does not handle.
    RecalcLayout();
    InvalidateGrid(pView);
}

BOOL CFOPNewGridShape::OnScroll(FOCanvasHooks* pView, int nKind, BOOL bRedraw)
{
    // The kinds are 0 for the top, 1 for the bottom, 2 for the left end and 3 for the right end;
    // other values leave the position alone. With content 500 high and cells 200 high, the bottom
    // is at 500 - 200 + 1 = 301. Content smaller than the cells gives 0.
    const CSize content = GetContentSize();
    const CRect& cells = m_layout.rects[FOP_GR_CELLS];
    switch (nKind) {
    case 0: m_ptScroll.y = 0; break;
    case 1: m_ptScroll.y = std::max(0, content.cy - cells.Height() + 1); break;
    case 2: m_ptScroll.x = 0; break;
    case 3: m_ptScroll.x = std::max(0, content.cx - cells.Width()); break;
    default: break;
    }
    // The layout is renewed only with both a view and bRedraw, yet the return value is just
    // bRedraw. A caller without a view therefore has to call RecalcLayout itself, as OnMouseMove
    // does.
    if (bRedraw && pView) {
        RecalcLayout();
        InvalidateGrid(pView);
    }
    return bRedraw;
}

void CFOPNewGridShape::ClampHorzScroll(FOCanvasHooks* pView)
{
    // No redraw is asked for, because OnCellCommand renews the layout and repaints after the
    // clamp.
    if (GetContentSize().cx < m_ptScroll.x + m_layout.rects[FOP_GR_CELLS].Width() - 1)
        OnScroll(pView, 3, FALSE);
}

void CFOPNewGridShape::ScrollDownClamp(FOCanvasHooks* pView)
{
    // With content 500 high and cells 200 high, a position of 310 gives 500 < 310 + 200 - 1 = 509,
    // so it is set back to 301. At 301 the test is 500 < 500 and nothing happens.
    if (GetContentSize().cy < m_ptScroll.y + m_layout.rects[FOP_GR_CELLS].Height() - 1)
        OnScroll(pView, 1, FALSE);
}

int CFOPNewGridShape::FitColumnWidth(int nColumn, BOOL bIncludeTitle)
{
    NtMeasureDC dc(this);
    int nWidest = 0;
    const FOPGridColumn* pColumn = GetColumn(nColumn);
    if (bIncludeTitle && pColumn)
        nWidest = dc.Width(pColumn->m_strTitle);
    // All rows are measured, not only the visible ones, and by the text they display, so the cost
    // grows with the number of rows.
    for (int r = 0; r < GetRowCount(); ++r)
        if (FOPGridCell* pCell = GetCell(r, nColumn))
            nWidest = std::max(nWidest, dc.Width(pCell->GetDisplayText()));
    // The extra 18 is added even when nothing was measured, so a column without rows and without
    // its title counted gets a width of 18.
    return nWidest + 18;
}

// ---- Sorting

void CFOPNewGridShape::SelectSortColumn(int nColumn, int nDirection)
{
    // The old column is reset before the new one is set. In the other order, choosing the same
    // column again would wipe out its new direction.
    if (FOPGridColumn* pOld = GetColumn(m_nSortColumn))
        pOld->m_nSortDirection = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        GetColumn(c)->m_bSelected = FALSE;
    if (FOPGridColumn* pColumn = GetColumn(nColumn)) {
        pColumn->m_nSortDirection = nDirection;
        pColumn->m_bSelected = TRUE;
    }
    m_nSortColumn = nColumn;
    SortRows();
}

void CFOPNewGridShape::SetSortColumn(int nColumn, int nDirection)
{
    // Unlike SelectSortColumn, this leaves the direction of the former column and the selection
    // flags as they are.
    m_nSortColumn = nColumn;
    if (FOPGridColumn* pColumn = GetColumn(nColumn))
        pColumn->m_nSortDirection = nDirection;
    SortRows();
}

BOOL CFOPNewGridShape::RowSortsBefore(const FOPGridRowArray* pA, const FOPGridRowArray* pB) const
{
    const FOPGridColumn* pColumn = GetColumn(m_nSortColumn);
    if (!pColumn)
        return FALSE;
    // Direction 1 is ascending, and any other value sorts descending. The operands are swapped
    // rather than the result negated, so two equal rows are never before each other in either
    // direction. The scans in SortRange need that to stop at rows equal to the pivot.
    if (pColumn->m_nSortDirection != 1)
        std::swap(pA, pB);
    const FOPGridCell* a = pA->GetCell(m_nSortColumn);
    const FOPGridCell* b = pB->GetCell(m_nSortColumn);
    // A row without a cell in the sort column is not before any other row, and no other row is
    // before it.
    if (!a || !b)
        return FALSE;
    switch (pColumn->m_nType) {
    case FOP_GRID_INTEGER: return a->m_nInteger < b->m_nInteger;
    case FOP_GRID_TEXT: return NtUpperLess(a->m_strText, b->m_strText);
    case FOP_GRID_NUMBER:
    case FOP_GRID_CURRENCY: return a->m_dNumber < b->m_dNumber;
    case FOP_GRID_DATETIME: return a->m_dtValue < b->m_dtValue;
    default: return FALSE;
    }
}

void CFOPNewGridShape::SortRows()
{
    if (GetRowCount() < 2 || !GetColumn(m_nSortColumn))
        return;
    // SortRange takes both ends as inclusive row indexes.
    SortRange(0, GetRowCount() - 1);
}

void CFOPNewGridShape::SortRange(int nStart, int nEnd)
{
    auto row = [this](int i) { return static_cast<FOPGridRowArray*>(m_rows.GetAt(i)); };
    while (nStart < nEnd) {
        // The median of the first, middle and last rows: rows already in order (a second click
        // on a header) would otherwise take quadratic time.
        const FOPGridRowArray* a = row(nStart);
        const FOPGridRowArray* b = row(nStart + (nEnd - nStart) / 2);
        const FOPGridRowArray* c = row(nEnd);
        // These steps leave the median in b. For 3, 1, 2 the first swap gives a = 1 and b = 3;
        // then 2 is before 3, so b becomes 2, and since 2 is not before 1 it stays the pivot.
        if (RowSortsBefore(b, a))
            std::swap(a, b);
        if (RowSortsBefore(c, b)) {
            b = c;
            if (RowSortsBefore(b, a))
                b = a;
        }
        // The pivot is held as a row pointer, not as an index. The swaps move the pointers within
        // m_rows, so an index could point to another row after the first swap.
        const FOPGridRowArray* pPivot = b;
        int i = nStart, j = nEnd;
        do {
            // Neither scan checks the range: in the first round the pivot's own row stops both,
            // later the rows already swapped do. Rows 5, 1, 4, 2 have the pivot 2: 5 and 2 change
            // places, then i stops at 4 and j at 1, which leaves the parts 2, 1 and 4, 5.
            while (RowSortsBefore(row(i), pPivot))
                ++i;
            while (RowSortsBefore(pPivot, row(j)))
                --j;
            // With i equal to j the swap does nothing, but both must still move on or the loop
            // would not end. Equal rows can change places, so the sort does not keep their former
            // order.
            if (i <= j) {
                m_rows.Swap(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        // The smaller part first, the larger one in the loop: the depth stays logarithmic.
        if (j - nStart < nEnd - i) {
            if (nStart < j)
                SortRange(nStart, j);
            nStart = i;
        } else {
            if (i < nEnd)
                SortRange(i, nEnd);
            nEnd = j;
        }
    }
}

// ---- In-place editing

BOOL CFOPNewGridShape::StartTextEdit(FOCanvasHooks* pView, int x, int y)
{
    // TRUE comes back both when an editor was opened and when the shape does not allow editing.
    // FALSE means that no cell is at the point or that the editor could not be created.
    BOOL bDisabled = FALSE;
    GetPropBool(bDisabled, P_ID_DISABLED);
    if (!GetPropLabelShow() || !CanEditLabel() || bDisabled)
        return TRUE;
    FOPGridCell* pCell = CellAtPoint(CPoint(x, y));
    if (!pCell)
        return FALSE;
    m_pEditedCell = pCell;
    m_pEditView = pView;
    SetWithLabel(TRUE);

    BOOL bMultiLine = TRUE;
    GetPropBool(bMultiLine, P_ID_TEXT_MULTILINE);
    // The control itself is always multi-line. The property decides only whether it also scrolls
    // sideways.
    DWORD dwStyle = kNtWsChild | kNtWsClipSiblings | kNtEsMultiline | kNtEsAutoVScroll | kNtEsWantReturn;
    if (!bMultiLine)
        dwStyle |= kNtEsAutoHScroll;
    int nHorz = 1;
    GetPropInt(nHorz, P_ID_TEXT_HORZ);
    // 0 aligns left, 2 right and any other value centres; centring is also the start value if the
    // property is not there.
    dwStyle |= nHorz == 0 ? 0 : (nHorz == 2 ? kNtEsRight : kNtEsCenter);

    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    CFOInplaceControl* pEditor =
        hooks.pfnCreateInplaceControl ? hooks.pfnCreateInplaceControl("CFOInplaceEdit", this) : nullptr;
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    if (!pEditor || !pEditor->Create(pParent, dwStyle, CRect(0, 0, 0, 0), kNtEditorId)) {
        // The edited cell is forgotten again, so that a later EndCellEdit finds nothing to write
        // to.
        delete pEditor;
        m_pInplaceEdit = nullptr;
        m_pEditedCell = nullptr;
        return FALSE;
    }
    // The former editor is deleted only now that its successor has been created.
    delete m_pInplaceEdit;
    m_pInplaceEdit = pEditor;
    pEditor->SetFormatLines(TRUE);
    const CString strText = pCell->GetDisplayText();
    pEditor->SetEditText(strText);

    double dSize = GetPropFontPointSize();
    if (pView) {
        pView->AdjustFontPointSize(dSize, 1.0);
        dSize *= pView->GetInverseScale();
    }
    LOGFONT lf{};
    // A negative height asks GDI for the character height instead of the height of the whole cell
    // with its internal leading.
    lf.lfHeight = -GetFontPointSize(dSize, nullptr, TRUE);
    int nWeight = 400;
    GetPropInt(nWeight, P_ID_FONT_WEIGHT);
    lf.lfWeight = nWeight;
    lf.lfItalic = static_cast<BYTE>(GetPropFontItalic() ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(GetPropFontUnderline() ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(GetPropFontStrikeout() ? 1 : 0);
    lf.lfCharSet = DEFAULT_CHARSET;
    const CString strFace = GetPropFontFaceName();
    // At most LF_FACESIZE - 1 characters are copied. The structure was zeroed above, so the name
    // always ends with a null.
    for (int i = 0; i < std::min(strFace.GetLength(), LF_FACESIZE - 1); ++i)
        lf.lfFaceName[i] = strFace[i];
    // The font of the former editor may go now, since that editor was deleted above. The new one
    // is kept in a member because it must last beyond this call.
    delete m_pEditFont;
    m_pEditFont = new CFont;
    m_pEditFont->CreateFontIndirect(&lf);
    pEditor->SetEditFont(m_pEditFont, TRUE);

    // An empty selection behind the last character puts the caret at the end, so typing adds to
    // the text instead of replacing it.
    pEditor->SetSel(strText.GetLength(), strText.GetLength());
    pEditor->ScrollCaret();
    pEditor->SetFocus();
    return TRUE;
}

void CFOPNewGridShape::EndCellEdit(const CString& strText)
{
    // The member is cleared before anything else, so a second call for the same edit returns
    // without writing again.
    FOPGridCell* pCell = m_pEditedCell;
    m_pEditedCell = nullptr;
    if (!pCell)
        return;
    // The cell's own text confirmed as it stands changes nothing: it shows the value rounded
    // and grouped, or the default text of a cell without a value.
    if (strText == pCell->GetDisplayText()) {
        pCell->m_bSelected = FALSE;
        return;
    }
    switch (pCell->GetColumnType()) {
    case FOP_GRID_NUMBER: pCell->SetDouble(NtReadNumber(strText)); break;
    case FOP_GRID_CURRENCY:
        // A cell without a column passes an empty symbol, and NtReadNumber then removes nothing.
        pCell->SetDouble(NtReadNumber(strText, pCell->GetColumn() ? pCell->GetColumn()->GetCurrencySymbol() : CString()));
        break;
    case FOP_GRID_TEXT: pCell->SetText(strText); break;
    case FOP_GRID_INTEGER: {
        const double d = NtReadNumber(strText);
        // The range is checked before the cast, because casting a double that does not fit into an
        // int is undefined. 12.7 is stored as 12 and -3.9 as -3, while 3000000000 is out of range
        // and gives 0.
        pCell->SetNumber(d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<int>(d) : 0);
        break;
    }
    case FOP_GRID_DATETIME: NtStoreDateText(pCell, strText); break;
    default: break;
    }
    pCell->m_bSelected = FALSE;
}

// ---- The tracker

FOPGridCellAction::FOPGridCellAction(FOPGridTrackHost* pHost, CFOPNewGridShape* pGrid, int nCode, int x, int y,
                                     int nColumn, int nId)
    : m_nId(nId),
      m_pHost(pHost),
      m_pGrid(pGrid),
      m_nCode(nCode),
      m_nStartX(x),
      m_nStartY(y),
      m_nColumn(nCode == FOP_GH_HEADER || nCode == FOP_GH_DIVIDER ? nColumn : -1)
{
    // The reference is held until the destructor runs, so the grid outlives the gesture even if
    // others let go of it meanwhile.
    if (m_pGrid)
        m_pGrid->AddRef();
    // Tracking begins inside the constructor, so creating the object already carries out the
    // press.
    StartTracking();
}

FOPGridCellAction::~FOPGridCellAction()
{
    if (m_pGrid)
        m_pGrid->Release();
}

void FOPGridCellAction::Redraw()
{
    if (m_pHost && m_pGrid)
        m_pGrid->InvalidateGrid(m_pHost->GetCanvas());
}

void FOPGridCellAction::StartTracking()
{
    if (!m_pGrid)
        return;
    FOCanvasHooks* pView = m_pHost ? m_pHost->GetCanvas() : nullptr;
    switch (m_nCode) {
    case FOP_GH_HEADER:
        // The press only changes how the header looks; the sorting waits for OnLButtonUp.
        if (FOPGridColumn* pColumn = m_pGrid->GetColumn(m_nColumn))
            pColumn->m_bHeaderUp = FALSE;
        Redraw();
        break;
    case FOP_GH_LEFT:
    case FOP_GH_RIGHT:
    case FOP_GH_PAGE_RIGHT:
    case FOP_GH_PAGE_LEFT:
    case FOP_GH_UP:
    case FOP_GH_DOWN:
    case FOP_GH_PAGE_UP:
    case FOP_GH_PAGE_DOWN:
        m_pGrid->GetButtonStates().Set(m_nCode, FALSE);
        Redraw();
        // The first step is made right here, and the timer repeats it for as long as the button is
        // held. The longer or shorter wait before the first repeat is kFirstDelay.
        if (m_pHost)
            m_pHost->SetTrackTimer(kTimerId, kFirstDelay);
        m_pGrid->OnCellCommand(pView, m_nCode, -1);
        Redraw();
        break;
    case FOP_GH_CLOSE:
        m_pGrid->GetButtonStates().Set(m_nCode, FALSE);
        Redraw();
        break;
    default: break;
    }
}

BOOL FOPGridCellAction::OnTimer(UINT_PTR nId)
{
    if (nId != kTimerId || !m_pGrid)
        return FALSE;
    // The page areas are tested again on each tick, since every step renews the layout and their
    // rectangles may change under a mouse that stands still. The arrows rely on the flag that
    // OnMouseMove keeps.
    if (m_nCode == FOP_GH_PAGE_RIGHT || m_nCode == FOP_GH_PAGE_LEFT || m_nCode == FOP_GH_PAGE_UP ||
        m_nCode == FOP_GH_PAGE_DOWN) {
        const CPoint pt = m_pHost ? m_pHost->GetCursorLogical() : CPoint(m_nStartX, m_nStartY);
        const CRect rc = m_pGrid->GetButtonRect(m_nCode);
        m_bOverButton = pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
    }
    if (m_bOverButton) {
        m_pGrid->OnCellCommand(m_pHost ? m_pHost->GetCanvas() : nullptr, m_nCode, -1);
        // The first repeat sets the same timer to kRepeatDelay, and the flag makes sure that this
        // happens only once in a gesture.
        if (!m_bFastRepeat) {
            m_bFastRepeat = TRUE;
            if (m_pHost)
                m_pHost->SetTrackTimer(kTimerId, kRepeatDelay);
        }
    }
    return TRUE;
}

BOOL FOPGridCellAction::OnMouseMove(UINT, int x, int y)
{
    // This depends on the numeric order of the FOP_GH_ codes: those outside the range from
    // FOP_GH_DIVIDER to FOP_GH_CLOSE ignore the movement. A new code has to be placed with that in
    // mind.
    if (!m_pGrid || m_nCode < FOP_GH_DIVIDER || m_nCode > FOP_GH_CLOSE)
        return TRUE;
    FOCanvasHooks* pView = m_pHost ? m_pHost->GetCanvas() : nullptr;
    FOPGridLayout& L = m_pGrid->GetLayout();
    const CSize content = m_pGrid->GetContentSize();
    CPoint scroll = m_pGrid->GetScrollPosition();
    switch (m_nCode) {
    case FOP_GH_DIVIDER: {
        const int dx = x - m_nStartX;
        FOPGridColumn* pColumn = m_pGrid->GetColumn(m_nColumn);
        if (dx == 0 || !pColumn)
            break;
        pColumn->m_nWidth += dx;
        if (pColumn->m_nWidth < pColumn->m_nMinWidth)
            pColumn->m_nWidth = pColumn->m_nMinWidth;
        else
            m_nStartX += dx;
        m_pGrid->RecalcLayout();
        Redraw();
        break;
    }
    case FOP_GH_HTHUMB: {
        const int dx = x - m_nStartX;
        if (dx == 0)
            break;
        const CRect track = L.rects[FOP_GR_HTRACK];
        const CRect thumb = L.rects[FOP_GR_HTHUMB];
        // The thumb must stay within the track at both ends. The width test also protects the
        // division below from a track of width 0.
        if (thumb.left + dx >= track.left && thumb.right + dx < track.right && track.Width() > 0) {
            // The mouse distance is scaled from track to content: with a track of 100 and content
            // of 500, a move of 4 scrolls by 4 * 500 / 100 = 20.
            scroll.x = FOAddClamped(scroll.x, dx * content.cx / track.Width());
            m_pGrid->SetScrollPosition(scroll);
            m_nStartX += dx;
            m_pGrid->RecalcLayout();
            Redraw();
        } else {
            m_pGrid->OnScroll(pView, thumb.left + dx < track.left ? 2 : 3, TRUE);
            // Without a view OnScroll changes the position but skips the layout, so it is renewed
            // here.
            if (!pView)
                m_pGrid->RecalcLayout();
        }
        break;
    }
    case FOP_GH_VTHUMB: {
        const int dy = y - m_nStartY;
        if (dy == 0)
            break;
        const CRect track = L.rects[FOP_GR_VTRACK];
        const CRect thumb = L.rects[FOP_GR_VTHUMB];
        if (thumb.top + dy >= track.top && thumb.bottom + dy < track.bottom && track.Height() > 0) {
            scroll.y = FOAddClamped(scroll.y, dy * content.cy / track.Height());
            m_pGrid->SetScrollPosition(scroll);
            m_nStartY += dy;
            m_pGrid->RecalcLayout();
            Redraw();
        } else {
            // Kind 0 goes to the top and kind 1 to the bottom, chosen by the end of the track that
            // the thumb would pass.
            m_pGrid->OnScroll(pView, thumb.top + dy < track.top ? 0 : 1, TRUE);
            if (!pView)
                m_pGrid->RecalcLayout();
        }
        break;
    }
    default: {
        const CRect rc = m_pGrid->GetButtonRect(m_nCode);
        const BOOL bOver = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
        // Only crossing the edge of the button changes its look and repaints. Leaving an arrow
        // button also pauses the scrolling, because OnTimer reads this flag, while the timer
        // itself runs on.
        if (bOver != m_bOverButton) {
            m_bOverButton = bOver;
            m_pGrid->GetButtonStates().Set(m_nCode, !bOver);
            Redraw();
        }
        break;
    }
    }
    return TRUE;
}

BOOL FOPGridCellAction::OnLButtonUp(UINT, int, int)
{
    if (m_pGrid) {
        switch (m_nCode) {
        case FOP_GH_HEADER:
            if (FOPGridColumn* pColumn = m_pGrid->GetColumn(m_nColumn)) {
                pColumn->m_bHeaderUp = TRUE;
                // The direction is read before the call, as SelectSortColumn resets it. 1 turns
                // into 2 and anything else into 1, so a column not sorted before starts ascending.
                m_pGrid->SelectSortColumn(m_nColumn, pColumn->m_nSortDirection == 1 ? 2 : 1);
            }
            Redraw();
            break;
        // Each mouse move has already been applied in full, so the release has nothing left to do.
        case FOP_GH_DIVIDER:
        case FOP_GH_HTHUMB:
        case FOP_GH_VTHUMB:
        case FOP_GH_NONE: break;
        case FOP_GH_CLOSE:
            m_pGrid->GetButtonStates().Set(m_nCode, TRUE);
            Redraw();
            break;
        default:
            // The timer is stopped before tracking ends, so no tick is left to scroll the grid
            // after the release.
            if (m_pHost)
                m_pHost->KillTrackTimer(kTimerId);
            m_pGrid->GetButtonStates().Set(m_nCode, TRUE);
            Redraw();
            break;
        }
    }
    EndTracking();
    return TRUE;
}
