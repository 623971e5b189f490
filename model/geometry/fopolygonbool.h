#pragma once
// Boolean operations on sets of closed polygons in double precision: the polygons are cut at
// every crossing and touching point, re-linked into new rings, and each ring is kept or dropped
// by how many other rings enclose it. Converted from and to the integer polygons with y negated
// (y grows upward inside the engine).
#include "geometry/fopgeom.h"
#include "object.h"
#include "support/fopcontainer.h"

#include <deque>
#include <vector>

class CString;
class FOPPolygon;
class FOPSimplePolygon;
class FOPSimpleCompositePolygon;

// Tolerance of every comparison of doubles in the engine.
constexpr double FOP_BOOL_EPSILON = 1e-7;

struct FOPSmallWatcherData {
    FOPSmallWatcherData(LONG nCapacity, LONG nGrow);
    // Frees the source's waiting previous array.
    explicit FOPSmallWatcherData(FOPSmallWatcherData& other);
    FOPSmallWatcherData& operator=(const FOPSmallWatcherData&) = delete;

    // Growing past a capacity that is not 0 rounds up to the next multiple of the grow step;
    // without bFreeOld the replaced array waits as the previous array until the next access.
    void SetCapacity(LONG n, bool bFreeOld);
    // Nothing when index + n exceeds the count.
    void RemoveAt(LONG index, LONG n);
    void FreeOldBuffer();

    enum : LONG { kOldBuffer = 1, kClosed = 2 };

    std::vector<FOPPoint3D> m_points;  // m_nCapacity entries
    std::vector<FOPPoint3D> m_previous;
    LONG m_nFlags = 0;
    LONG m_nCapacity = 0;
    LONG m_nGrow = 4;
    LONG m_nCount = 0;
    LONG m_nRefCount = 1;
};

// One closed or open polygon of 3-D double points; a closed one does not repeat its first point.
class FOPSmallWatcher : public CObject {
    DECLARE_SERIAL(FOPSmallWatcher)
public:
    explicit FOPSmallWatcher(LONG nCapacity = 4, LONG nGrow = 4);
    FOPSmallWatcher(const FOPSmallWatcher& other);
    // (s x, -s y, 0) per point; a last point equal to the first closes the polygon instead.
    explicit FOPSmallWatcher(const FOPSimplePolygon& polygon, double fScale = 1.0);
    FOPSmallWatcher& operator=(const FOPSmallWatcher& other);
    ~FOPSmallWatcher() override;

    BOOL IsClosed() const { return (m_pData->m_nFlags & FOPSmallWatcherData::kClosed) != 0; }
    void SetClosed(BOOL bClosed);
    LONG GetCount() const { return m_pData->m_nCount; }
    // Points from n to the old count are zeroed.
    void SetCount(LONG n);
    // An index outside the polygon reads (0, 0, 0).
    const FOPPoint3D& GetPoint(LONG i) const;
    // Grows the polygon to hold index i; a negative index gives a scratch point.
    FOPPoint3D& GetPointForWrite(LONG i);
    void FlipDirection();
    // Drops a last point equal to the first (closing the polygon) and points equal to their
    // predecessor, exact comparisons, while more than 3 points remain.
    void RemoveDoublePoints();

    // Unit normal from the polygon's area, or with no area from its corner of least x, y, z
    // that it passes once; (0, 0, -1) when degenerate. A polygon clockwise on the screen has
    // normal (0, 0, 1).
    FOPPoint3D GetNormal() const;
    BOOL IsNormalPositive(const FOPPoint3D& v) const { return v.Dot(GetNormal()) >= 0.0; }
    // Even-odd test; with bBorder a point on a vertex is inside.
    BOOL IsInside(const FOPPoint3D& pt, BOOL bBorder) const;

    // (trunc(x), trunc(-y)) per point, the first point once more when closed.
    FOPPolygon ToPolygon() const;
    FOPSimplePolygon ToSimplePolygon() const;

    BOOL IsSameData(const FOPSmallWatcher& other) const { return m_pData == other.m_pData; }
    // Takes a private copy of data shared with other handles.
    void MakeUnique();

private:
    void Release();

    FOPSmallWatcherData* m_pData;
};

struct FOPCompleteWatcherData {
    FOPCompleteWatcherData(ULONG nInitial, ULONG nGrow);
    ~FOPCompleteWatcherData();
    FOPCompleteWatcherData(const FOPCompleteWatcherData&) = delete;
    FOPCompleteWatcherData& operator=(const FOPCompleteWatcherData&) = delete;

    void DeleteAll();

    FOPContainer m_list;  // owned FOPSmallWatcher handles
    LONG m_nRefCount = 1;
};

// A set of polygons for the boolean operations, copied on write.
class FOPCompleteWatcher : public CObject {
    DECLARE_SERIAL(FOPCompleteWatcher)
public:
    explicit FOPCompleteWatcher(ULONG nInitial = 4, ULONG nGrow = 4);
    FOPCompleteWatcher(const FOPCompleteWatcher& other);
    // One polygon, shared with the given one.
    explicit FOPCompleteWatcher(const FOPSmallWatcher& polygon);
    FOPCompleteWatcher(const FOPSimplePolygon& polygon, double fScale);
    FOPCompleteWatcher(const FOPSimpleCompositePolygon& polygons, double fScale);
    FOPCompleteWatcher& operator=(const FOPCompleteWatcher& other);
    ~FOPCompleteWatcher() override;

    LONG GetCount() const { return static_cast<LONG>(m_pData->m_list.GetCount()); }
    // The polygon at i; past the end a new empty polygon is appended and answered.
    FOPSmallWatcher& GetObject(LONG i);
    FOPSmallWatcher& GetObjectForWrite(LONG i);
    // Handles sharing each polygon of the other set, from the position on (0xFFFF appends);
    // answers how many were inserted.
    LONG InsertAll(const FOPCompleteWatcher& other, LONG position = 0xFFFF);
    // FALSE (and an empty polygon) for an index outside the set.
    BOOL Remove(FOPSmallWatcher& out, LONG i);
    void Clear();
    void FlipDirections();
    // Outer polygons clockwise on the screen, holes counter-clockwise (for up = (0, 0, 1)); the
    // first outermost polygon moves to the front.
    void Orient(const FOPPoint3D& up);
    void ToCompositePolygon(FOPSimpleCompositePolygon& out) const;

    BOOL IsSameData(const FOPCompleteWatcher& other) const { return m_pData == other.m_pData; }
    void MakeUnique();

private:
    void Release();
    FOPSmallWatcher* At(LONG i) const;

    FOPCompleteWatcherData* m_pData;
};

// Records of the engine; they live for one operation.
struct FOPRingNode {
    FOPPoint3D pt;
    FOPRingNode* pPrev = nullptr;  // ring links; next follows the polygon's point order
    FOPRingNode* pNext = nullptr;
    LONG nMark = 0;  // engine bookkeeping
    bool bDeleted = false;
};

struct FOPRingCut {
    FOPRingNode* a = nullptr;
    FOPRingNode* b = nullptr;
    LONG nRepair = 0;  // restore the orientation of both rings after the cut
    LONG nOrientation = 1;
};

struct FOPRingBox {
    FOPBox3D box;
    LONG nDepth = 0;
    LONG nOrientation = 1;
};

class FOPBooleanEngine {
public:
    FOPBooleanEngine() = default;
    FOPBooleanEngine(const FOPBooleanEngine&) = delete;
    FOPBooleanEngine& operator=(const FOPBooleanEngine&) = delete;

    // Rings from the closed polygons of more than 2 points (cleaned, and clockwise on the screen
    // when bForce is set); every other polygon passes through.
    void Prepare(FOPCompleteWatcher& set, BOOL bForce);
    // A node linked to itself, owned by the engine.
    FOPRingNode* NewNode(const FOPPoint3D& pt);
    // Adds the ring that runs through the node.
    void AddRing(FOPRingNode* pHead) { m_rings.push_back(pHead); }
    // Cuts, re-links and classifies the rings and replaces the set with the kept rings followed
    // by the pass-through polygons. A malformed ring stops the work: FALSE with the reason, and
    // the set is left as it was.
    BOOL Run(FOPCompleteWatcher& set, BOOL bIntersect, CString* pError);

private:
    // The neighbour along the ring after checking the link; a walk that takes more steps than
    // there are nodes throws (the ring does not come back to its start).
    FOPRingNode* Follow(FOPRingNode* pNode, bool bForward, std::size_t& nSteps) const;
    FOPRingNode* Neighbour(FOPRingNode* pNode, bool bForward) const;
    std::vector<FOPRingNode*> Collect(FOPRingNode* pHead) const;
    FOPRingNode* InsertAfter(FOPRingNode* pNode, const FOPPoint3D& pt);
    void DeleteRing(FOPRingNode* pHead);
    void Reverse(FOPRingNode* pHead);
    LONG Orientation(FOPRingNode* pHead) const;
    FOPBox3D Box(FOPRingNode* pHead) const;
    // Point in the ring of the collected nodes, a point on a vertex inside.
    static BOOL RingHolds(const std::vector<FOPRingNode*>& nodes, const FOPPoint3D& pt);
    // On a node or an edge of the ring.
    static BOOL RingOnOutline(const std::vector<FOPRingNode*>& nodes, const FOPPoint3D& pt);
    // Every node of the inner ring held by the outer and no edge leaving it; of two rings along
    // the same outline only the later one (bLater) is inside the other.
    static BOOL RingInside(const std::vector<FOPRingNode*>& inner, const std::vector<FOPRingNode*>& outer,
                           BOOL bLater);
    void CutSelf(FOPRingNode* pHead, std::vector<FOPRingCut>& cuts);
    void CutPair(FOPRingNode* pFirst, FOPRingNode* pSecond, std::vector<FOPRingCut>& touches,
                 std::vector<FOPRingCut>& crossings);
    void PairStretches(std::vector<FOPRingCut>& touches, std::vector<FOPRingCut>& crossings);
    void Resolve(std::vector<FOPRingCut>& cuts);
    void Classify(BOOL bIntersect);
    void Rebuild(FOPCompleteWatcher& out);

    std::deque<FOPRingNode> m_nodes;
    std::size_t m_nNodes = 0;  // bounds every walk
    std::vector<FOPRingNode*> m_rings;
    FOPCompleteWatcher m_passThrough;
};

// Replaces the set with the engine's result (union, or intersection with bIntersect); with
// bForce every ring is first turned clockwise on the screen. FALSE with the reason (the set
// unchanged) when a ring is malformed.
BOOL FOPPolygonBooleanOp(FOPCompleteWatcher& set, BOOL bForce, BOOL bIntersect, CString* pError = nullptr);

// The composed operations: both sets oriented, the result in a (unchanged on failure).
BOOL FOPPolygonUnion(FOPCompleteWatcher& a, FOPCompleteWatcher b, CString* pError = nullptr);
BOOL FOPPolygonIntersection(FOPCompleteWatcher& a, FOPCompleteWatcher b, CString* pError = nullptr);
BOOL FOPPolygonDifference(FOPCompleteWatcher& a, FOPCompleteWatcher b, CString* pError = nullptr);
