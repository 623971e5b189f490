#pragma once
// A guide line of a page: a point guide, a vertical line at x or a horizontal line at y.
#include "geometry.h"
#include "object.h"

class CDC;

class CFOPHelpLine : public CObject {
    DECLARE_SERIAL(CFOPHelpLine)
public:
    enum Kind { kPoint = 0, kVertical = 1, kHorizontal = 2 };

    CFOPHelpLine() = default;
    CFOPHelpLine(int nKind, const CPoint& ptPosition) : m_ptPosition(ptPosition), m_nKind(nKind) {}
    CFOPHelpLine(const CFOPHelpLine& other)
        : CObject(), m_ptPosition(other.m_ptPosition), m_nKind(other.m_nKind), m_bLocked(other.m_bLocked)
    {
    }
    CFOPHelpLine& operator=(const CFOPHelpLine&) = default;
    ~CFOPHelpLine() override = default;

    // x, y, kind and the locked flag.
    void Serialize(CArchive& ar) override;
    virtual CFOPHelpLine* Clone() const { return new CFOPHelpLine(*this); }
    // Vertical: x within the tolerance (one more to the right); horizontal likewise in y; a
    // point guide: one of the two, with the point within four tolerances of the guide point.
    virtual BOOL HitTest(const CPoint& point, int nTolerance) const;
    // With the DC's pen, across the area from one point to the other: a vertical line at x, a
    // horizontal one at y, both through a point guide.
    virtual void Draw(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo) const;

    CPoint m_ptPosition;
    int m_nKind = kPoint;
    BOOL m_bLocked = FALSE;  // cannot be dragged
};
