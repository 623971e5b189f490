// The page's shape list: adding and removing shapes, draw order, grouping into composites and
// the relays to every shape.
#include "page/fodatamodel.h"

#include "exception.h"
#include "page/focomplist.h"
#include "page/foshapestrings.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"

#include <vector>

namespace {

// Takes a reference for the scope.
class ShapeRef {
public:
    // pShape must not be null, since it is used at once.
    explicit ShapeRef(CFODrawShape* pShape) : m_pShape(pShape) { m_pShape->AddRef(); }
    ~ShapeRef() { m_pShape->Release(); }
    // A copy would release a second time for a single AddRef, so copying is ruled out.
    ShapeRef(const ShapeRef&) = delete;
    ShapeRef& operator=(const ShapeRef&) = delete;

private:
    CFODrawShape* m_pShape;
};

bool IsBoundToData(CFODrawShape* pShape)
{
    // Starts at 0 so that the shape counts as unbound if the call writes nothing.
    int nBind = 0;
    pShape->GetPropInt(nBind, P_ID_EXT_BIND_DATA);
    return nBind != 0;
}

}  // namespace

// --- adding and removing

BOOL CFODataModel::ContainsShape(CFODrawShape* pShape) const
{
    // GetPos signals a missing entry by a position at or beyond the count.
    return pShape && m_shapes.GetPos(pShape) < m_shapes.GetCount();
}

// Turns the list's "not found" position into -1, which the move and remove methods test for. A
// null shape gives -1 as well.
int CFODataModel::IndexOfShape(CFODrawShape* pShape) const
{
    if (!pShape)
        return -1;
    const ULONG nPos = m_shapes.GetPos(pShape);
    return nPos < m_shapes.GetCount() ? static_cast<int>(nPos) : -1;
}

// Appends at the end of the list, which is the front of the draw order. The page takes its own
// reference; the caller's stays with the caller.
BOOL CFODataModel::AddShape(CFODrawShape* pShape)
{
    // A shape is on a page at most once.
    if (!pShape || ContainsShape(pShape))
        return FALSE;
    try {
        // Numbered before it joins the list, so the shape's old number does not count as used. On
        // a page holding 1 and 2 it gets 3.
        if (FOIsTabOrderProtect(pShape) == 0)
            pShape->SetTabOrder(NextTabOrderNumber());
        pShape->SetModel(this);
        pShape->SetParentShape(nullptr);
        m_shapes.AddRefAppend(pShape);
        // Drops any z-index left from earlier, so GetShapeZIndex answers 0 until the shapes are
        // renumbered.
        m_zIndices.erase(pShape);
        pShape->SetView(GetFirstObserver());
        pShape->UpdateCursor();
        SetDirtyValue(1);
        InvalidateBounds();
        SetModifiedFlag(TRUE);
        return TRUE;
    } catch (const CException&) {
        return FALSE;
    }
}

// Adds a whole list and returns how many shapes were new to the page. The dirty value, bounds and
// modified flag are handled once after the loop instead of once for each shape.
int CFODataModel::AddShapes(CFOCompList* pList)
{
    if (!pList)
        return 0;
    int nAdded = 0;
    try {
        FOCanvasHooks* pView = GetFirstObserver();
        for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;) {
            CFODrawShape* pShape = pList->GetNext(pos);
            if (!pShape)
                continue;
            pShape->SetModel(this);
            // Shapes appended in earlier passes already count as used: with 1 and 2 on the page,
            // two new shapes get 3 and 4.
            if (FOIsTabOrderProtect(pShape) == 0)
                pShape->SetTabOrder(NextTabOrderNumber());
            if (ContainsShape(pShape))
                continue;
            pShape->UpdateCursor();
            m_shapes.AddRefAppend(pShape);
            m_zIndices.erase(pShape);
            pShape->SetParentShape(nullptr);
            pShape->SetView(pView);
            ++nAdded;
        }
    } catch (const CException&) {
        return nAdded;
    }
    SetDirtyValue(1);
    InvalidateBounds();
    SetModifiedFlag(TRUE);
    return nAdded;
}

void CFODataModel::DropFromVisibleList(CFODrawShape* pShape)
{
    // The visible list holds plain pointers: a shape that leaves the page must not stay there.
    const ULONG nPos = m_visibleList.GetPos(pShape);
    if (nPos < m_visibleList.GetCount())
        m_visibleList.Remove(nPos);
}

// Gives up the page's reference, which may be the last one. A caller that goes on using the shape
// must hold its own, as GroupShapes does with ShapeRef. Returns 0 if the shape is null or not on
// the page.
int CFODataModel::RemoveShape(CFODrawShape* pShape)
{
    try {
        const int nIndex = IndexOfShape(pShape);
        if (nIndex < 0)
            return 0;
        // The view is detached while the page's reference still keeps the shape alive.
        pShape->SetView(nullptr);
        m_shapes.Remove(static_cast<ULONG>(nIndex));
        m_zIndices.erase(pShape);
        DropFromVisibleList(pShape);
        pShape->Release();
        SetModifiedFlag(TRUE);
        SetDirtyValue(1);
        InvalidateBounds();
        return 1;
    } catch (const CException&) {
        return 0;
    }
}

int CFODataModel::RemoveShapes(CFOCompList* pList)
{
    if (!pList)
        return 0;
    int nRemoved = 0;
    try {
        for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;) {
            CFODrawShape* pShape = pList->GetNext(pos);
            // Looked up anew in each pass, because every removal shifts the positions behind it.
            // Entries that are not on the page are skipped and not counted.
            const int nIndex = IndexOfShape(pShape);
            if (nIndex < 0)
                continue;
            m_shapes.Remove(static_cast<ULONG>(nIndex));
            m_zIndices.erase(pShape);
            DropFromVisibleList(pShape);
            pShape->Release();
            pShape->SetView(nullptr);
            ++nRemoved;
        }
    } catch (const CException&) {
        return nRemoved;
    }
    SetDirtyValue(1);
    InvalidateBounds();
    SetModifiedFlag(TRUE);
    return nRemoved;
}

// --- draw order

void CFODataModel::MoveShapeToBack(CFODrawShape* pShape)
{
    const int p = IndexOfShape(pShape);
    if (p <= 0)
        return;
    m_shapes.Remove(static_cast<ULONG>(p));
    m_shapes.Insert(pShape, 0);
}

void CFODataModel::MoveShapeToFront(CFODrawShape* pShape)
{
    const int p = IndexOfShape(pShape);
    if (p < 0 || p + 1 == GetShapeCount())
        return;
    m_shapes.Remove(static_cast<ULONG>(p));
    m_shapes.Append(pShape);
}

void CFODataModel::MoveShapeForward(CFODrawShape* pShape)
{
    const int p = IndexOfShape(pShape);
    if (p < 0 || p + 1 == GetShapeCount())
        return;
    m_shapes.Remove(static_cast<ULONG>(p));
    // After the removal the next shape sits at p, so p + 1 lands just past it: moving A in A, B, C
    // leaves B, C and then gives B, A, C.
    m_shapes.Insert(pShape, static_cast<ULONG>(p + 1));
}

void CFODataModel::MoveShapeBackward(CFODrawShape* pShape)
{
    // The back-most shape has nowhere further back to go.
    const int p = IndexOfShape(pShape);
    if (p <= 0)
        return;
    m_shapes.Remove(static_cast<ULONG>(p));
    // Moving C in A, B, C has p = 2; inserting at 1 gives A, C, B.
    m_shapes.Insert(pShape, static_cast<ULONG>(p - 1));
}

// m_bOrderBatch tells whether the order list owns references. Only then are they released;
// otherwise the pointers are just dropped.
void CFODataModel::ReleaseOrderList()
{
    if (m_bOrderBatch)
        m_orderList.ReleaseAll<CFODrawShape>();
    else
        m_orderList.Clear();
    m_bOrderBatch = 0;
}

// Starts a reorder batch: empties the order list and refills it with the page's shapes in draw
// order, with a reference to each. MoveShapeOrder and SwapShapeOrder then work on that list, and
// the page's own list changes only when RebuildFromOrderList runs.
void CFODataModel::ClearOrderList()
{
    ReleaseOrderList();
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(m_shapes.GetObject(i));
        if (!pShape)
            continue;
        SetShapeZIndex(pShape, static_cast<int>(i));
        m_orderList.AddRefAppend(pShape);
    }
    // From here on the list owns its references, so ReleaseOrderList must release them and
    // RebuildFromOrderList may hand them over.
    m_bOrderBatch = 1;
}

// Returns the shape at nFrom, or null when nFrom is out of range. Only the moved shape gets a new
// z-index; the ones it passes are renumbered by RebuildFromOrderList.
CFODrawShape* CFODataModel::MoveShapeOrder(int nFrom, int nTo)
{
    if (nFrom < 0 || static_cast<ULONG>(nFrom) >= m_orderList.GetCount())
        return nullptr;
    auto* pShape = static_cast<CFODrawShape*>(m_orderList.GetObject(static_cast<ULONG>(nFrom)));
    if (nFrom == nTo)
        return pShape;
    // The z-index is the place the shape lands on: a target past either end stops at it.
    const int nLast = static_cast<int>(m_orderList.GetCount()) - 1;
    // With A, B, C, D, moving 1 to 9 is held to 3: the removal leaves A, C, D and the insert at 3
    // appends B, whose z-index becomes 3.
    const int nAt = nTo < 0 ? 0 : (nTo > nLast ? nLast : nTo);
    m_orderList.Remove(static_cast<ULONG>(nFrom));
    m_orderList.Insert(pShape, static_cast<ULONG>(nAt));
    if (pShape)
        SetShapeZIndex(pShape, nAt);
    return pShape;
}

// Returns the shape that was at b after a swap, the shape at a when b equals a or is out of range,
// and null when a is out of range.
CFODrawShape* CFODataModel::SwapShapeOrder(int a, int b)
{
    const ULONG n = m_orderList.GetCount();
    if (a < 0 || static_cast<ULONG>(a) >= n)
        return nullptr;
    auto* pA = static_cast<CFODrawShape*>(m_orderList.GetObject(static_cast<ULONG>(a)));
    if (a == b || b < 0 || static_cast<ULONG>(b) >= n)
        return pA;
    auto* pB = static_cast<CFODrawShape*>(m_orderList.GetObject(static_cast<ULONG>(b)));
    m_orderList.Replace(pB, static_cast<ULONG>(a));
    m_orderList.Replace(pA, static_cast<ULONG>(b));
    // Both values are read before either is written; otherwise the second shape would get its own
    // number back.
    const int nA = GetShapeZIndex(pA), nB = GetShapeZIndex(pB);
    if (pA)
        SetShapeZIndex(pA, nB);
    if (pB)
        SetShapeZIndex(pB, nA);
    return pB;
}

void CFODataModel::RebuildFromOrderList()
{
    // Without a batch the order list holds no references to hand over.
    if (!m_bOrderBatch)
        return;
    // Shapes in the order list survive this, because the batch holds a second reference to each of
    // them.
    m_shapes.ReleaseAll<CFODrawShape>();
    m_zIndices.clear();
    const ULONG n = m_orderList.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(m_orderList.GetObject(i));
        if (!pShape)
            continue;
        // The count before the append is the index the shape lands on. Null entries therefore
        // leave no hole: A, null, B are numbered 0 and 1.
        SetShapeZIndex(pShape, static_cast<int>(m_shapes.GetCount()));
        m_shapes.Append(pShape);  // the order list's reference
    }
    // Cleared without releasing, since the references now belong to m_shapes.
    m_orderList.Clear();
    m_bOrderBatch = 0;
    // Its plain pointers could refer to shapes that the release above has destroyed.
    m_visibleList.Clear();
}

// Brings the stored z-indices back in line with the list positions. The result is the list's
// length, null entries included.
int CFODataModel::RenumberShapes()
{
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(m_shapes.GetObject(i)))
            SetShapeZIndex(pShape, static_cast<int>(i));
    return static_cast<int>(n);
}

int CFODataModel::GetShapeZIndex(const CFODrawShape* pShape) const
{
    const auto it = m_zIndices.find(pShape);
    // An unknown shape reads as 0, the same value as the back-most one.
    return it == m_zIndices.end() ? 0 : it->second;
}

// --- collections and relays

void CFODataModel::CollectShapes(CFOCompList* pList)
{
    if (!pList)
        return;
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i)
        if (CFODrawShape* pShape = GetShapeAt(i))
            pList->AddTail(pShape);
}

// A composite does not count itself, only its leaves and ports, while a shape with ports counts
// itself too. A plain shape, one with 4 ports, and a composite with 3 leaves and 2 ports make 1 +
// 5 + 5 = 11.
int CFODataModel::CountAllShapes()
{
    int nTotal = 0;
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
            nTotal += pComposite->CountLeafChildren() + pComposite->GetTotalPortCount();
        else if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape))
            nTotal += pPorts->GetTotalPortCount() + 1;
        else if (pShape)
            ++nTotal;
    }
    return nTotal;
}

// Descends through nested composites and appends only leaf shapes; a nested composite's own
// binding is not looked at.
void CFODataModel::CollectBoundChildren(CFOCompositeShape* pComposite, CFOCompList* pList)
{
    if (!pComposite || !pList)
        return;
    const int n = pComposite->GetChildCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pChild = pComposite->GetChildAt(i);
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pChild))
            CollectBoundChildren(pNested, pList);
        else if (pChild && IsBoundToData(pChild))
            pList->AddTail(pChild);
    }
}

// The move goes to the leaves at any depth, with unchanged coordinates; the composites themselves
// get no call.
void CFODataModel::RelayMouseMoveToChildren(CFOCompositeShape* pComposite, UINT nFlags, int x, int y)
{
    if (!pComposite)
        return;
    const int n = pComposite->GetChildCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pChild = pComposite->GetChildAt(i);
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pChild))
            RelayMouseMoveToChildren(pNested, nFlags, x, y);
        else if (pChild)
            pChild->OnMouseMove(nFlags, CPoint(x, y));
    }
}

void CFODataModel::RelayMouseMove(UINT nFlags, int x, int y)
{
    // Runs from the last index down, so the front-most shape hears of the move first.
    for (int i = GetShapeCount() - 1; i >= 0; --i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
            RelayMouseMoveToChildren(pComposite, nFlags, x, y);
        else if (pShape)
            pShape->OnMouseMove(nFlags, CPoint(x, y));
    }
}

void CFODataModel::NotifyShapesOfList(CFOCompList* pList)
{
    if (!pList)
        return;
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = pList->GetNext(pos))
            pShape->OnAreasChanged();
}

// --- grouping

int CFODataModel::GroupShapes(CFOCompList* pList, CFOCompositeShape* pComposite)
{
    // A composite inside another one cannot go on the page as well.
    if (!pList || !pComposite || pList->IsEmpty() || pComposite->GetParentShape())
        return 0;
    try {
        ShapeRef keepComposite(pComposite);
        for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;) {
            CFODrawShape* pShape = pList->GetNext(pos);
            // The composite cannot take itself or a shape that contains it.
            bool bContainsComposite = false;
            // Walks from the composite up through its parents; taking any of these as a child
            // would close a loop in the tree.
            for (const CFODrawShape* p = pComposite; p; p = p->GetParentShape())
                bContainsComposite = bContainsComposite || p == pShape;
            if (!pShape || bContainsComposite)
                continue;
            // RemoveShape gives up the page's reference, so this one keeps the shape alive until
            // AddChild has run.
            ShapeRef keep(pShape);
            RemoveShape(pShape);
            pComposite->AddChild(pShape);
        }
        // Needs all children in place, as the frame is worked out from them.
        pComposite->RecalcFrameFromChildren();
        const int nType = pComposite->GetShapeType();
        pComposite->SetCaption(MakeUniqueStemName(nType));
        FOSetShapeName(pComposite, MakeUniqueShapeName(nType));
        pComposite->UpdateBounds();
        if (!ContainsShape(pComposite))
            AddShape(pComposite);
        SetModifiedFlag(TRUE);
        return 1;
    } catch (const CException&) {
        return 0;
    }
}

// Takes the composite off the page and puts its children there instead, at the front and in child
// order. An empty composite stays where it is and the result is 1.
int CFODataModel::ReleaseCompositeChildren(CFOCompositeShape* pComposite)
{
    if (!pComposite)
        return 0;
    if (pComposite->GetChildCount() <= 0)
        return 1;
    try {
        // The composite is still needed after RemoveShape has dropped the page's reference.
        ShapeRef keepComposite(pComposite);
        RemoveShape(pComposite);
        // The children are copied first, because RemoveChild changes the list being walked.
        std::vector<CFODrawShape*> children;
        const int n = pComposite->GetChildCount();
        for (int i = 0; i < n; ++i)
            children.push_back(pComposite->GetChildAt(i));
        for (CFODrawShape* pChild : children) {
            if (!pChild)
                continue;
            ShapeRef keep(pChild);
            pComposite->RemoveChild(pChild);
            // AddShape clears the parent and gives the child a fresh tab-order number if it takes
            // part in the tab order.
            AddShape(pChild);
        }
        SetModifiedFlag(TRUE);
        return 1;
    } catch (const CException&) {
        return 0;
    }
}
