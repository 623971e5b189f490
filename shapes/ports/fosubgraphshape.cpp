/*
 * Implements a composite shape that folds into a small folder and unfolds again, and a variant
 * with a dotted outline. Collapsing stores the size ratios that expanding multiplies back. While
 * expanded, the frame can grow round the children; the outline pass sets the bounds, and the extra
 * pass adds the caption to them and numbers the children's ports. Drawing the title bar places the
 * round button that the hit tests read later, so they depend on an earlier draw. Hit tests and
 * drawing pass down to nested sub-graphs, mostly only while expanded.
 */
#include "ports/fosubgraphshape.h"

#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "geometry/foarea.h"
#include "geometry/fomatrix.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <numeric>

IMPLEMENT_SERIAL(CFOPSubGraphShape, CFOCompositeShape, 0)
IMPLEMENT_SERIAL(CFOPNewSubGraphShape, CFOPSubGraphShape, 0)

namespace {

// While TRUE, Scale and GetScaledPoints treat the frame apart from the children; while FALSE, both
// hand over to the composite's versions. Collapse and Expand clear it during their own fitting.
BOOL g_bSubGraphResizing = TRUE;

CFODrawShape* SubGraphCreate() { return new CFOPSubGraphShape; }
CFODrawShape* NewSubGraphCreate() { return new CFOPNewSubGraphShape; }

struct SubGraphRegistrar {
    SubGraphRegistrar() { FORegisterSubGraphShapes(); }
};
// Exists only for its constructor, which registers both creators during static initialisation,
// before main runs.
const SubGraphRegistrar kRegisterSubGraphs;

// The kit-wide resizing flag cleared while the object lives.
struct SubGraphResizingOff {
    SubGraphResizingOff() { g_bSubGraphResizing = FALSE; }
    ~SubGraphResizingOff() { g_bSubGraphResizing = TRUE; }
    SubGraphResizingOff(const SubGraphResizingOff&) = delete;
    SubGraphResizingOff& operator=(const SubGraphResizingOff&) = delete;
};

int SubGraphNearest(double d) { return static_cast<int>(std::lround(d)); }

// a / b as a reduced fraction, then a double.
double SubGraphRatio(int a, int b)
{
    // Reducing first keeps the division exact where it can be: 320 over 64 gives 5 / 1, and 100
    // over 64 gives 25 / 16 = 1.5625. Two zeros give 1.0; otherwise b must not be zero.
    const int g = std::gcd(a, b);
    return g ? static_cast<double>(a / g) / static_cast<double>(b / g) : 1.0;
}

// All four edges count as inside, unlike PtInRect, which leaves out right and bottom. An empty
// rectangle at the origin therefore still contains (0, 0), which is why the button tests also ask
// IsRectEmpty.
BOOL SubGraphPtIn(const CPoint& pt, const CRect& rcAny)
{
    CRect rc = rcAny;
    rc.NormalizeRect();
    return rc.left <= pt.x && pt.x <= rc.right && rc.top <= pt.y && pt.y <= rc.bottom;
}

BOOL SubGraphHit(CFODrawShape* p, const CPoint& point, int nTolerance)
{
    return p->GetArea() && p->GetArea()->HitTest(point.x, point.y, nTolerance);
}

CRect SubGraphJoin(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

// Overlap of two normalised rectangles, edges excluded.
BOOL SubGraphOverlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Shared edges still count as inside, so a rectangle is inside itself.
BOOL SubGraphInside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

void SubGraphUnion(CRect& rcUnion, const CRect& rcAdd)
{
    CRect rc = rcAdd;
    rc.NormalizeRect();
    // Empty rectangles add nothing, and an empty rcUnion means that nothing was collected yet.
    // Joining with the starting (0, 0, 0, 0) instead would stretch the result to the origin.
    if (rc.IsRectEmpty())
        return;
    if (rcUnion.IsRectEmpty()) {
        rcUnion = rc;
        return;
    }
    rcUnion = SubGraphJoin(rcUnion, rc);
}

// Position numbers 1, 2, 3 ... on the ports of every composite child, nested sub-graphs
// numbering their own composite children in turn.
void SubGraphNumberChildPorts(CFOCompList* pChildren)
{
    for (CFOCompList::POSITION pos = pChildren->GetHeadPosition(); pos; pos = pos->pNext) {
        auto* pComposite = dynamic_cast<CFOCompositeShape*>(pos->pShape);
        if (!pComposite)
            continue;
        // The container is new for each composite, so numbering restarts at 1 for every child
        // instead of running on through the sub-graph.
        FOPContainer ports;
        pComposite->GetAllPorts(&ports);
        for (ULONG i = 0; i < ports.GetCount(); ++i)
            if (FOPortOps* pOps = FOAsPort(static_cast<CFODrawShape*>(ports.GetObject(i))))
                pOps->SetPositionNumber(static_cast<int>(i) + 1);
        if (dynamic_cast<CFOPSubGraphShape*>(pComposite))
            SubGraphNumberChildPorts(pComposite->GetChildren());
    }
}

}  // namespace

void FOSetSubGraphResizing(BOOL bSet) { g_bSubGraphResizing = bSet; }

BOOL FOGetSubGraphResizing() { return g_bSubGraphResizing; }

void FORegisterSubGraphShapes()
{
    FORegisterShapeCreator(CFOPSubGraphShape::kTypeId, &SubGraphCreate);
    FORegisterShapeCreator(CFOPNewSubGraphShape::kTypeId, &NewSubGraphCreate);
}

CFOPSubGraphShape::CFOPSubGraphShape()
{
    SetWithFont(TRUE);
    SetPropColor(P_ID_LINE_COLOR, RGB(255, 165, 0));
    DeleteTrackPen();
    SetPropInt(P_ID_LINE_WIDTH, 2);
    // The dotted variant's constructor runs after this one and replaces the type. The bounds code
    // compares against this id, so only the plain sub-graph gets the extra margin.
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, RGB(234, 245, 249));
    SetPropBool(P_ID_ALLOW_HIT_CHILD, TRUE);
    SetPropInt(P_ID_TRANSPARENTVALUE, 200);
    SetPropBool(P_ID_SHADOW, TRUE);
    SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
    SetPropBool(P_ID_ASPECTRATIO, FALSE);
    SetFrameHandles(FALSE);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
}

CFOPSubGraphShape::CFOPSubGraphShape(const CFOPSubGraphShape& other)
    : CFOCompositeShape(other), FOSubGraphOps(), m_bExpanded(other.m_bExpanded),
      m_dWidthFactor(other.m_dWidthFactor), m_dHeightFactor(other.m_dHeightFactor)
{
    // The composite's copy fits its frame round the children; the sub-graph's frame is its own.
    auto& src = const_cast<CFOPSubGraphShape&>(other);
    // Points, matrix and extension anchors are put back after the base copy has changed them, and
    // the bounds are computed last, from the restored points. The matrix is duplicated so that
    // each shape owns its own.
    SetPointCount(other.m_nPointCount);
    m_points = other.m_points;
    m_basePoints = other.m_basePoints;
    CFOMatrix* pMatrix = src.GetMatrix();
    SetMatrix(pMatrix ? new CFOMatrix(*pMatrix) : nullptr);
    for (int i = 0; i < 3; ++i)
        SetAnchor(kAnchorExt, i, other.GetAnchor(kAnchorExt, i));
    UpdateBounds();
}

void CFOPSubGraphShape::Serialize(CArchive& ar)
{
    CFOCompositeShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bExpanded) << m_dWidthFactor << m_dHeightFactor;
        return;
    }
    LONG nExpanded = 1;
    ar >> nExpanded >> m_dWidthFactor;
    m_bExpanded = nExpanded != 0;
    // Formats below 19 hold two more numbers here, which are read only to move past them. The
    // height factor exists from format 22 on, so a record of format 20 ends after the width factor
    // and keeps a height factor of 1.0.
    if (GetStoredFormat() < 19) {
        LONG nLegacy = 0;
        ar >> nLegacy >> nLegacy;
    }
    m_dHeightFactor = 1.0;
    if (GetStoredFormat() > 21)
        ar >> m_dHeightFactor;
    // A factor that cannot restore a size is taken as none.
    if (!std::isfinite(m_dWidthFactor) || m_dWidthFactor <= 0.0)
        m_dWidthFactor = 1.0;
    if (!std::isfinite(m_dHeightFactor) || m_dHeightFactor <= 0.0)
        m_dHeightFactor = 1.0;
}

// With these defaults ChildFrame declines to follow the children, and Scale changes the frame
// without scaling them.
void CFOPSubGraphShape::InitCustomValues()
{
    CFOCompositeShape::InitCustomValues();
    FOPPropertyValue on, off;
    on.SetBool(TRUE);
    off.SetBool(FALSE);
    m_customValues.push_back(FOPCustomValue{P_ID_SUBGRAPH_CONSIDER_CHILD, on});
    m_customValues.push_back(FOPCustomValue{P_ID_SUBGRAPH_SCALEALL, off});
}

// Without a data model as its page the value comes back unchanged.
int CFOPSubGraphShape::FromBaseUnit(int nValue) const
{
    if (auto* pPage = dynamic_cast<CFODataModel*>(GetModel()))
        pPage->ConvertFromBaseUnit(nValue);
    return nValue;
}

// ---- States

CRect CFOPSubGraphShape::GetTitleBarRect()
{
    // With units that convert one to one, the rectangle starts 22 right of and 32 below the
    // bounds' corner and measures 88 by 64.
    const int m = FromBaseUnit(22), n = FromBaseUnit(32);
    const CRect rc = GetBoundRect();
    return CRect(rc.left + m, rc.top + n, rc.left + 5 * m, rc.top + 3 * n);
}

// The shorter side s picks the band and the longer side w decides within it. With a handle size of
// 8 the limits are 96 and 160: bounds of 200 by 100 have s = 100 in the middle band and w = 200
// above 160, giving 4.0.
double CFOPSubGraphShape::GetCollapsedScale()
{
    const int h = GetHandleSize();
    const CRect rc = GetBoundRect();
    const int w = std::max(std::abs(rc.Width()), std::abs(rc.Height()));
    const int s = std::min(std::abs(rc.Width()), std::abs(rc.Height()));
    if (s >= 20 * h)
        return 5.0;
    if (s < 12 * h)
        return w < 20 * h ? 2.0 : 3.0;
    return w < 20 * h ? 3.0 : 4.0;
}

void CFOPSubGraphShape::FitTo(const CRect& rect)
{
    SetPosition(rect);
    // The parent's bounds depend on this frame, so they are refreshed after the move. The
    // comparison with this stops a shape that is its own parent.
    if (CFODrawShape* pParent = GetParentShape(); pParent && pParent != this)
        UpdateParentBounds();
}

// The new size is fixed, 64 by 48 base units, and the factors remember how much larger the bounds
// were. Bounds of 320 by 240 at (100, 100) with handle size 8 give factors 5.0 and 5.0 and the
// rectangle (124, 132, 188, 180).
void CFOPSubGraphShape::Collapse()
{
    SubGraphResizingOff off;
    m_bExpanded = FALSE;
    const CRect rc = GetBoundRect();
    int tw = FromBaseUnit(64), th = FromBaseUnit(48);
    int ow = rc.Width(), oh = rc.Height();
    // A target that converts to 0 cannot be divided by. Setting both target and size to 1 makes
    // the factor 1.0.
    if (tw == 0)
        tw = ow = 1;
    if (th == 0)
        th = oh = 1;
    // Bounds that already have the target size are left in place, and the factors keep their
    // values; only the state flag has changed.
    if (ow == tw && oh == th)
        return;
    if (ow <= 0 || oh <= 0)
        return;
    m_dWidthFactor = SubGraphRatio(ow, tw);
    m_dHeightFactor = SubGraphRatio(oh, th);
    const int h = GetHandleSize();
    // The corner moves in by 3 and 4 handle sizes, and Expand moves it out by the same amounts.
    // The place is restored only if the handle size is the same both times.
    const int l = rc.left + 3 * h, t = rc.top + 4 * h;
    FitTo(CRect(l, t, l + SubGraphNearest(ow / m_dWidthFactor), t + SubGraphNearest(oh / m_dHeightFactor)));
}

void CFOPSubGraphShape::Expand()
{
    // Without this return a second call would push the frame another 3 and 4 handle sizes to the
    // upper left.
    if (m_bExpanded)
        return;
    SubGraphResizingOff off;
    m_bExpanded = TRUE;
    const CRect rc = GetBoundRect();
    const int h = GetHandleSize();
    const int l = rc.left - 3 * h, t = rc.top - 4 * h;
    FitTo(CRect(l, t, l + SubGraphNearest(rc.Width() * m_dWidthFactor),
                t + SubGraphNearest(rc.Height() * m_dHeightFactor)));
    // The factors are used up by the fit above and are reset only after it. For bounds of 64 by 48
    // and factors of 5.0, that fit gave 320 by 240.
    m_dWidthFactor = m_dHeightFactor = 1.0;
}

// The outer frame is expanded before the nested ones. Only direct children that are sub-graphs are
// followed; one that sits inside a plain composite is not reached.
void CFOPSubGraphShape::ExpandAll()
{
    Expand();
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* p = dynamic_cast<CFOPSubGraphShape*>(pos->pShape))
            p->ExpandAll();
}

void CFOPSubGraphShape::CollapseAll()
{
    // The nested ones first, each at its full size, so that expanding all from the outside in
    // gives every one its place back.
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* p = dynamic_cast<CFOPSubGraphShape*>(pos->pShape))
            p->CollapseAll();
    Collapse();
}

// A collapsed sub-graph is protected whatever its properties say, which also keeps ChildFrame from
// growing the folder round its children.
BOOL CFOPSubGraphShape::IsResizeProtect() { return m_bExpanded ? CFOCompositeShape::IsResizeProtect() : TRUE; }

// Three cases: flag off uses the composite's scaling; flag on with the scale-all property scales
// each child and then the frame; flag on without it scales the frame alone. The final call names
// CFODrawPortsShape to bypass the composite level.
void CFOPSubGraphShape::Scale(double sx, double sy, double ox, double oy)
{
    if (!g_bSubGraphResizing) {
        CFOCompositeShape::Scale(sx, sy, ox, oy);
        return;
    }
    BOOL bAll = FALSE;
    GetPropBool(bAll, P_ID_SUBGRAPH_SCALEALL);
    if (bAll) {
        BOOL bWidth = FALSE, bHeight = FALSE;
        GetPropBool(bWidth, P_ID_WIDTHPROTECT);
        GetPropBool(bHeight, P_ID_HEIGHTPROTECT);
        // A protected direction gets factor 1.0 for the children, and because sx and sy themselves
        // are changed, for the frame below as well.
        if (bWidth)
            sx = 1.0;
        if (bHeight)
            sy = 1.0;
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
            if (pos->pShape)
                pos->pShape->Scale(sx, sy, ox, oy);
    }
    CFODrawPortsShape::Scale(sx, sy, ox, oy);
}

// Makes the same choice between composite, children and frame as Scale, but for the scaled points.
void CFOPSubGraphShape::GetScaledPoints(double sx, double sy, double ox, double oy)
{
    if (!g_bSubGraphResizing) {
        CFOCompositeShape::GetScaledPoints(sx, sy, ox, oy);
        return;
    }
    BOOL bAll = FALSE;
    GetPropBool(bAll, P_ID_SUBGRAPH_SCALEALL);
    if (bAll)
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
            if (pos->pShape)
                pos->pShape->GetScaledPoints(sx, sy, ox, oy);
    CFODrawPortsShape::GetScaledPoints(sx, sy, ox, oy);
}

// ---- Frame

CRect CFOPSubGraphShape::WidenChildRect(const CRect& rc) const
{
    // Adds 1 at the sides, one handle size more at the top and two more at the bottom. With handle
    // size 8, (100, 100, 200, 150) becomes (99, 91, 201, 167). ChildAtPoint uses strips of the
    // same one and two handle sizes to pick the sub-graph itself.
    const int h = GetHandleSize();
    return CRect(rc.left - 1, rc.top - (h + 1), rc.right + 1, rc.bottom + 2 * h + 1);
}

// Answers whether the frame must grow and, only then, fills rcFrame. Links are left out of the
// union, so a link that swings wide does not enlarge the frame.
BOOL CFOPSubGraphShape::ChildFrame(CRect& rcFrame)
{
    if (m_pChildren->IsEmpty() || IsResizeProtect() || IsLocked() || !m_bExpanded || GetPointCount() <= 0)
        return FALSE;
    CRect rcUnion(0, 0, 0, 0);
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape && !FOAsLink(pos->pShape))
            SubGraphUnion(rcUnion, pos->pShape->GetBoundRect());
    BOOL bConsider = TRUE;
    GetPropBool(bConsider, P_ID_SUBGRAPH_CONSIDER_CHILD);
    if (rcUnion.IsRectEmpty() || bConsider)
        return FALSE;
    CRect rcOwn;
    // Measured from the points and not from m_rcPosition, which already has the label and margin
    // added; those would otherwise be added again on every pass.
    CFODrawShape::GetCurrentPointsRect(rcOwn);
    rcOwn.NormalizeRect();
    // Being inside is not enough: the children must also stay below the top margin. With the
    // frame's top at 100 and a margin of 20, a child at 110 makes the frame grow.
    if (SubGraphInside(rcUnion, rcOwn) && rcUnion.top >= rcOwn.top + GetFrameTopMargin())
        return FALSE;
    // Joining with the own rectangle means that the frame only grows here and does not shrink when
    // children move inward.
    rcFrame = SubGraphJoin(WidenChildRect(rcUnion), rcOwn);
    return TRUE;
}

// This is more than a measurement: when ChildFrame answers yes, the shape's own points are
// replaced by the four corners of the grown frame. Label and margin go into m_rcPosition only,
// never into the points.
void CFOPSubGraphShape::GetPointsBoundRect()
{
    CRect rcFrame;
    if (ChildFrame(rcFrame)) {
        const POINT corners[4] = {{rcFrame.left, rcFrame.top}, {rcFrame.right, rcFrame.top},
                                  {rcFrame.right, rcFrame.bottom}, {rcFrame.left, rcFrame.bottom}};
        const int nCorners = 4;
        SetPoints(corners, &nCorners);
        if (GetPropAllowLabelSelect())
            BakeMatrix();
        m_rcPosition = rcFrame;
    } else if (GetPointCount() > 0) {
        CFODrawShape::GetCurrentPointsRect(m_rcPosition);
        m_rcPosition.NormalizeRect();
    }
    ExpandForLabel(m_rcPosition);
    if (GetShapeType() == kTypeId)
        m_rcPosition.InflateRect(10, 10);
}

void CFOPSubGraphShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() <= 0)
        return;
    pArea->Clear();
    CRect rcFrame;
    // Asked once and remembered, because the answer depends on the points that SetPoints replaces
    // below.
    const BOOL bFollow = ChildFrame(rcFrame);
    if (bFollow) {
        CFOArea children;
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
            if (CFODrawShape* p = pos->pShape) {
                // Children are tied to this sub-graph on every outline pass, in both branches,
                // since later code such as FormChildAtPoint reads the parent.
                p->SetParentShape(this);
                if (p->GetArea())
                    children.Append(*p->GetArea());
            }
        const POINT corners[4] = {{rcFrame.left, rcFrame.top}, {rcFrame.right, rcFrame.top},
                                  {rcFrame.right, rcFrame.bottom}, {rcFrame.left, rcFrame.bottom}};
        const int nCorners = 4;
        SetPoints(corners, &nCorners);
        if (GetPropAllowLabelSelect())
            BakeMatrix();
        CFOArea frame;
        frame.SetPolygon(GetPointArray(), GetPointCount());
        *pArea = children;
        pArea->Append(frame);
        m_rcPosition = rcFrame;
    } else {
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
            if (pos->pShape)
                pos->pShape->SetParentShape(this);
        pArea->SetPolygon(GetPointArray(), GetPointCount());
        m_rcPosition = pArea->GetBoundRect();
        m_rcPosition.NormalizeRect();
    }
    ExpandForLabel(m_rcPosition);
    if (GetShapeType() == kTypeId) {
        const int d = FromBaseUnit(10);
        m_rcPosition.InflateRect(d, d);
    }
}

CRect CFOPSubGraphShape::PlaceCaption(CDC* pDC, const CRect& rcText, const CString& strText)
{
    CRect rcMeasure = rcText;
    // When the text box does not bound the text, the measuring rectangle is widened by 20000
    // handle sizes on each side so that the frame's width does not limit the measured size. The
    // label is still placed against the original rcText.
    if (GetBoundedTextBox() == 0) {
        const int n = 20000 * GetHandleSize();
        rcMeasure.InflateRect(n, n);
    }
    CSize size;
    MeasureTitle(size, pDC, rcMeasure, strText);
    int nPosition = 2;
    GetPropInt(nPosition, P_ID_LABEL_POSITION);
    RECT rcLabel{};
    FOGetVisualProxy()->GetLabelRect(rcLabel, 1000, rcText, nPosition, size);
    return CRect(rcLabel);
}

// Must follow the pass that sets m_rcPosition, because the caption is placed against that
// rectangle and then joined into it.
void CFOPSubGraphShape::BuildExtraArea(CFOArea* pArea)
{
    if (pArea)
        pArea->Clear();
    BOOL bShow = TRUE;
    GetPropBool(bShow, P_ID_LABEL_SHOW);
    const CString strText = GetDrawText();
    if (pArea && bShow && !strText.IsEmpty()) {
        // Nothing is drawn on this one-pixel image; it only supplies a device context for
        // measuring the text.
        CImageDC dc(1, 1);
        PrepareDrawDC(&dc);
        CRect rcLabel = PlaceCaption(&dc, m_rcPosition, strText);
        RestoreDrawDC(&dc);
        rcLabel.NormalizeRect();
        pArea->AddRect(rcLabel);
        m_rcPosition = SubGraphJoin(m_rcPosition, rcLabel);
    }
    // Runs even without an area or a caption, so the port numbers are renewed on each call.
    SubGraphNumberChildPorts(m_pChildren);
}

void CFOPSubGraphShape::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) { CFODrawShape::GetTextBoxRect(rect, pDC, nFlag); }

// ---- Hit tests

BOOL CFOPSubGraphShape::HitTestButtonOrChildren(const CPoint& point)
{
    if (SubGraphPtIn(point, m_rcButton) && !m_rcButton.IsRectEmpty())
        return TRUE;
    // Children are not drawn while the shape is collapsed, so their buttons must not react.
    if (!m_bExpanded)
        return FALSE;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* p = dynamic_cast<CFOPSubGraphShape*>(pos->pShape)) {
            p->SetParentShape(this);
            if (p->HitTestButtonOrChildren(point))
                return TRUE;
        }
    return FALSE;
}

// Finds the sub-graph whose button lies under the point, this one before the nested ones, and
// returns it without changing its state.
CFODrawShape* CFOPSubGraphShape::ToggleButtonAtPoint(const CPoint& point, UINT nFlags)
{
    if (!m_rcButton.IsRectEmpty() && SubGraphPtIn(point, m_rcButton))
        return this;
    if (!m_bExpanded)
        return nullptr;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* p = dynamic_cast<CFOPSubGraphShape*>(pos->pShape))
            if (CFODrawShape* pFound = p->ToggleButtonAtPoint(point, nFlags))
                return pFound;
    return nullptr;
}

CFODrawShape* CFOPSubGraphShape::ChildAtPoint(const CPoint& point)
{
    if (!GetPropAllowLabelSelect())
        return nullptr;
    const int h = GetHandleSize();
    CRect rc = GetBoundRect();
    rc.NormalizeRect();
    // The strips are tested before the children, so the sub-graph can be picked even where a child
    // covers its edge. For bounds (0, 0, 200, 100) and handle size 8 they are y from 0 to 8 and
    // from 84 to 100.
    const CRect rcTop(rc.left, rc.top, rc.right, rc.top + h);
    const CRect rcBottom(rc.left, rc.bottom - 2 * h, rc.right, rc.bottom);
    if (SubGraphPtIn(point, rcTop) || SubGraphPtIn(point, rcBottom) ||
        (m_bExpanded && !m_rcButton.IsRectEmpty() && SubGraphPtIn(point, m_rcButton)))
        return this;
    if (!m_bExpanded)
        return nullptr;
    // Drawing runs from head to tail, so the search runs from the tail to meet the topmost child
    // first.
    for (CFOCompList::POSITION pos = m_pChildren->GetTailPosition(); pos; pos = pos->pPrev) {
        CFODrawShape* p = pos->pShape;
        if (!p)
            continue;
        // A nested sub-graph answers with itself or one of its own children. If it finds nothing,
        // the search goes on with the children beneath it.
        if (auto* pSub = dynamic_cast<CFOPSubGraphShape*>(p)) {
            if (CFODrawShape* pFound = pSub->ChildAtPoint(point))
                return pFound;
        } else if (SubGraphHit(p, point, h)) {
            p->SetParentShape(this);
            return p;
        }
    }
    return nullptr;
}

// Direct static texts are tried first, topmost first, and nested sub-graphs only when none of them
// is hit.
CFODrawShape* CFOPSubGraphShape::StaticChildAtPoint(const CPoint& point)
{
    if (!GetPropAllowLabelSelect() || !m_bExpanded)
        return nullptr;
    const int h = GetHandleSize();
    for (CFOCompList::POSITION pos = m_pChildren->GetTailPosition(); pos; pos = pos->pPrev)
        if (pos->pShape && FOIsStaticTextShape(pos->pShape) && SubGraphHit(pos->pShape, point, h)) {
            pos->pShape->SetParentShape(this);
            return pos->pShape;
        }
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* p = dynamic_cast<CFOPSubGraphShape*>(pos->pShape))
            if (CFODrawShape* pFound = p->StaticChildAtPoint(point))
                return pFound;
    return nullptr;
}

// A plain lookup that sets neither parent nor owner group; FormChildAtPoint adds both to the
// result.
CFODrawShape* CFOPSubGraphShape::FormChildAtPointAlt(const CPoint& point)
{
    if (!GetPropAllowLabelSelect() || !m_bExpanded)
        return nullptr;
    const int h = GetHandleSize();
    for (CFOCompList::POSITION pos = m_pChildren->GetTailPosition(); pos; pos = pos->pPrev)
        if (pos->pShape && dynamic_cast<FOFormControlOps*>(pos->pShape) && SubGraphHit(pos->pShape, point, h))
            return pos->pShape;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* p = dynamic_cast<CFOPSubGraphShape*>(pos->pShape))
            if (CFODrawShape* pFound = p->FormChildAtPointAlt(point))
                return pFound;
    return nullptr;
}

CFODrawShape* CFOPSubGraphShape::FormChildAtPoint(const CPoint& point)
{
    CFODrawShape* p = FormChildAtPointAlt(point);
    // A null result also gives a null cast, so a miss passes straight through. For a hit, the
    // owner group is the control's own parent, which may be a nested sub-graph, and this shape
    // only stands in when there is no parent.
    if (auto* pForm = dynamic_cast<FOFormControlOps*>(p)) {
        pForm->SetOwnerGroup(p->GetParentShape() ? p->GetParentShape() : this);
        if (!p->GetParentShape())
            p->SetParentShape(this);
    }
    return p;
}

int CFOPSubGraphShape::CollectIfInRect(CFOCompList* pList, const CRect& rect, BOOL bFlagA, BOOL bFlagB)
{
    if (!pList)
        return 0;
    CRect rcArea = rect;
    rcArea.NormalizeRect();
    CRect rcOwn = GetBoundRect();
    rcOwn.NormalizeRect();
    const BOOL bOverlap = SubGraphOverlap(rcOwn, rcArea);
    const BOOL bInside = SubGraphInside(rcOwn, rcArea);
    // Flags that differ accept a mere overlap; equal flags demand full containment. For the area
    // (0, 0, 100, 100) and bounds (80, 80, 200, 200), differing flags add the sub-graph, while
    // equal flags go on to its children. Once the sub-graph itself is added its children are not,
    // and the result counts the whole list, including earlier entries.
    if ((bFlagA != bFlagB) ? bOverlap : bInside) {
        pList->AddTail(this);
        return static_cast<int>(pList->GetCount());
    }
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape) {
            pos->pShape->SetParentShape(this);
            pos->pShape->CollectIfInRect(pList, rect, bFlagA, bFlagB);
        }
    return static_cast<int>(pList->GetCount());
}

int CFOPSubGraphShape::CollectIfInEllipse(CFOCompList* pList, const CRect& rect, BOOL bFlagA, BOOL bFlagB)
{
    if (!pList)
        return 0;
    CRect rcArea = rect;
    rcArea.NormalizeRect();
    CRect rcOwn = GetBoundRect();
    rcOwn.NormalizeRect();
    BOOL bPass = FALSE;
    if (bFlagA != bFlagB) {
        CRgn region;
        // RectInRegion accepts any part of the bounds within the ellipse, so a corner box that
        // only meets the surrounding rectangle fails. If the region cannot be created, the test
        // fails too and the children are tried.
        bPass = region.CreateEllipticRgnIndirect(&rcArea) && region.RectInRegion(&rcOwn);
    } else {
        bPass = SubGraphInside(rcOwn, rcArea);
    }
    if (bPass) {
        pList->AddTail(this);
        return static_cast<int>(pList->GetCount());
    }
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape) {
            pos->pShape->SetParentShape(this);
            pos->pShape->CollectIfInEllipse(pList, rect, bFlagA, bFlagB);
        }
    return static_cast<int>(pList->GetCount());
}

// Ports of the children take precedence over the sub-graph's own. Collapsed, only its own ports
// can be found.
CFODrawShape* CFOPSubGraphShape::HitTestPort(const CPoint& point, BOOL bNear)
{
    if (m_bExpanded)
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
            if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pos->pShape))
                if (CFODrawShape* pPort = pPorts->HitTestPort(point, bNear))
                    return pPort;
    return CFODrawPortsShape::HitTestPort(point, bNear);
}

CFODrawShape* CFOPSubGraphShape::PortAtPoint(const CPoint& point, int nTolerance)
{
    if (m_bExpanded)
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
            if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pos->pShape))
                if (CFODrawShape* pPort = pPorts->PortAtPoint(point, nTolerance))
                    return pPort;
    return CFODrawPortsShape::PortAtPoint(point, nTolerance);
}

// ---- Drawing

void CFOPSubGraphShape::DrawTrackPolygon(CDC* pDC)
{
    if (!pDC)
        return;
    if (!m_pChildren->IsEmpty()) {
        CFODrawPortsShape::DrawTrackPolygon(pDC);
        return;
    }
    if (GetTrackPointCount() > 0) {
        PrepareTrackDC(pDC);
        pDC->Polygon(GetTrackPointArray(), GetTrackPointCount());
        // Takes back the state saved last on the device context, so it has to stay paired with
        // PrepareTrackDC.
        pDC->RestoreDC(-1);
    }
}

void CFOPSubGraphShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    if (m_pChildren->IsEmpty() && IsBoundsStale())
        UpdateBounds();
    PrepareDrawDC(pDC);
    BOOL bFlat = FALSE;
    GetPropBool(bFlat, P_ID_FLAT);
    if (bFlat)
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    RestoreDrawDC(pDC);
    if (!m_pChildren->IsEmpty()) {
        if (IsBoundsStale())
            UpdateBounds();
        if (m_bExpanded)
            for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
                if (pos->pShape)
                    pos->pShape->OnDraw(pDC);
        // Drawn after the children so that none of them covers the button. The loop below repeats
        // the bars of directly nested sub-graphs, which later siblings may have painted over.
        DrawTitleBar(pDC);
        if (m_bExpanded)
            for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
                if (auto* p = dynamic_cast<CFOPSubGraphShape*>(pos->pShape))
                    p->DrawTitleBar(pDC);
    }
    OnDrawExtra(pDC);
}

void CFOPSubGraphShape::OnDraw3d(CDC* pDC)
{
    const int a = FromBaseUnit(4), c = FromBaseUnit(10);
    CRect r = GetBoundRect();
    r.NormalizeRect();
    r.InflateRect(a, a);
    if (m_bExpanded) {
        FillRoundRect(pDC, r, CSize(c, c), GetBkColor(), GetPatternColor(), GetBrushType());
    } else {
        // The folder's tab is built from e. With a = 4 and c = 10, e is 8: the outline rises from
        // 8 below the top to the top edge at left + 8, runs to left + 24 and drops back at left +
        // 32.
        const int e = c - a / 2;
        const POINT folder[8] = {{r.left, r.top + e},     {r.left + e, r.top},          {r.left + 3 * e, r.top},
                                 {r.left + 4 * e, r.top + e}, {r.right - a, r.top + e},   {r.right, r.top + e + a},
                                 {r.right, r.bottom},     {r.left, r.bottom}};
        FillPolygon(pDC, folder, 8, GetBkColor(), GetPatternColor(), GetBrushType());
    }
    BOOL bHitLabel = FALSE;
    GetPropBool(bHitLabel, P_ID_COMPOSITE_HITLABEL_VISIBLE);
    // Points 0 and 2 are opposite corners of the frame and span the caption's rectangle, so at
    // least three points are needed.
    if (!bHitLabel || GetPointCount() < 3)
        return;
    CRect rcText(GetPoint(0), GetPoint(2));
    rcText.NormalizeRect();
    const CString strText = GetDrawText();
    CRect rcLabel = PlaceCaption(pDC, rcText, strText);
    rcLabel.OffsetRect(0, 4);
    const BOOL bOutline = FALSE;
    // During in-place editing the label goes through DrawLabel, if at all, and the return keeps
    // the normal caption from being drawn as well.
    if (GetInplaceEditor()) {
        if (CanEditLabel())
            DrawLabel(pDC, rcLabel, &bOutline);
        return;
    }
    BOOL bShow = TRUE;
    GetPropBool(bShow, P_ID_LABEL_SHOW);
    if (bShow && !strText.IsEmpty()) {
        COLORREF crText = RGB(0, 0, 0);
        GetPropColor(crText, P_ID_FONT_COLOR);
        const BOOL bDraw = TRUE;
        DrawCaptionText(pDC, strText, rcLabel, GetDrawTextFormat(), &crText, &bOutline, &bDraw);
    }
}

void CFOPSubGraphShape::DrawTitleBar(CDC* pDC)
{
    if (!pDC)
        return;
    const int d = FromBaseUnit(2), s = FromBaseUnit(12);
    CRect rc = GetBoundRect();
    rc.NormalizeRect();
    // Storing the rectangle here is what makes the button clickable: ToggleButtonAtPoint and the
    // other hit tests use the place of the last drawing.
    m_rcButton = CRect(rc.left, rc.top, rc.left + s, rc.top + s);
    CBrush brush(RGB(0, 0, 192));
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Ellipse(&m_rcButton);
    // The old brush goes back before the local one is destroyed, since GDI must not delete an
    // object that is still selected. The pen below follows the same rule.
    pDC->SelectObject(pOldBrush);
    CPen pen(PS_SOLID, 2, RGB(255, 255, 255));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CRect rcMark = m_rcButton;
    rcMark.DeflateRect(1, 1);
    const int cx = FOMidClamped(rcMark.left, rcMark.right), cy = FOMidClamped(rcMark.top, rcMark.bottom);
    // The horizontal stroke alone is a minus for an expanded shape; the vertical one makes it a
    // plus when collapsed. For a button at (100, 100, 112, 112) and d = 2 the stroke runs from x =
    // 103 to 109 at y = 106.
    pDC->MoveTo(rcMark.left + d, cy);
    pDC->LineTo(rcMark.right - d, cy);
    if (!m_bExpanded) {
        pDC->MoveTo(cx, rcMark.top + d);
        pDC->LineTo(cx, rcMark.bottom - d);
    }
    pDC->SelectObject(pOldPen);
}

// ---- The dotted variant

CFOPNewSubGraphShape::CFOPNewSubGraphShape() { SetShapeType(kTypeId); }

// The base call comes first so that the settings below override what it sets. They belong to
// Create, not to the constructor, so building the object alone does not apply them.
void CFOPNewSubGraphShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOPSubGraphShape::Create(rect, strCaption);
    ReleaseBrushObject();
    SetPropInt(P_ID_BURSHTYPE, 0);
    SetPropColor(P_ID_BK_COLOR, RGB(234, 245, 249));
    SetPropBool(P_ID_SHADOW, FALSE);
    SetPropInt(P_ID_SHADOW_BRUSHTYPE, 0);
    SetPropColor(P_ID_LINE_COLOR, RGB(0, 0, 255));
    SetPropInt(P_ID_PEN_STYLE, 2);
    DeleteTrackPen();
    SetPropInt(P_ID_LINE_WIDTH, 3);
    SetPropBool(P_ID_LABEL_SHOW, TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropInt(P_ID_TEXT_VERT, 0);
    SetWithLabel(TRUE);
}

// Leaves 20 units above the children, the same amount that OnDraw3d takes off the top of its
// outline, and 1 on the other sides.
CRect CFOPNewSubGraphShape::WidenChildRect(const CRect& rc) const
{
    return CRect(rc.left - 1, rc.top - 20, rc.right + 1, rc.bottom + 1);
}

void CFOPNewSubGraphShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Goes directly to the basic shape's drawing, past the sub-graph's and the composite's
    // versions, so the children are drawn here and no title bar is.
    CFODrawShape::OnDraw(pDC);
    if (!m_pChildren->IsEmpty()) {
        if (IsBoundsStale())
            UpdateBounds();
        if (m_bExpanded)
            for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
                if (pos->pShape)
                    pos->pShape->OnDraw(pDC);
    }
    OnDrawExtra(pDC);
}

void CFOPNewSubGraphShape::OnDraw3d(CDC* pDC)
{
    CRect rc = GetNormalRect();
    rc.NormalizeRect();
    // Keeps a strip of 20 units above the dotted outline free.
    rc.top = FOAddClamped(rc.top, 20);
    // GDI draws dotted pens only at a width of one pixel, which width 0 gives at any scale; a
    // wider pen would come out solid.
    CPen pen(PS_DOT, 0, RGB(0, 0, 255));
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, 6, 6);
    pDC->SelectObject(pOld);
}
