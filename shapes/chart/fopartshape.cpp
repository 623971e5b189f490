/*
 * Creates a draw shape from a runtime class name and guarantees the caller a usable one: an
 * unknown name or another kind of object gives a plain CFODrawShape, and a shape that Create left
 * without points gets four corners.
 */
#include "chart/fopartshape.h"

#include "cstring.h"
#include "object.h"
#include "shape/fodrawshape.h"

CFODrawShape* FONewShapeByClassName(const char* pszClassName, const CRect& rect, const CString& strCaption)
{
    CObject* pObject = CRuntimeClass::CreateObject(pszClassName);
    auto* pShape = dynamic_cast<CFODrawShape*>(pObject);
    if (!pShape) {
        delete pObject;
        pShape = new CFODrawShape;
    }
    pShape->Create(rect, strCaption);
    // Shapes that Create already gave points keep them.
    if (pShape->GetPointCount() == 0) {
        FOSetCornerPoints(pShape, rect);
        pShape->UpdateBounds();
    }
    return pShape;
}

void FOSetCornerPoints(CFODrawShape* pShape, const CRect& rect)
{
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCorners = 4;
    pShape->SetPoints(corners, &nCorners);
}
