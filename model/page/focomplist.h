#pragma once
// The ordered list of shapes that selections, undo actions and hit tests pass around. Every
// entry holds one reference on its shape. Two bounding rectangles and a set of protection
// statistics are cached and recomputed only when asked for after a change.
#include "geometry/fopgeom.h"
#include "object.h"

#include <memory>
#include <vector>

class CFODrawShape;
class FOPSimpleCompositePolygon;

// What the list needs of shape families built elsewhere: the children of a composite shape
// and the composite polygon of a path shape. Steps left null give none.
struct FOShapeListHooks {
    // Appends the child shapes of a composite in their order.
    void (*pfnGetChildShapes)(CFODrawShape* pComposite, std::vector<CFODrawShape*>& arChildren) = nullptr;
    // A copy of a path shape's composite polygon.
    void (*pfnCopyCompositePolygon)(CFODrawShape* pPathShape, FOPSimpleCompositePolygon& polygon) = nullptr;
};
FOShapeListHooks& FOGetShapeListHooks();

// TRUE when the object's class, or one of its bases, carries that run-time class name; shape
// families of other libraries are recognised by name.
BOOL FOIsKindOfClassName(const CObject* pObject, const char* pszClassName);

class CFOCompList;
// The list's shapes in order, nulls left out; empty for a null list.
std::vector<CFODrawShape*> FOShapesOf(const CFOCompList* pList);

class CFOCompList : public CObject {
    DECLARE_SERIAL(CFOCompList)
public:
    struct Node {
        Node* pNext = nullptr;
        Node* pPrev = nullptr;
        CFODrawShape* pShape = nullptr;
    };
    using POSITION = Node*;

    explicit CFOCompList(int nBlockSize = 10);
    ~CFOCompList() override;
    CFOCompList(const CFOCompList&) = delete;
    CFOCompList& operator=(const CFOCompList&) = delete;

    // The count (archive count form), then every shape as an object. Loading appends to what
    // the list holds; only draw shapes are accepted.
    void Serialize(CArchive& ar) override;

    // Releases every shape, frees the node blocks and marks both caches stale.
    void RemoveAll();

    // Insertion: each takes one reference on the shape.
    POSITION AddHead(CFODrawShape* pShape);
    POSITION AddTail(CFODrawShape* pShape);
    // Null and no change when the shape is in the list already.
    POSITION AddTailUnique(CFODrawShape* pShape);
    void AddList(const CFOCompList* pOther);
    void AddListUnique(const CFOCompList* pOther);
    // A null node inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION pos, CFODrawShape* pShape);
    POSITION InsertAfter(POSITION pos, CFODrawShape* pShape);

    // Unlinks the node, then releases the list's reference on its shape.
    void RemoveAt(POSITION pos);
    // The first node holding the shape, from the head or from the node after pAfter.
    POSITION Find(CFODrawShape* pShape, POSITION pAfter = nullptr) const;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    CFODrawShape* GetHead() const { return m_pHead ? m_pHead->pShape : nullptr; }
    CFODrawShape* GetTail() const { return m_pTail ? m_pTail->pShape : nullptr; }
    // The shape at pos; pos moves to the next (previous) node.
    CFODrawShape* GetNext(POSITION& pos) const;
    CFODrawShape* GetPrev(POSITION& pos) const;
    CFODrawShape* GetAt(POSITION pos) const { return pos ? pos->pShape : nullptr; }
    // Whether node blocks are held (for inspection).
    BOOL HasNodeBlocks() const { return !m_blocks.empty(); }

    // Cached results, recomputed first when stale.
    // Empty (the kits empty rectangle) for an empty list.
    FOPRect GetBoundRect();
    FOPRect GetOuterRect();
    BOOL AreAllRotateProtected();
    BOOL AreAllResizeProtected();
    BOOL AreAllLocked();
    BOOL AreAllCopyProtected();
    BOOL AreAllDeleteProtected();
    BOOL HasCompositePath();
    int GetMovableCount();
    int GetRotatableCount();
    int GetResizableCount();
    int GetLinkCount();
    int GetGroupCount();
    int GetSubGraphCount();
    BOOL HasNoOpenPolyline();

    // Cache control; callers that change a listed shape call these themselves.
    virtual void InvalidateBounds() { m_bBoundsStale = TRUE; }
    virtual void InvalidateStats()
    {
        m_bStatsStale = TRUE;
        ++m_nChangeStamp;
    }
    // Moves on with every change of the list and every InvalidateStats: a reader's own cache
    // of the list is stale while the stamp differs from the one it kept.
    unsigned GetChangeStamp() const { return m_nChangeStamp; }
    // The outline tests of the statistics.
    virtual BOOL HasPathInComposite(CFODrawShape* pShape, BOOL bAllowSingle);
    virtual BOOL IsCompoundPolygon(const FOPSimpleCompositePolygon& polygon, BOOL bAllowSingle);
    // Recompute the caches; the stale flags are cleared by the readers.
    virtual void RecalcBounds();
    virtual void RecalcStats();

private:
    Node* NewNode(CFODrawShape* pShape);
    void FreeNode(Node* pNode);
    void FreeBlocks();
    void Changed()
    {
        m_bBoundsStale = TRUE;
        m_bStatsStale = TRUE;
        ++m_nChangeStamp;
    }
    void ValidateBounds();
    void ValidateStats();

    unsigned m_nChangeStamp = 0;
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
    Node* m_pFree = nullptr;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
    int m_nBlockSize;
    FOPRect m_rcBounds;  // union of the normalised position rectangles
    FOPRect m_rcOuter;   // union of the bounding rectangles
    int m_bStatsStale = FALSE;
    int m_bBoundsStale = FALSE;
    int m_bAllRotateProtected = TRUE;
    int m_bAllResizeProtected = TRUE;
    int m_bAllLocked = TRUE;
    int m_bAllCopyProtected = TRUE;
    int m_bAllDeleteProtected = TRUE;
    int m_nMovable = 0;
    int m_nRotatable = 0;
    int m_nResizable = 0;
    int m_nGroups = 0;
    int m_nSubGraphs = 0;
    int m_nLinks = 0;
    int m_bCompositePath = FALSE;
    int m_bNoOpenPolyline = TRUE;
};
