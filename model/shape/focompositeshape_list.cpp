// The composite's child list: insertion, moving and removal, deep queries, the ports of the
// children and the storage numbering of the descendants.
#include "shape/focompositeshape.h"

#include "page/focomplist.h"
#include "page/foportlinks.h"
#include "support/fopcontainer.h"

namespace {

// The children in list order, nulls left out.
template <class Fn>
void CompListEach(CFOCompList* pList, Fn fn)
{
    // A null list counts as empty, so callers can hand on their list argument unchecked.
    if (!pList)
        return;
    // GetNext moves pos on before fn runs, so fn may take the shape it is given out of this same
    // list without breaking the walk.
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = pList->GetNext(pos))
            fn(pShape);
}

}  // namespace

// Appends one child without recomputing the frame, so that AddChildren and AddChildrenFromArray
// can link a whole batch and recompute once at the end. Returns FALSE, with nothing changed, for
// null, for a shape that is already a child and for a shape that would close a loop.
BOOL CFOCompositeShape::LinkChildAtTail(CFODrawShape* pChild)
{
    // A composite placed inside itself or its own descendant would make the recursive walks here,
    // such as HasChild and NumberDescendants, run without end. Every insertion method repeats this
    // test.
    if (!pChild || ContainsChild(pChild) || IsSelfOrAncestor(pChild))
        return FALSE;
    pChild->UpdateBounds();
    m_pChildren->AddTail(pChild);
    pChild->SetParentShape(this);
    return TRUE;
}

void CFOCompositeShape::AddChildAtHead(CFODrawShape* pChild)
{
    if (!pChild || ContainsChild(pChild) || IsSelfOrAncestor(pChild))
        return;
    pChild->UpdateBounds();
    m_pChildren->AddHead(pChild);
    pChild->SetParentShape(this);
    RecalcFrameFromChildren();
}

// Each shape goes in front of the one before it, so the batch ends up reversed: adding a, b, c to
// a list holding x gives c, b, a, x. The frame is recomputed for each shape that is accepted.
void CFOCompositeShape::AddChildrenAtHead(CFOCompList* pList)
{
    CompListEach(pList, [this](CFODrawShape* p) { AddChildAtHead(p); });
}

void CFOCompositeShape::AddChildren(CFOCompList* pList)
{
    CompListEach(pList, [this](CFODrawShape* p) { LinkChildAtTail(p); });
    RecalcFrameFromChildren();
}

void CFOCompositeShape::AddChildrenFromArray(FOPContainer* pList)
{
    if (!pList)
        return;
    // The cast is unchecked, so the container must hold nothing but CFODrawShape pointers. Null
    // entries are allowed, as LinkChildAtTail refuses them.
    for (ULONG i = 0; i < pList->GetCount(); ++i)
        LinkChildAtTail(static_cast<CFODrawShape*>(pList->GetObject(i)));
    RecalcFrameFromChildren();
}

// Puts pShape directly in front of pChild: with children a, b, inserting x before b gives a, x, b.
// Without a pChild the shape is appended, just as in InsertChildAfter.
void CFOCompositeShape::InsertChildBefore(CFODrawShape* pShape, CFODrawShape* pChild)
{
    if (!pShape || ContainsChild(pShape) || IsSelfOrAncestor(pShape))
        return;
    pShape->UpdateBounds();
    if (!pChild)
        m_pChildren->AddTail(pShape);
    else
        m_pChildren->InsertBefore(m_pChildren->Find(pChild), pShape);  // null node: the head
    pShape->SetParentShape(this);
    RecalcFrameFromChildren();
}

void CFOCompositeShape::InsertChildAfter(CFODrawShape* pShape, CFODrawShape* pChild)
{
    if (!pShape || ContainsChild(pShape) || IsSelfOrAncestor(pShape))
        return;
    pShape->UpdateBounds();
    if (!pChild)
        m_pChildren->AddTail(pShape);
    else
        m_pChildren->InsertAfter(m_pChildren->Find(pChild), pShape);  // null node: the tail
    pShape->SetParentShape(this);
    RecalcFrameFromChildren();
}

// Replaces pOld by pNew at the same list index; with bFit, pNew also takes over the bounds of
// pOld. Nothing happens if either is null, both are the same shape, or pOld is not a child.
void CFOCompositeShape::MoveChildTo(CFODrawShape* pOld, CFODrawShape* pNew, BOOL bFit)
{
    if (!pOld || !pNew || pOld == pNew || !ContainsChild(pOld))
        return;
    // Bounds and index are read first, because pOld may no longer exist once the list and the
    // caller's reference have let go of it.
    const CRect rcOld = pOld->GetBoundRect();
    const int nIndex = FindChildIndex(pOld);
    // The caller's reference, handed over with the call; a shape held by the list alone
    // is not released twice.
    const BOOL bHandedOver = pOld->GetRefCount() > 1;
    pOld->SetParentShape(nullptr);
    m_pChildren->RemoveAt(m_pChildren->Find(pOld));
    if (bHandedOver)
        pOld->Release();
    if (bFit)
        pNew->SetPosition(rcOld);
    // After the removal this index belongs to the former successor. Replacing b in a, b, c leaves
    // a, c; index 1 is now c, and inserting before it gives a, pNew, c. If pOld was last, there is
    // no shape at the index and pNew is appended.
    CFODrawShape* pAt = GetChildAt(nIndex);
    if (pAt)
        InsertChildBefore(pNew, pAt);
    else
        InsertChildAfter(pNew, nullptr);
}

// Takes out a direct child only; a null or a shape not in this list is ignored and leaves the
// frame alone.
void CFOCompositeShape::RemoveChild(CFODrawShape* pChild)
{
    CFOCompList::POSITION pos = pChild ? m_pChildren->Find(pChild) : nullptr;
    if (!pos)
        return;
    // The parent link is cleared only while it still points here, so a shape already given to
    // another parent keeps that one. This is done before RemoveAt, after which the shape may be
    // gone if the list held the last reference.
    if (pChild->GetParentShape() == this)
        pChild->SetParentShape(nullptr);
    m_pChildren->RemoveAt(pos);
    RecalcFrameFromChildren();
}

BOOL CFOCompositeShape::RemoveChildAt(int nIndex)
{
    CFODrawShape* pChild = GetChildAt(nIndex);
    if (!pChild)
        return FALSE;
    RemoveChild(pChild);
    return TRUE;
}

void CFOCompositeShape::RemoveChildren(CFOCompList* pList)
{
    // Shapes that are not children are skipped. The frame is recomputed once after the loop, which
    // is why RemoveChild is not called for each shape.
    CompListEach(pList, [this](CFODrawShape* p) {
        if (CFOCompList::POSITION pos = m_pChildren->Find(p)) {
            if (p->GetParentShape() == this)
                p->SetParentShape(nullptr);
            m_pChildren->RemoveAt(pos);
        }
    });
    RecalcFrameFromChildren();
}

// Zero-based position among the direct children, or -1 for null or a shape not found; nested
// composites are not searched.
int CFOCompositeShape::FindChildIndex(CFODrawShape* pShape) const
{
    if (!pShape)
        return -1;
    int i = 0;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext, ++i)
        if (pos->pShape == pShape)
            return i;
    return -1;
}

// Searches depth first through all nested composites, so unlike FindChildIndex it also finds
// grandchildren and deeper shapes.
BOOL CFOCompositeShape::HasChild(CFODrawShape* pShape) const
{
    if (!pShape)
        return FALSE;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext) {
        if (pos->pShape == pShape)
            return TRUE;
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pos->pShape); pNested && pNested->HasChild(pShape))
            return TRUE;
    }
    return FALSE;
}

namespace {

BOOL CompListHolds(const CRect& rcOuter, const CRect& rc)
{
    CRect r = rcOuter;
    r.NormalizeRect();
    // All four edges count as inside, whereas CRect::PtInRect leaves out the right and bottom
    // ones. An outer rectangle 0, 0, 100, 100 therefore holds 50, 50, 100, 100.
    auto in = [&r](int x, int y) { return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom; };
    // Two opposite corners are enough, since the outer area is an upright rectangle; rc itself
    // need not be normalized.
    return in(rc.left, rc.top) && in(rc.right, rc.bottom);
}

}  // namespace

// Child sub-graphs are tried in list order, each before the ones nested in it, and the first whose
// bounds hold rect is returned. This composite is the last resort, and null means that not even
// its own bounds hold rect.
CFODrawShape* CFOCompositeShape::FindSubGraphAt(const CRect& rect)
{
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext) {
        auto* pSub = dynamic_cast<CFOCompositeShape*>(pos->pShape);
        if (!pSub || !FOIsKindOfClassName(pSub, "CFOPSubGraphShape"))
            continue;
        if (CompListHolds(pSub->GetBoundRect(), rect))
            return pSub;
        if (CFODrawShape* pFound = pSub->FindSubGraphAt(rect); pFound && pFound != pSub)
            return pFound;
    }
    return CompListHolds(GetBoundRect(), rect) ? this : nullptr;
}

// Appends to what pList already holds. A nested composite is replaced by its leaves in place and
// is never listed itself, so an empty one adds nothing.
void CFOCompositeShape::GetLeafChildren(CFOCompList* pList)
{
    if (!pList)
        return;
    CompListEach(m_pChildren, [pList](CFODrawShape* p) {
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(p))
            pNested->GetLeafChildren(pList);
        else
            pList->AddTail(p);
    });
}

// Works on the shapes passed in, not on the child list; entries without ports are skipped.
void CFOCompositeShape::CollectChildPorts(FOPContainer* pOut, FOPContainer* pShapes)
{
    if (!pOut || !pShapes)
        return;
    for (ULONG i = 0; i < pShapes->GetCount(); ++i)
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(static_cast<CFODrawShape*>(pShapes->GetObject(i))))
            pPorts->GetAllPorts(pOut);
}

// The comparison ignores case, and the first matching port in the container wins. The lookup also
// changes the port it finds: its track points are reset and its bounds updated before it is
// returned.
CFODrawShape* CFOCompositeShape::FindPortByName(FOPContainer* pShapes, const CString& strName)
{
    if (!pShapes)
        return nullptr;
    CString strWanted = strName;
    strWanted.MakeLower();
    for (ULONG i = 0; i < pShapes->GetCount(); ++i) {
        auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i));
        if (!FOAsPort(pShape))
            continue;
        CString strOwn = pShape->GetShapeName();
        if (strOwn.MakeLower() == strWanted) {
            pShape->ResetTrackPoints();
            pShape->UpdateBounds();
            return pShape;
        }
    }
    return nullptr;
}

// --- Ports of the children

void CFOCompositeShape::NumberPorts()
{
    // The base call must stay qualified, here and in the port methods below, or the method would
    // call itself. No running number passes from one child to the next.
    CFODrawPortsShape::NumberPorts();
    CompListEach(m_pChildren, [](CFODrawShape* p) {
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(p))
            pPorts->NumberPorts();
    });
}

void CFOCompositeShape::GetAllPorts(FOPContainer* pList)
{
    // The composite's own ports are gathered before those of the children, which follow in list
    // order.
    CFODrawPortsShape::GetAllPorts(pList);
    CompListEach(m_pChildren, [pList](CFODrawShape* p) {
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(p))
            pPorts->GetAllPorts(pList);
    });
}

void CFOCompositeShape::RemovePorts(FOPContainer* pList)
{
    CFODrawPortsShape::RemovePorts(pList);
    CompListEach(m_pChildren, [pList](CFODrawShape* p) {
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(p))
            pPorts->RemovePorts(pList);
    });
}

void CFOCompositeShape::DisconnectAllPortLinks()
{
    CFODrawPortsShape::DisconnectAllPortLinks();
    CompListEach(m_pChildren, [](CFODrawShape* p) {
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(p))
            pPorts->DisconnectAllPortLinks();
    });
}

// The composite's own ports take precedence; after them the first child to report a match wins.
// The ratios reach the children unchanged.
CFODrawShape* CFOCompositeShape::FindPortByRatio(double dRatioX, double dRatioY)
{
    if (CFODrawShape* pOwn = CFODrawPortsShape::FindPortByRatio(dRatioX, dRatioY))
        return pOwn;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pos->pShape))
            if (CFODrawShape* pFound = pPorts->FindPortByRatio(dRatioX, dRatioY))
                return pFound;
    return nullptr;
}

// --- Numbering for storage

void CFOCompositeShape::SetObjectNumber(int nNumber) { NumberDescendants(nNumber); }

// Numbers the composite and then its descendants in depth-first order, returning the last number
// used so the caller can go on from there. Starting at 10 with children a, a composite g holding b
// and c, then d: self 10, a 11, g 12, b 13, c 14, d 15, and 15 is returned.
int CFOCompositeShape::NumberDescendants(int nFirst)
{
    // Qualified because this class's own SetObjectNumber calls NumberDescendants and would recurse
    // without end.
    CFODrawPortsShape::SetObjectNumber(nFirst);
    int n = nFirst;
    CompListEach(m_pChildren, [&n](CFODrawShape* p) {
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(p))
            n = pNested->NumberDescendants(n + 1);
        else
            p->SetObjectNumber(++n);
    });
    return n;
}
