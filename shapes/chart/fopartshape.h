#pragma once
// Shapes that a composite shape of this library builds inside itself, made by class name: the
// class when its family is linked in, else a plain draw shape.
#include "geometry.h"

class CFODrawShape;
class CString;

// A new shape of the class (no reference yet), created over the rectangle with the caption;
// a shape without an outline of its own takes the rectangle's corners as its points.
CFODrawShape* FONewShapeByClassName(const char* pszClassName, const CRect& rect, const CString& strCaption);

// The shape's points become the rectangle's four corners, left-top first, clockwise.
void FOSetCornerPoints(CFODrawShape* pShape, const CRect& rect);
