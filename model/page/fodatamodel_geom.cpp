// Geometric edits of the page's shapes: moves, scales, turns and skews, shapes kept on the
// canvas, the page resized with its drawing, the page size taken from a shape, default colours
// and the bounds of shape lists.
#include "geom/folinerect.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/fofraction.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

namespace {

// A scale that can be undone: finite and not 0.
bool IsUsableFactor(double d) { return std::isfinite(d) && d != 0.0; }

bool IsNoScale(double sx, double sy) { return sx == 1.0 && sy == 1.0; }

// Runs the edit; FALSE when the shape code throws.
template <typename Fn>
BOOL Guarded(Fn fn)
{
    try {
        fn();
    } catch (const std::exception&) {
        return FALSE;
    }
    return TRUE;
}

void ScaleAboutAnchor(CFODrawShape* pShape, double sx, double sy, int nAnchor)
{
    POINT pt;
    FOGetRectPointByIndex(pt, pShape->GetBoundRect(), nAnchor);
    pShape->Scale(sx, sy, pt.x, pt.y);
    pShape->UpdateParentBounds();
}

// The union with a rectangle; the first one taken as it is.
void AddToUnion(CRect& rcUnion, BOOL& bAny, const CRect& rc)
{
    if (!bAny) {
        rcUnion = rc;
        bAny = TRUE;
        return;
    }
    RECT out;
    FOUnionRect(out, rcUnion, rc);
    rcUnion = CRect(out);
}

// A double as the nearest decimal fraction (an invalid fraction when it does not fit).
FOFraction FractionOf(double d)
{
    FOFraction f;
    f.InitFromDouble(d);
    return f;
}

// The coordinate times the fraction, truncated toward zero, kept within int.
int TimesFraction(int v, const FOFraction& f)
{
    if (!f.IsValid())
        return v;
    const std::int64_t r = static_cast<std::int64_t>(v) * f.m_nNumerator / f.m_nDenominator;
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace

// --- moving

BOOL CFODataModel::MoveShape(CFODrawShape* pShape, int dx, int dy)
{
    if (!pShape)
        return FALSE;
    const BOOL bDone = Guarded([&] {
        pShape->OffsetPosition(dx, dy);
        pShape->UpdateBounds();
        pShape->UpdateParentBounds();
        pShape->SetExtraRect(pShape->GetNormalRect());
        pShape->ResetTrackPoints();
    });
    if (bDone)
        SetModifiedFlag(TRUE);
    return bDone;
}

BOOL CFODataModel::KeepShapeOnCanvas(CFODrawShape* pShape)
{
    if (!pShape)
        return FALSE;
    const CRect b = pShape->GetBoundRect();
    const CRect c = GetExtentRect();
    // The far edges are checked where the near-edge correction put the shape, so that one
    // wider (taller) than the canvas ends on its right (bottom) edge.
    int x = b.left > c.left ? b.left : c.left;
    int y = b.top > c.top ? b.top : c.top;
    if (x + b.Width() > c.right)
        x -= x + b.Width() - c.right;
    if (y + b.Height() > c.bottom)
        y -= y + b.Height() - c.bottom;
    pShape->MoveIfAllowed(x - b.left, y - b.top);
    return pShape->GetBoundRect() != b;
}

// --- scaling

BOOL CFODataModel::ScaleShapes(CFOCompList* pShapes, double sx, double sy, int nAnchor)
{
    if (!pShapes || IsNoScale(sx, sy) || !IsUsableFactor(sx) || !IsUsableFactor(sy))
        return FALSE;
    const BOOL bDone = Guarded([&] {
        for (CFODrawShape* pShape : FOShapesOf(pShapes))
            ScaleAboutAnchor(pShape, sx, sy, nAnchor);
    });
    if (bDone)
        SetModifiedFlag(TRUE);
    return bDone;
}

BOOL CFODataModel::ScaleShapeAbout(CFODrawShape* pShape, double sx, double sy, int nAnchor)
{
    if (!pShape || IsNoScale(sx, sy) || !IsUsableFactor(sx) || !IsUsableFactor(sy))
        return FALSE;
    const BOOL bDone = Guarded([&] { ScaleAboutAnchor(pShape, sx, sy, nAnchor); });
    if (bDone)
        SetModifiedFlag(TRUE);
    return bDone;
}

BOOL CFODataModel::ScaleShapesAbout(CFOCompList* pShapes, double* pdX, double* pdY, double sx, double sy)
{
    if (!pShapes || !pdX || !pdY || IsNoScale(sx, sy) || !IsUsableFactor(sx) || !IsUsableFactor(sy))
        return FALSE;
    const BOOL bDone = Guarded([&] {
        for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
            pShape->Scale(sx, sy, *pdX, *pdY);
            pShape->UpdateParentBounds();
        }
    });
    if (bDone)
        SetModifiedFlag(TRUE);
    return bDone;
}

BOOL CFODataModel::ScaleShapesAboutOrigin(double* pdX, double* pdY)
{
    if (!pdX || !pdY)
        return FALSE;
    const FOFraction fx = FractionOf(*pdX);
    const FOFraction fy = FractionOf(*pdY);
    const CPoint origin(m_rcCanvas.left, m_rcCanvas.top);
    for (int i = 0; i < GetShapeCount(); ++i)
        if (CFODrawShape* pShape = GetShapeAt(i))
            pShape->ScaleByFractions(origin, fx, fy);
    return TRUE;
}

// --- turning and skewing

BOOL CFODataModel::RotateShapes(CFOCompList* pShapes, int nAngle)
{
    if (!pShapes || nAngle == 0)
        return FALSE;
    const BOOL bDone = Guarded([&] {
        for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
            double cx = 0.0, cy = 0.0;
            pShape->GetRotateCenterD(cx, cy);
            pShape->RotateAround(static_cast<double>(nAngle), cx, cy);
            pShape->UpdateParentBounds();
        }
    });
    if (bDone)
        SetModifiedFlag(TRUE);
    return bDone;
}

BOOL CFODataModel::RotateShapeAbout(CFODrawShape* pShape, double cx, double cy, int nAngle)
{
    if (!pShape || nAngle == 0)
        return FALSE;
    const BOOL bDone = Guarded([&] {
        pShape->RotateAround(static_cast<double>(nAngle), cx, cy);
        pShape->UpdateParentBounds();
    });
    if (bDone)
        SetModifiedFlag(TRUE);
    return bDone;
}

BOOL CFODataModel::RotateListAround(CFOCompList* pShapes, CFOCompList* pAll, double cx, double cy, int nAngle)
{
    if (!pShapes || nAngle == 0)
        return FALSE;
    const std::vector<CFODrawShape*> shapes = FOShapesOf(pShapes);
    const auto turn = [&] {
        for (CFODrawShape* pShape : shapes)
            if (pShape->HasFrameHandles()) {
                pShape->RotateAround(static_cast<double>(nAngle), cx, cy);
                pShape->UpdateParentBounds();
            }
    };
    if (shapes.size() < 2 || !pAll) {
        turn();
        return TRUE;
    }
    const CPoint c0 = GetListBoundRect(pAll).CenterPoint();
    turn();
    if (pAll->GetCount() == pShapes->GetCount()) {
        const CPoint c1 = GetListBoundRect(pAll).CenterPoint();
        if (c1 != c0)
            MoveShapes(pShapes, c0.x - c1.x, c0.y - c1.y);
    }
    return TRUE;
}

BOOL CFODataModel::SkewShapesX(CFOCompList* pShapes, int nAngle, double x, double y)
{
    if (!pShapes || nAngle == 0)
        return FALSE;
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        if (pShape->HasFrameHandles()) {
            pShape->SkewXAround(nAngle, x, y);
            pShape->UpdateParentBounds();
        }
    return TRUE;
}

BOOL CFODataModel::SkewShapesByDrag(CFOCompList* pShapes, CFOCompList*, const CPoint& ptFrom, const CPoint& ptTo)
{
    if (!pShapes || ptFrom == ptTo)
        return FALSE;
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        if (pShape->HasFrameHandles())
            pShape->TrackSkew(&ptFrom, &ptTo);
    return TRUE;
}

BOOL CFODataModel::SkewShapesY(CFOCompList* pShapes, int nAngle, double x, double y)
{
    if (!pShapes || nAngle == 0)
        return FALSE;
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        if (pShape->HasFrameHandles()) {
            pShape->SkewYAround(nAngle, x, y);
            pShape->UpdateParentBounds();
        }
    return TRUE;
}

// --- rectangles, page size and colours

BOOL CFODataModel::SetShapeRect(CFODrawShape* pShape, CRect rect, int, int, int, int)
{
    if (!pShape)
        return FALSE;
    const BOOL bDone = Guarded([&] {
        // A draw shape's rectangle follows its points: the shape is fitted into the rectangle.
        pShape->SetPosition(rect);
        pShape->SetExtraRect(rect);
        pShape->ResetTrackPoints();
        pShape->UpdateParentBounds();
    });
    if (bDone)
        SetModifiedFlag(TRUE);
    return bDone;
}

namespace {

// The page outline's four points on the canvas rectangle's corners.
void FollowCanvas(CFODrawShape* pOutline, const CRect& rc)
{
    if (!pOutline || pOutline->GetPointCount() < 4)
        return;
    pOutline->SetPoint(0, CPoint(rc.left, rc.top));
    pOutline->SetPoint(1, CPoint(rc.right, rc.top));
    pOutline->SetPoint(2, CPoint(rc.right, rc.bottom));
    pOutline->SetPoint(3, CPoint(rc.left, rc.bottom));
    pOutline->UpdateBounds();
}

}  // namespace

BOOL CFODataModel::SetPageSizeFromShape(CFODrawShape* pShape, int nLeft, int nTop, int nRight, int nBottom)
{
    return SetPageSizeWithShape(pShape, nullptr, CRect(nLeft, nTop, nRight, nBottom));
}

BOOL CFODataModel::SetPageSizeAndCaptionFromShape(CFODrawShape* pShape, const CString& strCaption, int nLeft,
                                                  int nTop, int nRight, int nBottom)
{
    return SetPageSizeWithShape(pShape, &strCaption, CRect(nLeft, nTop, nRight, nBottom));
}

BOOL CFODataModel::SetPageSizeWithShape(CFODrawShape* pShape, const CString* pCaption, const CRect& rect)
{
    if (!pShape)
        return FALSE;
    const BOOL bDone = Guarded([&] {
        pShape->SetExtraRect(pShape->GetNormalRect());
        if (pCaption)
            SetPageSizeAndCaption(rect, *pCaption);
        else
            SetPageSize(rect);
        FollowCanvas(m_pOutlineShape, GetExtentRect());
    });
    if (bDone)
        SetModifiedFlag(TRUE);
    return bDone;
}

void CFODataModel::SetDefaultColors(CFODrawShape* pShape, COLORREF crBack, COLORREF crFont)
{
    if (pShape) {
        pShape->SetPropColor(P_ID_FONT_COLOR, crFont);
        pShape->SetBkColor(crBack);
    }
    if (CFOFormProperties* pForm = GetFormProperties()) {
        pForm->SetFontColor(crFont);
        pForm->SetBackColor(crBack);
    }
    SetModifiedFlag(TRUE);
}

// --- the page resized with its drawing

BOOL CFODataModel::ResizePage(const CSize& size)
{
    const CSize o = GetPageExtentSize();
    if (size == o)
        return FALSE;
    const CSize n(size.cx < 0 ? o.cx : size.cx, size.cy < 0 ? o.cy : size.cy);
    SetPageSizeXY(&n);
    // A side of no length gives no factor: the shapes keep that dimension.
    const FOFraction fx = o.cx > 0 ? FOFraction(n.cx, o.cx) : FOFraction(1, 1);
    const FOFraction fy = o.cy > 0 ? FOFraction(n.cy, o.cy) : FOFraction(1, 1);
    FOPContainer& list = m_bOrderBatch ? m_orderList : m_shapes;
    for (ULONG i = 0; i < list.GetCount(); ++i) {
        auto* pShape = static_cast<CFODrawShape*>(list.GetObject(i));
        if (!pShape)
            continue;
        const CRect b = pShape->GetBoundRect();
        const CPoint p(b.left, b.top);
        pShape->ScaleByFractions(p, fx, fy);
        const CPoint q(TimesFraction(p.x, fx), TimesFraction(p.y, fy));
        if (q != p)
            pShape->OffsetBy(q.x - p.x, q.y - p.y);
    }
    InvalidateBounds();
    return TRUE;
}

// --- bounds of shape lists

CRect CFODataModel::GetListBounds(FOPContainer* pShapes, int* pbInViewOnly)
{
    CRect rc;
    BOOL bAny = FALSE;
    const BOOL bInView = pbInViewOnly && *pbInViewOnly;
    if (pShapes)
        for (ULONG i = 0; i < pShapes->GetCount(); ++i) {
            auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
            if (pShape && (!bInView || pShape->IsNewShape()))
                AddToUnion(rc, bAny, pShape->GetNormalRect());
        }
    return bAny ? rc : CRect();
}

CRect CFODataModel::GetCompListBounds(CFOCompList* pShapes, int* pbInViewOnly)
{
    CRect rc;
    BOOL bAny = FALSE;
    const BOOL bInView = pbInViewOnly && *pbInViewOnly;
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        if (!bInView || pShape->IsNewShape())
            AddToUnion(rc, bAny, pShape->GetNormalRect());
    return bAny ? rc : CRect();
}

CRect CFODataModel::GetListBoundRect(CFOCompList* pShapes)
{
    CRect rc;
    BOOL bAny = FALSE;
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        AddToUnion(rc, bAny, pShape->GetBoundRect());
    return bAny ? rc : CRect();
}

CRect CFODataModel::GetLinkAreaBounds()
{
    ValidateShapeList();
    CRect rc;
    BOOL bAny = FALSE;
    for (ULONG i = 0; i < m_visibleList.GetCount(); ++i) {
        auto* pShape = static_cast<CFODrawShape*>(m_visibleList.GetObject(i));
        if (!pShape || !pShape->IsNewShape())
            continue;
        // Links, and composites that hold links among their children.
        BOOL bCounts = FOAsLink(pShape) != nullptr;
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape); !bCounts && pPorts) {
            FOPContainer links;
            pPorts->GetChildLinks(&links);
            bCounts = links.GetCount() > 0;
        }
        if (!bCounts)
            continue;
        CRect r = pShape->GetNormalRect();
        const int nMargin = pShape->GetExtraMargin();
        r.InflateRect(nMargin, nMargin);
        AddToUnion(rc, bAny, r);
    }
    return bAny ? rc : CRect();
}

int CFODataModel::HasShapeCornerInRect(int nLeft, int nTop, int nRight, int nBottom)
{
    const auto inside = [&](LONG x, LONG y) { return x >= nLeft && x <= nRight && y >= nTop && y <= nBottom; };
    for (int i = 0; i < GetShapeCount(); ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (!pShape)
            continue;
        const CRect b = pShape->GetBoundRect();
        if (inside(b.left, b.top) || inside(b.right, b.bottom))
            return 1;
    }
    return 0;
}
