// The simple grid's drawing (3D header cells and cell frames, or plain grid lines), its vertex
// and skew tracking, and its options dialog.
#include "chart/fopartshape.h"
#include "afxjoints.h"
#include "dc.h"
#include "gdiobj.h"
#include "grid/fogridshape.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"

#include <algorithm>

namespace {

// The answer of RunGridOptions that counts as confirmed; with any other answer
// EditCustomProperties leaves the grid as it was.
constexpr int kSgIdOk = 1;

// Colours of the frames: button face, shadow, highlight, dark shadow and light.
struct SgColours {
    COLORREF F, S, H, D, L;
};

// Reads the colours afresh for each drawing call, so nothing here keeps a stale copy. The values
// are matched to F, S, H, D and L by position alone, so reordering the struct members would swap
// frame colours without a compile error.
SgColours SgSystemColours()
{
    const FOGlobalResources& g = FOGetGlobalResources();
    return {g.m_crBtnFace, g.m_crBtnShadow, g.m_crBtnHilite, g.m_cr3dDkShadow, g.m_cr3dLight};
}

// A plain rectangle with the DC's pen, right and bottom edges one unit inside.
void SgOutline(CDC* pDC, const CRect& r)
{
    const POINT pts[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                          {r.left, r.bottom - 1}, {r.left, r.top}};
    pDC->Polyline(pts, 5);
}

// An etched (bEtched) or raised-inner edge with its middle in the button face.
void SgDrawEdge(CDC* pDC, CRect r, bool bEtched)
{
    const SgColours c = SgSystemColours();
    if (bEtched) {
        pDC->Draw3dRect(&r, c.S, c.H);
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, c.H, c.S);
    } else {
        pDC->Draw3dRect(&r, c.H, c.S);
    }
    r.DeflateRect(1, 1);
    pDC->FillSolidRect(&r, c.F);
}

}  // namespace

// Returns a reference to the static pointer, so a caller installs a runner by assigning to the
// result. The pointer is null until then, and EditCustomProperties does nothing in that case. The
// grid never deletes the runner.
FOGridOptionsRunner*& FOGridOptionsRunnerHook()
{
    static FOGridOptionsRunner* s_pRunner = nullptr;
    return s_pRunner;
}
AFX_JOINT("FOGridOptionsRunnerHook", FOGridOptionsRunnerHook() == nullptr);

// Builds each style from concentric rings: every step draws one ring on the working rectangle and
// then shrinks it for the next. The last ring of a style passes 0 because nothing follows it. The
// caller's rectangle is not changed.
void CFOGridShape::DrawCellFrame(CDC* pDC, const CRect& rect, int nStyle)
{
    if (!pDC || nStyle <= 0 || nStyle > 16)
        return;
    const SgColours c = SgSystemColours();
    constexpr COLORREF B = 0x000000;
    constexpr COLORREF W = 0xFFFFFF;
    CRect r = rect;
    // The first colour goes to the top and left edges, the second to the right and bottom. A
    // negative inset grows the rectangle instead.
    auto step = [&](COLORREF crTL, COLORREF crBR, int nIn) {
        pDC->Draw3dRect(&r, crTL, crBR);
        r.DeflateRect(nIn, nIn);
    };
    // Uses the pen currently selected in the DC, not one of the system colours, so the styles
    // built with it change with that pen.
    auto outline = [&](int nIn) {
        SgOutline(pDC, r);
        r.DeflateRect(nIn, nIn);
    };
    switch (nStyle) {
    case 1:
        // The inset of -1 puts the second ring one unit outside the first, so this style reaches
        // beyond the given rectangle.
        step(B, W, -1);
        step(c.S, c.F, 0);
        break;
    case 2:
        step(W, B, 1);
        step(c.F, c.S, 0);
        break;
    case 3:
        // The insets add up to rings at 0, 1, 3 and 4 units from the edge; the step of 2 leaves
        // the ring at 2 untouched.
        step(c.S, W, 1);
        step(B, c.F, 2);
        step(W, B, 1);
        step(c.F, c.S, 0);
        break;
    case 4:
        step(W, c.S, 2);
        step(c.S, W, 0);
        break;
    case 5:
        step(c.S, c.H, 1);
        step(c.D, c.L, 0);
        break;
    case 6: step(c.S, c.H, 0); break;
    case 7: step(c.H, c.S, 0); break;
    case 8:
        step(c.H, c.D, 1);
        step(c.L, c.S, 0);
        break;
    case 9:
        outline(1);
        outline(0);
        break;
    case 10:
        step(c.H, c.D, 1);
        outline(1);
        step(c.D, c.H, 0);
        break;
    case 11:
        step(c.H, c.S, 1);
        outline(1);
        step(c.S, c.H, 0);
        break;
    case 12:
        step(c.H, c.D, 1);
        step(c.D, c.H, 0);
        break;
    case 13:
        step(c.H, c.S, 1);
        step(c.S, c.H, 0);
        break;
    case 14:
        step(c.S, c.H, 1);
        step(c.H, c.S, 0);
        break;
    case 15:
        step(c.S, c.H, 1);
        outline(1);
        step(c.H, c.S, 0);
        break;
    case 16: outline(0); break;
    default: break;
    }
}

// Draws in the order edge, cell, frame, since the edge fills its interior. Either header switch is
// enough for the etched edge, because the corner belongs to both the top row and the left column.
// The edge is widened by one unit to the right and below.
void CFOGridShape::DrawCornerCell(CDC* pDC)
{
    CFODrawShape* pCell = GetCellAt(0, 0);
    if (!pCell)
        return;
    CRect rc = pCell->GetNormalBoundRect();
    if (m_bShowRowHeader || m_bShowColumnHeader)
        SgDrawEdge(pDC, CRect(rc.left, rc.top, rc.right + 1, rc.bottom + 1), true);
    pCell->OnDraw(pDC);
    DrawCellFrame(pDC, rc, m_nCellFrameStyle);
}

// Starts at column 1, as the corner is drawn separately. In this class the row header switch
// governs the top row, and the column header switch the left column.
void CFOGridShape::DrawHeaderRow(CDC* pDC)
{
    for (int c = 1; c < m_nColumnCount; ++c) {
        CFODrawShape* pCell = GetCellAt(0, c);
        if (!pCell)
            continue;
        const CRect rc = pCell->GetNormalBoundRect();
        if (m_bShowRowHeader) {
            CRect r = rc;
            // Only the raised edge is shifted by one unit; the frame below still uses the
            // unshifted cell rectangle.
            r.OffsetRect(1, 0);
            SgDrawEdge(pDC, r, false);
        }
        pCell->OnDraw(pDC);
        DrawCellFrame(pDC, rc, m_nCellFrameStyle);
    }
}

void CFOGridShape::DrawHeaderColumn(CDC* pDC)
{
    for (int r = 1; r < m_nRowCount; ++r) {
        CFODrawShape* pCell = GetCellAt(r, 0);
        if (!pCell)
            continue;
        const CRect rc = pCell->GetNormalBoundRect();
        if (m_bShowColumnHeader) {
            CRect rr = rc;
            rr.OffsetRect(0, 1);
            SgDrawEdge(pDC, rr, false);
        }
        pCell->OnDraw(pDC);
        DrawCellFrame(pDC, rc, m_nCellFrameStyle);
    }
}

void CFOGridShape::DrawBodyCells(CDC* pDC)
{
    for (int r = 1; r < m_nRowCount; ++r)
        for (int c = 1; c < m_nColumnCount; ++c)
            if (CFODrawShape* pCell = GetCellAt(r, c)) {
                pCell->OnDraw(pDC);
                DrawCellFrame(pDC, pCell->GetNormalBoundRect(), m_nCellFrameStyle);
            }
}

// Divides the grid's bounds evenly and does not read the stored row heights or column widths. The
// loops start at 0, so they draw the top and left borders but not the bottom and right ones, which
// DrawGridBody adds with the outer frame.
void CFOGridShape::DrawGridLines(CDC* pDC)
{
    if (!m_bGridLines || m_nRowCount <= 0 || m_nColumnCount <= 0)
        return;
    const CRect rc = GetNormalBoundRect();
    const double w = rc.Width();
    const double h = rc.Height();
    for (int i = 0; i < m_nRowCount; ++i) {
        // The product is formed in double and cut to whole units last, so errors do not add up
        // from line to line. A height of 100 with 3 rows gives offsets 0, 33 and 66.
        const int y = rc.top + static_cast<int>(i * h / m_nRowCount);
        pDC->MoveTo(rc.left, y);
        pDC->LineTo(rc.right, y);
    }
    for (int j = 0; j < m_nColumnCount; ++j) {
        const int x = rc.left + static_cast<int>(j * w / m_nColumnCount);
        pDC->MoveTo(x, rc.top);
        pDC->LineTo(x, rc.bottom);
    }
}

// Shared by the flat and the 3D drawing: background first, then the cells, then lines and outer
// frame on top of them. It writes to members while drawing. The frame style is put back at the
// end, but m_bGridLines keeps the value of the last mode drawn, and EditCustomProperties reads it
// for its check box.
void CFOGridShape::DrawGridBody(CDC* pDC, BOOL bFlat)
{
    if (!pDC)
        return;
    FillPolygon(pDC, GetPointArray(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType());
    const int nFrameStyle = m_nCellFrameStyle;
    if (bFlat) {
        // The cell helpers read the frame style from the member, and DrawCellFrame draws nothing
        // for 0. Any return added between here and the restoring line would lose the user's style.
        m_nCellFrameStyle = 0;
        m_bGridLines = 1;
    } else {
        m_bGridLines = 0;
    }
    DrawCornerCell(pDC);
    DrawHeaderRow(pDC);
    DrawHeaderColumn(pDC);
    DrawBodyCells(pDC);
    DrawGridLines(pDC);
    DrawCellFrame(pDC, GetNormalBoundRect(), bFlat ? 9 : 12);
    if (bFlat)
        m_nCellFrameStyle = nFrameStyle;
}

void CFOGridShape::OnDrawFlat(CDC* pDC) { DrawGridBody(pDC, TRUE); }

void CFOGridShape::OnDraw3d(CDC* pDC) { DrawGridBody(pDC, FALSE); }

// Needs four corner points and uses only these. RestoreDC(-1) undoes the most recent saved state,
// so this relies on PrepareTrackDC having saved one.
void CFOGridShape::DrawOutlineFrame(CDC* pDC)
{
    if (!pDC || GetPointCount() < 4)
        return;
    PrepareTrackDC(pDC);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Polygon(GetPointArray(), 4);
    pDC->RestoreDC(-1);
}

// The cells get the same vertex index and distance as the grid; only the grid's own result is
// returned.
int CFOGridShape::MoveVertex(int nIndex, int dx, int dy)
{
    const int n = CFODrawPortsShape::MoveVertex(nIndex, dx, dy);
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->MoveVertex(nIndex, dx, dy);
    return n;
}

void CFOGridShape::TrackSkew(const POINT* pFrom, const POINT* pTo)
{
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->TrackSkew(pFrom, pTo);
    CFODrawPortsShape::TrackSkew(pFrom, pTo);
}

BOOL CFOGridShape::TrackVertex(int nIndex, int dx, int dy)
{
    const BOOL bMoved = CFODrawPortsShape::TrackVertex(nIndex, dx, dy);
    for (CFODrawShape* pCell : m_cells)
        if (pCell)
            pCell->TrackVertex(nIndex, dx, dy);
    return bMoved;
}

// Seeds the union with the first cell found. When there is no cell the old position and corner
// points stay. The sizes are recomputed last, so they match the cells the new rectangle was made
// from.
void CFOGridShape::GetPointsBoundRect()
{
    CRect rc;
    bool bFirst = true;
    for (CFODrawShape* pCell : m_cells) {
        if (!pCell)
            continue;
        CRect r = pCell->GetNormalBoundRect();
        r.NormalizeRect();
        if (bFirst) {
            rc = r;
            bFirst = false;
        } else {
            rc.UnionRect(&rc, &r);
        }
    }
    if (bFirst)
        return;
    m_rcPosition = rc;
    FOSetCornerPoints(this, rc);
    UpdateSizesFromCells();
}

// Header colours are applied only when a header is switched on; switching it off leaves the
// colours the cells already have. The row header switch colours the top row, in line with
// DrawHeaderRow. Grid lines are cleared here because DrawGridBody sets that flag itself at each
// drawing.
void CFOGridShape::ApplyOptions(BOOL bColumnHeader, BOOL bRowHeader, BOOL bGridLine)
{
    m_bShowRowHeader = bRowHeader ? 1 : 0;
    m_bShowColumnHeader = bColumnHeader ? 1 : 0;
    m_nCellFrameStyle = bGridLine ? 7 : 0;
    m_bGridLines = 0;
    const COLORREF crFace = FOGetGlobalResources().m_crBtnFace;
    if (m_bShowRowHeader)
        SetColumnHeaderColor(crFace);
    if (m_bShowColumnHeader)
        SetRowHeaderColor(crFace);
}

// The dialog works on local copies, so cancelling changes nothing. Without a view it still runs,
// with a null parent, and the redraw request is skipped.
void CFOGridShape::EditCustomProperties()
{
    FOGridOptionsRunner* pRunner = FOGridOptionsRunnerHook();
    if (!pRunner)
        return;
    BOOL bColumnHeader = m_bShowColumnHeader;
    BOOL bRowHeader = m_bShowRowHeader;
    // Ticked while the grid shows lines or cell frames, so that confirming the dialog unchanged
    // keeps the frames of a 3D grid.
    BOOL bGridLine = (m_bGridLines || m_nCellFrameStyle != 0) ? TRUE : FALSE;
    FOCanvasHooks* pView = GetView();
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    if (pRunner->RunGridOptions(pParent, bColumnHeader, bRowHeader, bGridLine) != kSgIdOk)
        return;
    ApplyOptions(bColumnHeader, bRowHeader, bGridLine);
    if (pView)
        pView->InvalidateShapeRect(GetNormalBoundRect());
}
