// The rulers in the margin bands, the corner box where they meet, the XOR guide marks on them
// and the six ruler-unit commands.
#include "foviewcore.h"
#include "afxjoints.h"

#include "dc.h"
#include "gdiobj.h"
#include "geom/fogeom.h"
#include "geometry/founits.h"
#include "menu.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "view/forulerhost.h"
#include "windc.h"
#include "wnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Null until FOSetRulerBarMaker is called; MakeRulerBar then returns null, and the canvas simply
// works without rulers.
FORulerBarMaker g_pfnRulerBarMaker = nullptr;
AFX_JOINT("FOSetRulerBarMaker", g_pfnRulerBarMaker == nullptr);

// A ruler-unit command: its id, menu text, the ruler's unit code and the page's grid spacing.
struct FORulerUnitRow {
    UINT nID;
    const char16_t* pszText;
    int nUnit;
    double dGrid;
};
// One table feeds the popup menu, the command handler and the check marks, so a new unit needs a
// row here and no other list. The lookup takes the first match, so the ids must stay distinct.
constexpr FORulerUnitRow kRulerUnitRows[] = {
    {41341, u"&Pixel", FO_RULER_PIXEL, 10.0},         {41180, u"&Inches", FO_RULER_INCH, 0.125},
    {41251, u"&Feets", FO_RULER_FOOT, 0.0125},        {41183, u"&Millimeters", FO_RULER_MILLIMETER, 2.5},
    {41181, u"&Centimeters", FO_RULER_CENTIMETER, 0.25}, {41252, u"&Meters", FO_RULER_METER, 0.0025},
};

const FORulerUnitRow* RulerUnitRowOf(UINT nID)
{
    for (const FORulerUnitRow& row : kRulerUnitRows)
        if (row.nID == nID)
            return &row;
    return nullptr;
}

// The "Ruler" popup of menu 29415, in the order of the table.
const bool g_bRulerMenuRegistered = [] {
    AFX_MENU_ITEM popup;
    popup.nFlags = MF_POPUP;
    popup.strText = u"Ruler";
    // Runs once during static initialisation. The table is constexpr and therefore ready at that
    // point, whatever the order in which other files initialise.
    for (const FORulerUnitRow& row : kRulerUnitRows) {
        AFX_MENU_ITEM item;
        item.nID = row.nID;
        item.strText = row.pszText;
        popup.items.push_back(item);
    }
    AfxRegisterMenuResource(29415, {popup});
    return true;
}();

CFODrawShape* RulerShapeOf(FORulerBar* pBar) { return pBar ? pBar->GetRulerShape() : nullptr; }

BOOL IsRulerBarVisible(FORulerBar* pBar)
{
    CFODrawShape* pShape = RulerShapeOf(pBar);
    return pShape && pShape->IsVisible();
}

int RulerTruncNonZero(double d)
{
    // The conversion cuts toward zero, so 0.4 and -0.4 both give 1 while -3.7 gives -3. A window
    // extent of 0 would leave the mapping without a usable scale.
    const int n = static_cast<int>(d);
    return n == 0 ? 1 : n;
}

int RulerScreenDpi(BOOL bVertical)
{
    const int n = bVertical ? FOGetGlobalResources().m_nLogPixelsY : FOGetGlobalResources().m_nLogPixelsX;
    // 96 stands in when the global resources hold no positive resolution, which also keeps the
    // divisor in RulerAdjustResolution above 0.
    return n > 0 ? n : 96;
}

}  // namespace

void FOSetRulerBarMaker(FORulerBarMaker pfnMake) { g_pfnRulerBarMaker = pfnMake; }
FORulerBarMaker FOGetRulerBarMaker() { return g_pfnRulerBarMaker; }

// ---------------------------------------------------------------------------------------
// The bars

namespace {

FORulerBar* MakeRulerBar(int nOrientation, const int* pnUnit, const CRect& rect, int nBrushType, COLORREF crBack)
{
    if (!g_pfnRulerBarMaker)
        return nullptr;
    // Without a unit the ruler counts in inches. The maker may return no bar or a bar without a
    // shape; the colours are then skipped and the result is passed on as it is.
    FORulerBar* pBar = g_pfnRulerBarMaker(nOrientation, pnUnit ? *pnUnit : FO_RULER_INCH, rect);
    if (CFODrawShape* pShape = RulerShapeOf(pBar)) {
        pShape->SetPropInt(P_ID_BURSHTYPE, nBrushType);
        pShape->SetPropColor(P_ID_BK_COLOR, crBack);
        pShape->SetPropColor(P_ID_PATTERNCOLOR, RGB(199, 199, 199));
        pShape->SetPropColor(P_ID_LINE_COLOR, RGB(51, 51, 51));
    }
    return pBar;
}

}  // namespace

FORulerBar* CFOViewCore::CreateHorzRuler(const int* pnUnit)
{
    // The length of 400 is a starting size; UpdateRulerExtents lengthens the bar once the canvas
    // needs more. The vertical ruler is built the same way with its sides exchanged.
    return MakeRulerBar(0, pnUnit, CRect(0, 0, 400, 18), 42, RGB(251, 251, 251));
}

FORulerBar* CFOViewCore::CreateVertRuler(const int* pnUnit)
{
    return MakeRulerBar(1, pnUnit, CRect(0, 0, 18, 400), 45, RGB(255, 255, 255));
}

BOOL CFOViewCore::IsRulerShown() const { return IsRulerBarVisible(m_pHorzRuler); }

int CFOViewCore::GetRulerThickness() const
{
    // One visible ruler is enough for a thickness of 18. In anisotropic mode, or without a model,
    // that number is returned directly; in other modes 18 - 4 = 14 points are converted to the
    // logical units of the mapping. With both rulers hidden the result is 0.
    const int t = IsRulerBarVisible(m_pHorzRuler) || IsRulerBarVisible(m_pVertRuler) ? 18 : 0;
    const int nMode = m_pModel ? m_pModel->GetMapMode() : m_nMapMode;
    if (nMode == MM_ANISOTROPIC || !m_pModel)
        return t;
    double d = t != 0 ? t - 4.0 : 0.0;
    const int nUnit = FO_UNIT_POINT, nAxis = 0;
    m_pModel->UnitToLogical(nUnit, d, nAxis);
    return FORound(d);
}

void CFOViewCore::ShowRulers(const BOOL* pbShow)
{
    const BOOL bShow = pbShow ? *pbShow : TRUE;
    // Both sides are reduced to true or false before comparing, so another non-zero value for
    // shown does not count as a change. The present state is read from the horizontal ruler.
    if ((bShow != FALSE) == (IsRulerShown() != FALSE))
        return;
    const int t = GetRulerThickness();
    for (FORulerBar* pBar : {m_pHorzRuler, m_pVertRuler}) {
        if (CFODrawShape* pShape = RulerShapeOf(pBar)) {
            pShape->SetVisible(&bShow);
            SetRulerBand(CRect(t, t, 0, 0));
        }
    }
    // The margins are computed after the visibility has changed, because a hidden ruler
    // contributes no band.
    SetMargins(CalcRulerMargins());
    UpdateHandleMetrics();
    const BOOL bRecalc = TRUE;
    InvalidateDocRect(FALSE, FALSE, &bRecalc);
}

CRect CFOViewCore::CalcRulerMargins()
{
    CRect rc(0, 0, 0, 0);
    if (!m_pHostWnd || !m_pModel)
        return rc;
    // The bands do not follow the zoom: each ruler is zoomed along its own axis only.
    FOCanvasClientDC dc(this, FALSE);
    PrepareDC(dc.Get(), FALSE);
    // The vertical ruler sets the left margin by its width and the horizontal one sets the top
    // margin by its height; right and bottom stay 0. The absolute value is needed because a
    // mapping with a reversed axis turns a size negative.
    if (IsRulerBarVisible(m_pVertRuler)) {
        CSize size = RulerShapeOf(m_pVertRuler)->GetSize();
        dc->LPtoDP(&size);
        rc.left = std::abs(size.cx);
    }
    if (IsRulerBarVisible(m_pHorzRuler)) {
        CSize size = RulerShapeOf(m_pHorzRuler)->GetSize();
        dc->LPtoDP(&size);
        rc.top = std::abs(size.cy);
    }
    return rc;
}

void CFOViewCore::UpdateRulerExtents()
{
    // A canvas without rulers keeps the bands its host set.
    if (!m_pHorzRuler && !m_pVertRuler)
        return;
    CRect rcClient;
    GetCanvasClientRect(rcClient);
    int w = rcClient.Width(), h = rcClient.Height();
    // A scale above 1 means zoomed out: at 2 a client 800 pixels wide shows 1600 logical units, so
    // the ruler must be that long. Scales of 1 or less need no more than the client size, so they
    // leave it unchanged.
    if (m_dScaleX > 1.0)
        w = FORound(w * m_dScaleX);
    if (m_dScaleY > 1.0)
        h = FORound(h * m_dScaleY);
    const CRect rcCanvas = GetModelPageRect();
    w = std::max(w, rcCanvas.Width()) + m_nExtraExtent;
    h = std::max(h, rcCanvas.Height()) + m_nExtraExtent;
    const int t = GetRulerThickness();
    // Covers the client area plus the ruler's own thickness, even when the page is small and the
    // extra extent is 0.
    w = std::max(w, rcClient.Width() + t);
    h = std::max(h, rcClient.Height() + t);
    if (IsRulerBarVisible(m_pHorzRuler)) {
        CFODrawShape* pShape = RulerShapeOf(m_pHorzRuler);
        const CRect r = pShape->GetBoundRect();
        // A ruler is lengthened here but not shortened, so zooming in again leaves it as it is. It
        // runs from -w to w so that scrolling to negative coordinates still finds scale marks.
        if (r.right < w)
            pShape->SetPosition(CRect(-w, r.top, w, r.top + t));
    }
    if (IsRulerBarVisible(m_pVertRuler)) {
        CFODrawShape* pShape = RulerShapeOf(m_pVertRuler);
        const CRect r = pShape->GetBoundRect();
        if (r.bottom < h)
            pShape->SetPosition(CRect(r.left, -h, r.left + t, h));
    }
    SetMargins(CalcRulerMargins());
}

// ---------------------------------------------------------------------------------------
// DCs of the rulers and of the corner box

namespace {

// The extents of the canvas's mapping for the DC: the stored ones in modes 7 and 8, else the
// fixed mode's scaling as settable extents; the y axis pointing down when bDown is set.
void RulerBaseExtents(CFOViewCore& core, CDC* pDC, BOOL bDown, CSize& wExt, CSize& vExt)
{
    if (core.m_nMapMode == MM_ISOTROPIC || core.m_nMapMode == MM_ANISOTROPIC) {
        wExt = core.GetWindowExt();
        vExt = core.GetViewportExt();
    } else {
        // Switching from a fixed mode to MM_ANISOTROPIC keeps the extents GDI had chosen for the
        // fixed mode and makes them settable. The caller must therefore have set the canvas's map
        // mode on the DC before this call.
        pDC->SetMapMode(MM_ANISOTROPIC);
        wExt = pDC->GetWindowExt();
        vExt = pDC->GetViewportExt();
    }
    // The direction of the axis depends on the signs of both extents together. One negative side
    // is turned positive, so a window height of -1000 over a viewport height of 500 becomes 1000;
    // two negative sides already point down and stay.
    if (bDown) {
        if (wExt.cy < 0 && vExt.cy > 0)
            wExt.cy = -wExt.cy;
        else if (vExt.cy < 0 && wExt.cy > 0)
            vExt.cy = -vExt.cy;
    }
}

void RulerAdjustResolution(const CFOViewCore& core, CDC* pDC, CSize& vExt)
{
    // The other modes are defined in physical units, and GDI adapts them to the device itself.
    if (core.m_nMapMode != MM_TEXT && core.m_nMapMode != MM_ISOTROPIC && core.m_nMapMode != MM_ANISOTROPIC)
        return;
    // Scales the viewport by the ratio of device to screen resolution so that the ruler keeps its
    // physical size: 800 at 96 dpi becomes 800 * 600 / 96 = 5000 on a 600 dpi device. Equal
    // resolutions leave it alone.
    const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX), dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    if (dpiX > 0 && dpiX != RulerScreenDpi(FALSE))
        vExt.cx = MulDiv(vExt.cx, dpiX, RulerScreenDpi(FALSE));
    if (dpiY > 0 && dpiY != RulerScreenDpi(TRUE))
        vExt.cy = MulDiv(vExt.cy, dpiY, RulerScreenDpi(TRUE));
}

}  // namespace

void CFOViewCore::PrepareRulerDC(CDC* pDC, const int* pnAxis)
{
    if (!m_pModel || !pDC)
        return;
    const int nAxis = pnAxis ? *pnAxis : 0;
    pDC->SetMapMode(m_nMapMode);
    // A ruler scrolls along its own axis and stays fixed across it, so the horizontal ruler takes
    // the x scroll and the vertical one the y scroll.
    pDC->SetWindowOrg(nAxis == 0 ? m_ptScroll.x : 0, nAxis == 0 ? 0 : m_ptScroll.y);
    CSize wExt, vExt;
    RulerBaseExtents(*this, pDC, m_nYDirection == 1 || nAxis == 0, wExt, vExt);
    // The scale goes into the window extent along the ruler's axis. With both extents at 1000, a
    // scale of 2 makes the window 2000, so a unit takes half a pixel, while the bar's thickness
    // keeps its size.
    if (nAxis == 0)
        wExt.cx = RulerTruncNonZero(wExt.cx * m_dScaleX);
    else
        wExt.cy = RulerTruncNonZero(wExt.cy * m_dScaleY);
    RulerAdjustResolution(*this, pDC, vExt);
    pDC->SetWindowExt(wExt.cx, wExt.cy);
    pDC->SetViewportExt(vExt.cx, vExt.cy);

    const CSize margin = GetPageMargin();
    int offX = 0, offY = 0;
    if (IsCenterPage() && !pDC->IsPrinting() && !m_bTrueSize) {
        CRect rcClient;
        GetCanvasClientRect(rcClient);
        const int nAvailX = rcClient.Width() - 23, nAvailY = rcClient.Height() - 23;
        CSize page = GetPageSize();
        // Needs the extents set just above. The side across the ruler is converted without zoom,
        // but its offset is not used for this axis.
        pDC->LPtoDP(&page);
        page.cx = std::abs(page.cx) + margin.cx;
        page.cy = std::abs(page.cy) + margin.cy;
        // Half of the free space centres the page: a client of 823 leaves 800, a page of 500 with
        // a margin of 20 takes 520, and the offset is 140. Half the margin is added afterwards,
        // giving 150.
        if (page.cx < nAvailX)
            offX = (nAvailX - page.cx) / 2;
        // With the y axis up the offset is negative, which moves the origin toward the top of the
        // window.
        if (page.cy < nAvailY)
            offY = m_nYDirection == -1 ? -(nAvailY - page.cy) / 2 : (nAvailY - page.cy) / 2;
    }
    offX += static_cast<int>(margin.cx * 0.5);
    offY += static_cast<int>(margin.cy * (m_nYDirection == -1 ? -0.5 : 0.5));
    const CPoint origin = GetPageOrigin();
    // Along its axis the ruler starts where the page starts; across it the origin moves back by
    // the margin, which puts the bar into the band beside the canvas.
    if (nAxis == 0)
        pDC->SetViewportOrg(origin.x + offX, origin.y - m_rcMargins.top);
    else
        pDC->SetViewportOrg(origin.x - m_rcMargins.left, origin.y + offY);

    // Nothing of a ruler shows in the bands right of and below the page extent.
    pDC->SelectClipRgn(nullptr);
    const CRect& e = m_rcPageExtent;
    CRect rcRight(e.right, 0, e.right + m_rcMargins.right, e.bottom + m_rcMargins.bottom);
    CRect rcBelow(0, e.bottom, e.right + m_rcMargins.right, e.bottom + m_rcMargins.bottom);
    for (CRect* pRect : {&rcRight, &rcBelow}) {
        if (pRect->IsRectEmpty())
            continue;
        // The two rectangles are built in device units, but ExcludeClipRect expects logical ones,
        // so they are converted with the mapping just set.
        pDC->DPtoLP(pRect);
        pDC->ExcludeClipRect(pRect);
    }
}

void CFOViewCore::PrepareCornerDC(CDC* pDC)
{
    if (!m_pModel || !pDC)
        return;
    pDC->SetMapMode(m_nMapMode);
    // The corner mapping takes neither scroll nor zoom, so the box stays put. The y axis is made
    // to point down whatever the canvas uses, and both margins are taken off the origin so that 0,
    // 0 is the corner of the bands.
    pDC->SetWindowOrg(0, 0);
    CSize wExt, vExt;
    RulerBaseExtents(*this, pDC, TRUE, wExt, vExt);
    RulerAdjustResolution(*this, pDC, vExt);
    pDC->SetWindowExt(wExt.cx, wExt.cy);
    pDC->SetViewportExt(vExt.cx, vExt.cy);
    const CPoint origin = GetPageOrigin();
    pDC->SetViewportOrg(origin.x - m_rcMargins.left, origin.y - m_rcMargins.top);
}

// ---------------------------------------------------------------------------------------
// Drawing the rulers, the corner box and the guide marks

void CFOViewCore::DrawRulers(CDC* pDC)
{
    if (!pDC || !m_pModel)
        return;
    // Pending guide lines are taken off before the rulers are painted. Once a ruler has been drawn
    // over them, a later XOR erase would put a new line there instead of removing one.
    EraseGuideMarks(FALSE);
    for (int nAxis = 0; nAxis < 2; ++nAxis) {
        FORulerBar* pBar = nAxis == 0 ? m_pHorzRuler : m_pVertRuler;
        if (!IsRulerBarVisible(pBar))
            continue;
        CFODrawShape* pShape = RulerShapeOf(pBar);
        pShape->SetModel(m_pModel);
        // PrepareRulerDC changes the mapping, the origins and the clipping, so the state is saved
        // around each ruler and the next one starts from the caller's DC.
        const int nSaved = pDC->SaveDC();
        PrepareRulerDC(pDC, &nAxis);
        pShape->OnDraw(pDC);
        pDC->RestoreDC(nSaved);
    }
    // The corner box is placed by the vertical ruler's rectangle, so it is left out when that
    // ruler is hidden.
    if (!IsRulerBarVisible(m_pVertRuler))
        return;

    const int nSaved = pDC->SaveDC();
    PrepareCornerDC(pDC);
    // The box takes the horizontal ruler's background colour, and white remains when there is no
    // such ruler.
    COLORREF crBack = RGB(255, 255, 255);
    if (CFODrawShape* pHorz = RulerShapeOf(m_pHorzRuler))
        pHorz->GetPropColor(crBack, P_ID_BK_COLOR);
    const int t = GetRulerThickness();
    double dInset = 1.0;
    const int nUnit = FO_UNIT_POINT, nAxis = 0;
    // Turns an inset of one point into logical units without the zoom, because the corner mapping
    // is not zoomed either.
    m_pModel->UnitToLogicalUnzoomed(nUnit, dInset, nAxis);
    const CRect box(RulerShapeOf(m_pVertRuler)->GetBoundRect().left + static_cast<int>(dInset), 0, t, t);
    CBrush brush;
    brush.CreateSolidBrush(crBack);
    pDC->FillRect(&box, &brush);
    pDC->MoveTo(box.left, box.top);
    pDC->LineTo(box.right, box.top);
    // A filled rectangle excludes its bottom edge, so the lower line is drawn at bottom - 1 to lie
    // inside the box.
    pDC->MoveTo(box.left, box.bottom - 1);
    pDC->LineTo(box.right, box.bottom - 1);
    CPen* pOldPen = pDC->SelectObject(GetEditFramePen());
    // Two lines cross at the middle of the box: for a box from 0 to 18 they meet at 9, 9.
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    pDC->MoveTo(cx, box.top);
    pDC->LineTo(cx, box.bottom);
    pDC->MoveTo(box.left, cy);
    pDC->LineTo(box.right, cy);
    pDC->SelectObject(pOldPen);
    pDC->RestoreDC(nSaved);
}

namespace {

// Draws on each shown ruler in XOR with the pen and brush; the figure gets the ruler's
// rectangle and the axis.
template <class Figure>
void DrawOnRulersXor(CFOViewCore& core, CDC* pDC, CPen* pPen, CBrush* pBrush, Figure figure)
{
    for (int nAxis = 0; nAxis < 2; ++nAxis) {
        FORulerBar* pBar = nAxis == 0 ? core.m_pHorzRuler : core.m_pVertRuler;
        if (!IsRulerBarVisible(pBar))
            continue;
        const CRect rcBar = RulerShapeOf(pBar)->GetBoundRect();
        const int nSaved = pDC->SaveDC();
        core.PrepareRulerDC(pDC, &nAxis);
        CPen* pOldPen = pDC->SelectObject(pPen);
        CBrush* pOldBrush = pBrush ? pDC->SelectObject(pBrush) : nullptr;
        // Drawing the same figure twice in this mode restores the pixels underneath.
        // EraseGuideMarks depends on that, so the pen, brush, mapping and position must be the
        // same both times.
        const int nOldRop = pDC->SetROP2(R2_NOTXORPEN);
        figure(pDC, rcBar, nAxis);
        pDC->SetROP2(nOldRop);
        if (pOldBrush)
            pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
        pDC->RestoreDC(nSaved);
    }
}

}  // namespace

void CFOViewCore::DrawGuideLines(CDC* pDC, const CPoint* pPoint)
{
    if (!pDC || !pPoint || !m_pModel)
        return;
    CPen pen;
    // A pen of width 0 is one pixel wide at any mapping, so the line does not thicken with the
    // zoom.
    pen.CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    const CPoint pt = *pPoint;
    DrawOnRulersXor(*this, pDC, &pen, nullptr, [pt](CDC* dc, const CRect& rcBar, int nAxis) {
        // The point's x is marked across the horizontal ruler and its y across the vertical one.
        // The point is copied into the figure, so the caller's value is not touched.
        if (nAxis == 0) {
            dc->MoveTo(pt.x, rcBar.top);
            dc->LineTo(pt.x, rcBar.bottom);
        } else {
            dc->MoveTo(rcBar.left, pt.y);
            dc->LineTo(rcBar.right, pt.y);
        }
    });
}

void CFOViewCore::DrawGuideRect(CDC* pDC, const CRect* pRect)
{
    if (!pDC || !pRect || !m_pModel)
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const CRect r = *pRect;
    // Unlike the lines, the rectangle has a filled inside, and the XOR mode applies to the brush
    // as well, so a second call removes both outline and fill.
    DrawOnRulersXor(*this, pDC, &pen, GetHandleBrush(), [r](CDC* dc, const CRect& rcBar, int nAxis) {
        if (nAxis == 0)
            dc->Rectangle(r.left, rcBar.top, r.right, rcBar.bottom);
        else
            dc->Rectangle(rcBar.left, r.top, rcBar.right, r.bottom);
    });
}

void CFOViewCore::EraseGuideMarks(BOOL bWithRect)
{
    // The rectangle is erased on request; otherwise its mark and its pending flag stay for a later
    // call.
    const BOOL bRect = bWithRect && m_bGuideRectPending;
    if (!m_bGuidesPending && !bRect)
        return;
    // A window DC outside painting draws into the window's XOR overlay.
    if (m_pHostWnd && m_pHostWnd->GetSafeHwnd()) {
        // Erasing repeats the drawing at the stored point and rectangle, so this has to run before
        // those values, the scroll position or the scales change.
        CClientDC dc(m_pHostWnd);
        if (m_bGuidesPending)
            DrawGuideLines(&dc, &m_ptGuide);
        if (bRect)
            DrawGuideRect(&dc, &m_rcGuide);
    }
    // The flags are cleared even when there is no window to draw in, since the marks are gone with
    // it. A second call then does nothing and cannot draw them back.
    m_bGuidesPending = FALSE;
    if (bRect)
        m_bGuideRectPending = FALSE;
}

// ---------------------------------------------------------------------------------------
// Units

void CFOViewCore::SetRulerUnit(const int* pnUnit)
{
    // Without a unit both rulers go to inches. The unit is set on hidden rulers too, so they show
    // the right scale when they appear.
    const int nUnit = pnUnit ? *pnUnit : FO_RULER_INCH;
    for (FORulerBar* pBar : {m_pHorzRuler, m_pVertRuler})
        if (pBar)
            pBar->SetRulerUnit(nUnit);
    UpdateHandleMetrics();
    const BOOL bRecalc = FALSE;
    InvalidateDocRect(FALSE, FALSE, &bRecalc);
    m_bRulerUnitChanged = TRUE;
}

BOOL CFOViewCore::OnRulerUnitCommand(UINT nID)
{
    // An id that is not in the table returns FALSE and changes nothing, which tells the caller the
    // command was not handled.
    const FORulerUnitRow* pRow = RulerUnitRowOf(nID);
    if (!pRow)
        return FALSE;
    if (m_pModel) {
        if (CFOFormProperties* pForm = m_pModel->GetFormProperties()) {
            // Both grid spacings take the row's value, for example 0.125 for inches, and the model
            // is then notified once for each of the two properties.
            pForm->m_dGridX = pForm->m_dGridY = pRow->dGrid;
            for (int nPropId : {P_ID_FORM_GRID_X, P_ID_FORM_GRID_Y})
                m_pModel->OnFormPropertyChanged(&nPropId, pForm);
        }
    }
    SetRulerUnit(&pRow->nUnit);
    // The page's unit 10 is the user unit: as the pixel unit it counts screen pixels, unless
    // something set its factor already (an unset factor turns every value into 0).
    if (pRow->nUnit == FO_RULER_PIXEL && FOGetUserUnitFactor() == 0)
        FOSetUserUnitFactor(RulerScreenDpi(FALSE));
    // The model gets the unit last, after the pixel unit's factor has been settled above.
    if (m_pModel)
        m_pModel->SetMeasureUnitValue(pRow->nUnit);
    return TRUE;
}

BOOL CFOViewCore::OnUpdateRulerUnit(CCmdUI* pCmdUI)
{
    const FORulerUnitRow* pRow = pCmdUI ? RulerUnitRowOf(pCmdUI->m_nID) : nullptr;
    if (!pRow)
        return FALSE;
    // Without a horizontal ruler the item is greyed, but TRUE is still returned because the id was
    // recognised.
    if (!m_pHorzRuler) {
        pCmdUI->Enable(FALSE);
        return TRUE;
    }
    pCmdUI->Enable(TRUE);
    // The check mark follows the unit held by the horizontal ruler, which SetRulerUnit keeps equal
    // to that of the vertical one.
    pCmdUI->SetCheck(m_pHorzRuler->GetRulerUnit() == pRow->nUnit ? 1 : 0);
    return TRUE;
}

BOOL CFOViewCore::IsPointOnRuler(const CPoint& ptClient)
{
    if (!m_pModel)
        return FALSE;
    FOCanvasClientDC dc(this, FALSE);
    // The rulers' thickness does not follow scroll or zoom, so the corner mapping fits this test.
    // It turns the client point into the coordinates in which the bars' rectangles are kept.
    PrepareCornerDC(dc.Get());
    CPoint pt(ptClient);
    dc->DPtoLP(&pt);
    for (FORulerBar* pBar : {m_pHorzRuler, m_pVertRuler})
        if (IsRulerBarVisible(pBar) && RulerShapeOf(pBar)->GetBoundRect().PtInRect(pt))
            return TRUE;
    return FALSE;
}
