/*
 * Treats several shapes as one by holding them as children and deriving its frame from theirs. The
 * child list, ordered bottom-most to top-most, is the shared state: drawing walks it from the
 * head, hit tests from the tail. Moving or resizing scales and shifts the children, then
 * recomputes the bounds. Mouse events go to the hit children and reach the group's own handler
 * only when there are none. A child belongs to one parent, and loading enforces this so that the
 * recursive walks over nested groups come to an end.
 */
#include "ports/fogroupshape.h"

#include "archive.h"
#include "exception.h"
#include "geometry/foarea.h"
#include "page/focomplist.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CFOGroupShape, CFOCompositeShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* GroupCreate() { return new CFOGroupShape; }

struct GroupRegistrar {
    GroupRegistrar() { FORegisterGroupShapes(); }
};
// Its constructor registers the group type during static initialisation.
const GroupRegistrar kRegisterGroups;

// A union that skips empty rectangles.
void GroupUnion(CRect& rcUnion, const CRect& rcAdd)
{
    CRect rc = rcAdd;
    // Normalised first, because a rectangle with swapped edges would otherwise count as empty and
    // be dropped.
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return;
    // The first real rectangle replaces the empty start value. Merging (30, 30, 50, 50) with (0,
    // 0, 0, 0) would wrongly stretch the union to the origin.
    if (rcUnion.IsRectEmpty()) {
        rcUnion = rc;
        return;
    }
    rcUnion.left = std::min(rcUnion.left, rc.left);
    rcUnion.top = std::min(rcUnion.top, rc.top);
    rcUnion.right = std::max(rcUnion.right, rc.right);
    rcUnion.bottom = std::max(rcUnion.bottom, rc.bottom);
}

// The direct children, top-most first.
template <class Fn>
CFODrawShape* GroupFindBackward(CFOCompList* pList, Fn fn)
{
    // The tail is the child drawn last, so walking backward finds the one the user sees on top.
    // Gives null when no child matches.
    for (CFOCompList::POSITION pos = pList->GetTailPosition(); pos; pos = pos->pPrev)
        if (pos->pShape && fn(pos->pShape))
            return pos->pShape;
    return nullptr;
}

// Tests the child's area and not just its rectangle; callers pass the handle size as tolerance, so
// a near miss still counts.
BOOL GroupChildHit(CFODrawShape* pChild, const CPoint& point, int nTolerance)
{
    const CFOArea area(*pChild->GetArea());
    return area.HitTest(point.x, point.y, nTolerance);
}

}  // namespace

void FORegisterGroupShapes() { FORegisterShapeCreator(CFOGroupShape::kTypeId, &GroupCreate); }

CFOGroupShape::CFOGroupShape()
{
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
    SetPropBool(P_ID_LABEL_SHOW, FALSE);
}

CFOGroupShape::CFOGroupShape(const CFOGroupShape& other) : CFOCompositeShape(other) { SetFrameHandles(TRUE); }

void CFOGroupShape::Serialize(CArchive& ar)
{
    // Calls the ports-shape version directly, passing over the composite's, because the children
    // are stored below in the group's own layout. They are written from head to tail and appended
    // on reading, which keeps the stacking order.
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_pChildren->GetCount());
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
            ar.WriteObject(pos->pShape);
        return;
    }
    // Reading into a group that already has children replaces them instead of adding to them.
    RemoveAllChildren();
    LONG n = 0;
    ar >> n;
    // Must come before the cast below: -1 as an unsigned 64-bit number would be
    // 18446744073709551615.
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"negative child count"));
    ar.CheckRemaining(static_cast<ULONGLONG>(n), 2);
    for (LONG i = 0; i < n; ++i) {
        CFODrawShape* pChild = FOReadOwnedDrawShape(ar);
        // A null entry still uses up its place in the count, so the loop goes on with the next
        // one.
        if (!pChild)
            continue;
        // An archive can refer back to an object it has already read. A shape held twice would
        // have two owners, and a group inside itself would make drawing and HasChild recurse
        // without end, so either one stops the load.
        if (ContainsChild(pChild) || IsSelfOrAncestor(pChild) || pChild->GetParentShape())
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName,
                                     CString(u"child shape held twice"));
        // The child keeps the rotation centre it read: its bounds are not taken yet.
        m_pChildren->AddTail(pChild);
        // Set at once, so that if the same shape turns up again its parent gives it away, also
        // when another group reads it.
        pChild->SetParentShape(this);
    }
    // The old block has to be consumed although its content is not used; otherwise the next object
    // would be read 16 bytes too early.
    if (GetStoredFormat() < 19) {
        BYTE legacy[16];
        ar.EnsureRead(legacy, sizeof(legacy));
    }
}

void CFOGroupShape::Create(const CRect& rect, const CString& strCaption)
{
    // The array must have four entries before the pointer to it is fetched and written through.
    SetPointCount(4);
    POINT* p = GetPointArray();
    p[0] = POINT{rect.left, rect.top};
    p[1] = POINT{rect.right, rect.top};
    p[2] = POINT{rect.right, rect.bottom};
    p[3] = POINT{rect.left, rect.bottom};
    CFODrawPortsShape::Create(rect, strCaption);
}

// ---- Bounds

CRect CFOGroupShape::GetNormalRect() { return CFODrawPortsShape::GetNormalRect(); }

void CFOGroupShape::GetPointsBoundRect()
{
    // A group without children keeps the rectangle it has; going on would collapse it to (0, 0, 0,
    // 0).
    if (m_pChildren->IsEmpty())
        return;
    CRect rc(0, 0, 0, 0);
    // Children at (10, 10, 50, 40) and (30, 0, 90, 20) give a frame of (10, 0, 90, 40).
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape)
            GroupUnion(rc, pos->pShape->GetBoundRect());
    m_rcPosition = rc;
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    const int nCorners = 4;
    SetPoints(corners, &nCorners);
    if (GetPropAllowLabelSelect())
        BakeMatrix();
    // Comes last and is given only the position rectangle, after the corner points were set from
    // the plain union.
    ExpandForLabel(m_rcPosition);
}

void CFOGroupShape::GetTrackBoundRect(CRect& rect)
{
    rect.SetRectEmpty();
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape) {
            CRect rc;
            // Asks each child for its tracking rectangle, so the frame follows the children while
            // they are being dragged.
            pos->pShape->GetTrackBoundRect(rc);
            GroupUnion(rect, rc);
        }
    rect.NormalizeRect();
}

void CFOGroupShape::GetCurrentPointsRect(CRect& rect)
{
    rect.SetRectEmpty();
    // Uses the children's normal rectangles, where GetPointsBoundRect uses their full bounds.
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape)
            GroupUnion(rect, pos->pShape->GetNormalRect());
}

BOOL CFOGroupShape::CalcRotateHandlePoint(CPoint& point)
{
    if (!HasFrameHandles())
        return FALSE;
    return CFOCompositeShape::CalcRotateHandlePoint(point);
}

// Works in two steps, scaling about the old top-left corner and then moving. From (0, 0, 100, 50)
// to (20, 10, 220, 60) the factors are 2.0 and 1.0, followed by a shift of 20 and 10.
void CFOGroupShape::SetPosition(const CRect& rect)
{
    // IsRectEmpty is also true for a rectangle with swapped edges, so callers must pass a
    // normalised one or nothing happens.
    if (rect.IsRectEmpty())
        return;
    const CRect rcOld = GetBoundRect();
    int ow = rcOld.Width(), oh = rcOld.Height();
    int nw = rect.Width(), nh = rect.Height();
    // A frame without width cannot be scaled to a new one. Setting both widths to 1 gives a factor
    // of 1 and avoids dividing by zero; the height is treated likewise.
    if (ow == 0)
        ow = nw = 1;
    if (oh == 0)
        oh = nh = 1;
    if (nw != ow || nh != oh)
        Scale(static_cast<double>(nw) / ow, static_cast<double>(nh) / oh, rcOld.left, rcOld.top);
    // Scaling left the old corner in place, so the plain difference of the corners is the
    // remaining move.
    if (rect.left != rcOld.left || rect.top != rcOld.top)
        OffsetPosition(rect.left - rcOld.left, rect.top - rcOld.top);
    // The tracking points and bounds describe the old geometry until here, so they are refreshed
    // after both steps.
    ResetTrackPoints();
    UpdateBounds();
}

// ---- Events

template <class Fn>
BOOL CFOGroupShape::SendToHitChildren(const CPoint& point, Fn fn)
{
    // All hits are gathered before the first event goes out, so a handler that moves or removes a
    // child cannot alter who receives this event.
    const int nTolerance = GetHandleSize();
    std::vector<CFODrawShape*> hits;
    for (CFOCompList::POSITION pos = m_pChildren->GetTailPosition(); pos; pos = pos->pPrev)
        if (pos->pShape && GroupChildHit(pos->pShape, point, nTolerance))
            hits.push_back(pos->pShape);
    // A child may change the list while it handles the event: each is held meanwhile.
    for (CFODrawShape* p : hits)
        p->AddRef();
    for (CFODrawShape* p : hits)
        fn(p);
    // Released only after the last handler has run, since an early one may drop a child that is
    // still waiting for its turn.
    for (CFODrawShape* p : hits)
        p->Release();
    // Tells whether a child was hit, not whether it did anything with the event.
    return !hits.empty();
}

void CFOGroupShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    // The fallback is the ports-shape handler, not the composite's; the other mouse handlers
    // follow the same pattern.
    if (!SendToHitChildren(point, [&](CFODrawShape* p) { p->OnLButtonDown(nFlags, point); }))
        CFODrawPortsShape::OnLButtonDown(nFlags, point);
}

void* CFOGroupShape::OnLButtonDblClk(UINT nFlags, const CPoint& point)
{
    if (!SendToHitChildren(point, [&](CFODrawShape* p) { p->OnLButtonDblClk(nFlags, point); }))
        return CFODrawPortsShape::OnLButtonDblClk(nFlags, point);
    // Several children may have answered, so their results are dropped and the caller gets null.
    return nullptr;
}

void CFOGroupShape::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    if (!SendToHitChildren(point, [&](CFODrawShape* p) { p->OnLButtonUp(nFlags, point); }))
        CFODrawPortsShape::OnLButtonUp(nFlags, point);
}

void* CFOGroupShape::OnRButtonDown(UINT nFlags, const CPoint& point)
{
    if (!SendToHitChildren(point, [&](CFODrawShape* p) { p->OnRButtonDown(nFlags, point); }))
        return CFODrawPortsShape::OnRButtonDown(nFlags, point);
    return nullptr;
}

void CFOGroupShape::OnRButtonDblClk(UINT nFlags, const CPoint& point)
{
    if (!SendToHitChildren(point, [&](CFODrawShape* p) { p->OnRButtonDblClk(nFlags, point); }))
        CFODrawPortsShape::OnRButtonDblClk(nFlags, point);
}

void CFOGroupShape::OnRButtonUp(UINT nFlags, const CPoint& point)
{
    if (!SendToHitChildren(point, [&](CFODrawShape* p) { p->OnRButtonUp(nFlags, point); }))
        CFODrawPortsShape::OnRButtonUp(nFlags, point);
}

void CFOGroupShape::OnMouseMove(UINT nFlags, const CPoint& point)
{
    // The hit test is made afresh for each event; no child is remembered from an earlier button
    // press.
    if (!SendToHitChildren(point, [&](CFODrawShape* p) { p->OnMouseMove(nFlags, point); }))
        CFODrawPortsShape::OnMouseMove(nFlags, point);
}

// ---- Drawing

void CFOGroupShape::OnDraw(CDC* pDC)
{
    // A hidden group hides its children too, whatever their own visibility.
    if (!pDC || !IsVisible())
        return;
    if (IsBoundsStale())
        UpdateBounds();
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape)
            pos->pShape->OnDraw(pDC);
    // Drawn after the children so that it lies on top of them.
    OnDrawExtra(pDC);
}

// ---- Children

BOOL CFOGroupShape::HitTestLabel(const CPoint& point)
{
    return GroupFindBackward(m_pChildren, [&point](CFODrawShape* p) { return p->HitTestLabel(point); }) != nullptr;
}

CFODrawShape* CFOGroupShape::StaticChildAtPoint(const CPoint& point)
{
    const int nSize = GetHandleSize();
    CFODrawShape* p = GroupFindBackward(m_pChildren, [&](CFODrawShape* q) {
        return FOIsStaticTextShape(q) && GroupChildHit(q, point, nSize);
    });
    // The child is tied to this group again before it is handed out, so the caller can find its
    // way back through the parent.
    if (p)
        p->SetParentShape(this);
    return p;
}

CFODrawShape* CFOGroupShape::FormChildAtPoint(const CPoint& point)
{
    CFODrawShape* p = FormChildAtPointAlt(point);
    if (p) {
        // The cast cannot give null here, because FormChildAtPointAlt only returns shapes that
        // passed the same cast.
        dynamic_cast<FOFormControlOps*>(p)->SetOwnerGroup(this);
        p->SetParentShape(this);
    }
    return p;
}

CFODrawShape* CFOGroupShape::FormChildAtPointAlt(const CPoint& point)
{
    const int nSize = GetHandleSize();
    // The plain search: it leaves owner and parent as they are, unlike FormChildAtPoint.
    return GroupFindBackward(m_pChildren, [&](CFODrawShape* q) {
        return dynamic_cast<FOFormControlOps*>(q) != nullptr && GroupChildHit(q, point, nSize);
    });
}

BOOL CFOGroupShape::HasChild(CFODrawShape* pShape) const
{
    if (!pShape)
        return FALSE;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext) {
        if (pos->pShape == pShape)
            return TRUE;
        // Only nested groups are searched further; shapes inside another kind of composite are not
        // found. The group does not count as its own child.
        if (auto* pNested = dynamic_cast<CFOGroupShape*>(pos->pShape); pNested && pNested->HasChild(pShape))
            return TRUE;
    }
    return FALSE;
}

void CFOGroupShape::SetPropValueDeep(int nPropId, const FOPPropertyValue& value)
{
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext) {
        CFODrawShape* p = pos->pShape;
        if (!p)
            continue;
        // The deep interface is asked first, so a shape that offers it handles its own parts; the
        // plain setter is the last resort.
        if (auto* pDeep = dynamic_cast<FODeepPropOps*>(p))
            pDeep->SetPropValueDeep(nPropId, value);
        else if (auto* pGroup = dynamic_cast<CFOGroupShape*>(p))
            pGroup->SetPropValueDeep(nPropId, value);
        else
            p->SetPropValue(nPropId, value);
    }
    // The group takes the value last, once its children have it.
    SetPropValue(nPropId, value);
}

CFOCompositeShape* CFOGroupShape::NewChildComposite(const void* pFlatten, const BOOL* pbKeepCurves)
{
    auto* pNew = new CFOCompositeShape;
    // The rectangle is only a starting value; the bounds call at the end recomputes it from the
    // children added.
    pNew->Create(CRect(100, 100, 200, 200), CString());
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext) {
        CFODrawShape* pChild = pos->pShape;
        if (!pChild)
            continue;
        CFODrawShape* pMade = nullptr;
        if (auto* pGroup = dynamic_cast<CFOGroupShape*>(pChild))
            pMade = pGroup->NewChildComposite(pFlatten, pbKeepCurves);
        else
            pMade = pChild->ConvertToPathShape(pFlatten, pbKeepCurves);
        // A child that yields no path is left out and the others are still converted. The group's
        // own children stay where they are, and the caller receives the new composite.
        if (pMade)
            pNew->AddChild(pMade);
    }
    pNew->GetPointsBoundRect();
    return pNew;
}
