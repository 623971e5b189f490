/*
 * Builds a free-hand line from a list of points or from a rectangle, and registers its type during
 * static initialisation. Both ways write the points, bake the matrix, settle the upright mode and
 * then call the base creation with the rectangle of the final points.
 */
#include "lines/fofreelineshape.h"

#include "coll.h"
#include "page/fofactory.h"

// Its class record names the draw shape as its base: the canvas takes it for a free-hand
// figure, not for a line.
FO_IMPLEMENT_FIGURE(CFOFreeLineShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

CFOFreeLineShape::CFOFreeLineShape()
{
    SetShapeType(kTypeId);
    m_bLineShape = 1;
}

CFOFreeLineShape::CFOFreeLineShape(const CFOFreeLineShape& other) : CFOLineShape()
{
    m_bLineShape = 1;
    *this = other;
}

CFOFreeLineShape& CFOFreeLineShape::operator=(const CFOFreeLineShape& other)
{
    CFOLineShape::operator=(other);
    return *this;
}

BOOL CFOFreeLineShape::CreateFromPointList(const FOPPointList& arPoints)
{
    SetPointCount(static_cast<int>(arPoints.GetSize()));
    POINT* pPoints = GetPointArray();
    for (INT_PTR i = 0; i < arPoints.GetSize(); ++i)
        pPoints[i] = arPoints[i];
    BakeMatrix();
    // A line already upright is routed again, and the line body's RouteUpright keeps just the two
    // ends. Otherwise the stroke stays as it is and at most the mode is turned on.
    if (GetPropUprightMode())
        RouteUpright();
    else if (IsOrthogonalPath())
        SetPropUprightMode(TRUE);
    CRect rcPoints;
    GetCurrentPointsRect(rcPoints);
    CFODrawShape::Create(rcPoints, CString());
    return TRUE;
}

void CFOFreeLineShape::CreateFromPoints(const FOPPointList& arPoints, const CString&)
{
    CreateFromPointList(arPoints);
}

void CFOFreeLineShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(4);
    POINT* p = GetPointArray();
    p[0] = POINT{rect.left, rect.top};
    p[1] = POINT{rect.right, rect.top};
    p[2] = POINT{rect.right, rect.bottom};
    p[3] = POINT{rect.left, rect.bottom};
    BakeMatrix();
    // The first and last corners share the left side, so an upright 100 by 60 rectangle from the
    // origin ends as two points, (0,0) and (0,60).
    if (GetPropUprightMode())
        RouteUpright();
    CRect rcPoints;
    GetCurrentPointsRect(rcPoints);
    CFODrawShape::Create(rcPoints, strCaption);
}

namespace {
CFODrawShape* FreeLineNewShape() { return new CFOFreeLineShape; }
struct FreeLineRegistrar {
    FreeLineRegistrar() { FORegisterShapeCreator(CFOFreeLineShape::kTypeId, &FreeLineNewShape); }
};
const FreeLineRegistrar kRegisterFreeLine;
}  // namespace
