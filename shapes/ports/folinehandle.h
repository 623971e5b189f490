#pragma once
// Small editing records of the canvas: the line handle, a free straight line with a round grip
// at each end that is dragged as one object (both ends, or one), and the references to the
// selected points of a path while its points are edited.
#include "geometry/foarea.h"
#include "support/fopcontainer.h"

class CDC;
class CFOPathShape;

class CFOPLineHandle : public CObject {
    DECLARE_SERIAL(CFOPLineHandle)
public:
    // Both ends at the origin, the hit area empty until the ends are set.
    CFOPLineHandle();
    ~CFOPLineHandle() override = default;

    // Both ends; the changed flag set and the hit area rebuilt.
    virtual void SetPoints(const CPoint& ptStart, const CPoint& ptEnd);
    // The line and a grip at each end, in device pixels; the half size is the grip's.
    virtual void Draw(CDC* pDC, const CSize& szHalf);
    // Rubber-band feedback in logical units: everything, the start only or the end only moved.
    virtual void DrawOffset(CDC* pDC, const CSize& szOffset, const CSize& szHalf);
    virtual void DrawStartOffset(CDC* pDC, const CSize& szOffset, const CSize& szHalf);
    virtual void DrawEndOffset(CDC* pDC, const CSize& szOffset, const CSize& szHalf);
    virtual BOOL HitTest(const CPoint& point, int nTolerance);
    // The area emptied and rebuilt as one segment from start to end; nothing for null.
    virtual void BuildArea(CFOArea* pArea);
    virtual void UpdateArea();
    virtual CRect GetBoundRect();
    // The ellipse inside the rectangle (grown by 1 at the right and bottom) less 3 pixels on
    // every side, crossed by a horizontal and a vertical line through its middle.
    virtual void DrawGrip(CDC* pDC, const CRect& rect);

    // The start when bStart is set, else the end, moved by the offset.
    void MoveEnd(const CSize& szOffset, BOOL bStart);
    void MoveBothEnds(const CSize& szOffset);

    const CPoint& GetStart() const { return m_ptStart; }
    const CPoint& GetEnd() const { return m_ptEnd; }
    int GetChanged() const { return m_bChanged; }

private:
    void DrawLine(CDC* pDC, const CPoint& a, const CPoint& b, const CSize& szHalf);

    CPoint m_ptStart{0, 0};
    CPoint m_ptEnd{0, 0};
    CFOArea m_area;
    int m_bChanged = 1;
};

// One selected point of a path: its number in the path, where it lies counting anchors only
// and counting every point (0 and 0 when not found), whether it is an anchor, and for a path of
// one closed polygon the polygon's last position.
class FOPPathPointRef {
public:
    FOPPathPointRef(int nPoint, CFOPathShape* pPath);
    FOPPathPointRef(int nPolygon, int nPosition, CFOPathShape* pPath);
    FOPPathPointRef(const FOPPathPointRef& other) = default;
    FOPPathPointRef& operator=(const FOPPathPointRef& other) = default;
    virtual ~FOPPathPointRef() = default;

    // Whether the point lies in the square of twice the tolerance around the path point (left
    // and top edges in, right and bottom out); FALSE without a path.
    virtual BOOL HitTest(const CPoint& point, int nTolerance);

    CFOPathShape* m_pPath = nullptr;
    int m_nPoint = 0;
    int m_nAnchorPolygon = 0;
    int m_nAnchorPosition = 0;
    int m_nPolygon = 0;
    int m_nPosition = 0;
    int m_bAnchor = 0;
    int m_nLastPosition = 0;

private:
    void SetLastPosition();
};

// The selected path points; the list owns its references.
class FOPPathPointRefList {
public:
    FOPPathPointRefList();
    FOPPathPointRefList(const FOPPathPointRefList&) = delete;
    FOPPathPointRefList& operator=(const FOPPathPointRefList&) = delete;
    virtual ~FOPPathPointRefList();

    // A copy of the reference at the end.
    void Add(const FOPPathPointRef& ref);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_refs.GetCount()); }
    FOPPathPointRef* GetAt(int nIndex) const;

private:
    FOPContainer m_refs;
};
