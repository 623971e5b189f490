#pragma once
// A guide line of a page: a point guide, a vertical line at x or a horizontal line at y.
#include "geometry.h"
#include "object.h"

class CDC;

class CFOPHelpLine : public CObject {
    DECLARE_SERIAL(CFOPHelpLine)
public:
    enum Kind { kPoint = 0, kVertical = 1, kHorizontal = 2 };

    CFOPHelpLine() : m_nSerial(NextSerial()) {}
    CFOPHelpLine(int nKind, const CPoint& ptPosition)
        : m_ptPosition(ptPosition), m_nKind(nKind), m_nSerial(NextSerial())
    {
    }
    CFOPHelpLine(const CFOPHelpLine& other)
        : CObject(), m_ptPosition(other.m_ptPosition), m_nKind(other.m_nKind), m_bLocked(other.m_bLocked),
          m_nSerial(NextSerial())
    {
    }
    // x, y, kind and the locked flag; each object keeps its own serial number.
    CFOPHelpLine& operator=(const CFOPHelpLine& other);
    ~CFOPHelpLine() override = default;

    // x, y, kind and the locked flag.
    void Serialize(CArchive& ar) override;
    virtual CFOPHelpLine* Clone() const { return new CFOPHelpLine(*this); }
    // Vertical: x within the tolerance (one more to the right); horizontal likewise in y; a
    // point guide: one of the two, with the point within four tolerances of the guide point.
    // Other kinds are never hit.
    virtual BOOL HitTest(const CPoint& point, int nTolerance) const;
    // Across the area from one point to the other: a vertical line at x, a horizontal one at y,
    // a point guide as a cross of 15 device pixels each way. Each is drawn with the white pen
    // first, then with the DC's pen, so that the gaps of a dotted pen show white. Nothing on a
    // printer, nothing for other kinds.
    virtual void Draw(CDC* pDC, const CPoint& ptFrom, const CPoint& ptTo) const;

    // A number no other guide line of this run has; copies and clones get their own. Not stored.
    UINT GetSerial() const { return m_nSerial; }

    CPoint m_ptPosition;
    int m_nKind = kPoint;
    BOOL m_bLocked = FALSE;  // cannot be dragged

private:
    static UINT NextSerial();
    UINT m_nSerial;
};
