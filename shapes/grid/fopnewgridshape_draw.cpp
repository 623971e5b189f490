// The window-like grid's layout (its 28 rectangles) and drawing: frame, title bar, header
// buttons, row bands, grid lines, cells by type and scroll bars.
#include "grid/fopnewgridshape.h"

#include "dc.h"
#include "dc/fodc.h"
#include "gdiobj.h"
#include "gditypes.h"
#include "geometry/foarea.h"
#include "property/fopropids.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr COLORREF kNgBlack = 0x000000;
constexpr COLORREF kNgWhite = 0xFFFFFF;
constexpr COLORREF kNgGrey = 0x808080;
constexpr COLORREF kNgLightGrey = 0xDFDFDF;

int NgBarThickness() { return GetSystemMetrics(SM_CYHSCROLL); }

bool NgOverlaps(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A 16 x 16 pattern of two colours in squares of the given size, as 32-bit pixels.
void NgFillPattern(std::uint32_t* pBits, COLORREF crA, COLORREF crB, int nSquare)
{
    auto toPixel = [](COLORREF cr) {
        return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(cr)) << 16) |
               (static_cast<std::uint32_t>(GetGValue(cr)) << 8) | GetBValue(cr);
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pBits[y * 16 + x] = toPixel(((x / nSquare + y / nSquare) & 1) ? crB : crA);
}

// The grid's own bitmaps: 29202 the track, 29260 a pressed page region, 29189 the title icon.
BOOL NgMakeBitmap(CBitmap& bmp, UINT nId)
{
    std::uint32_t bits[256];
    if (nId == 29202) {
        NgFillPattern(bits, 0xC0C0C0, 0xFFFFFF, 1);
    } else if (nId == 29260) {
        NgFillPattern(bits, 0x000000, 0x808080, 1);
    } else {
        // A small table window: blue title, white body with grey lines.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                std::uint32_t px = 0xFFFFFFFFu;
                if (x == 0 || y == 0 || x == 15 || y == 15)
                    px = 0xFF000000u;
                else if (y < 4)
                    px = 0xFF000080u;
                else if (x == 5 || x == 10 || y == 8 || y == 12)
                    px = 0xFF808080u;
                bits[y * 16 + x] = px;
            }
    }
    return bmp.CreateBitmap(16, 16, 1, 32, bits);
}

void NgLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF cr)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, cr);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(pOld);
}

void NgTriangle(CDC* pDC, const POINT* pts)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, kNgBlack);
    CBrush brush;
    brush.CreateSolidBrush(kNgBlack);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(pts, 3);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

COLORREF NgFontColor(CFODrawShape* pShape)
{
    COLORREF cr = 0;
    if (!pShape->GetPropColor(cr, P_ID_FONT_COLOR))
        cr = 0;
    return cr;
}

// The rectangle of one line of text of the given height centred in the cell rectangle.
CRect NgTextRect(const CRect& rc, int nTextHeight)
{
    CRect r = rc;
    r.top = rc.top + rc.Height() / 2 - nTextHeight / 2;
    r.bottom = r.top + nTextHeight;
    return r;
}

UINT NgAlignFlag(int nAlign)
{
    switch (nAlign) {
    case 1: return DT_CENTER;
    case 2: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

constexpr UINT kNgCellFlags = DT_END_ELLIPSIS | DT_VCENTER | DT_NOPREFIX | DT_SINGLELINE;

int NgCellAlign(const FOPGridCell* pCell)
{
    if (pCell->m_nAlignment != 0 || !pCell->GetColumn())
        return pCell->m_nAlignment;
    return pCell->GetColumn()->m_nAlignment;
}

}  // namespace

CBitmap* FOPGridResourceBitmap(UINT nId)
{
    // Made once; they live for the rest of the run.
    static CBitmap* s_pTrack = nullptr;
    static CBitmap* s_pPressed = nullptr;
    static CBitmap* s_pIcon = nullptr;
    CBitmap*& p = nId == 29202 ? s_pTrack : (nId == 29260 ? s_pPressed : s_pIcon);
    if (!p) {
        auto* pNew = new CBitmap;
        if (!NgMakeBitmap(*pNew, nId)) {
            delete pNew;
            return nullptr;
        }
        p = pNew;
    }
    return p;
}

// ---- Layout

void FOPGridLayout::Reset()
{
    for (int i = 1; i < 28; ++i)
        rects[i].SetRectEmpty();
}

namespace {

// Extents are summed wide and kept far from the int range's ends.
int NgClampExtent(long long n)
{
    constexpr long long kMax = 1LL << 28;
    return static_cast<int>(std::clamp(n, -kMax, kMax));
}

}  // namespace

CSize CFOPNewGridShape::GetHeaderExtent() const
{
    long long x = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        x += GetColumn(c)->m_nWidth - 1LL;
    if (m_bRowHeader)
        x += m_nRowHeaderWidth - 1LL;
    return CSize(NgClampExtent(x), m_layout.rects[FOP_GR_HEADER].Height());
}

CSize CFOPNewGridShape::GetContentSize() const
{
    return CSize(GetHeaderExtent().cx, NgClampExtent(static_cast<long long>(m_nRowHeight) * GetRowCount()));
}

CRect CFOPNewGridShape::CalcColumnRect(int nColumn) const
{
    const CRect& rcCorner = m_layout.rects[FOP_GR_CORNER];
    long long x = rcCorner.left;
    for (int c = 0; c <= nColumn && c < GetColumnCount(); ++c) {
        if (c == 0) {
            if (m_bRowHeader)
                x += m_nRowHeaderWidth - 1LL;
        } else {
            x += GetColumn(c - 1)->m_nWidth - 1LL;
        }
    }
    const FOPGridColumn* pColumn = GetColumn(nColumn);
    const int nLeft = NgClampExtent(x);
    return CRect(nLeft, rcCorner.top, NgClampExtent(x + (pColumn ? pColumn->m_nWidth : 0)), rcCorner.bottom);
}

CRect CFOPNewGridShape::CalcCellRect(int nRow, int nColumn, int nFirstRow, int nTop, int nOffsetX) const
{
    const CRect c = CalcColumnRect(nColumn);
    return CRect(c.left - nOffsetX + 1, nTop + m_nRowHeight * (nRow - nFirstRow), c.right - nOffsetX - 1,
                 nTop + m_nRowHeight * (nRow - nFirstRow + 1) + 1);
}

void CFOPNewGridShape::GetVisibleRows(const CRect& rcCells, int& nFirst, int& nLast, int& nTop) const
{
    const int nHeight = std::max(1, m_nRowHeight);
    nFirst = m_ptScroll.y / nHeight;
    nTop = rcCells.top - m_ptScroll.y % nHeight;
    nLast = std::min(rcCells.Height() / nHeight + nFirst + 2, GetRowCount() - 1);
}

void CFOPNewGridShape::RecalcLayout()
{
    FOPGridLayout& L = m_layout;
    const int l = NgBarThickness();
    L.Reset();
    m_ptScroll.x = std::clamp<LONG>(m_ptScroll.x, 0, 1 << 28);
    m_ptScroll.y = std::clamp<LONG>(m_ptScroll.y, 0, 1 << 28);
    const CRect rcGrid = L.rects[FOP_GR_GRID];

    if (m_bTitleBar) {
        CRect& t = L.rects[FOP_GR_TITLE];
        t = rcGrid;
        t.InflateRect(-4, -4);
        t.bottom = t.top + m_nTitleHeight;
        t.NormalizeRect();
        CRect& c = L.rects[FOP_GR_CLOSE];
        c.SetRect(t.right - 17, t.top + 2, t.right - 1, t.bottom - 2);
        c.NormalizeRect();
    }

    CRect& h = L.rects[FOP_GR_HEADER];
    if (m_bTitleBar) {
        h = L.rects[FOP_GR_TITLE];
    } else {
        h = rcGrid;
        h.InflateRect(-4, -4);
    }
    h.top = FOAddClamped(h.top, L.rects[FOP_GR_TITLE].Height());
    h.bottom = h.top + m_nHeaderHeight;
    L.rects[FOP_GR_HEADER_PRINT] = h;
    L.rects[FOP_GR_CORNER] = h;
    L.rects[FOP_GR_CORNER].right = h.left + m_nRowHeaderWidth;

    CRect& a = L.rects[FOP_GR_CELLS];
    a = rcGrid;
    if (m_bTitleBar)
        a.top = FOAddClamped(a.top, m_nTitleHeight);
    if (GetColumnCount() > 0)
        a.top = FOAddClamped(a.top, m_nHeaderHeight);
    a.InflateRect(-4, -4);
    L.rects[FOP_GR_CELLS_PRINT] = a;

    const CSize content = GetContentSize();
    auto needsH = [&] { return a.Width() < content.cx; };
    auto needsV = [&] { return a.Height() < content.cy; };
    if (needsH()) {
        a.bottom = FOSubClamped(a.bottom, l);
        if (needsV())
            a.right = FOSubClamped(a.right, l);
    } else if (needsV()) {
        a.right = FOSubClamped(a.right, l);
        if (needsH())
            a.bottom = FOSubClamped(a.bottom, l);
    }
    const bool bH = needsH();
    const bool bV = needsV();

    if (bH) {
        CRect& bar = L.rects[FOP_GR_HBAR];
        bar.SetRect(rcGrid.left + 4, rcGrid.bottom - 4 - l, rcGrid.right - 4 - (bV ? l : 0), rcGrid.bottom - 4);
        CRect& b8 = L.rects[FOP_GR_HBAR_RIGHT];
        b8 = bar;
        if (m_bRowHeader)
            b8.left = FOAddClamped(b8.left, m_nRowHeaderWidth);
        L.rects[FOP_GR_LEFT_ARROW].SetRect(b8.left, b8.top, b8.left + l, b8.top + l);
        L.rects[FOP_GR_RIGHT_ARROW].SetRect(b8.right - l, b8.top, b8.right, b8.bottom);
        CRect& track = L.rects[FOP_GR_HTRACK];
        track.SetRect(b8.left + l, b8.top, b8.right - l, b8.bottom);
        // A bar only two buttons long has no track: no thumb and no page regions.
        const int nTrack = FOSubClamped(b8.Width(), 2 * l);
        if (nTrack > 0 && content.cx > 0) {
            const double dRatio = static_cast<double>(content.cx) / nTrack;
            CRect& thumb = L.rects[FOP_GR_HTHUMB];
            thumb.left = b8.left + l + static_cast<int>(m_ptScroll.x / dRatio);
            thumb.right = b8.left + l + static_cast<int>((a.Width() + m_ptScroll.x - 1) / dRatio);
            thumb.right = std::min(thumb.right, track.right);
            if (thumb.Width() < 5)
                thumb.right = thumb.left + 5;
            // The smallest thumb still stays inside its track.
            if (thumb.right > track.right)
                thumb.SetRect(std::max(track.left, track.right - 5), 0, track.right, 0);
            thumb.top = b8.top;
            thumb.bottom = b8.bottom;
            L.rects[FOP_GR_PAGE_RIGHT].SetRect(thumb.right, track.top, track.right, track.bottom);
            L.rects[FOP_GR_PAGE_LEFT].SetRect(track.left, track.top, thumb.left, track.bottom);
        }
    } else {
        m_ptScroll.x = 0;
    }

    if (bV) {
        CRect& bar = L.rects[FOP_GR_VBAR];
        bar.SetRect(rcGrid.right - 4 - l, h.top, rcGrid.right - 4, rcGrid.bottom - 4);
        CRect& b16 = L.rects[FOP_GR_VBAR_ABOVE];
        b16 = bar;
        if (bH)
            b16.bottom = FOSubClamped(b16.bottom, l);
        L.rects[FOP_GR_UP_ARROW].SetRect(b16.left, b16.top, b16.left + l, b16.top + l);
        L.rects[FOP_GR_DOWN_ARROW].SetRect(b16.left, b16.bottom - l, b16.left + l, b16.bottom);
        CRect& track = L.rects[FOP_GR_VTRACK];
        track.SetRect(b16.left, b16.top + l, b16.right, b16.bottom - l);
        const int nTrack = FOSubClamped(b16.Height(), 2 * l);
        if (nTrack > 0 && content.cy > 0) {
            const double dRatio = static_cast<double>(content.cy) / nTrack;
            CRect& thumb = L.rects[FOP_GR_VTHUMB];
            thumb.top = b16.top + l + static_cast<int>(m_ptScroll.y / dRatio);
            thumb.bottom = b16.top + l + static_cast<int>((a.Height() + m_ptScroll.y - 1) / dRatio);
            thumb.bottom = std::min(thumb.bottom, track.bottom);
            if (thumb.Height() < 5)
                thumb.bottom = thumb.top + 5;
            if (thumb.bottom > track.bottom) {
                thumb.top = std::max(track.top, track.bottom - 5);
                thumb.bottom = track.bottom;
            }
            thumb.left = b16.left;
            thumb.right = b16.right;
            L.rects[FOP_GR_PAGE_UP].SetRect(track.left, track.top, track.right, thumb.top);
            L.rects[FOP_GR_PAGE_DOWN].SetRect(track.left, thumb.bottom, track.right, track.bottom);
        }
    } else {
        m_ptScroll.y = 0;
    }

    if (m_bRowHeader) {
        L.rects[FOP_GR_ROW_HEADERS] = L.rects[FOP_GR_CORNER];
        L.rects[FOP_GR_ROW_HEADERS].bottom = a.bottom;
    }
    L.rects[FOP_GR_CONTENT].SetRect(0, 0, content.cx, content.cy);
    if (bV)
        h.right = FOSubClamped(h.right, l);

    if (m_bLayoutDirty) {
        if (content.cy - m_ptScroll.y < a.Height() && L.rects[FOP_GR_VBAR_ABOVE].Height() > 0)
            OnScroll(nullptr, 1, FALSE);
        if (content.cx - m_ptScroll.x < a.Width() && L.rects[FOP_GR_HBAR_RIGHT].Width() > 0)
            OnScroll(nullptr, 3, FALSE);
    }
}

void CFOPNewGridShape::BuildOutlineArea(CFOArea* pArea)
{
    CFODrawPortsShape::BuildOutlineArea(pArea);
    if (!pArea)
        return;
    CRect rc = pArea->GetBoundRect();
    if (rc != m_layout.rects[FOP_GR_GRID]) {
        SetGridRect(rc);
        RecalcLayout();
    }
    if (m_ptScroll.x > 0 && m_bScrolledRight) {
        OnScroll(nullptr, 3, FALSE);
        RecalcLayout();
    }
    if (m_ptScroll.y > 0 && m_bScrolledBottom) {
        OnScroll(nullptr, 1, FALSE);
        RecalcLayout();
    }
}

// ---- Drawing

void CFOPNewGridShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (IsBoundsStale()) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    if (m_pInplaceEdit && m_pEditedCell) {
        const BOOL bOutline = FALSE;
        CalcEditRect(pDC, m_pEditedCell->m_rcCell, m_pEditedCell->GetDisplayText(), &bOutline);
    }
    RestoreDrawDCAlias(pDC);
}

void CFOPNewGridShape::OnDrawFlat(CDC* pDC)
{
    CRect rc = GetNormalBoundRect();
    pDC->Rectangle(&rc);
    DrawGrid(pDC);
}

void CFOPNewGridShape::OnDraw3d(CDC* pDC) { OnDrawFlat(pDC); }

void CFOPNewGridShape::DrawGrid(CDC* pDC)
{
    if (m_bLayoutDirty) {
        RecalcLayout();
        m_bLayoutDirty = FALSE;
    }
    const FOPGridLayout& L = m_layout;
    const CRect& rcGrid = L.rects[FOP_GR_GRID];
    DrawFrame(pDC);
    if (m_bTitleBar && NgOverlaps(L.rects[FOP_GR_TITLE], rcGrid))
        DrawTitleBar(pDC);
    if (GetColumnCount() == 0)
        return;
    if (NgOverlaps(L.rects[FOP_GR_HEADER], rcGrid))
        DrawColumnHeaders(pDC);
    DrawGridBody(pDC);
    if (!pDC->IsPrinting()) {
        const CSize content = GetContentSize();
        if (L.rects[FOP_GR_CELLS].Width() < content.cx && NgOverlaps(L.rects[FOP_GR_HBAR], rcGrid))
            DrawScrollBar(pDC, 100);
        if (L.rects[FOP_GR_CELLS].Height() < content.cy && NgOverlaps(L.rects[FOP_GR_VBAR_ABOVE], rcGrid))
            DrawScrollBar(pDC, 101);
    }
    DrawCells(pDC);
}

void CFOPNewGridShape::DrawFrame(CDC* pDC)
{
    const CRect& r = m_layout.rects[FOP_GR_GRID];
    pDC->Draw3dRect(&r, 0xC0C0C0, kNgBlack);
    CRect inner = r;
    inner.DeflateRect(1, 1);
    pDC->Draw3dRect(&inner, kNgWhite, kNgGrey);
    inner.DeflateRect(1, 1);
    pDC->FillSolidRect(&inner, GetSysColor(COLOR_BTNFACE));
}

void CFOPNewGridShape::DrawTitleBar(CDC* pDC)
{
    const CRect& rcTitle = m_layout.rects[FOP_GR_TITLE];
    const COLORREF cr = m_bActive ? m_crActiveTitle : m_crInactiveTitle;
    pDC->FillSolidRect(&rcTitle, cr);
    CRect rcText = rcTitle;
    rcText.DeflateRect(2, 2);
    if (m_hTitleIcon) {
        const int nSide = rcText.Height();
        if (CBitmap* pIcon = static_cast<CBitmap*>(m_hTitleIcon)) {
            CDC mem;
            mem.CreateCompatibleDC(pDC);
            CBitmap* pOld = mem.SelectObject(pIcon);
            pDC->BitBlt(rcText.left + 2, rcText.top + 1, 16, 16, &mem, 0, 0, SRCCOPY);
            mem.SelectObject(pOld);
        }
        rcText.left = FOAddClamped(rcText.left, nSide + 2);
    }
    const CString strCaption = GetCaptionText();
    if (!strCaption.IsEmpty()) {
        CFont* pOldFont = m_pTitleFont ? pDC->SelectObject(m_pTitleFont) : nullptr;
        const COLORREF crOld = pDC->SetTextColor(GetTitleTextColor());
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        CRect r = rcText;
        r.DeflateRect(4, 0);
        pDC->DrawText(strCaption, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        pDC->SetBkMode(nOldMode);
        pDC->SetTextColor(crOld);
        if (pOldFont)
            pDC->SelectObject(pOldFont);
    }
    if (!pDC->IsPrinting() && m_bCloseBox) {
        const CRect& rcClose = m_layout.rects[FOP_GR_CLOSE];
        const BOOL bUp = m_buttons.Get(FOP_GH_CLOSE);
        DrawButton(pDC, -1, rcClose, bUp, 0);
        const int d = bUp ? 0 : 1;
        const int x1 = rcClose.left + 5 + d, x2 = rcClose.right - 6 + d;
        const int y1 = rcClose.top + 6 - d, y2 = rcClose.top + 10 - d;
        NgLine(pDC, x1, y1, x2, y1, kNgBlack);
        NgLine(pDC, x2, y1, x2, y2, kNgBlack);
        NgLine(pDC, x2, y2, x1, y2, kNgBlack);
        NgLine(pDC, x1, y2, x1, y1, kNgBlack);
    }
}

void CFOPNewGridShape::DrawButton(CDC* pDC, int nIndex, const CRect& rect, BOOL bUp, int nKind)
{
    const bool bHeader = nKind == 101;
    COLORREF crOuterTL, crOuterBR;
    if (bUp) {
        crOuterTL = (nIndex == -1 && nKind != 3 && nKind != 101) ? kNgLightGrey : kNgBlack;
        crOuterBR = kNgBlack;
    } else {
        crOuterTL = bHeader ? kNgBlack : kNgGrey;
        crOuterBR = bHeader ? kNgBlack : kNgGrey;
    }
    const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    pDC->Draw3dRect(&rect, crOuterTL, crOuterBR);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    pDC->Draw3dRect(&inner, bUp ? kNgWhite : crFace, bUp ? kNgGrey : crFace);
    CRect face = rect;
    face.DeflateRect(2, 2);
    if (nIndex == -1)
        pDC->FillSolidRect(&face, crFace);

    const int d = bUp ? 0 : 1;
    if (nKind == 103 || nKind == 104) {
        CRect f = face;
        f.DeflateRect(4, 2);
        f.OffsetRect(d, d);
        const int yMid = f.top + f.Height() / 2;
        POINT pts[3];
        if (nKind == 103)
            pts[0] = {f.left, yMid}, pts[1] = {f.right - 1, f.top}, pts[2] = {f.right - 1, f.bottom - 1};
        else
            pts[0] = {f.right - 1, yMid}, pts[1] = {f.left, f.top}, pts[2] = {f.left, f.bottom - 1};
        NgTriangle(pDC, pts);
    } else if (nKind == 108 || nKind == 109) {
        CRect f = face;
        f.DeflateRect(2, 4);
        f.OffsetRect(d, d);
        const int xMid = f.left + f.Width() / 2;
        POINT pts[3];
        if (nKind == 108)
            pts[0] = {xMid, f.top}, pts[1] = {f.left, f.bottom - 1}, pts[2] = {f.right - 1, f.bottom - 1};
        else
            pts[0] = {xMid, f.bottom - 1}, pts[1] = {f.left, f.top}, pts[2] = {f.right - 1, f.top};
        NgTriangle(pDC, pts);
    }
    if (!bHeader)
        return;

    const FOPGridColumn* pColumn = GetColumn(nIndex);
    if (!pColumn)
        return;
    const bool bSort = pColumn->m_nSortDirection != 0;
    if (bSort) {
        const int s = bUp ? 0 : 2;
        const int t = bUp ? 0 : 1;
        const int xl = face.right - 14 + s, xr = face.right - 5 + s, xa = face.right - 9 + s;
        const int yMid = face.top + face.Height() / 2 + t;
        if (pColumn->m_nSortDirection == 2) {
            NgLine(pDC, xl, yMid - 3, xr, yMid - 3, kNgGrey);
            NgLine(pDC, xl, yMid - 3, xa, yMid + 3, kNgGrey);
            NgLine(pDC, xr, yMid - 3, xa, yMid + 3, kNgWhite);
        } else {
            NgLine(pDC, xl, yMid + 3, xr, yMid + 3, kNgWhite);
            NgLine(pDC, xr, yMid + 3, xa, yMid - 3, kNgWhite);
            NgLine(pDC, xl, yMid + 3, xa, yMid - 3, kNgGrey);
        }
    }
    if (pColumn->m_strTitle.IsEmpty())
        return;
    CFont* pFont = GetDrawFont(pDC);
    CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : nullptr;
    const COLORREF crOld = pDC->SetTextColor(NgFontColor(this));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rcCalc = face;
    pDC->DrawText(pColumn->m_strTitle, &rcCalc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    CRect r = face;
    r.DeflateRect(4, 0);
    r = NgTextRect(r, rcCalc.Height());
    r.OffsetRect(2 * d, d);
    if (bSort)
        r.right = FOSubClamped(r.right, 12);
    pDC->DrawText(pColumn->m_strTitle, &r, DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOld);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void CFOPNewGridShape::DrawColumnHeaders(CDC* pDC)
{
    CRect band = m_layout.rects[pDC->IsPrinting() ? FOP_GR_HEADER_PRINT : FOP_GR_HEADER];
    if (m_bRowHeader) {
        CRect corner = m_layout.rects[FOP_GR_CORNER];
        const bool bNarrow = band.right < corner.right;
        if (bNarrow)
            corner.right = band.right;
        DrawButton(pDC, -1, corner, TRUE, 3);
        if (bNarrow)
            return;
        band.left = FOAddClamped(band.left, corner.Width());
    }
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&band);
    bool bAll = true;
    int nLastRight = band.left;
    for (int c = 0; c < GetColumnCount(); ++c) {
        CRect r = CalcColumnRect(c);
        r.OffsetRect(-m_ptScroll.x, 0);
        bool bLast = false;
        if (r.right > band.right) {
            r.right = band.right;
            bLast = true;
        }
        if (r.right >= band.left)
            DrawButton(pDC, c, r, GetColumn(c)->m_bHeaderUp, 101);
        nLastRight = r.right;
        if (bLast) {
            bAll = false;
            break;
        }
    }
    if (bAll && band.right - (nLastRight - 1) > 4)
        DrawButton(pDC, -1, CRect(nLastRight - 1, band.top, band.right, band.bottom), TRUE, 3);
    pDC->RestoreDC(nSaved);
}

CRect CFOPNewGridShape::BodyRect(CDC* pDC) const
{
    CRect r = m_layout.rects[pDC && pDC->IsPrinting() ? FOP_GR_CELLS_PRINT : FOP_GR_CELLS];
    r.NormalizeRect();
    return r;
}

void CFOPNewGridShape::DrawVerticalGridLine(CDC* pDC, int x, int nTop, int nBottom)
{
    if (m_nGridLineStyle == 0 || m_nGridLineStyle == 1) {
        pDC->MoveTo(x, nTop);
        pDC->LineTo(x, nBottom);
    } else if (m_nGridLineStyle == 2) {
        for (int y = nTop; y < nBottom; y += 4)
            pDC->SetPixelV(x, y, m_crGridLine);
    }
}

void CFOPNewGridShape::DrawGridBody(CDC* pDC)
{
    COLORREF crEven = 0xFFFFFF, crOdd = 0;
    if (!GetPropColor(crEven, P_ID_BK_COLOR))
        crEven = 0xFFFFFF;
    if (!GetPropColor(crOdd, P_ID_PATTERNCOLOR))
        crOdd = 0;
    CPen penGrid;
    const bool bPen = m_nGridLineStyle == 0 || m_nGridLineStyle == 1;
    if (bPen)
        penGrid.CreatePen(m_nGridLineStyle == 0 ? PS_SOLID : PS_DOT, 1, m_crGridLine);

    const CRect body = BodyRect(pDC);
    const CRect& rcGrid = m_layout.rects[FOP_GR_GRID];
    int nFirst = 0, nLast = 0, y0 = 0;
    GetVisibleRows(body, nFirst, nLast, y0);
    const int nRowHeight = std::max(1, m_nRowHeight);

    int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&body);
    // Only the bands the clip box meets: a body as tall as a template can store has millions.
    const FOBandRun rows = FOBandsInClip(pDC, TRUE, y0, nRowHeight, body.bottom);
    long long nRow = nFirst + rows.nSkipped;
    for (long long yBand = rows.nFirst; yBand < rows.nStop; yBand += nRowHeight, ++nRow) {
        const int y = static_cast<int>(yBand);
        const CRect band(body.left, y, body.right, FOAddClamped(y, nRowHeight));
        pDC->FillSolidRect(&band, (nRow % 2 == 0) ? crEven : crOdd);
        if (m_bRowHeader) {
            const CRect rcHeader(body.left, y, FOAddClamped(body.left, m_nRowHeaderWidth), FOAddClamped(y, nRowHeight + 1));
            DrawButton(pDC, -1, rcHeader, TRUE, 3);
            DrawRowHeader(pDC, rcHeader, 1.0, GetRow(FOClampToInt(nRow)), FOClampToInt(nRow));
        }
    }
    if (m_bRowHeader) {
        pDC->RestoreDC(nSaved);
        nSaved = pDC->SaveDC();
        CRect r = body;
        r.left = FOAddClamped(r.left, m_nRowHeaderWidth - 1);
        pDC->IntersectClipRect(&r);
    }

    const CSize content = GetContentSize();
    const int nCellsTop = m_layout.rects[FOP_GR_CELLS].top;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const FOPGridColumn* pColumn = GetColumn(c);
        if (!pColumn->m_bSelected)
            continue;
        const CRect rc = CalcColumnRect(c);
        int nBottom = body.bottom;
        if (!m_bFillSelectedToBottom && body.top + content.cy < body.bottom)
            nBottom = body.top + content.cy;
        pDC->FillSolidRect(CRect(rc.left - m_ptScroll.x, nCellsTop, rc.right - m_ptScroll.x - 1, nBottom),
                           pColumn->m_crBack);
    }

    if (bPen || m_nGridLineStyle == 2) {
        CPen* pOldPen = bPen ? pDC->SelectObject(&penGrid) : nullptr;
        const int nLeft = std::max(body.left + (m_bRowHeader ? m_nRowHeaderWidth : 0), rcGrid.left - 1);
        const int nRight = std::min(body.right, rcGrid.right + 1);
        const FOBandRun lines = FOBandsInClip(pDC, TRUE, y0, nRowHeight, body.bottom);
        const FOBandRun dots = FOBandsInClip(pDC, FALSE, nLeft, 4, nRight);
        for (long long y = lines.nFirst; y < lines.nStop; y += nRowHeight) {
            if (y < body.top)
                continue;
            const int yLine = FOClampToInt(y + nRowHeight);
            if (m_nGridLineStyle == 2) {
                for (long long x = dots.nFirst; x < dots.nStop; x += 4)
                    pDC->SetPixelV(static_cast<int>(x), yLine, m_crGridLine);
            } else {
                pDC->MoveTo(nLeft, yLine);
                pDC->LineTo(nRight, yLine);
            }
        }
        const int nTop = std::max(body.top, rcGrid.top);
        const int nBottom = std::min(body.bottom, rcGrid.bottom);
        for (int c = 0; c < GetColumnCount(); ++c)
            DrawVerticalGridLine(pDC, CalcColumnRect(c).right - m_ptScroll.x - 1, nTop, nBottom);
        if (pOldPen)
            pDC->SelectObject(pOldPen);
    }
    pDC->RestoreDC(nSaved);
}

void CFOPNewGridShape::DrawCells(CDC* pDC)
{
    CRect body = BodyRect(pDC);
    const CRect rcCells = body;
    if (m_bRowHeader)
        body.left = FOAddClamped(body.left, m_nRowHeaderWidth - 1);
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&body);
    pDC->SetBkMode(TRANSPARENT);
    if (CFont* pFont = GetDrawFont(pDC))
        pDC->SelectObject(pFont);
    CRect rcCalc(0, 0, 1000, 1000);
    pDC->DrawText(CString(u"AZXgy.,_"), &rcCalc, DT_CALCRECT | DT_NOPREFIX | DT_CENTER);
    const int nTextHeight = rcCalc.Height();

    int nFirst = 0, nLast = 0, y0 = 0;
    GetVisibleRows(rcCells, nFirst, nLast, y0);
    const CRect& rcGrid = m_layout.rects[FOP_GR_GRID];
    const COLORREF crFont = NgFontColor(this);
    const COLORREF crFocus = GetSysColor(COLOR_ACTIVECAPTION);
    for (int c = 0; c < GetColumnCount(); ++c) {
        const FOPGridColumn* pColumn = GetColumn(c);
        for (int r = nFirst; r <= nLast; ++r) {
            FOPGridCell* pCell = GetCell(r, c);
            if (!pCell)
                continue;
            COLORREF crText = pColumn->m_bSelected ? 0xFFFFFF : (pCell->m_crText == static_cast<COLORREF>(-1) ? crFont : pCell->m_crText);
            CRect rc = CalcCellRect(r, c, nFirst, y0, m_ptScroll.x);
            if (!NgOverlaps(rc, rcGrid))
                continue;
            if (pCell->m_bSelected) {
                CRect f = rc;
                pDC->Draw3dRect(&f, kNgWhite, kNgWhite);
                pDC->DrawFocusRect(&f);
                f.DeflateRect(1, 1);
                pDC->Draw3dRect(&f, crFocus, crFocus);
                f.DeflateRect(2, 2);
                pDC->Draw3dRect(&f, kNgWhite, kNgWhite);
                pDC->DrawFocusRect(&f);
                continue;
            }
            rc.DeflateRect(4, 2);
            pDC->SetTextColor(crText);
            if (pCell->HasValue() || !pColumn->m_bShowDefaultText) {
                switch (pColumn->m_nType) {
                case FOP_GRID_INTEGER: DrawIntegerCell(pDC, rc, 1.0, nTextHeight, pCell); break;
                case FOP_GRID_TEXT: DrawTextCell(pDC, rc, 1.0, nTextHeight, pCell); break;
                case FOP_GRID_NUMBER:
                case FOP_GRID_CURRENCY: DrawNumberCell(pDC, rc, 1.0, nTextHeight, pCell); break;
                case FOP_GRID_DATETIME: DrawDateCell(pDC, rc, 1.0, nTextHeight, pCell); break;
                case FOP_GRID_CUSTOM: DrawCustomCell(pDC, rc, 1.0, pCell, r, c); break;
                default: break;
                }
            } else {
                DrawTextCell(pDC, rc, 1.0, nTextHeight, pCell);
            }
        }
    }
    pDC->RestoreDC(nSaved);
}

void CFOPNewGridShape::DrawTextCell(CDC* pDC, const CRect& rect, double, int nTextHeight, FOPGridCell* pCell)
{
    const FOPGridColumn* pColumn = pCell->GetColumn();
    CString strText;
    UINT nAlign = NgAlignFlag(NgCellAlign(pCell));
    if (pColumn && pColumn->m_nType == FOP_GRID_DATETIME) {
        strText = pCell->GetDateText();
    } else if (pCell->HasValue() || !pColumn || !pColumn->m_bShowDefaultText) {
        strText = pCell->m_strText;
    } else {
        strText = pColumn->m_strDefaultText;
        nAlign = DT_LEFT;
    }
    CRect r = NgTextRect(rect, nTextHeight);
    pDC->DrawText(strText, &r, kNgCellFlags | nAlign);
}

void CFOPNewGridShape::DrawIntegerCell(CDC* pDC, const CRect& rect, double, int nTextHeight, FOPGridCell* pCell)
{
    CRect r = NgTextRect(rect, nTextHeight);
    pDC->DrawText(pCell->GetDisplayText(), &r, kNgCellFlags | NgAlignFlag(NgCellAlign(pCell)));
}

void CFOPNewGridShape::DrawNumberCell(CDC* pDC, const CRect& rect, double, int nTextHeight, FOPGridCell* pCell)
{
    const FOPGridColumn* pColumn = pCell->GetColumn();
    const double dValue = pCell->GetDouble();
    COLORREF crText;
    if (pCell->m_crText == static_cast<COLORREF>(-1)) {
        const COLORREF kUnset = static_cast<COLORREF>(-1);
        if (pColumn && pColumn->m_crNegative != kUnset && pColumn->m_crPositive != kUnset)
            crText = dValue < 0 ? pColumn->m_crNegative : pColumn->m_crPositive;
        else
            crText = pColumn ? pColumn->m_crText : 0;
    } else {
        crText = pCell->m_crText;
    }
    if (pColumn && pColumn->m_bSelected)
        crText = 0xFFFFFF;
    const COLORREF crOld = pDC->SetTextColor(crText);
    CRect r = NgTextRect(rect, nTextHeight);
    UINT nFlags = DT_LEFT;
    const int nAlign = NgCellAlign(pCell);
    if (nAlign == 1) {
        nFlags = DT_CENTER;
    } else if (nAlign == 2) {
        nFlags = DT_RIGHT;
    } else if (nAlign == 4 || nAlign == 5) {
        const bool bShortened = nAlign == 4 ? dValue > 0 : dValue < 0;
        if (dValue == 0) {
            nFlags = DT_CENTER | DT_RIGHT;
        } else {
            nFlags = DT_RIGHT;
            if (bShortened)
                r.right = FOSubClamped(r.right, r.Width() / 3);
        }
    }
    pDC->DrawText(pCell->GetDisplayText(), &r, kNgCellFlags | nFlags);
    pDC->SetTextColor(crOld);
}

void CFOPNewGridShape::DrawDateCell(CDC* pDC, const CRect& rect, double dScale, int nTextHeight, FOPGridCell* pCell)
{
    DrawTextCell(pDC, rect, dScale, nTextHeight, pCell);
}

void CFOPNewGridShape::DrawScrollBar(CDC* pDC, int nKind)
{
    const bool bH = nKind == 100;
    FOPGridLayout& L = m_layout;
    const CRect bar = L.rects[bH ? FOP_GR_HBAR : FOP_GR_VBAR];
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&bar);
    CBrush brTrack;
    if (CBitmap* pTrack = FOPGridResourceBitmap(29202))
        brTrack.CreatePatternBrush(pTrack);
    const CRect& inner = L.rects[bH ? FOP_GR_HBAR_RIGHT : FOP_GR_VBAR_ABOVE];
    pDC->FillRect(&inner, &brTrack);

    const int kPages[4] = {FOP_GH_PAGE_LEFT, FOP_GH_PAGE_RIGHT, FOP_GH_PAGE_UP, FOP_GH_PAGE_DOWN};
    for (int nCode : kPages)
        if (!m_buttons.Get(nCode)) {
            CBrush brPressed;
            if (CBitmap* pPressed = FOPGridResourceBitmap(29260))
                brPressed.CreatePatternBrush(pPressed);
            const CRect rc = GetButtonRect(nCode);
            pDC->FillRect(&rc, &brPressed);
            break;
        }

    const CSize content = GetContentSize();
    const CRect& cells = L.rects[FOP_GR_CELLS];
    CRect thumb = L.rects[bH ? FOP_GR_HTHUMB : FOP_GR_VTHUMB];
    const CRect& track = L.rects[bH ? FOP_GR_HTRACK : FOP_GR_VTRACK];
    if (bH) {
        DrawButton(pDC, -1, L.rects[FOP_GR_LEFT_ARROW], m_buttons.Get(FOP_GH_LEFT), 103);
        DrawButton(pDC, -1, L.rects[FOP_GR_RIGHT_ARROW], m_buttons.Get(FOP_GH_RIGHT), 104);
        m_bScrolledRight = m_ptScroll.x == content.cx - cells.Width();
        if (m_bScrolledRight && !thumb.IsRectEmpty() && thumb.right < track.right)
            thumb.right = track.right;
    } else {
        DrawButton(pDC, -1, L.rects[FOP_GR_UP_ARROW], m_buttons.Get(FOP_GH_UP), 108);
        DrawButton(pDC, -1, L.rects[FOP_GR_DOWN_ARROW], m_buttons.Get(FOP_GH_DOWN), 109);
        if (m_ptScroll.y == content.cy - cells.Height() + 1 && !thumb.IsRectEmpty() && thumb.bottom < track.bottom)
            thumb.bottom = track.bottom;
        m_bScrolledBottom = !thumb.IsRectEmpty() && thumb.bottom == track.bottom;
    }
    if (!thumb.IsRectEmpty())
        DrawButton(pDC, -1, thumb, TRUE, 0);
    pDC->RestoreDC(nSaved);
}
