/*
 * Keeps shapes in a doubly linked list whose nodes come from blocks and return to a free list.
 * Both insertion methods take a node, which adds a reference to the shape, link it and mark the
 * cached rectangles and statistics stale. The getters further down first bring the stale cache up
 * to date in one walk over the list, so a run of changes costs one recomputation. Removal works in
 * a fixed order: the list is made consistent first and the shape is released last.
 */
#include "page/focomplist.h"
#include "afxjoints.h"

#include "archive.h"
#include "geometry/fopsimplepolygon.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <cstring>

IMPLEMENT_SERIAL(CFOCompList, CObject, 1 | VERSIONABLE_SCHEMA)

FOShapeListHooks& FOGetShapeListHooks()
{
    // Constructed on the first call, so code that runs during static initialisation can already
    // fill in the hooks.
    static FOShapeListHooks hooks;
    return hooks;
}
AFX_JOINT_MEMBERS(FOShapeListHooks, FOGetShapeListHooks, pfnGetChildShapes, pfnCopyCompositePolygon);

// Walks from the object's own class up through its bases, so a derived class matches too. The
// comparison is exact and case-sensitive.
BOOL FOIsKindOfClassName(const CObject* pObject, const char* pszClassName)
{
    if (!pObject || !pszClassName)
        return FALSE;
    for (const CRuntimeClass* p = pObject->GetRuntimeClass(); p; p = p->m_pBaseClass)
        if (p->m_lpszClassName && std::strcmp(p->m_lpszClassName, pszClassName) == 0)
            return TRUE;
    return FALSE;
}

namespace {

// A property the shape does not answer for counts as not set.
BOOL PropSet(CFODrawShape* pShape, int nPropId)
{
    BOOL b = FALSE;
    return pShape->GetPropBool(b, nPropId) && b;
}

}  // namespace

// A block size below 1 becomes 1, because NewNode relies on each new block adding at least one
// free node.
CFOCompList::CFOCompList(int nBlockSize) : m_nBlockSize(nBlockSize < 1 ? 1 : nBlockSize) {}

CFOCompList::~CFOCompList() { RemoveAll(); }

// --- nodes

CFOCompList::Node* CFOCompList::NewNode(CFODrawShape* pShape)
{
    if (!m_pFree) {
        m_blocks.push_back(std::make_unique<Node[]>(static_cast<std::size_t>(m_nBlockSize)));
        Node* pBlock = m_blocks.back().get();
        // Threaded from the last node to the first, so that nodes are handed out in memory order:
        // a block of 3 gives 0, 1, 2.
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            pBlock[i].pNext = m_pFree;
            m_pFree = &pBlock[i];
        }
    }
    Node* p = m_pFree;
    m_pFree = p->pNext;
    p->pNext = p->pPrev = nullptr;
    p->pShape = pShape;
    // One reference per node, not per shape: a shape listed twice holds two.
    pShape->AddRef();
    return p;
}

// Does not release the shape; the caller must have read pShape before, since it is cleared here.
void CFOCompList::FreeNode(Node* pNode)
{
    pNode->pShape = nullptr;
    pNode->pPrev = nullptr;
    pNode->pNext = m_pFree;
    m_pFree = pNode;
}

// Every POSITION into the list becomes invalid. The shapes are not released here, so their
// pointers must be saved first.
void CFOCompList::FreeBlocks()
{
    m_blocks.clear();
    m_pFree = nullptr;
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

void CFOCompList::RemoveAll()
{
    // The shapes are released only after the list is consistent again, so that a shape whose
    // destruction reaches back into the list finds it empty.
    std::vector<CFODrawShape*> shapes;
    shapes.reserve(static_cast<std::size_t>(m_nCount));
    for (Node* p = m_pHead; p; p = p->pNext)
        shapes.push_back(p->pShape);
    FreeBlocks();
    // Changed is not called on this path; InvalidateStats moves the change stamp instead.
    InvalidateBounds();
    InvalidateStats();
    for (CFODrawShape* pShape : shapes)
        pShape->Release();
}

// --- storing

void CFOCompList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(m_nCount));
        for (Node* p = m_pHead; p; p = p->pNext)
            ar.WriteObject(p->pShape);
        return;
    }
    const ULONGLONG n = ar.ReadCount();
    for (ULONGLONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = FOReadDrawShapeObject(ar);
        // A null result is skipped, so the list can grow by fewer than n entries.
        if (pShape)
            AddTail(pShape);
    }
}

// --- insertion

CFOCompList::POSITION CFOCompList::AddHead(CFODrawShape* pShape)
{
    return InsertBefore(nullptr, pShape);
}

CFOCompList::POSITION CFOCompList::AddTail(CFODrawShape* pShape)
{
    return InsertAfter(nullptr, pShape);
}

CFOCompList::POSITION CFOCompList::AddTailUnique(CFODrawShape* pShape)
{
    // A linear search by pointer. A null shape is not found here and is then refused by the
    // insertion, so null is returned for it as well.
    if (Find(pShape))
        return nullptr;
    return AddTail(pShape);
}

void CFOCompList::AddList(const CFOCompList* pOther)
{
    if (!pOther)
        return;
    // A list added to itself adds each of its former shapes once more.
    std::vector<CFODrawShape*> shapes;
    // The pointers are copied first: when the list is added to itself, walking the live nodes
    // would never end, as each AddTail puts another node ahead of the walk.
    for (Node* p = pOther->m_pHead; p; p = p->pNext)
        shapes.push_back(p->pShape);
    for (CFODrawShape* pShape : shapes)
        AddTail(pShape);
}

void CFOCompList::AddListUnique(const CFOCompList* pOther)
{
    if (!pOther || pOther == this)
        return;
    // Duplicates inside the other list collapse as well: adding A, A, B to a list holding B gives
    // B, A.
    for (Node* p = pOther->m_pHead; p; p = p->pNext)
        AddTailUnique(p->pShape);
}

// The position must be a live node of this list. Putting X before B in A, B sets X's neighbours to
// A and B, then A's next and B's previous to X. In an empty list the node becomes both head and
// tail.
CFOCompList::POSITION CFOCompList::InsertBefore(POSITION pos, CFODrawShape* pShape)
{
    if (!pShape)
        return nullptr;
    Node* pNode = NewNode(pShape);
    Node* pNext = pos ? pos : m_pHead;
    pNode->pNext = pNext;
    pNode->pPrev = pNext ? pNext->pPrev : nullptr;
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNode;
    else
        m_pHead = pNode;
    if (pNext)
        pNext->pPrev = pNode;
    else
        m_pTail = pNode;
    ++m_nCount;
    Changed();
    return pNode;
}

// Mirror image of InsertBefore, with the tail as the default neighbour.
CFOCompList::POSITION CFOCompList::InsertAfter(POSITION pos, CFODrawShape* pShape)
{
    if (!pShape)
        return nullptr;
    Node* pNode = NewNode(pShape);
    Node* pPrev = pos ? pos : m_pTail;
    pNode->pPrev = pPrev;
    pNode->pNext = pPrev ? pPrev->pNext : nullptr;
    if (pNode->pNext)
        pNode->pNext->pPrev = pNode;
    else
        m_pTail = pNode;
    if (pPrev)
        pPrev->pNext = pNode;
    else
        m_pHead = pNode;
    ++m_nCount;
    Changed();
    return pNode;
}

// --- removal and search

void CFOCompList::RemoveAt(POSITION pos)
{
    if (!pos)
        return;
    if (pos->pPrev)
        pos->pPrev->pNext = pos->pNext;
    else
        m_pHead = pos->pNext;
    if (pos->pNext)
        pos->pNext->pPrev = pos->pPrev;
    else
        m_pTail = pos->pPrev;
    --m_nCount;
    Changed();
    // Read before FreeNode clears it. The release comes last because it may destroy the shape, and
    // by then the list no longer refers to it.
    CFODrawShape* pShape = pos->pShape;
    FreeNode(pos);
    // Removing the last entry gives the node memory back as well.
    if (m_nCount == 0)
        FreeBlocks();
    pShape->Release();
}

// Passing the previous result as pAfter steps through the repeated entries of one shape.
CFOCompList::POSITION CFOCompList::Find(CFODrawShape* pShape, POSITION pAfter) const
{
    for (Node* p = pAfter ? pAfter->pNext : m_pHead; p; p = p->pNext)
        if (p->pShape == pShape)
            return p;
    return nullptr;
}

// The position moves on before the shape is returned, so a caller may remove the node just visited
// and continue. After the tail it becomes null, which ends the loop.
CFODrawShape* CFOCompList::GetNext(POSITION& pos) const
{
    if (!pos)
        return nullptr;
    CFODrawShape* p = pos->pShape;
    pos = pos->pNext;
    return p;
}

CFODrawShape* CFOCompList::GetPrev(POSITION& pos) const
{
    if (!pos)
        return nullptr;
    CFODrawShape* p = pos->pShape;
    pos = pos->pPrev;
    return p;
}

// --- caches

void CFOCompList::ValidateBounds()
{
    // A new list starts with the flag clear, since the initial members already hold the results
    // for an empty list.
    if (m_bBoundsStale) {
        RecalcBounds();
        m_bBoundsStale = FALSE;
    }
}

void CFOCompList::ValidateStats()
{
    if (m_bStatsStale) {
        RecalcStats();
        m_bStatsStale = FALSE;
    }
}

// Despite the name, this is the union of the shapes' GetNormalRect; the union of their
// GetBoundRect comes from GetOuterRect.
FOPRect CFOCompList::GetBoundRect()
{
    ValidateBounds();
    return m_rcBounds;
}

FOPRect CFOCompList::GetOuterRect()
{
    ValidateBounds();
    return m_rcOuter;
}

// TRUE for an empty list, as are the other AreAll answers.
BOOL CFOCompList::AreAllRotateProtected()
{
    ValidateStats();
    return m_bAllRotateProtected;
}

BOOL CFOCompList::AreAllResizeProtected()
{
    ValidateStats();
    return m_bAllResizeProtected;
}

BOOL CFOCompList::AreAllLocked()
{
    ValidateStats();
    return m_bAllLocked;
}

BOOL CFOCompList::AreAllCopyProtected()
{
    ValidateStats();
    return m_bAllCopyProtected;
}

BOOL CFOCompList::AreAllDeleteProtected()
{
    ValidateStats();
    return m_bAllDeleteProtected;
}

BOOL CFOCompList::HasCompositePath()
{
    ValidateStats();
    return m_bCompositePath;
}

int CFOCompList::GetMovableCount()
{
    ValidateStats();
    return m_nMovable;
}

int CFOCompList::GetRotatableCount()
{
    ValidateStats();
    return m_nRotatable;
}

int CFOCompList::GetResizableCount()
{
    ValidateStats();
    return m_nResizable;
}

int CFOCompList::GetLinkCount()
{
    ValidateStats();
    return m_nLinks;
}

int CFOCompList::GetGroupCount()
{
    ValidateStats();
    return m_nGroups;
}

int CFOCompList::GetSubGraphCount()
{
    ValidateStats();
    return m_nSubGraphs;
}

BOOL CFOCompList::HasNoOpenPolyline()
{
    ValidateStats();
    return m_bNoOpenPolyline;
}

void CFOCompList::RecalcBounds()
{
    m_rcBounds = FOPRect();
    m_rcOuter = FOPRect();
    for (Node* p = m_pHead; p; p = p->pNext) {
        const FOPRect rcNormal(p->pShape->GetNormalRect());
        const FOPRect rcBound(p->pShape->GetBoundRect());
        // The first shape is assigned rather than united, so the initial empty rectangle never
        // enters the union.
        if (p == m_pHead) {
            m_rcBounds = rcNormal;
            m_rcOuter = rcBound;
        } else {
            m_rcBounds.Union(rcNormal);
            m_rcOuter.Union(rcBound);
        }
    }
}

void CFOCompList::RecalcStats()
{
    // The starting values are the answers for an empty list. Each flag can flip only once in the
    // walk, and the tests below are skipped after that, which saves copying polygons once a
    // composite path is found.
    m_bAllRotateProtected = m_bAllResizeProtected = m_bAllLocked = TRUE;
    m_bAllCopyProtected = m_bAllDeleteProtected = TRUE;
    m_bNoOpenPolyline = TRUE;
    m_bCompositePath = FALSE;
    m_nMovable = m_nRotatable = m_nResizable = 0;
    m_nGroups = m_nSubGraphs = m_nLinks = 0;
    for (Node* p = m_pHead; p; p = p->pNext) {
        CFODrawShape* pShape = p->pShape;
        const BOOL bRotate = pShape->GetPropRotateProtect();
        const BOOL bResize = pShape->IsResizeProtect();
        const BOOL bLocked = pShape->IsLocked();
        // A shape without frame handles does not count against the flag, yet it can still be
        // counted as rotatable below. A single such shape, unlocked and unprotected, gives TRUE
        // here and a rotatable count of 1.
        if (m_bAllRotateProtected && !bRotate && pShape->HasFrameHandles())
            m_bAllRotateProtected = FALSE;
        if (!m_bCompositePath && HasPathInComposite(pShape, FALSE))
            m_bCompositePath = TRUE;
        if (m_bNoOpenPolyline && pShape->GetPolyKind() == 1)
            m_bNoOpenPolyline = FALSE;
        if (m_bAllResizeProtected && !bResize)
            m_bAllResizeProtected = FALSE;
        if (m_bAllDeleteProtected && !PropSet(pShape, P_ID_DELETEPROTECT))
            m_bAllDeleteProtected = FALSE;
        if (m_bAllCopyProtected && !PropSet(pShape, P_ID_COPYPROTECT))
            m_bAllCopyProtected = FALSE;
        if (!bRotate && !bLocked)
            ++m_nRotatable;
        // The lock matters for the count but not for the flag: one locked shape without resize
        // protection gives a count of 0 while AreAllResizeProtected is FALSE.
        if (!bResize && !bLocked)
            ++m_nResizable;
        if (!bLocked)
            m_bAllLocked = FALSE;
        // The class tests are independent and include derived classes, so a shape that descends
        // from several of these classes is counted under each.
        if (FOIsKindOfClassName(pShape, "CFOPSubGraphShape"))
            ++m_nSubGraphs;
        if (FOIsKindOfClassName(pShape, "CFOGroupShape"))
            ++m_nGroups;
        if (FOIsKindOfClassName(pShape, "CFOLinkShape"))
            ++m_nLinks;
        if (!bLocked && !PropSet(pShape, P_ID_MOVEPROTECT))
            ++m_nMovable;
    }
}

// Without the polygon hook the answer is FALSE for every shape.
BOOL CFOCompList::HasPathInComposite(CFODrawShape* pShape, BOOL bAllowSingle)
{
    const FOShapeListHooks& hooks = FOGetShapeListHooks();
    if (!pShape || !hooks.pfnCopyCompositePolygon)
        return FALSE;
    if (FOIsKindOfClassName(pShape, "CFOCompositeShape")) {
        std::vector<CFODrawShape*> children;
        if (hooks.pfnGetChildShapes)
            hooks.pfnGetChildShapes(pShape, children);
        // All children must be paths, and at least one must be compound. The walk therefore goes
        // on after a compound child: a later child that is no path still makes the answer FALSE.
        // No children also gives FALSE.
        BOOL bCompound = FALSE;
        for (CFODrawShape* pChild : children) {
            if (!FOIsKindOfClassName(pChild, "CFOPathShape"))
                return FALSE;
            if (!bCompound) {
                FOPSimpleCompositePolygon polygon;
                hooks.pfnCopyCompositePolygon(pChild, polygon);
                bCompound = IsCompoundPolygon(polygon, bAllowSingle);
            }
        }
        return bCompound;
    }
    if (FOIsKindOfClassName(pShape, "CFOPathShape")) {
        FOPSimpleCompositePolygon polygon;
        hooks.pfnCopyCompositePolygon(pShape, polygon);
        return IsCompoundPolygon(polygon, bAllowSingle);
    }
    return FALSE;
}

// Two or more polygons are enough. A single one counts only with bAllowSingle: with 5 or more
// points in any case, with 3 or 4 only when point 1 is not a control point. RecalcStats passes
// FALSE, so there only the polygon count decides.
BOOL CFOCompList::IsCompoundPolygon(const FOPSimpleCompositePolygon& polygon, BOOL bAllowSingle)
{
    const LONG n = polygon.GetCount();
    if (n >= 2)
        return TRUE;
    if (!bAllowSingle || n != 1)
        return FALSE;
    const FOPSimplePolygon* p = polygon.GetObject(0);
    if (!p)
        return FALSE;
    const LONG nPoints = p->GetPointCount();
    if (nPoints > 4)
        return TRUE;
    return (nPoints == 3 || nPoints == 4) && !p->IsControlPoint(1);
}

// The pointers carry no references of their own, so they last only while the list or another
// holder keeps the shapes. Later changes to the list do not alter the copy.
std::vector<CFODrawShape*> FOShapesOf(const CFOCompList* pList)
{
    std::vector<CFODrawShape*> shapes;
    if (pList)
        for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
            if (CFODrawShape* pShape = pList->GetNext(pos))
                shapes.push_back(pShape);
    return shapes;
}
