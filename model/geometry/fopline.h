#pragma once
// A straight segment between two integer points, with a tag stored beside it.
#include "geometry/fopgeom.h"
#include "object.h"

class FOPLine : public CObject {
    DECLARE_SERIAL(FOPLine)
public:
    FOPLine() = default;
    FOPLine(const POINT& ptStart, const POINT& ptEnd) : m_ptStart(ptStart), m_ptEnd(ptEnd) {}

    // Start and end points as two 8-byte blocks, then the tag; no version.
    void Serialize(CArchive& ar) override;

    // Radians 0 .. 2 pi from the start toward the end, and back.
    virtual double GetStartAngle() const;
    virtual double GetEndAngle() const;
    virtual void Reverse();
    // The nearer end point (the start on a tie) and its distance.
    virtual FOPPoint NearestEndPoint(const POINT& pt, double* pdDistance = nullptr) const;
    virtual FOPPoint GetMidPoint(const POINT& pt, double* pdDistance = nullptr) const;
    virtual double DistanceToPoint(const POINT& pt) const;
    virtual void Offset(LONG dx, LONG dy);
    virtual void RotateAbout(const POINT& ptCentre, double dAngle);
    virtual void ScaleAbout(const POINT& ptCentre, LONG sx, LONG sy);
    virtual void MirrorAbout(const POINT& ptA, const POINT& ptB);

    // Each coordinate of (start + end) / 2 rounded half away from zero.
    FOPPoint MidPoint() const;
    // The crossing with the other segment, ends included; FALSE for parallel or collinear ones.
    BOOL Intersect(const FOPLine& other, double& x, double& y) const;
    BOOL IntersectionPoint(const FOPLine& other, FOPPoint& pt) const;
    // The part inside the rectangle (edges taken top, right, bottom, left); FALSE when none.
    BOOL ClipToRect(const FOPRect& rect, FOPLine& out) const;

    FOPPoint m_ptStart;
    FOPPoint m_ptEnd;
    LONG m_nValue = 0;
};
