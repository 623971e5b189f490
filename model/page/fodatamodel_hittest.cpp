// Hit testing on a page: the visible list, the shape and port under a point, open lines, and
// the shapes collected from the page, near a point or inside a rectangle or ellipse.
#include "geom/fohittest.h"
#include "geom/folinerect.h"
#include "geometry/foclamped.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fodatamodel_p.h"
#include "page/foportlinks.h"
#include "page/foshapestrings.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The closed-outline classes: the kinds that take a fill, hit on their outline only while unfilled.
constexpr const char* kClosedOutlineClasses[] = {
    "CFOBevelShape",          "CFOCloseBezierShape",       "CFOCrossShape",
    "CFODiamondShape",        "CFOEllipseShape",           "CFOEllipseShape2",
    "CFOFiveStarShape",       "CFOHexagonShape",           "CFOLeftRightArrowShape",
    "CFOLeftRightUpArrowShape", "CFOParallelogramShape",   "CFOPathShape",
    "CFOPChordShape",         "CFOPentagonShape",          "CFOPolygonShape",
    "CFOPPieShape",           "CFOPRectCalloutShape",      "CFOPRoundCalloutShape",
    "CFOPCloudCalloutShape",  "CFOQuadArrowShape",         "CFORectCalloutShape",
    "CFORectShape",           "CFORightArrowShape",        "CFOPNewReverseSingleArrowShape",
    "CFOPNewSingleArrowShape", "CFORightTriangleShape",    "CFORondCalloutShape",
    "CFOTopArrowShape",       "CFOTrapezoidShape",         "CFOTriangleShape",
    "CFOUpDownArrowShape",    "CFORoundRectShape",
};

// In view of the current pass and shown.
bool IsSelectable(CFODrawShape* pShape) { return pShape && pShape->IsVisible() && !pShape->IsSelectProtect(); }

bool PropTrue(CFODrawShape* pShape, int nPropId)
{
    BOOL b = FALSE;
    return pShape->GetPropBool(b, nPropId) && b;
}

FOPRect SquareAround(const CPoint& point, int nHalf)
{
    return FOPRect(FOSubClamped(point.x, nHalf), FOSubClamped(point.y, nHalf), FOAddClamped(point.x, nHalf),
                   FOAddClamped(point.y, nHalf));
}

FOPRect Inflated(const CRect& rc, int d)
{
    return FOPRect(FOSubClamped(rc.left, d), FOSubClamped(rc.top, d), FOAddClamped(rc.right, d), FOAddClamped(rc.bottom, d));
}

bool Overlaps(const FOPRect& a, const FOPRect& b) { return !a.IsEmpty() && !b.IsEmpty() && a.IsOver(b); }

bool Contains(const FOPRect& rc, const CPoint& point)
{
    return point.x >= rc.left && point.x <= rc.right && point.y >= rc.top && point.y <= rc.bottom;
}

std::vector<CFODrawShape*> VisibleShapes(FOPContainer& list)
{
    std::vector<CFODrawShape*> shapes;
    const ULONG n = list.GetCount();
    shapes.reserve(n);
    for (ULONG i = 0; i < n; ++i)
        shapes.push_back(static_cast<CFODrawShape*>(list.GetObject(i)));
    return shapes;
}

// A port is hit inside its own square, grown by the tolerance.
bool PortHolds(CFODrawShape* pPort, const CPoint& point, int nTolerance)
{
    const CRect rc = pPort->GetNormalBoundRect();
    return Contains(Inflated(rc, nTolerance), point);
}

std::int64_t Distance2(const CPoint& a, const CPoint& b)
{
    const std::int64_t dx = std::int64_t(a.x) - b.x, dy = std::int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Holds the references a shape's collect operation takes and releases them at the end.
struct ShapeContainer {
    FOPContainer list{1024, 64, 64};
    ShapeContainer() = default;
    ShapeContainer(const ShapeContainer&) = delete;
    ShapeContainer& operator=(const ShapeContainer&) = delete;
    ~ShapeContainer() { list.ReleaseAll<CFODrawShape>(); }
};

// The ports of the shape, then those of its visible children (none of a collapsed sub-graph),
// measured from the point.
void SearchNearestPort(CFODataModel& page, CFODrawShape* pOwner, const CPoint& point, std::int64_t& nBest,
                       CFODrawShape*& pResult)
{
    auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pOwner);
    if (!pPorts)
        return;
    const int n = pPorts->GetPortCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pPort = pPorts->PortFromNumber(i);
        if (!pPort || !FOAsPort(pPort))
            continue;
        const std::int64_t d = Distance2(page.GetShapeSnapPoint(pPort, point), point);
        if (d <= nBest) {
            nBest = d;
            pResult = pPort;
        }
    }
    auto* pComposite = dynamic_cast<CFOCompositeShape*>(pOwner);
    auto* pSubGraph = dynamic_cast<FOSubGraphOps*>(pOwner);
    if (!pComposite || (pSubGraph && !pSubGraph->IsExpanded()))
        return;
    const int nChildren = pComposite->GetChildCount();
    for (int i = 0; i < nChildren; ++i) {
        CFODrawShape* pChild = pComposite->GetChildAt(i);
        if (pChild && pChild->IsVisible())
            SearchNearestPort(page, pChild, point, nBest, pResult);
    }
}

// The shape test of one shape against a point and its hit square.
BOOL HitsShape(CFODataModel& page, CFODrawShape* pShape, const CPoint& point, const FOPRect& rcSquare)
{
    if (!IsSelectable(pShape))
        return FALSE;
    if (FOAsPort(pShape))
        return PortHolds(pShape, point, 0);
    if (page.IsHollowShape(pShape))
        return CFODataModel::OutlineMeetsRect(pShape, rcSquare, FALSE) || pShape->HitTestLabel(point);
    const int h = page.GetHitWidth();
    return pShape->GetArea()->HitTest(point.x, point.y, h) || pShape->GetExtraArea()->HitTest(point.x, point.y, h) ||
           pShape->HitTestLabel(point);
}

}  // namespace

// --- the visible list

int CFODataModel::ValidateShapeList()
{
    if (!m_bVisibleStale)
        return 0;
    m_visibleList.Clear();
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (!pShape)
            continue;
        if (IsOnView(pShape))
            m_visibleList.Append(pShape);
        SetShapeZIndex(pShape, i);
    }
    m_bVisibleStale = 0;
    return n;
}

FOPRect CFODataModel::GetShapesBoundRectNow()
{
    ValidateShapeList();
    return GetShapesBoundRect();
}

CPoint CFODataModel::GetShapesFarCorner()
{
    const FOPRect rc = GetShapesExtent();
    return rc.IsEmpty() ? CPoint(0, 0) : CPoint(rc.right, rc.bottom);
}

// --- shapes under a point

BOOL CFODataModel::IsHollowShape(CFODrawShape* pShape)
{
    if (!pShape)
        return FALSE;
    if (FOIsKindOfClassName(pShape, "CFOFrameShape"))
        return TRUE;
    if (!FOGetGlobalResources().m_bHollowHitOption || pShape->GetBrushType() != 0)
        return FALSE;
    if (FOIsKindOfClassName(pShape, "CFOAutoFontFillShape") || FOIsKindOfClassName(pShape, "CFOAutoFontTextShape"))
        return FALSE;
    return IsFillableShape(pShape);
}

BOOL CFODataModel::OutlineMeetsRect(CFODrawShape* pShape, const RECT& rect, BOOL bAsArea)
{
    if (!pShape)
        return FALSE;
    FOPSimpleCompositePolygon outline;
    pShape->GetOutlinePolygon(outline);
    for (LONG i = 0; i < outline.GetCount(); ++i) {
        const FOPSimplePolygon* pPart = outline.GetObject(i);
        if (!pPart || pPart->GetPointCount() == 0)
            continue;
        FOPPolygon flat;
        FOPFlattenBezierPolygon(flat, *pPart);
        if (flat.GetSize() == 0)
            continue;
        if (bAsArea ? FOPolygonIntersectsRectClosed(flat.GetPointArray(), flat.GetSize(), rect)
                    : FOPolygonIntersectsRect(flat.GetPointArray(), flat.GetSize(), rect))
            return TRUE;
    }
    return FALSE;
}

BOOL CFODataModel::IsFillableShape(CFODrawShape* pShape)
{
    return pShape && std::any_of(std::begin(kClosedOutlineClasses), std::end(kClosedOutlineClasses),
                                 [pShape](const char* pszClass) { return FOIsKindOfClassName(pShape, pszClass); });
}

CFODrawShape* CFODataModel::HitTestShapes(const CPoint& point)
{
    if (m_shapes.IsEmpty())
        return nullptr;
    ValidateShapeList();
    const FOPRect rcSquare = SquareAround(point, m_nHitWidth / 2);
    if (!Overlaps(rcSquare, GetShapesBoundRect()))
        return nullptr;
    std::vector<CFODrawShape*> candidates;
    for (CFODrawShape* pShape : VisibleShapes(m_visibleList))
        if (Overlaps(Inflated(pShape->GetNormalRect(), 2 * m_nHitWidth), rcSquare) && IsOnView(pShape))
            candidates.push_back(pShape);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (HitsShape(*this, *it, point, rcSquare))
            return *it;
    return nullptr;
}

CFODrawShape* CFODataModel::HitTestInList(CFOCompList* pList, const CPoint& point)
{
    if (!pList || pList->IsEmpty())
        return nullptr;
    const FOPRect rcSquare = SquareAround(point, m_nHitWidth / 2);
    if (!Overlaps(rcSquare, GetShapesBoundRect()))
        return nullptr;
    for (CFOCompList::POSITION pos = pList->GetTailPosition(); pos;) {
        CFODrawShape* pShape = pList->GetPrev(pos);
        if (HitsShape(*this, pShape, point, rcSquare))
            return pShape;
    }
    return nullptr;
}

CFODrawShape* CFODataModel::HitTestInComposite(CFOCompositeShape* pComposite, const CPoint& point,
                                               const FOPRect& rcSquare)
{
    if (!pComposite || !pComposite->IsVisible())
        return nullptr;
    for (int i = pComposite->GetChildCount() - 1; i >= 0; --i) {
        CFODrawShape* pChild = pComposite->GetChildAt(i);
        if (auto* pInner = dynamic_cast<CFOCompositeShape*>(pChild)) {
            if (CFODrawShape* pHit = HitTestInComposite(pInner, point, rcSquare))
                return pHit;
        } else if (HitsShape(*this, pChild, point, rcSquare)) {
            return pChild;
        }
    }
    const int h = m_nHitWidth;
    if (pComposite->GetArea()->HitTest(point.x, point.y, h) || pComposite->GetExtraArea()->HitTest(point.x, point.y, h) ||
        pComposite->HitTestLabel(point))
        return pComposite;
    return nullptr;
}

CFODrawShape* CFODataModel::ShapeAtPoint(const CPoint& point)
{
    ValidateShapeList();
    if (m_visibleList.IsEmpty() || !Overlaps(SquareAround(point, m_nHitWidth / 2), GetShapesBoundRect()))
        return nullptr;
    for (CFODrawShape* pShape : VisibleShapes(m_visibleList))
        if (IsOnView(pShape) && IsSelectable(pShape) && Contains(Inflated(pShape->GetNormalRect(), m_nHitWidth), point))
            return pShape;
    return nullptr;
}

CFODrawShape* CFODataModel::TabOrderShapeAtPoint(const CPoint& point)
{
    if (m_shapes.IsEmpty())
        return nullptr;
    ValidateShapeList();
    const FOPRect rcSquare = SquareAround(point, m_nHitWidth / 2);
    if (!Overlaps(rcSquare, GetShapesBoundRect()))
        return nullptr;
    std::vector<CFODrawShape*> candidates;
    for (CFODrawShape* pShape : VisibleShapes(m_visibleList))
        if (IsOnView(pShape) && Overlaps(Inflated(pShape->GetNormalRect(), m_nHitWidth), rcSquare))
            candidates.push_back(pShape);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (FOIsTabOrderProtect(*it) == 0 && (*it)->GetArea()->HitTest(point.x, point.y, m_nHitWidth))
            return *it;
    return nullptr;
}

// --- ports

CFODrawShape* CFODataModel::PortNearPoint(const CPoint& point, int nFactor)
{
    if (m_shapes.IsEmpty() || !FOGetGlobalResources().m_bPortHitOption)
        return nullptr;
    const int b = m_nHitWidth * nFactor;
    const FOPRect rcNear = SquareAround(point, b);
    ValidateShapeList();
    if (!Overlaps(rcNear, GetShapesBoundRect()))
        return nullptr;
    std::vector<CFODrawShape*> candidates;
    for (CFODrawShape* pShape : VisibleShapes(m_visibleList))
        if (IsOnView(pShape) && Overlaps(Inflated(pShape->GetNormalRect(), m_nHitWidth), rcNear))
            candidates.push_back(pShape);
    std::int64_t nBest = std::int64_t(b) * b / 4;
    CFODrawShape* pResult = nullptr;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (IsSelectable(*it) && dynamic_cast<CFODrawPortsShape*>(*it))
            SearchNearestPort(*this, *it, point, nBest, pResult);
    return pResult && pResult->IsVisible() ? pResult : nullptr;
}

CFODrawShape* CFODataModel::CollectShapesNearPoint(const CPoint& point, CFOCompList* pList, BOOL bNear)
{
    if (pList)
        pList->RemoveAll();
    if (m_shapes.IsEmpty() || !FOGetGlobalResources().m_bPortHitOption)
        return nullptr;
    const FOPRect rcNear = SquareAround(point, 2 * m_nHitWidth);
    ValidateShapeList();
    if (!Overlaps(rcNear, GetShapesBoundRect()))
        return nullptr;
    std::vector<CFODrawShape*> candidates;
    for (CFODrawShape* pShape : VisibleShapes(m_visibleList)) {
        if (!Overlaps(Inflated(pShape->GetNormalRect(), 2 * m_nHitWidth), rcNear) || !IsOnView(pShape))
            continue;
        if (pList)
            pList->AddTail(pShape);
        candidates.push_back(pShape);
    }
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        auto* pPorts = dynamic_cast<CFODrawPortsShape*>(*it);
        if (!pPorts || !IsSelectable(*it))
            continue;
        CFODrawShape* pPort = pPorts->HitTestPort(point, bNear);
        if (pPort && pPort->IsVisible())
            return pPort;
    }
    return nullptr;
}

CPoint CFODataModel::GetShapeSnapPoint(CFODrawShape* pPort, const CPoint& point)
{
    if (!pPort)
        return point;
    CFODrawShape* pOwner = pPort->GetParentShape() ? pPort->GetParentShape() : pPort;
    const CRect rc = pOwner->GetNormalBoundRect();
    if (rc.Width() >= 10 || rc.Height() >= 10) {
        if (FOPortOps* pOps = FOAsPort(pPort))
            return pOps->GetPortPoint();
        return pPort->GetCenterOfBounds();
    }
    return pOwner->GetCenterOfBounds();
}

// --- open lines

CFODrawShape* CFODataModel::OpenLineAtPoint(const CPoint& point, CFODrawShape* pExcept)
{
    ValidateShapeList();
    ShapeContainer near;
    const std::vector<CFODrawShape*> shapes = VisibleShapes(m_visibleList);
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        CFODrawShape* pShape = *it;
        if (!IsOnView(pShape) || FOIsKindOfClassName(pShape, "CFOPAdvAnchorShape") ||
            FOIsKindOfClassName(pShape, "CFOLinkShape"))
            continue;
        pShape->CollectIfNearRect(&near.list, point, pExcept);
    }
    for (ULONG i = near.list.GetCount(); i-- > 0;) {
        auto* pShape = static_cast<CFODrawShape*>(near.list.GetObject(i));
        if (pShape->HitTestOpenLine(point))
            return pShape;
    }
    return nullptr;
}

CFODrawShape* CFODataModel::OpenLineSegmentAtPoint(const CPoint& point, int& nSegment, CFODrawShape* pExcept)
{
    ValidateShapeList();
    ShapeContainer near;
    const std::vector<CFODrawShape*> shapes = VisibleShapes(m_visibleList);
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        CFODrawShape* pShape = *it;
        if (!IsOnView(pShape) || FOIsKindOfClassName(pShape, "CFOPAdvAnchorShape") ||
            FOIsKindOfClassName(pShape, "CFOLinkShape"))
            continue;
        pShape->CollectIfNearRectEx(&near.list, point, 0, pExcept);
    }
    for (ULONG i = near.list.GetCount(); i-- > 0;) {
        auto* pShape = static_cast<CFODrawShape*>(near.list.GetObject(i));
        if (pShape->HitTestOpenLineSegment(point, nSegment))
            return pShape;
    }
    return nullptr;
}

// --- collections

void CFODataModel::ClearShapeMarks(CFOCompList* pList, CFODrawShape* pShape)
{
    if (pList)
        for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
            if (CFODrawShape* p = pList->GetNext(pos))
                p->SetCurrentMark(0);
    if (pShape)
        pShape->SetCurrentMark(1);
}

int CFODataModel::CollectDeletableShapes(CFOCompList* pList)
{
    const int n = GetShapeCount();
    if (!pList)
        return n;
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (pShape && !PropTrue(pShape, P_ID_DELETEPROTECT) && !pShape->GetParentShape())
            pList->AddTail(pShape);
    }
    return n;
}

int CFODataModel::CollectPrintableShapes(CFOCompList* pList)
{
    const int n = GetShapeCount();
    if (!pList)
        return n;
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (pShape && !PropTrue(pShape, P_ID_PRINTPROTECT))
            pList->AddTail(pShape);
    }
    return n;
}

int CFODataModel::CollectShapesInRect(CFOCompList* pList, const CRect& rect, BOOL bMode, BOOL bExtra)
{
    if (!pList)
        return 0;
    ValidateShapeList();
    for (CFODrawShape* pShape : VisibleShapes(m_visibleList))
        if (IsOnView(pShape))
            pShape->CollectIfInRect(pList, rect, bMode, bExtra);
    return pList->GetCount();
}

int CFODataModel::ShapesInEllipse(CFOCompList* pList, const CRect& rect, BOOL bMode, BOOL bExtra)
{
    if (!pList)
        return 0;
    ValidateShapeList();
    CRect rcNormal = rect;
    rcNormal.NormalizeRect();
    for (CFODrawShape* pShape : VisibleShapes(m_visibleList))
        if (IsOnView(pShape))
            pShape->CollectIfInEllipse(pList, rcNormal, bMode, bExtra);
    return pList->GetCount();
}

// --- links and bridges

int CFODataModel::CollectLinksNear(CFOCompList* pLinks, int&, CFODrawShape*)
{
    if (pLinks)
        pLinks->RemoveAll();
    return 0;
}

int CFODataModel::CollectBridgeCrossings(const CPoint&, const CPoint&, FOPPointList&, CFODrawShape*) { return 0; }

int CFODataModel::FindSegmentConnect(CFOCompList*, int, int&, CFODrawShape*) { return -1; }

void CFODataModel::CollectCompositeLinks(CFOCompList* pLinks, CFOCompositeShape* pComposite, CFODrawShape* pShape,
                                         const CRect& rect, int& nCounter, int& nIndex)
{
    if (!pLinks || !pComposite)
        return;
    CRect rcArea = rect;
    rcArea.NormalizeRect();
    const int nChildren = pComposite->GetChildCount();
    for (int i = 0; i < nChildren; ++i) {
        CFODrawShape* pChild = pComposite->GetChildAt(i);
        if (auto* pInner = dynamic_cast<CFOCompositeShape*>(pChild)) {
            CollectCompositeLinks(pLinks, pInner, pShape, rect, nCounter, nIndex);
            continue;
        }
        if (!pChild || !FOIsKindOfClassName(pChild, "CFOUpRightLinkShape"))
            continue;
        const CRect rc = pChild->GetNormalRect();
        const int d = pChild->GetExtraMargin();
        if (!FORectsOverlap(rc.left - d, rc.top - d, rc.right + d, rc.bottom + d, rcArea.left, rcArea.top,
                            rcArea.right, rcArea.bottom))
            continue;
        if (pChild == pShape)
            nIndex = nCounter;
        pLinks->AddTail(pChild);
        ++nCounter;
    }
}
