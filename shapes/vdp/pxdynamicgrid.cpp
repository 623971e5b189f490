/*
 * Draws a grid whose columns can be bound to named fields and whose cell texts are then fetched
 * from the page's model at drawing time. RebuildColumns makes columns and preview rows from the
 * pairs of title and field and marks the layout dirty; the next DrawGrid recomputes the
 * rectangles, paints headers, bands and lines, fills the texts and draws the cells. Painting and
 * hit testing share the rectangles in m_layout and the scroll position, so the two agree on where
 * a column lies.
 */
#include "vdp/pxdynamicgrid.h"

#include "archive.h"
#include "dc.h"
#include "dc/fodc.h"
#include "exception.h"
#include "gdiobj.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "geometry/foclamped.h"

#include <algorithm>

IMPLEMENT_SERIAL(CZelDynamicGridShape, CFOPNewGridShape, 0)

namespace {

// Edges count: a rectangle ending at 10 overlaps one starting at 10. Both must have left before
// right and top before bottom.
bool DynOverlaps(const CRect& a, const CRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

// Accepts corners in any order by normalizing a copy. Unlike the Windows PtInRect, it counts the
// right and bottom edges as inside: x = 10 is in a rectangle from 0 to 10.
BOOL FOPtInNormalizedRect(int x, int y, const CRect& rect)
{
    CRect rc(rect);
    rc.NormalizeRect();
    return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom;
}

CZelDynamicGridShape::CZelDynamicGridShape()
{
    SetShapeType(kTypeId);
    m_bTitleBar = FALSE;
    m_bRowHeader = FALSE;
    m_bCloseBox = FALSE;
    SetPropBool(P_ID_LABEL_EDITING, FALSE);
    SetPropInt(P_ID_BURSHTYPE, 1);
}

CZelDynamicGridShape::CZelDynamicGridShape(const CZelDynamicGridShape& other)
    : CFOPNewGridShape(other),
      m_mappings(other.m_mappings),
      m_strStored(other.m_strStored),
      m_crHeader(other.m_crHeader),
      m_nStored1(other.m_nStored1),
      m_nStored2(other.m_nStored2),
      m_bHorzLines(other.m_bHorzLines),
      m_bVertLines(other.m_bVertLines)
{
    SetShapeType(kTypeId);
}

CFODrawShape* CZelDynamicGridShape::Copy() const { return new CZelDynamicGridShape(*this); }

void CZelDynamicGridShape::Serialize(CArchive& ar)
{
    CFOPNewGridShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nStored1) << static_cast<LONG>(m_nStored2) << static_cast<DWORD>(m_crHeader)
           << m_strStored << static_cast<LONG>(m_bHorzLines) << static_cast<LONG>(m_bVertLines)
           << static_cast<LONG>(m_mappings.size());
        for (const Mapping& m : m_mappings)
            ar << m.first << m.second;
        return;
    }
    // Everything is read into locals first, so an exception part-way leaves this class's own
    // members as they were.
    LONG n1 = 0, n2 = 0, bHorz = 0, bVert = 0, nPairs = 0;
    DWORD dwHeader = 0;
    CString strStored;
    ar >> n1 >> n2 >> dwHeader >> strStored >> bHorz >> bVert >> nPairs;
    // A negative count has to be refused before the cast below, which would turn it into a huge
    // unsigned number.
    if (nPairs < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, CString(), u"mapping count");
    // Every pair holds two texts of at least one byte each.
    ar.CheckRemaining(static_cast<ULONGLONG>(nPairs), 2);
    std::vector<Mapping> mappings;
    for (LONG i = 0; i < nPairs; ++i) {
        Mapping m;
        ar >> m.first >> m.second;
        mappings.push_back(std::move(m));
    }
    m_nStored1 = n1;
    m_nStored2 = n2;
    m_crHeader = dwHeader;
    m_strStored = strStored;
    m_bHorzLines = bHorz;
    m_bVertLines = bVert;
    m_mappings = std::move(mappings);
}

void CZelDynamicGridShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOPNewGridShape::Create(rect, strCaption);
    ReleaseBrushObject();
    // Set after the base's Create, so that 1 holds whatever the base left there.
    SetPropInt(P_ID_BURSHTYPE, 1);
}

void CZelDynamicGridShape::RebuildColumns()
{
    DeleteTitleFont();
    CreateTitleFont();
    RemoveAllColumns();
    RemoveAllRows();
    // Two or more pairs give a column each, with empty cells. With none or one the grid gets six
    // fixed columns, A to F, the first numbering the rows from 1. FillRowsFromRecord uses the same
    // limit of two.
    if (m_mappings.size() > 1) {
        for (const Mapping& m : m_mappings)
            AddColumn(FOP_GRID_TEXT, m.first, 60, -1);
        for (int r = 0; r < kPreviewRows; ++r) {
            FOPGridRowArray* pRow = AddRow();
            for (int c = 0; c < pRow->GetSize(); ++c)
                pRow->GetCell(c)->SetText(CString());
        }
        m_bLayoutDirty = TRUE;
        return;
    }
    AddColumn(FOP_GRID_INTEGER, CString(u"A"), 60, -1)->m_nAlignment = 2;
    const char16_t* const kTitles[] = {u"B", u"C", u"D", u"E", u"F"};
    const int kWidths[] = {125, 68, 57, 114, 150};
    for (int i = 0; i < 5; ++i)
        AddColumn(FOP_GRID_TEXT, CString(kTitles[i]), kWidths[i], -1);
    for (int r = 0; r < kPreviewRows; ++r) {
        FOPGridRowArray* pRow = AddRow();
        pRow->GetCell(0)->SetNumber(r + 1);
        for (int c = 1; c < pRow->GetSize(); ++c)
            pRow->GetCell(c)->SetText(CString());
    }
    m_bLayoutDirty = TRUE;
}

// Derives the rectangles from the grid's own with an inset of 4. For a grid of (0, 0, 200, 100), a
// title of 18 and a header of 20, the title is (4, 4, 196, 22) and the header (4, 22, 196, 42);
// the cells' top goes to 38, and the inset moves it to 42, right below the header. Without columns
// the cells leave no room for a header.
void CZelDynamicGridShape::RecalcLayout()
{
    FOPGridLayout& L = m_layout;
    L.Reset();
    const CRect rcGrid = L.rects[FOP_GR_GRID];
    if (m_bTitleBar) {
        CRect& t = L.rects[FOP_GR_TITLE];
        t = rcGrid;
        t.InflateRect(-4, -4);
        t.bottom = t.top + m_nTitleHeight;
        L.rects[FOP_GR_CLOSE].SetRect(t.right - 17, t.top + 2, t.right - 1, t.bottom - 2);
    }
    CRect& h = L.rects[FOP_GR_HEADER];
    if (m_bTitleBar) {
        h = L.rects[FOP_GR_TITLE];
        h.top = L.rects[FOP_GR_TITLE].bottom;
    } else {
        h = rcGrid;
        h.InflateRect(-4, -4);
    }
    h.bottom = h.top + m_nHeaderHeight;
    L.rects[FOP_GR_CORNER] = h;
    L.rects[FOP_GR_CORNER].right = h.left + m_nRowHeaderWidth;
    CRect& a = L.rects[FOP_GR_CELLS];
    a = rcGrid;
    if (m_bTitleBar)
        a.top = FOAddClamped(a.top, m_nTitleHeight);
    if (GetColumnCount() > 0)
        a.top = FOAddClamped(a.top, m_nHeaderHeight);
    a.InflateRect(-4, -4);
    // Paper shows what the canvas shows.
    L.rects[FOP_GR_HEADER_PRINT] = h;
    L.rects[FOP_GR_CELLS_PRINT] = a;
    // A new layout also takes the view back to the first row and column.
    m_ptScroll = CPoint(0, 0);
}

// Bands and lines come before the cells, whose texts they would otherwise cover, and the texts are
// refreshed before DrawCells. Without columns the layout is still brought up to date, but nothing
// is drawn.
void CZelDynamicGridShape::DrawGrid(CDC* pDC)
{
    if (m_bLayoutDirty) {
        RecalcLayout();
        m_bLayoutDirty = FALSE;
    }
    if (GetColumnCount() == 0)
        return;
    if (DynOverlaps(m_layout.rects[FOP_GR_HEADER], m_layout.rects[FOP_GR_GRID]))
        DrawColumnHeaders(pDC);
    DrawDynamicGrid(pDC);
    FillRowsFromRecord();
    DrawCells(pDC);
}

// A column without a field keeps its cells. When substitution is off or there is no model, the
// item list stays empty and the bound columns are blanked. No rows are added: surplus items are
// dropped, and rows beyond the items become empty.
void CZelDynamicGridShape::FillRowsFromRecord()
{
    // The pairs can change before RebuildColumns runs again; equal counts make c a valid index
    // into both.
    if (m_mappings.size() < 2 || GetColumnCount() != static_cast<int>(m_mappings.size()))
        return;
    FOPageModelHooks* pModel = GetModel();
    const bool bRecord = pModel && pModel->IsSubstitutionOn();
    for (int c = 0; c < GetColumnCount(); ++c) {
        const CString& strField = m_mappings[static_cast<std::size_t>(c)].second;
        if (strField.IsEmpty())
            continue;
        // The field's items, one a row, between "|".
        std::vector<CString> items;
        if (bRecord) {
            CString strValue;
            pModel->GetVariableText(strValue, strField);
            int nStart = 0;
            // Empty parts count, so items stay in step with the rows: "a| b||c" gives a, b, an
            // empty text and c. An empty value gives one empty item.
            for (;;) {
                const int nBar = strValue.Find(u'|', nStart);
                CString strItem = strValue.Mid(nStart, nBar < 0 ? strValue.GetLength() - nStart : nBar - nStart);
                strItem.Trim();
                items.push_back(strItem);
                if (nBar < 0)
                    break;
                nStart = nBar + 1;
            }
        }
        for (int r = 0; r < GetRowCount(); ++r)
            if (FOPGridCell* pCell = GetCell(r, c))
                pCell->SetText(r < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(r)] : CString());
    }
}

// A negative index stands for no column: the button then gets its background and bottom line, but
// no title and no vertical line.
void CZelDynamicGridShape::DrawButton(CDC* pDC, int nIndex, const CRect& rect, BOOL bUp, int)
{
    const int s = 1;
    pDC->FillSolidRect(&rect, m_crHeader);
    const FOPGridColumn* pColumn = nIndex >= 0 ? GetColumn(nIndex) : nullptr;
    if (pColumn && !pColumn->m_strTitle.IsEmpty()) {
        CRect rcText = rect;
        const int d = std::max(2 * s, 2);
        rcText.DeflateRect(d + 4 * s, d, d + 4 * s, d);
        const int nSaved = pDC->SaveDC();
        if (CFont* pFont = GetDrawFont(pDC))
            pDC->SelectObject(pFont);
        COLORREF crText = 0;
        GetPropColor(crText, P_ID_FONT_COLOR);
        pDC->SetTextColor(crText);
        pDC->SetBkMode(TRANSPARENT);
        // The height is measured on a copy and then centred: for a button from 0 to 24 and a text
        // 14 high, the middle is 12 and the text runs from 5 to 19.
        CRect rcCalc = rcText;
        pDC->DrawText(pColumn->m_strTitle, &rcCalc, DT_CALCRECT | DT_CENTER | DT_NOPREFIX);
        const int nMiddle = FOMidClamped(rect.top, rect.bottom);
        rcText.top = nMiddle - rcCalc.Height() / 2;
        rcText.bottom = rcText.top + rcCalc.Height();
        if (!bUp)
            rcText.OffsetRect(2 * s, s);
        pDC->DrawText(pColumn->m_strTitle, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        pDC->RestoreDC(nSaved);
    }
    const int m = std::max(s, 1);
    if (pColumn && m_bVertLines)
        pDC->FillSolidRect(CRect(rect.right - 2, rect.top + m, rect.right - 1, rect.bottom - m), m_crGridLine);
    pDC->FillSolidRect(CRect(rect.left + m, rect.bottom - 2, rect.right - m, rect.bottom - 1), m_crGridLine);
}

// Paints from back to front, clipped to the body: row bands, selected columns, then lines.
void CZelDynamicGridShape::DrawDynamicGrid(CDC* pDC)
{
    COLORREF crA = 0xFFFFFF, crB = 0;
    if (!GetPropColor(crA, P_ID_BK_COLOR))
        crA = 0xFFFFFF;
    if (!GetPropColor(crB, P_ID_PATTERNCOLOR))
        crB = 0;
    const CRect body = BodyRect(pDC);
    const CRect& rcGrid = m_layout.rects[FOP_GR_GRID];
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&body);
    // A row height of 0 would divide by zero below and keep the loop from advancing.
    if (m_nRowHeight > 0) {
        // Only the bands the clip box meets: a body as tall as a template can store has millions.
        const FOBandRun rows = FOBandsInClip(pDC, TRUE, body.top - m_ptScroll.y % m_nRowHeight, m_nRowHeight, body.bottom);
        // Numbering includes the rows scrolled off, so a row keeps its colour while scrolling.
        // With rows of 20 and a scroll of 50, the first band starts 10 above the body and is row
        // 2, an even one in crA; nSkipped adds the bands passed over above the clip box.
        long long nRow = m_ptScroll.y / m_nRowHeight + rows.nSkipped;
        for (long long yBand = rows.nFirst; yBand < rows.nStop; yBand += m_nRowHeight, ++nRow) {
            const int y = static_cast<int>(yBand);
            const CRect band(body.left, y, body.right, FOAddClamped(y, m_nRowHeight));
            if (DynOverlaps(band, rcGrid))
                pDC->FillSolidRect(&band, nRow % 2 == 0 ? crA : crB);
        }
    }
    const CSize content = GetContentSize();
    for (int c = 0; c < GetColumnCount(); ++c) {
        const FOPGridColumn* pColumn = GetColumn(c);
        if (!pColumn->m_bSelected)
            continue;
        const CRect rc = CalcColumnRect(c);
        int nBottom = body.bottom;
        if (!m_bFillSelectedToBottom && body.top + content.cy < body.bottom)
            nBottom = body.top + content.cy;
        // The fill stops one short of the column's end, where the vertical line is drawn further
        // down.
        pDC->FillSolidRect(CRect(rc.left - m_ptScroll.x, body.top, rc.right - m_ptScroll.x - 1, nBottom),
                           pColumn->m_crBack);
    }
    // Styles 0 and 1 draw with a pen, and 2 sets pixels 4 apart along the horizontal lines; other
    // values draw no lines here.
    const bool bPen = m_nGridLineStyle == 0 || m_nGridLineStyle == 1;
    if ((m_bHorzLines || m_bVertLines) && (bPen || m_nGridLineStyle == 2)) {
        CPen pen;
        CPen* pOld = nullptr;
        if (bPen) {
            pen.CreatePen(m_nGridLineStyle == 0 ? PS_SOLID : PS_DOT, 1, m_crGridLine);
            pOld = pDC->SelectObject(&pen);
        }
        if (m_bHorzLines && m_nRowHeight > 0) {
            const int nLeft = std::max(body.left + (m_bRowHeader ? m_nRowHeaderWidth : 0), rcGrid.left - 1);
            const int nRight = std::min(body.right, rcGrid.right + 1);
            const FOBandRun lines = FOBandsInClip(pDC, TRUE, body.top - m_ptScroll.y % m_nRowHeight, m_nRowHeight, body.bottom);
            const FOBandRun dots = FOBandsInClip(pDC, FALSE, nLeft, 4, nRight);
            for (long long y = lines.nFirst; y < lines.nStop; y += m_nRowHeight) {
                const int yLine = FOClampToInt(y + m_nRowHeight);
                if (m_nGridLineStyle == 2) {
                    for (long long x = dots.nFirst; x < dots.nStop; x += 4)
                        pDC->SetPixelV(static_cast<int>(x), yLine, m_crGridLine);
                } else {
                    pDC->MoveTo(nLeft, yLine);
                    pDC->LineTo(nRight, yLine);
                }
            }
        }
        if (m_bVertLines) {
            const int nTop = std::min(body.top, rcGrid.top);
            const int nBottom = std::max(body.bottom, rcGrid.bottom);
            for (int c = 0; c < GetColumnCount(); ++c)
                DrawVerticalGridLine(pDC, CalcColumnRect(c).right - m_ptScroll.x - 1, nTop, nBottom);
        }
        // The pen has to leave the DC before its destructor deletes it.
        if (pOld)
            pDC->SelectObject(pOld);
    }
    pDC->RestoreDC(nSaved);
}

// Returns null on every path, so no cell is offered to the caller; the result is in nArea, nCode
// and nColumn. The header is tested before the body, so a point on an edge they share belongs to
// the header. While an in-place editor is open, nothing is reported.
FOPGridCell* CZelDynamicGridShape::HitTest(int x, int y, int& nArea, int& nCode, int& nColumn, int&, BOOL)
{
    nArea = FOP_GA_NONE;
    nCode = FOP_GH_NONE;
    nColumn = -1;
    if (m_pInplaceEdit)
        return nullptr;
    CRect rcHeader = m_layout.rects[FOP_GR_HEADER];
    CRect rcBody = m_layout.rects[FOP_GR_CELLS];
    if (m_bRowHeader) {
        rcHeader.left = FOAddClamped(rcHeader.left, m_nRowHeaderWidth);
        rcBody.left = FOAddClamped(rcBody.left, m_nRowHeaderWidth);
    }
    if (m_bTitleBar && FOPtInNormalizedRect(x, y, m_layout.rects[FOP_GR_TITLE]))
        return nullptr;
    if (FOPtInNormalizedRect(x, y, rcHeader)) {
        nArea = FOP_GA_HEADER;
        for (int c = 0; c < GetColumnCount(); ++c) {
            CRect rc = CalcColumnRect(c);
            rc.OffsetRect(-m_ptScroll.x, 0);
            // The divider zone is the last 6 units and the edge itself: a column ending at 100 is
            // caught from 94 to 100. The first matching column wins.
            if (x >= rc.right - 6 && x <= rc.right) {
                nCode = FOP_GH_DIVIDER;
                nColumn = c;
                break;
            }
        }
        return nullptr;
    }
    if (FOPtInNormalizedRect(x, y, rcBody)) {
        // A hit in the body is not a mere query: it also clears the selection.
        ClearSelection();
        nArea = FOP_GA_CELLS;
    }
    return nullptr;
}
