#include "figures/fostaticshape.h"

#include "archive.h"

IMPLEMENT_SERIAL(CFOStaticShape, CFODrawShape, 0)

CFOStaticShape::CFOStaticShape()
{
    SetShapeType(kTypeId);
    SetWithLabel(TRUE);
}

void CFOStaticShape::Create(const CRect& rect, const CString& strCaption)
{
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCorners = 4;
    SetPoints(corners, &nCorners);
    CFODrawShape::Create(rect, strCaption);
}
