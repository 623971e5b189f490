/*
 * Paints a shape and supplies what painting depends on: bounds, rotation centre and handle, pens,
 * brushes and fonts, text lines, fills and tracking feedback. OnDraw brings stale bounds up to
 * date, then paints shadow, body and label on a DC that stays prepared until the end. Drawing
 * objects are made on first use and kept in members, while fills go through the shared visual
 * proxy. BreakTextLines is the common base for measuring a caption and for drawing it.
 * UpdateBounds sets the rectangles that the label, the angle and the rotate handle rely on.
 */
#include "shape/fodrawshape.h"

#include "coll.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geometry/foarea.h"
#include "geometry/foclamped.h"
#include "property/fogdiobjects.h"
#include "property/fostdprops.h"
#include "gradient/fogradient.h"
#include "proxy/visualproxy.h"
#include "shape/fostoredrange.h"
#include "shape/fotextmeasure.h"
#include "support/foglobals.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr UINT kIdcArrow = 32512;
constexpr UINT kCursorResources[4] = {28356, 28251, 28354, 28303};

// A description interned in its kit-wide cache, with one reference for the caller.
template <class TObject, class TCache, class TDesc>
TObject* InternDrawObject(TCache* pCache, const TDesc& desc)
{
    auto* pNew = new TObject;
    pNew->SetDesc(desc);
    // The cache returns either pNew itself or an equal object it already holds. In the second case
    // pNew is surplus and is deleted, after the shared object has got its reference.
    TObject* pShared = pCache->FindOrAdd(pNew);
    pShared->AddRef();
    if (pShared != pNew)
        delete pNew;
    return pShared;
}

// The base point of the turning centre at the point: the point mapped back through the
// transform or, where that falls outside the stored range (a transform that shrinks the shape
// to almost nothing), the mean of the base points or the first of them, so that the shape
// stores only what its reader takes.
POINT CentreBase(const CFOMatrix& matrix, const std::vector<POINT>& base, int nCount, const CPoint& ptCentre)
{
    // A base point qualifies only if both it and its image under the transform are within the
    // stored range.
    const auto storable = [&matrix](POINT pt) {
        if (!FOIsStoredCoordinate(pt))
            return false;
        matrix.TransformPoint(pt);
        return FOIsStoredCoordinate(pt);
    };
    // A transform that cannot be inverted leaves the point as it is.
    POINT pt = ptCentre;
    matrix.InverseTransformPoint(pt);
    if (storable(pt))
        return pt;
    const std::size_t n = std::min(base.size(), static_cast<std::size_t>(std::max(nCount, 0)));
    if (n == 0)
        return pt;
    // Summed in 64 bits, since a few coordinates near the int limit would overflow a 32-bit sum.
    long long sx = 0, sy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sx += base[i].x;
        sy += base[i].y;
    }
    const POINT mean{static_cast<LONG>(sx / static_cast<long long>(n)), static_cast<LONG>(sy / static_cast<long long>(n))};
    if (storable(mean))
        return mean;
    return storable(base[0]) ? base[0] : pt;
}

// A memory DC compatible with the screen when the caller gives none.
class MeasureDC {
public:
    explicit MeasureDC(CDC* pDC)
    {
        if (pDC) {
            m_pDC = pDC;
        } else {
            m_own.CreateCompatibleDC(nullptr);
            m_pDC = &m_own;
        }
    }
    CDC* operator->() const { return m_pDC; }
    CDC* Get() const { return m_pDC; }

private:
    CDC m_own;
    CDC* m_pDC;
};

bool IsBlank(TCHAR ch) { return ch == u' '; }
bool IsBreak(TCHAR ch) { return ch == u'\r' || ch == u'\n'; }

}  // namespace

// --- Drawing order

void CFODrawShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // The bounds come first because the label is laid out in GetBoundRect().
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    const BOOL bOutline = TRUE;
    DrawLabel(pDC, GetBoundRect(), &bOutline);
    // Closes the SaveDC that DrawShadowAndBody left open through PrepareDrawDC. Until here the
    // shape's font is still selected, and DrawCaptionText takes its font from the DC.
    RestoreDrawDCAlias(pDC);
}

// Returns with the DC still prepared for the body, so the caller must call RestoreDrawDC once it
// has finished drawing. The shadow pass before it has its own save and restore, and needs both the
// shape's property and the global switch.
void CFODrawShape::DrawShadowAndBody(CDC* pDC)
{
    if (GetPropShadow() && FOGetGlobalResources().m_bWithShadow) {
        PrepareShadowDC(pDC);
        OnDrawShadow(pDC);
        RestoreDrawDC(pDC);
    }
    PrepareDrawDC(pDC);
    if (GetPropFlat())
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
}

// Empty in this class, like the methods after it down to DrawBullet, so by themselves the calls
// from DrawShadowAndBody and DrawCaptionText paint nothing.
void CFODrawShape::OnDrawShadow(CDC*) {}

void CFODrawShape::OnDrawFlat(CDC*) {}

void CFODrawShape::OnDraw3d(CDC*) {}

void CFODrawShape::OnDrawExtra(CDC*) {}

void CFODrawShape::DrawOutlineFrame(CDC*) {}

void CFODrawShape::DrawHighlight(CDC*) {}

void CFODrawShape::DrawBullet(CDC*, const CRect&, int, const CString&) {}

void CFODrawShape::PrepareDrawDC(CDC* pDC)
{
    // Saved before the override test, so that the RestoreDC in RestoreDrawDC has its match even
    // when nothing is selected.
    pDC->SaveDC();
    if (GetDrawOverride())
        return;
    if (m_bWithPen) {
        pDC->SelectObject(GetPen(pDC));
        pDC->SetBkMode(TRANSPARENT);
    }
    if (m_bWithBrush) {
        pDC->SelectObject(GetBrush(pDC));
        // GDI takes the two colours of a monochrome pattern brush from the DC's background and
        // text colours. This block comes after the pen's and may therefore replace the transparent
        // mode set there.
        pDC->SetBkColor(GetBkColor());
        pDC->SetTextColor(GetPatternColor());
        pDC->SetBkMode(GetBrushType() > 41 ? OPAQUE : TRANSPARENT);
    }
    if (m_bWithFont) {
        pDC->SelectObject(GetDrawFont(nullptr));
        pDC->SetTextColor(GetPatternColor());
    }
}

void CFODrawShape::PrepareShadowDC(CDC* pDC)
{
    pDC->SaveDC();
    if (GetDrawOverride() || !m_bWithShadow)
        return;
    pDC->SelectObject(GetShadowBrush(pDC));
    // Without a pen the shadow gets no outline of its own.
    pDC->SelectStockObject(NULL_PEN);
    pDC->SetBkColor(GetPropShadowColor());
    pDC->SetTextColor(GetPropShadowPatternColor());
}

void CFODrawShape::RestoreDrawDC(CDC* pDC)
{
    // The DC is restored first, so the font is no longer selected when ReleaseFontObject runs. On
    // the NT family the font object is kept for the next drawing.
    pDC->RestoreDC(-1);
    if (GetDrawOverride() || FOGetGlobalResources().m_bNTFamily)
        return;
    if (m_bWithFont)
        ReleaseFontObject();
}

void CFODrawShape::RestoreDrawDCAlias(CDC* pDC) { RestoreDrawDC(pDC); }

// --- Pens, brushes and fonts

CPen* CFODrawShape::GetPen(CDC*)
{
    // The properties are read only while m_pPenObject is null, so a new style, width or colour
    // shows only after that member has been cleared. The same holds for the brush, the shadow
    // objects and the font.
    if (!m_pPenObject) {
        FOPPenDesc desc;
        desc.m_nPenStyle = GetPropNullPen() ? static_cast<int>(PS_NULL) : GetPenStyle();
        desc.m_nWidth = GetLineWidth();
        desc.m_crColor = GetLineColor();
        m_pPenObject = InternDrawObject<CFOPenObject>(FOGetPenCache(), desc);
    }
    return m_pPenObject->GetPen();
}

CBrush* CFODrawShape::GetBrush(CDC*)
{
    if (!m_pBrushObject) {
        FOPBrushDesc desc;
        desc.m_nBrushType = GetBrushType();
        const int t = desc.m_nBrushType;
        // Types 0, 1 and those above 41 are made from the background colour, the others from the
        // pattern colour: type 5 takes the pattern colour, type 50 the background.
        desc.m_crColor = (t == 0 || t == 1 || t > 41) ? GetBkColor() : GetPatternColor();
        m_pBrushObject = InternDrawObject<CFOBrushObject>(FOGetBrushCache(), desc);
    }
    return m_pBrushObject->GetBrush();
}

CBrush* CFODrawShape::GetShadowBrush(CDC*)
{
    if (!m_pShadowBrush) {
        FOPBrushDesc desc;
        desc.m_nBrushType = GetPropShadowBrushType();
        const int t = desc.m_nBrushType;
        desc.m_crColor = (t == 0 || t == 1 || t > 41) ? GetPropShadowColor() : GetPropShadowPatternColor();
        m_pShadowBrush = InternDrawObject<CFOBrushObject>(FOGetBrushCache(), desc);
    }
    return m_pShadowBrush->GetBrush();
}

// The style is PS_NULL, so the pen draws no line whatever its colour. A missing brush type
// property counts as plain and gives the shadow colour.
CPen* CFODrawShape::GetShadowPen(CDC*)
{
    if (!m_pShadowPen) {
        FOPPenDesc desc;
        desc.m_nPenStyle = static_cast<int>(PS_NULL);
        desc.m_nWidth = 0;
        FOPPropertyValue value;
        const bool bPattern = FindPropValue(value, P_ID_SHADOW_BRUSHTYPE) && value.m_nValue != 1;
        desc.m_crColor = bPattern ? GetPropShadowPatternColor() : GetPropShadowColor();
        m_pShadowPen = InternDrawObject<CFOPenObject>(FOGetPenCache(), desc);
    }
    return m_pShadowPen->GetPen();
}

// On the NT family the font comes from the common cache and is counted by reference. Otherwise the
// shape makes a CFont of its own through CreateTextFont and keeps it in m_pFont.
CFont* CFODrawShape::GetDrawFont(CDC* pDC)
{
    if (FOGetGlobalResources().m_bNTFamily) {
        if (!m_pFontObject) {
            FOPFontDesc desc;
            desc.m_strFaceName = GetPropFontFaceName();
            desc.m_bVertical = FALSE;
            GetPropBool(desc.m_bVertical, P_ID_FONT_VERTICAL);
            desc.m_crColor = 0;
            GetPropColor(desc.m_crColor, P_ID_FONT_COLOR);
            FOPPropertyValue value;
            desc.m_nHeight = FindPropValue(value, P_ID_FONT_HEIGHT) ? value.m_nValue : 9;
            desc.m_nWeight = 400;
            GetPropInt(desc.m_nWeight, P_ID_FONT_WEIGHT);
            desc.m_bItalic = GetPropFontItalic();
            desc.m_bUnderline = GetPropFontUnderline();
            desc.m_bStrikeOut = GetPropFontStrikeout();
            desc.m_fPointSize = GetPropFontPointSize();
            m_pFontObject = InternDrawObject<CFOFontObject>(FOGetFontCache(), desc);
        }
        return m_pFontObject->GetFont(pDC);
    }
    if (!m_pFont)
        m_pFont = CreateTextFont(pDC);
    return m_pFont;
}

// Returns a new CFont that the caller has to keep and delete.
CFont* CFODrawShape::CreateTextFont(CDC* pDC)
{
    FOPPropertyValue value;
    int nHeight = 9;
    if (FindPropValue(value, P_ID_FONT_HEIGHT)) {
        nHeight = value.m_nValue;
        // A stored height below 1 means that the height follows from the point size; at 96 dots
        // per inch with one unit per pixel, 12 points give 16.
        if (nHeight < 1)
            nHeight = GetFontPointSize(GetPropFontPointSize(), pDC, TRUE);
    }
    int nWeight = 400;
    GetPropInt(nWeight, P_ID_FONT_WEIGHT);
    BOOL bVertical = FALSE;
    GetPropBool(bVertical, P_ID_FONT_VERTICAL);
    LOGFONT lf;
    FOFillLogFont(lf, GetPropFontFaceName(), bVertical ? 1 : 0, nHeight, 0.0f, nWeight, GetPropFontItalic(),
                  GetPropFontUnderline(), GetPropFontStrikeout(), pDC);
    auto* pFont = new CFont;
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

// --- Hover cursor

void CFODrawShape::SetCursorType(int nType)
{
    // The type is stored in a clone of the cursor properties, if there are any, whatever its
    // value. Loading the cursor below does not depend on that.
    if (CFOBaseProperties* pCursor = GetCursorProperties()) {
        CFOBaseProperties* pCopy = pCursor->Clone();
        FOPPropertyValue value;
        value.SetInt(nType);
        pCopy->SetPropValue(P_ID_CURSOR_TYPE, value);
        SetProperty(pCopy);
    }
    // Types 1 to 4 pick table entries 0 to 3. For other values outside 0 to 4 the present cursor
    // stays, although the type was stored.
    if (nType == 0)
        SetStockCursor(kIdcArrow);
    else if (nType >= 1 && nType <= 4)
        SetResourceCursor(kCursorResources[nType - 1]);
}

namespace {

// hHover refers to the shape's member and is overwritten even with null, so a missing load hook
// clears the hover cursor. The cursor on screen is set only with a view, and only if it differs
// from the present one or that one cannot be asked for.
void ApplyLoadedCursor(CFODrawShape* pShape, HANDLE& hHover, HANDLE hNew, FOCanvasHooks* pView)
{
    hHover = hNew;
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    if (pView && hHover && hooks.pfnSetCursor && (!hooks.pfnGetCursor || hooks.pfnGetCursor() != hHover))
        hooks.pfnSetCursor(hHover);
    (void)pShape;
}

}  // namespace

void CFODrawShape::SetResourceCursor(UINT nId)
{
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    ApplyLoadedCursor(this, m_hHoverCursor, hooks.pfnLoadCursor ? hooks.pfnLoadCursor(nId, FALSE) : nullptr, m_pView);
}

void CFODrawShape::SetStockCursor(UINT nId)
{
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    ApplyLoadedCursor(this, m_hHoverCursor, hooks.pfnLoadCursor ? hooks.pfnLoadCursor(nId, TRUE) : nullptr, m_pView);
}

// Without cursor properties or a stored type this gives type 0, the arrow. SetCursorType also
// writes the type back when cursor properties exist.
void CFODrawShape::ApplyCursorTypeFromProperty()
{
    int nType = 0;
    FOPPropertyValue value;
    if (CFOBaseProperties* pCursor = GetCursorProperties())
        if (pCursor->GetPropValue(value, P_ID_CURSOR_TYPE))
            nType = value.m_nValue;
    SetCursorType(nType);
}

// --- Bounds

CRect CFODrawShape::GetNormalRect()
{
    CRect rc(m_rcPosition);
    rc.NormalizeRect();
    // A shape without width or height still gets one unit, so left = right = 20 becomes 20 to 21.
    // Only the returned and cached copy changes, not m_rcPosition.
    if (rc.right == rc.left)
        rc.right = FOAddClamped(rc.left, 1);
    if (rc.bottom == rc.top)
        rc.bottom = FOAddClamped(rc.top, 1);
    m_rcNormal = rc;
    m_bRectDirty = 0;
    return rc;
}

// Rebuilds m_rcPosition from the points and then widens it, so anything added to it earlier is
// lost and has to be added again afterwards. Without an area or points nothing changes.
void CFODrawShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || m_nPointCount <= 0)
        return;
    pArea->SetPolygon(m_points.data(), m_nPointCount);
    m_rcPosition = pArea->GetBoundRect();
    ExpandForLabel(m_rcPosition);
    UnionParentBounds(m_rcPosition);
    SetRectDirty();
}

// Recomputes the rectangles in a fixed order: outline and m_rcBound, then m_rcReference, then the
// areas, and last the rotate handle, which uses the reference rectangle and the centre.
void CFODrawShape::UpdateBounds()
{
    // Taken before BuildOutlineArea, which overwrites m_rcPosition; it is compared further down to
    // tell the model and the view of a move.
    const CRect rcOldNormal = GetNormalRect();
    m_areaOutline.Clear();
    BuildOutlineArea(&m_areaOutline);
    CRect rc = m_areaOutline.GetBoundRect();
    rc.NormalizeRect();
    if (rc.top == rc.bottom)
        rc.bottom = FOAddClamped(rc.bottom, 1);
    if (rc.left == rc.right)
        rc.right = FOAddClamped(rc.right, 1);
    m_rcBound = rc;
    // Marks the label rectangle as outdated, so that BuildLabelArea measures the text again.
    SetStateFlag(1);

    CRect rcBase;
    GetBasePointsRect(rcBase);
    rcBase.NormalizeRect();
    // The rectangle of the points before the transform. GetRotateAngleExact maps its top edge, so
    // it has to be current before an angle is asked for.
    m_rcReference = rcBase;
    if (m_pModel)
        m_pModel->SetBoundsChanged(1);
    m_bBoundsStale = 0;

    UpdateAreas();

    CPoint ptHandle;
    if (GetRotateHandlePoint(ptHandle))
        FOExtendRectToPoint(m_rcPosition, ptHandle);

    if (m_pModel && GetNormalRect() != rcOldNormal) {
        m_pModel->InvalidateBounds();
        if (m_pView)
            m_pView->OnShapeMoved(this);
    }
    m_rcPosition.right = FOAddClamped(m_rcPosition.right, 1);
    m_rcPosition.bottom = FOAddClamped(m_rcPosition.bottom, 1);
    // GetNormalRect may just have cached the rectangle and cleared m_bRectDirty, so the mark is
    // needed again after the last growth.
    SetRectDirty();
}

// Widens rect by the label, the rotation centre and the frame, and as a side effect sets the
// centre when there is none yet. A centre at (0, 0) counts as not set.
void CFODrawShape::ExpandForLabel(CRect& rect)
{
    const CPoint& ptCentre = m_anchors[kAnchorCenter][0];
    const bool bTurnable = HasFrameHandles() && !GetPropRotateProtect();
    // A centre read with the shape stands, as one the shape set itself.
    if ((ptCentre.x != 0 || ptCentre.y != 0) && (!m_bLoaded || m_bCentreRead)) {
        if (GetPropLabelShow() && !m_rcLabelText.IsRectEmpty()) {
            RECT rc;
            FOUnionRect(rc, rect, GetLabelRect());
            rect = rc;
        }
        // The centre may have been dragged away from the shape, so the rectangle is stretched to
        // reach it. Composite shapes are left out of this.
        if (!IsCompositeShape() && bTurnable)
            FOExtendRectToPoint(rect, ptCentre);
    } else if (bTurnable) {
        const CPoint c(FOMidClamped(rect.left, rect.right), FOMidClamped(rect.top, rect.bottom));
        // Slots 0 and 2 hold the centre as it appears on the drawing, slot 1 the same point before
        // the transform. All three have to be set together; a rectangle from (0, 0) to (100, 40)
        // gives (50, 20) for the first two.
        m_anchors[kAnchorCenter][0] = c;
        m_anchors[kAnchorCenter][2] = c;
        m_anchors[kAnchorCenter][1] = CentreBase(*GetOrCreateMatrix(), m_basePoints, m_nPointCount, c);
    }
    if (!bTurnable)
        return;
    if (m_pModel)
        m_nRotateDistance = m_pModel->GetRotateHandleDistance();
    if (FOGetGlobalResources().m_bWithFrameHandles) {
        CRect rcBase;
        GetBasePointsRect(rcBase);
        // The base rectangle is mapped corner by corner, because after a rotation its box is
        // larger than that of two mapped corners.
        POINT corners[4] = {{rcBase.left, rcBase.top},
                            {rcBase.right, rcBase.top},
                            {rcBase.right, rcBase.bottom},
                            {rcBase.left, rcBase.bottom}};
        GetOrCreateMatrix()->TransformPoints(corners, 4);
        RECT rcFrame, rc;
        FOGetPointsBoundRect(rcFrame, corners, 4);
        FOUnionRect(rc, rect, rcFrame);
        rect = rc;
    }
    // Reached only by shapes that can be turned; from now on a centre that is set is kept by the
    // test above.
    m_bLoaded = 0;
}

// Covers the points before the transform, while GetCurrentPointsRect covers those after it. An
// empty list is passed as a null pointer.
void CFODrawShape::GetBasePointsRect(CRect& rect)
{
    RECT rc;
    FOGetPointsBoundRect(rc, m_basePoints.empty() ? nullptr : m_basePoints.data(), m_nPointCount);
    rect = rc;
}

void CFODrawShape::GetCurrentPointsRect(CRect& rect)
{
    RECT rc;
    FOGetPointsBoundRect(rc, m_points.empty() ? nullptr : m_points.data(), m_nPointCount);
    rect = rc;
    rect.NormalizeRect();
}

void CFODrawShape::UpdateRectFromPoints()
{
    RECT rc;
    FOGetPointsBoundRect(rc, m_points.empty() ? nullptr : m_points.data(), m_nPointCount);
    m_rcPosition = rc;
}

void CFODrawShape::UpdateRotateCenter()
{
    // A centre read with the shape is kept for one call: the flag is cleared here, and the next
    // call computes the centre from the rectangle.
    if (m_bCentreRead) {
        m_bCentreRead = false;
        return;
    }
    // The cached rectangle: empty on a shape just read, whose stored centre then stands.
    const CRect rc = CFOBaseShape::GetNormalRect();
    // In 64 bits: a damaged file may hold a rectangle wider than an int.
    const long long l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    if (r - l <= 0 || b - t <= 0)
        return;
    const CPoint c(static_cast<int>((l + r) / 2), static_cast<int>((t + b) / 2));
    m_anchors[kAnchorCenter][0] = c;
    m_anchors[kAnchorCenter][2] = c;
    m_anchors[kAnchorCenter][1] = CentreBase(*GetOrCreateMatrix(), m_basePoints, m_nPointCount, c);
}

// --- Rotation handle

BOOL CFODrawShape::CalcRotateHandlePoint(CPoint& point)
{
    if (m_pModel)
        m_nRotateDistance = m_pModel->GetRotateHandleDistance();
    const CPoint& ptCentre = m_anchors[kAnchorCenter][0];
    if (!HasFrameHandles() || GetPropRotateProtect() || (ptCentre.x == 0 && ptCentre.y == 0))
        return FALSE;
    // Filled on demand, since the handle may be asked for before UpdateBounds has run.
    if (m_rcReference.IsRectEmpty()) {
        GetBasePointsRect(m_rcReference);
        m_rcReference.NormalizeRect();
    }
    const CPoint& ptBase = m_anchors[kAnchorCenter][1];
    CPoint p(ptBase.x, m_rcReference.top);
    // The direction needs two distinct points. With the top at 10 and the centre at 12, p moves to
    // 8, 4 above the centre, instead of almost meeting it.
    if (ptBase.y < m_rcReference.top + 4)
        p.y = ptBase.y - 4;
    const CPoint pm = MapPoint(p);
    const CPoint cm = MapPoint(ptBase);
    // The angle points from p to the centre, so subtracting moves the handle outwards. For p at
    // (50, 0), the centre at (50, 20) and a distance of 15 the handle is at (50, -15).
    const double dAngle = std::atan2(static_cast<double>(cm.y - pm.y), static_cast<double>(cm.x - pm.x));
    const double d = static_cast<double>(m_nRotateDistance);
    point.x = pm.x - static_cast<int>(std::cos(dAngle) * d);
    point.y = pm.y - static_cast<int>(std::sin(dAngle) * d);
    return TRUE;
}

// Exists only in design mode. The point and the yes-or-no result are both cached, and are computed
// again when the stale flag is set or the model's handle distance has changed.
BOOL CFODrawShape::GetRotateHandlePoint(CPoint& point)
{
    if (!m_pModel || !m_pModel->IsDesignMode())
        return FALSE;
    const int nDistance = m_pModel->GetRotateHandleDistance();
    if (nDistance != m_nRotateHandleDistance) {
        m_bRotateHandleStale = 1;
        m_nRotateHandleDistance = nDistance;
    }
    if (m_bRotateHandleStale) {
        CPoint pt;
        m_nRotateHandleResult = CalcRotateHandlePoint(pt);
        m_ptRotateHandle = pt;
        m_bRotateHandleStale = 0;
    }
    point = m_ptRotateHandle;
    return m_nRotateHandleResult;
}

// Tells where the handle would be after a further turn by nAngle about (cx, cy), leaving the
// shape's own matrix alone. The combined matrix stays in m_scratchMatrix; if there is no handle,
// point is (-1, -1).
BOOL CFODrawShape::GetRotatedHandlePoint(CPoint& point, int nAngle, int cx, int cy)
{
    point = CPoint(-1, -1);
    CPoint ptHandle;
    if (!CalcRotateHandlePoint(ptHandle))
        return FALSE;
    CFOMatrix transform;
    if (m_pMatrix)
        transform = *m_pMatrix;
    m_scratchMatrix = transform;
    m_scratchMatrix.Translate(-cx, -cy);
    m_scratchMatrix.Rotate(nAngle);
    m_scratchMatrix.Translate(cx, cy);
    POINT pt = ptHandle;
    // The handle is taken back to base coordinates with the present transform and then forward
    // with the combined one, so the present rotation is not applied twice.
    transform.InverseTransformPoint(pt);
    m_scratchMatrix.TransformPoint(pt);
    point = pt;
    return TRUE;
}

// --- Text primitives

UINT CFODrawShape::GetDrawTextFormat()
{
    const int h = GetPropTextHorzAlign();
    const int v = GetPropTextVertAlign();
    const UINT nHorz = h == 1 ? DT_CENTER : h == 2 ? DT_RIGHT : DT_LEFT;
    // The vertical flags of DrawText work only with DT_SINGLELINE. For several lines they are left
    // out, and DrawCaptionText reads the vertical alignment from the property.
    if (GetPropMultiLine())
        return DT_WORDBREAK | nHorz;
    return DT_SINGLELINE | nHorz | (v == 1 ? DT_VCENTER : v == 2 ? DT_BOTTOM : 0u);
}

// Margins of one average character width in all, or four with a bullet to make room for it. The
// odd unit goes right: a width of 7 gives 3 and 4, with a bullet 14 and 14. If the metrics cannot
// be read the margins stay zero.
void CFODrawShape::GetCharSize(CRect& rcMargins, CDC* pDC)
{
    rcMargins.SetRectEmpty();
    if (!pDC)
        return;
    const int nFactor = GetPropBulletType() > 0 ? 4 : 1;
    CFont* pOld = pDC->SelectObject(GetDrawFont(pDC));
    TEXTMETRIC tm{};
    if (pDC->GetTextMetrics(&tm)) {
        rcMargins.left = tm.tmAveCharWidth * nFactor / 2;
        rcMargins.right = tm.tmAveCharWidth * nFactor - rcMargins.left;
        rcMargins.top = tm.tmExternalLeading / 2;
        rcMargins.bottom = tm.tmExternalLeading - rcMargins.top;
    }
    if (pOld)
        pDC->SelectObject(pOld);
}

// Breaks at line breaks and, for multi-line captions, between words, or inside a word too wide for
// the line. A single-line caption is returned whole, with any break characters in it. The font to
// measure with must already be selected.
int CFODrawShape::BreakTextLines(CDC* pDC, const CString& strText, const CRect& rect, CStringArray& arLines)
{
    arLines.RemoveAll();
    if (!pDC || strText.IsEmpty())
        return 0;
    const UINT nFormat = GetDrawTextFormat();
    if (nFormat & DT_SINGLELINE) {
        arLines.Add(strText);
        return 1;
    }

    const CSize szWindow = pDC->GetWindowExt();
    const CSize szViewport = pDC->GetViewportExt();
    // Measures with one horizontal unit per device unit and keeps the ratio of the window extents:
    // a 1000 by 800 window on a 500 wide viewport becomes 500 by 400. The extents are put back at
    // the end, so no return may be added in between.
    if (szWindow.cx != 0)
        pDC->SetWindowExt(szViewport.cx, static_cast<int>(static_cast<double>(szViewport.cx) / szWindow.cx * szWindow.cy));

    const bool bWrap = (nFormat & DT_WORDBREAK) != 0;
    const int w = GetLineWidth();
    CRect rc(FOLayoutRect(rect));
    rc.DeflateRect(std::max(w / 2, 1), std::max(w / 2, 1), std::max(w - w / 2, 1), std::max(w - w / 2, 1));
    CRect rcMargins;
    GetCharSize(rcMargins, pDC);
    rc.DeflateRect(&rcMargins);
    // For a width of 100, a line width of 1 and margins of 3 and 4, this is 100 - 2 - 7 + 1 = 92.
    const int nAvailable = FOAddClamped(rc.Width(), 1);

    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int h = tm.tmHeight + tm.tmExternalLeading;
    // True if the box is higher than a line and a third; for h = 12 it must exceed 16. Otherwise a
    // line that is too wide is filled up character by character instead of ending between words.
    const bool bRoom = h < rc.Height() - h / 3;

    const LPCTSTR s = strText.GetString();
    const int n = strText.GetLength();
    auto widthOf = [&](int nFrom, int nTo) { return pDC->GetTextExtent(s + nFrom, nTo - nFrom).cx; };
    // Whether the text from the line start to nTo is wider than the line. The width measured
    // last, from the line start to nKnownTo, plus the new piece and at most one widest character
    // for each join since tells a run that surely fits without measuring the line again; a long
    // piece is judged by its first characters, doubled in number while they fit, when they are
    // already too wide: a line costs about what it holds, never the rest of its word.
    constexpr int kProbe = 1024;
    const long long nJoin = std::max<long long>(1, tm.tmMaxCharWidth);
    int nKnownFrom = -1, nKnownTo = 0, nJoins = 0;
    long long nKnownWidth = 0;
    auto overflows = [&](int nFrom, int nTo) {
        if (nKnownFrom == nFrom && nKnownTo <= nTo) {
            const long long nSum = nKnownWidth + widthOf(nKnownTo, nTo);
            // With 92 available, 40 known, a piece of 20 and a widest character of 15, 60 + 15
            // still fits, so the line is not measured again. A sum above the limit proves nothing
            // and leads to the exact measurement below.
            if (nSum + (nJoins + 1) * nJoin <= nAvailable) {
                nKnownWidth = nSum;
                nKnownTo = nTo;
                ++nJoins;
                return false;
            }
        }
        // The start known to fit; a long piece after it is probed.
        const long long nBase = nKnownFrom == nFrom && nKnownTo <= nTo ? nKnownTo - nFrom : 0;
        if (nTo - nFrom - nBase > kProbe) {
            for (long long m = 64; nBase + m < nTo - nFrom; m *= 2) {
                if (widthOf(nFrom, nFrom + static_cast<int>(nBase + m)) > nAvailable)
                    return true;
            }
        }
        // A width that is too large is stored as well. That does no harm, because the line then
        // ends and the next one has another start, which makes the stored width unusable.
        nKnownFrom = nFrom;
        nKnownTo = nTo;
        nJoins = 0;
        nKnownWidth = widthOf(nFrom, nTo);
        return nKnownWidth > nAvailable;
    };
    // Zero means no limit; BreakShownTextLines sets one for the length of its call.
    const int nLimit = m_nBreakLineLimit > 0 ? m_nBreakLineLimit : INT_MAX;

    // The end of the word from nFrom on; a word cut over several lines is scanned once.
    int nWordFrom = 0, nWordEnd = 0;
    auto wordEnd = [&](int nFrom) {
        if (nFrom < nWordFrom || nFrom >= nWordEnd) {
            nWordFrom = nWordEnd = nFrom;
            while (nWordEnd < n && !IsBlank(s[nWordEnd]) && !IsBreak(s[nWordEnd]))
                ++nWordEnd;
        }
        return nWordEnd;
    };

    // For each line, i is the end of what is accepted, j the end of the next word and k the
    // position behind the blanks after it. Only text up to j is tested, so trailing blanks never
    // cause a wrap.
    int pos = 0;
    while (pos < n && arLines.GetSize() < nLimit) {
        const int nStart = pos;
        int i = pos;
        int nWords = 0;
        bool bOverflow = false;
        for (;;) {
            int j = i;
            while (j < n && IsBlank(s[j]))
                ++j;
            j = wordEnd(j);
            if (j > i && bWrap && overflows(nStart, j)) {
                bOverflow = true;
                break;
            }
            if (j > i)
                ++nWords;
            int k = j;
            while (k < n && IsBlank(s[k]))
                ++k;
            i = k;
            if (i >= n || IsBreak(s[i]))
                break;
        }
        if (!bOverflow) {
            arLines.Add(CString(s + nStart, i - nStart));
            if (i >= n)
                break;
            pos = i + 1;
            // "\r\n" counts as one break, a lone "\r" or "\n" as one each.
            if (s[i] == u'\r' && pos < n && s[pos] == u'\n')
                ++pos;
            // A break at the very end opens one more, empty line: "a\r\n" gives "a" and "".
            if (pos >= n && arLines.GetSize() < nLimit)
                arLines.Add(CString());
            continue;
        }
        // The line ends before the word that did not fit and keeps the blanks ahead of it. With
        // room for seven characters "aaa bbb ccc" gives "aaa bbb " and "ccc".
        if (nWords > 0 && bRoom) {
            arLines.Add(CString(s + nStart, i - nStart));
            pos = i;
            continue;
        }
        // As many characters as fit, at least one: doubled while they fit, then halved.
        int nFit = 1, nOver = 0;
        // If ten characters fit, nFit grows 1, 2, 4, 8 and 16 is too many; then 12 fails, 10 fits,
        // 11 fails. The first character is taken unmeasured, so pos moves on even in a very narrow
        // box.
        while (nOver == 0) {
            const int m = static_cast<int>(std::min<long long>(2LL * nFit, n - nStart));
            if (m <= nFit)
                break;
            if (widthOf(nStart, nStart + m) <= nAvailable)
                nFit = m;
            else
                nOver = m;
        }
        while (nOver > nFit + 1) {
            const int m = nFit + (nOver - nFit) / 2;
            if (widthOf(nStart, nStart + m) <= nAvailable)
                nFit = m;
            else
                nOver = m;
        }
        arLines.Add(CString(s + nStart, nFit));
        pos = nStart + nFit;
    }

    if (szWindow.cx != 0)
        pDC->SetWindowExt(szWindow.cx, szWindow.cy);
    return static_cast<int>(arLines.GetSize());
}

// Breaks only as many lines as the height can show, plus two, which keeps a long text in a small
// box cheap. A height of 100 and a text height of 16 give 6 + 2 = 8 lines.
int CFODrawShape::BreakShownTextLines(CDC* pDC, const CString& strText, const CRect& rect, CStringArray& arLines)
{
    if (!pDC)
        return BreakTextLines(pDC, strText, rect, arLines);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const long long nShown = std::abs(static_cast<long long>(rect.Height())) / std::max<long long>(1, tm.tmHeight) + 2;
    // The destructor resets the limit however the method is left, so that later direct calls of
    // BreakTextLines again return all lines.
    struct Limit {
        int& nLimit;
        ~Limit() { nLimit = 0; }
    } limit{m_nBreakLineLimit};
    m_nBreakLineLimit = static_cast<int>(std::min<long long>(nShown, INT_MAX));
    return BreakTextLines(pDC, strText, rect, arLines);
}

void CFODrawShape::MeasureText(CSize& size, CDC* pDC, const CString& strText, const CRect& rect, int& nLineHeight)
{
    size = CSize(0, 0);
    nLineHeight = 0;
    if (!pDC)
        return;
    CFont* pOld = pDC->SelectObject(GetDrawFont(pDC));
    FOMeasureTextLines(*this, pDC, strText, rect, size, nLineHeight);
    if (pOld)
        pDC->SelectObject(pOld);
}

// Measures with the font already selected in pDC; MeasureText selects the shape's font around this
// call. Without a line limit set, the size covers the whole text and not just the visible part.
void FOMeasureTextLines(CFODrawShape& shape, CDC* pDC, const CString& strText, const CRect& rect, CSize& size,
                        int& nLineHeight)
{
    size = CSize(0, 0);
    nLineHeight = 0;
    if (!pDC)
        return;
    CStringArray arLines;
    shape.BreakTextLines(pDC, strText, rect, arLines);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    nLineHeight = tm.tmHeight;
    for (INT_PTR i = 0; i < arLines.GetSize(); ++i) {
        CSize szLine = arLines[i].IsEmpty() ? CSize(1, tm.tmHeight) : pDC->GetTextExtent(arLines[i]);
        // The first line's measured height replaces the one from the metrics.
        if (i == 0)
            nLineHeight = szLine.cy;
        size.cy += szLine.cy;
        size.cx = std::max(size.cx, szLine.cx);
    }
    // No lines at all still give the size of one average character, so an empty text has an
    // extent.
    if (size.cx == 0 && size.cy == 0) {
        size.cy = tm.tmHeight + tm.tmExternalLeading;
        size.cx = tm.tmAveCharWidth;
    }
}

// Converts points, 72 to the inch, to logical units: at 96 dots per inch with one unit per pixel,
// 9 points give 12. The origin is converted too and subtracted, so shifted window or viewport
// origins cancel out.
int CFODrawShape::GetFontPointSize(double dPoints, CDC* pDC, BOOL bVertical)
{
    MeasureDC dc(pDC);
    CDC* pAttrib = dc->GetAttribDC();
    // A size a damaged file states stays within the int range.
    POINT pts[2] = {{static_cast<LONG>(FOTruncate(pAttrib->GetDeviceCaps(LOGPIXELSX) * dPoints / 72.0)),
                     static_cast<LONG>(FOTruncate(pAttrib->GetDeviceCaps(LOGPIXELSY) * dPoints / 72.0))},
                    {0, 0}};
    pAttrib->DPtoLP(pts, 2);
    const long long nSize = bVertical ? static_cast<long long>(pts[0].y) - pts[1].y : static_cast<long long>(pts[0].x) - pts[1].x;
    // On an upward y axis the difference is negative, hence the absolute value.
    return static_cast<int>(std::min<long long>(std::llabs(nSize), INT_MAX));
}

// The result is in points and not in device pixels: 16 pixels at 96 dots per inch give 12. nLength
// is only read. A device that reports no resolution gives 0.
int CFODrawShape::LogicalToDevice(int& nLength, CDC* pDC, BOOL bVertical)
{
    MeasureDC dc(pDC);
    CDC* pAttrib = dc->GetAttribDC();
    POINT pts[2] = {{nLength, nLength}, {0, 0}};
    pAttrib->LPtoDP(pts, 2);
    const int nDpi = pAttrib->GetDeviceCaps(bVertical ? LOGPIXELSY : LOGPIXELSX);
    if (nDpi <= 0)
        return 0;
    // In 64 bits: a length near the int range stays a length, not an overflow.
    const long long d = bVertical ? std::llabs(static_cast<long long>(pts[0].y) - pts[1].y)
                                  : std::llabs(static_cast<long long>(pts[0].x) - pts[1].x);
    return FOClampToInt(d * 72 / nDpi);
}

void CFODrawShape::DrawTabOrder(CDC* pDC)
{
    CString strText;
    strText.Format(u"%u", static_cast<unsigned>(m_nTabOrder));
    const int s = GetHandleSize() * 4 / 3;
    const CSize sz = pDC->GetTextExtent(strText);
    // The box grows with the number but is never smaller than four thirds of a handle: a handle
    // size of 6 gives at least 8.
    const int w = std::max(static_cast<int>(sz.cx), s);
    const int h = std::max(static_cast<int>(sz.cy), s);
    const CRect box(m_rcPosition.left - 6, m_rcPosition.top - 6, m_rcPosition.left - 6 + w, m_rcPosition.top - 6 + h);
    const COLORREF crFill = 0x800000;
    FOGetVisualProxy()->DrawLabelBox(pDC, box, &crFill, strText);
}

void CFODrawShape::DrawLabelText(CDC* pDC, const CString& strText, CRect* pRect, UINT nFormat)
{
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF crText = 0;
    GetPropColor(crText, P_ID_FONT_COLOR);
    BOOL bDisabled = FALSE;
    GetPropBool(bDisabled, P_ID_DISABLED);
    if (bDisabled)
        crText = FOGetGlobalResources().m_crBtnShadow;
    const COLORREF crOld = pDC->SetTextColor(crText);
    pDC->DrawText(strText, pRect, nFormat);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

// Runs DrawCaptionText without painting and returns its rectangle in rect; for an empty text rect
// keeps its value. A non-zero nMode lays the text out on the shape's own points instead of on
// rect.
void CFODrawShape::CalcTextRect(CDC* pDC, CRect& rect, int nMode)
{
    const CString strText = GetDrawText();
    COLORREF crText = 0;
    GetPropColor(crText, P_ID_FONT_COLOR);
    const BOOL bOutline = nMode;
    const BOOL bDraw = FALSE;
    DrawCaptionText(pDC, strText, rect, GetDrawTextFormat(), &crText, &bOutline, &bDraw);
    if (!strText.IsEmpty())
        rect = m_rcLabelText;
    // Marks the measurement as current, so BuildLabelArea does not repeat it until the bounds
    // change.
    SetStateFlag(0);
    SetRectDirty();
}

// The text is laid out in the bounds of the outline area, not in m_rcPosition, which may already
// have grown by the label.
void CFODrawShape::GetTextBoxRect(CRect& rect, CDC*, int& nFlag)
{
    rect = m_rcBound;
    rect.NormalizeRect();
    nFlag = 1;
}

// --- Fills and shadows

namespace {

// A null pointer or a count of zero or less gives an empty list, so a caller that passes on the
// list's size never pairs null with a positive count.
std::vector<POINT> CopyPoints(const POINT* pPoints, int nCount)
{
    return pPoints && nCount > 0 ? std::vector<POINT>(pPoints, pPoints + nCount) : std::vector<POINT>();
}

}  // namespace

// Gradient and alpha are set on the shared proxy and not passed with the fill, so this has to run
// right before each fill that uses them. The gradient is set only for brush type 110.
void CFODrawShape::PrepareProxyFill()
{
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    int nType = 1;
    GetPropInt(nType, P_ID_BURSHTYPE);
    if (nType == 110) {
        auto read = [this](int nId) {
            int n = 0;
            GetPropInt(n, nId);
            return n;
        };
        FOPGradient gradient;
        gradient.SetStyle(read(P_ID_GRADIENT_TYPE));
        gradient.SetAngle(static_cast<SHORT>(read(P_ID_GRADIENT_ANGLE)));
        gradient.SetBorder(static_cast<SHORT>(read(P_ID_GRADIENT_BORDER)));
        gradient.SetOffsetX(static_cast<SHORT>(read(P_ID_GRADIENT_CENTERX)));
        gradient.SetOffsetY(static_cast<SHORT>(read(P_ID_GRADIENT_CENTERY)));
        pProxy->SetFillGradient(gradient);
    }
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    pProxy->SetDrawAlpha(&nAlpha);
}

// Colours and brush type come from the caller, but the brush is the shape's own from GetBrush. The
// fill methods below work alike, except FillPolyPolygon, which takes the colours, type and extent
// from the shape as well.
void CFODrawShape::FillPath(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crBack, COLORREF crPattern,
                            int nBrushType)
{
    PrepareProxyFill();
    FOGetVisualProxy()->FillClosedBezier(pDC, pPoints, nCount, crBack, crPattern, nBrushType, GetBrush(pDC));
}

void CFODrawShape::FillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crBack, COLORREF crPattern,
                               int nBrushType)
{
    PrepareProxyFill();
    FOGetVisualProxy()->FillPolygon(pDC, pPoints, nCount, crBack, crPattern, nBrushType, GetBrush(pDC));
}

void CFODrawShape::FillRectAsPolygon(CDC* pDC, const CRect& rect, COLORREF crBack, COLORREF crPattern, int nBrushType)
{
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    FillPolygon(pDC, corners, 4, crBack, crPattern, nBrushType);
}

void CFODrawShape::FillRoundRect(CDC* pDC, const CRect& rect, const CSize& szCorner, COLORREF crBack,
                                 COLORREF crPattern, int nBrushType)
{
    PrepareProxyFill();
    FOGetVisualProxy()->FillRoundRect(pDC, rect, szCorner, crBack, crPattern, nBrushType, GetBrush(pDC));
}

void CFODrawShape::FillEllipse(CDC* pDC, const CRect& rect, COLORREF crBack, COLORREF crPattern, int nBrushType)
{
    PrepareProxyFill();
    FOGetVisualProxy()->FillEllipse(pDC, rect, crBack, crPattern, nBrushType, GetBrush(pDC));
}

void CFODrawShape::FillPolyPolygon(CDC* pDC, const POINT* pPoints, const INT* pCounts, int nPolygons)
{
    PrepareProxyFill();
    FOGetVisualProxy()->FillPolyPolygon(pDC, pPoints, pCounts, nPolygons, GetNormalBoundRect(), GetBkColor(),
                                        GetPatternColor(), GetBrushType(), GetBrush(pDC));
}

void CFODrawShape::FillBezier(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crBack, COLORREF crPattern,
                              int nBrushType)
{
    PrepareProxyFill();
    FOGetVisualProxy()->FillBezierArea(pDC, pPoints, nCount, crBack, crPattern, nBrushType, GetBrush(pDC));
}

void CFODrawShape::DrawShadowPath(CDC* pDC, const POINT* pPoints, int nCount)
{
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
    std::vector<POINT> points = CopyPoints(pPoints, nCount);
    FOGetVisualProxy()->FillClosedBezierOffset(pDC, points.data(), static_cast<int>(points.size()),
                                               GetPropShadowColor(), GetPropShadowPatternColor(),
                                               GetPropShadowBrushType(), GetPropShadowOffsetX(),
                                               GetPropShadowOffsetY(), GetShadowBrush(pDC));
}

void CFODrawShape::DrawShadowPolygon(CDC* pDC, const POINT* pPoints, int nCount)
{
    std::vector<POINT> points = CopyPoints(pPoints, nCount);
    FOGetVisualProxy()->FillPolygonOffset(pDC, points.data(), static_cast<int>(points.size()), GetPropShadowColor(),
                                          GetPropShadowPatternColor(), GetPropShadowBrushType(),
                                          GetPropShadowOffsetX(), GetPropShadowOffsetY(), GetShadowBrush(pDC));
}

void CFODrawShape::DrawShadowPolyPolygon(CDC* pDC, const POINT* pPoints, const INT* pCounts, int nPolygons)
{
    int nTotal = 0;
    // The number of points to copy is the sum of the counts, so {4, 3} copies 7. Negative counts
    // add nothing, and without counts no points are copied.
    for (int i = 0; pCounts && i < nPolygons; ++i)
        nTotal += std::max(pCounts[i], 0);
    std::vector<POINT> points = CopyPoints(pPoints, nTotal);
    const int dx = GetPropShadowOffsetX();
    const int dy = GetPropShadowOffsetY();
    const CRect rcBound = GetNormalBoundRect();
    // Only the extent is moved here; the points go to the proxy unmoved, together with dx and dy.
    const CRect rcExtent(FOAddClamped(rcBound.left, dx), FOAddClamped(rcBound.top, dy), FOAddClamped(rcBound.right, dx),
                         FOAddClamped(rcBound.bottom, dy));
    FOGetVisualProxy()->FillPolyPolygonPass(pDC, points.data(), pCounts, nPolygons, rcExtent, GetPropShadowColor(),
                                            GetPropShadowPatternColor(), GetPropShadowBrushType(), dx, dy,
                                            GetShadowBrush(pDC));
}

void CFODrawShape::DrawShadowBezier(CDC* pDC, const POINT* pPoints, int nCount)
{
    std::vector<POINT> points = CopyPoints(pPoints, nCount);
    FOGetVisualProxy()->FillBezierAreaOffset(pDC, points.data(), static_cast<int>(points.size()),
                                             GetPropShadowColor(), GetPropShadowPatternColor(),
                                             GetPropShadowBrushType(), GetPropShadowOffsetX(),
                                             GetPropShadowOffsetY(), GetShadowBrush(pDC));
}

void CFODrawShape::FillGradientRect(CDC* pDC, const CRect& rect, COLORREF crFrom, COLORREF crTo, int nType)
{
    FODrawGradientRect(pDC, rect, crFrom, crTo, nType, nullptr);
}

// --- Tracking feedback

void CFODrawShape::PrepareTrackDC(CDC* pDC)
{
    pDC->SaveDC();
    if (!m_pTrackPen) {
        int nWidth = GetLineWidth();
        if (nWidth == -1)
            nWidth = 1;
        m_pTrackPen = FOGetVisualProxy()->CreateHighlightPen(&nWidth);
    }
    if (m_pTrackPen)
        pDC->SelectObject(m_pTrackPen);
    pDC->SelectStockObject(NULL_BRUSH);
    // With this mode, drawing the same figure a second time restores the pixels beneath it, so a
    // tracker is erased by drawing it again. The empty brush leaves the inside alone.
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->SetBkMode(TRANSPARENT);
}

// Must follow each PrepareTrackDC. The DC is restored first, because a pen should not be deleted
// while it is selected.
void CFODrawShape::EndTrackDC(CDC* pDC)
{
    pDC->RestoreDC(-1);
    DeleteTrackPen();
}

void CFODrawShape::DeleteTrackPen()
{
    delete m_pTrackPen;
    // Null makes the next PrepareTrackDC create a new pen, with the line width of that moment.
    m_pTrackPen = nullptr;
}

void CFODrawShape::DrawTrackPolygon(CDC* pDC)
{
    FOGetVisualProxy()->DrawPolygonOutline(pDC, m_trackPoints.empty() ? nullptr : m_trackPoints.data(),
                                           m_nTrackPointCount);
}

void CFODrawShape::DrawTracker(CDC* pDC) { DrawTrackPolygon(pDC); }

void CFODrawShape::DrawTrackerAlias(CDC* pDC) { DrawTrackPolygon(pDC); }

namespace {

// For curves PolyBezier expects one start point and three more for each segment, so n should be 4,
// 7, 10 and so on.
void DrawTrackFigure(CDC* pDC, const FOPPointList& arPoints, BOOL bBezier, BOOL bClose)
{
    const int n = static_cast<int>(arPoints.GetSize());
    if (n <= 0)
        return;
    if (bBezier) {
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        std::vector<POINT> pts(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            pts[static_cast<std::size_t>(i)] = arPoints[i];
        pDC->PolyBezier(pts.data(), n);
        pDC->SetBkMode(nOldMode);
        // A curve is closed with a straight line, and only if its ends differ.
        if (bClose && (arPoints[0].x != arPoints[n - 1].x || arPoints[0].y != arPoints[n - 1].y)) {
            pDC->MoveTo(arPoints[n - 1]);
            pDC->LineTo(arPoints[0]);
        }
        return;
    }
    pDC->MoveTo(arPoints[0]);
    for (int i = 0; i < n; ++i)
        pDC->LineTo(arPoints[i]);
    if (bClose && n > 1)
        pDC->LineTo(arPoints[0]);
}

}  // namespace

// The points must be in device units, because the mapping is reset to plain pixels. The figure is
// drawn twice, with feedback pen 1 and then 3 on top; if a pen is missing, the one selected before
// is used.
void CFODrawShape::DrawTrackCurve(CDC* pDC, const FOPPointList& arPoints, BOOL bBezier, BOOL bClose)
{
    pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    FOGlobalResources& res = FOGetGlobalResources();
    for (int nPen : {1, 3}) {
        if (CPen* pPen = res.m_penFeedback[static_cast<std::size_t>(nPen)].get())
            pDC->SelectObject(pPen);
        DrawTrackFigure(pDC, arPoints, bBezier, bClose);
    }
    pDC->RestoreDC(-1);
}

// As DrawTrackCurve, but in a single pass with feedback pen 2.
void CFODrawShape::DrawTrackCurveSingle(CDC* pDC, const FOPPointList& arPoints, BOOL bBezier, BOOL bClose)
{
    pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    if (CPen* pPen = FOGetGlobalResources().m_penFeedback[2].get())
        pDC->SelectObject(pPen);
    DrawTrackFigure(pDC, arPoints, bBezier, bClose);
    pDC->RestoreDC(-1);
}

void CFODrawShape::DrawTrackOutline(CDC* pDC)
{
    FOPPointList arPoints;
    GetOutlinePointList(arPoints);
    if (arPoints.GetSize() == 0)
        return;
    // Converted while the caller's mapping is still in force; the drawing methods then switch to
    // pixels.
    pDC->LPtoDP(arPoints.GetData(), static_cast<int>(arPoints.GetSize()));
    if (m_nTrackStyle)
        DrawTrackCurve(pDC, arPoints, FALSE, IsClosed());
    else
        DrawTrackCurveSingle(pDC, arPoints, FALSE, IsClosed());
}

// Follows the bounding rectangle instead of the outline and is always closed.
void CFODrawShape::DrawTrackFrame(CDC* pDC)
{
    const CRect rc = GetBoundRect();
    FOPPointList arPoints;
    arPoints.Add(CPoint(rc.left, rc.top));
    arPoints.Add(CPoint(rc.right, rc.top));
    arPoints.Add(CPoint(rc.right, rc.bottom));
    arPoints.Add(CPoint(rc.left, rc.bottom));
    pDC->LPtoDP(arPoints.GetData(), 4);
    if (m_nTrackStyle)
        DrawTrackCurve(pDC, arPoints, FALSE, TRUE);
    else
        DrawTrackCurveSingle(pDC, arPoints, FALSE, TRUE);
}

void CFODrawShape::DrawRotateCenter(CDC* pDC)
{
    if (!HasFrameHandles() || GetPropRotateProtect())
        return;
    const CPoint& p = m_anchors[kAnchorCenter][2];
    const int h = GetHandleSize();
    CRect rc(p.x - h / 2, p.y - h / 2, p.x + h / 2, p.y + h / 2);
    // LineTo leaves out its end point, so the extra unit lets the first diagonal reach p + h / 2.
    // With h = 7 it covers 3 units on either side of the centre.
    rc.right = FOAddClamped(rc.right, 1);
    rc.bottom = FOAddClamped(rc.bottom, 1);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->MoveTo(rc.right, rc.top);
    pDC->LineTo(rc.left, rc.bottom);
}
